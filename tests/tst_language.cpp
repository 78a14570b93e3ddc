// The interface language: the whole-text replacement rule both ways, and the
// "en" item switching the texts of all three windows and of the list items.

#include "app/Language.h"
#include "channels/TPLListBox.h"
#include "channels/TPLListBoxItem.h"
#include "support/ProgramFixture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

Q_DECLARE_METATYPE(TranslationDirection)

class TestLanguage : public QObject {
    Q_OBJECT
private slots:
    void translateText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TranslationDirection>("direction");
        QTest::addColumn<QString>("shown");
        const auto forward = TranslationDirection::Forward;
        const auto backward = TranslationDirection::Backward;
        QTest::newRow("source text") << "кнопка" << forward << "button";
        QTest::newRow("other source text") << "статус1" << forward << "status1";
        QTest::newRow("letter case counts") << "Кнопка" << forward << "Кнопка";
        QTest::newRow("a part is not the whole") << "кнопка ок" << forward << "кнопка ок";
        QTest::newRow("replacement is no source") << "button" << forward << "button";
        QTest::newRow("empty") << "" << forward << "";
        QTest::newRow("back") << "status1" << backward << "статус1";
        // Whatever its origin, a text reading exactly a replacement goes back.
        QTest::newRow("a plain \"button\" goes back too") << "button" << backward << "кнопка";
        QTest::newRow("source text stays on the way back") << "кнопка" << backward << "кнопка";
        QTest::newRow("letter case counts on the way back") << "Button" << backward << "Button";
    }
    void translateText()
    {
        QFETCH(QString, text);
        QFETCH(TranslationDirection, direction);
        QFETCH(QString, shown);
        const Lang lang;
        QCOMPARE(::translateText(text, lang.Resources().value("ru"), direction), shown);
    }

    void theStoredTable()
    {
        const Lang lang;
        QCOMPARE(lang.Resources().keys(), QStringList{"ru"});
        QCOMPARE(lang.Resources().value("ru"),
                 (TranslationTable{{"кнопка", "button"}, {"статус1", "status1"}}));
        // Nothing chosen from the system locale: the source texts.
        QCOMPARE(lang.lang(), QStringLiteral("en"));
    }

    void enSwitchesEveryWindowsTexts()
    {
        ProgramFixture program(QStringLiteral("http://127.0.0.1:9/index.php"));
        TForm1& form = program.form;
        // A text in each window, and texts of every kind that is switched.
        auto* dialogLabel = new QLabel("кнопка", &program.fpin);
        auto* playerButton = new QPushButton("статус1", &program.fvlc);
        QAction* menuEntry = form.ui.файл->addAction("кнопка");
        auto* alreadyEnglish = new QLabel("button", form.ui.PanelControl);
        auto* untouched = new QLabel("кнопка!", form.ui.PanelControl);
        TPLListBoxItem* item = form.ui.pl->AddObject(std::make_unique<TPLListBoxItem>());
        item->SetText("кнопка");
        item->FchN_set("1");
        item->FchD_set("button");
        item->FchE_set("статус1");
        item->ApplyStyle(); // as when the list paints it

        form.ui.en->trigger();
        QVERIFY(form.ui.en->isChecked());
        QCOMPARE(form.ui.status1->text(), QStringLiteral("status1"));
        QCOMPARE(form.ui.Button2->text(), QStringLiteral("button"));
        QCOMPARE(dialogLabel->text(), QStringLiteral("button"));
        QCOMPARE(playerButton->text(), QStringLiteral("status1"));
        QCOMPARE(menuEntry->text(), QStringLiteral("button"));
        QCOMPARE(alreadyEnglish->text(), QStringLiteral("button"));
        QCOMPARE(untouched->text(), QStringLiteral("кнопка!"));
        QCOMPARE(item->Text(), QStringLiteral("button"));
        QCOMPARE(item->AppliedStyle()->FindStyleResource("text")->text, QStringLiteral("button"));
        QCOMPARE(item->AppliedStyle()->FindStyleResource("CHEPG")->text, QStringLiteral("status1"));
        QCOMPARE(item->chD(), QStringLiteral("button"));
        // Texts with no entry, and a picture, stay as they were.
        QCOMPARE(form.ui.status2->text(), QStringLiteral("status2"));
        QCOMPARE(form.ui.dark->text(), QStringLiteral("dark"));
        QCOMPARE(form.ui.скины->title(), QStringLiteral("скины"));
        QVERIFY(!form.ui.Image2->pixmap().isNull());

        form.ui.en->trigger();
        QVERIFY(!form.ui.en->isChecked());
        QCOMPARE(form.ui.status1->text(), QStringLiteral("статус1"));
        QCOMPARE(form.ui.Button2->text(), QStringLiteral("кнопка"));
        QCOMPARE(dialogLabel->text(), QStringLiteral("кнопка"));
        QCOMPARE(playerButton->text(), QStringLiteral("статус1"));
        QCOMPARE(menuEntry->text(), QStringLiteral("кнопка"));
        QCOMPARE(item->Text(), QStringLiteral("кнопка"));
        QCOMPARE(item->chE(), QStringLiteral("статус1"));
        // Back to the source texts, every exact "button" becomes "кнопка",
        // also those that read so before the switch.
        QCOMPARE(alreadyEnglish->text(), QStringLiteral("кнопка"));
        QCOMPARE(item->chD(), QStringLiteral("кнопка"));
        QVERIFY(!form.ui.Image2->pixmap().isNull());
    }

    void aSwitchedTextOutlivesASkinChange()
    {
        ProgramFixture program(QStringLiteral("http://127.0.0.1:9/index.php"));
        TForm1& form = program.form;
        TPLListBoxItem* item = form.ui.pl->AddObject(std::make_unique<TPLListBoxItem>());
        item->FchE_set("статус1");
        item->ApplyStyle();
        form.enClick();
        // What a change of skin does to the items' styles.
        form.ui.pl->FreeItemStyles();
        item->ApplyStyle();
        QCOMPARE(item->AppliedStyle()->FindStyleResource("CHEPG")->text, QStringLiteral("status1"));
    }
};

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
