// Skins: the rule of the skin items' check marks, the sheets reaching all
// three windows (the hidden PIN dialog included), the plain look after a
// skin is taken away, the start-up's Dark skin and its place among the
// start-up steps, and channel items that stay readable under every skin.

#include "app/Skins.h"
#include "channels/PLItemDelegate.h"
#include "channels/TPLListBox.h"
#include "channels/TPLListBoxItem.h"
#include "support/ProgramFixture.h"

#include <QAction>
#include <QFrame>
#include <QHash>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QtTest>
#include <cmath>

Q_DECLARE_METATYPE(Skin)

namespace {

const QString deadService = QStringLiteral("http://127.0.0.1:9/index.php");

SkinChecks checksFrom(const QString& marks)
{
    return {marks.contains('D'), marks.contains('H'), marks.contains('M')};
}

QString marksOf(const SkinChecks& c)
{
    return QString(c.dark ? "D" : "") + (c.hud ? "H" : "") + (c.metro ? "M" : "");
}

Skin skinFrom(QChar c)
{
    return c == 'D' ? Skin::Dark : c == 'H' ? Skin::Hud : Skin::Metro;
}

void click(TForm1& form, QChar item)
{
    QAction* action = item == 'D' ? form.ui.dark : item == 'H' ? form.ui.Hud : form.ui.metro;
    action->trigger(); // as chosen from the menu
}

// The started program: shown, its first activation's initialisation done.
struct StartedProgram {
    StartedProgram()
    {
        program.setLibraryFolder(FAKEVLC_FULL_DIR);
        program.form.show();
        QTRY_VERIFY(program.form.initialised());
        program.form.ui.FloatAnimation1->stop();
        program.form.setPlWidth(TForm1::plOpenWidth);
        QCoreApplication::processEvents();
    }
    ProgramFixture program{deadService};
};

QColor pixelAt(QWidget* window, QWidget* inside, QPoint at)
{
    const QImage shot = window->grab().toImage();
    return shot.pixelColor(inside->mapTo(window, at));
}

bool near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

double luminance(QColor c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(QColor a, QColor b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast of any pixel in area against the area's most common
// colour (its background): how readable the text drawn there is.
double inkContrast(const QImage& image, const QRect& area)
{
    QHash<QRgb, int> histogram;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++histogram[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = histogram.cbegin(); it != histogram.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    double best = 1;
    for (auto it = histogram.cbegin(); it != histogram.cend(); ++it)
        best = std::max(best, contrast(QColor::fromRgb(it.key()), QColor::fromRgb(background)));
    return best;
}

} // namespace

class TestSkins : public QObject {
    Q_OBJECT
private slots:
    void checkMarks_data()
    {
        // Clicks on the items in order (D dark, H Hud, M metro), from the
        // state before the first activation; the marks and the skin after
        // the last click.
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<QString>("marks");
        QTest::addColumn<Skin>("applied");
        QTest::newRow("first activation") << "D"
                                          << "D" << Skin::Dark;
        QTest::newRow("dark clicked again: plain") << "DD"
                                                   << "" << Skin::None;
        QTest::newRow("Dark, then Hud") << "DH"
                                        << "H" << Skin::Hud;
        QTest::newRow("Hud clicked again: plain") << "DHH"
                                                  << "" << Skin::None;
        QTest::newRow("Hud, then Metro") << "DHM"
                                         << "M" << Skin::Metro;
        QTest::newRow("Metro, then Dark") << "DHMD"
                                          << "D" << Skin::Dark;
        QTest::newRow("plain, then Metro") << "DDM"
                                           << "M" << Skin::Metro;
    }
    void checkMarks()
    {
        QFETCH(QString, clicks);
        QFETCH(QString, marks);
        QFETCH(Skin, applied);
        SkinChoice choice;
        for (QChar c : clicks)
            choice = chooseSkin(choice.checks, skinFrom(c));
        QCOMPARE(marksOf(choice.checks), marks);
        QCOMPARE(applied, choice.applied);

        // The menu's items follow the same rule and give the windows the sheet.
        ProgramFixture program(deadService);
        for (QChar c : clicks)
            click(program.form, c);
        QCOMPARE(marksOf({program.form.ui.dark->isChecked(), program.form.ui.Hud->isChecked(),
                          program.form.ui.metro->isChecked()}),
                 marks);
        QCOMPARE(program.form.skins().current(), applied);
        QCOMPARE(program.form.styleSheet(), skinStyleSheet(applied));
    }

    void checkMarksNeverMoreThanOne()
    {
        // Whatever the marks were, a click leaves at most the clicked item checked.
        const SkinChoice choice = chooseSkin(checksFrom("DHM"), Skin::Hud);
        QCOMPARE(marksOf(choice.checks), QString());
        QCOMPARE(marksOf(chooseSkin(checksFrom("DM"), Skin::Hud).checks), QStringLiteral("H"));
    }

    void sheetsAreInTheResources()
    {
        for (Skin skin : {Skin::Dark, Skin::Hud, Skin::Metro})
            QVERIFY(skinStyleSheet(skin).contains("QListView"));
        QVERIFY(skinStyleSheet(Skin::None).isEmpty());
    }

    void startsInDarkAfterTouchScrollingAndBeforeThePlayer()
    {
        // What the windows were like when the start-up first asked about
        // the media library (its first attempt lacks an entry point).
        class Watcher final : public dialogs::Backend {
        public:
            explicit Watcher(dialogs::Backend* after) : m_after(after) { dialogs::setBackend(this); }
            ~Watcher() override { dialogs::setBackend(m_after); }
            void showMessage(const QString&) override {}
            void messageBox(QWidget*, const QString&, const QString&, unsigned) override
            {
                if (seen)
                    return;
                seen = true;
                touchScrolling = Form1->ui.сенсор->isChecked();
                skin = Form1->skins().current();
                fpinSheet = Fpin->styleSheet();
            }
            QString inputBox(const QString&, const QString&, const QString& d) override { return d; }
            void reportError(const QString&) override {}
            bool seen = false;
            bool touchScrolling = false;
            Skin skin = Skin::None;
            QString fpinSheet;

        private:
            dialogs::Backend* m_after;
        };

        ProgramFixture program(deadService);
        program.setLibraryFolder(FAKEVLC_NO_MUTE_DIR);
        Watcher watcher(&program.dialogs);
        QVERIFY(!program.form.ui.dark->isChecked());
        program.form.show();
        QTRY_VERIFY(program.form.initialised());
        QTRY_VERIFY(watcher.seen);
        QVERIFY(watcher.touchScrolling);
        QCOMPARE(watcher.skin, Skin::Dark);
        QCOMPARE(watcher.fpinSheet, skinStyleSheet(Skin::Dark));
        // Only dark is checked, and a first click on it gives the plain look.
        QVERIFY(program.form.ui.dark->isChecked() && !program.form.ui.Hud->isChecked() &&
                !program.form.ui.metro->isChecked());
        program.form.ui.dark->trigger();
        QCOMPARE(program.form.skins().current(), Skin::None);
        for (QWidget* w : QList<QWidget*>{&program.form, &program.fvlc, &program.fpin})
            QVERIFY(w->styleSheet().isEmpty());
    }

    void eachSkinReachesAllThreeWindows_data()
    {
        // From the start's Dark skin: the clicks, then what each window is
        // drawn like: the control panel, the player window's panel, and an
        // edit in the hidden PIN dialog.
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<Skin>("skin");
        QTest::addColumn<QColor>("panel");
        QTest::addColumn<QColor>("playerPanel");
        QTest::addColumn<QColor>("dialogEdit");
        QTest::newRow("Dark") << "" << Skin::Dark << QColor(0x3C, 0x3C, 0x3C) << QColor(0x38, 0x38, 0x38)
                              << QColor(0x2C, 0x2C, 0x2C);
        // Half-opaque black over the plain window background.
        QTest::newRow("Hud") << "H" << Skin::Hud << QColor(0x75, 0x75, 0x75) << QColor(0x75, 0x75, 0x75)
                             << QColor(0x75, 0x75, 0x75);
        QTest::newRow("Metro") << "M" << Skin::Metro << QColor(0x1A, 0x1A, 0x1A) << QColor(0x1A, 0x1A, 0x1A)
                               << QColor(0x1A, 0x1A, 0x1A);
        QTest::newRow("Hud, then Dark again") << "HD" << Skin::Dark << QColor(0x3C, 0x3C, 0x3C)
                                              << QColor(0x38, 0x38, 0x38) << QColor(0x2C, 0x2C, 0x2C);
    }
    void eachSkinReachesAllThreeWindows()
    {
        QFETCH(QString, clicks);
        QFETCH(Skin, skin);
        QFETCH(QColor, panel);
        QFETCH(QColor, playerPanel);
        QFETCH(QColor, dialogEdit);
        StartedProgram started;
        ProgramFixture& program = started.program;
        QLineEdit* edit = program.fpin.pincode;
        for (QChar c : clicks)
            click(program.form, c);
        QCoreApplication::processEvents();

        QVERIFY(program.fpin.isHidden());
        for (QWidget* w : QList<QWidget*>{&program.form, &program.fvlc, &program.fpin})
            QCOMPARE(w->styleSheet(), skinStyleSheet(skin));

        const QColor panelSeen = pixelAt(&program.form, program.form.ui.PanelControl, {170, 10});
        QVERIFY2(near(panelSeen, panel, 10), qPrintable(panelSeen.name()));
        QWidget* playerPanel1 = program.fvlc.Panel1;
        const QColor playerSeen = pixelAt(&program.fvlc, playerPanel1, playerPanel1->rect().center());
        QVERIFY2(near(playerSeen, playerPanel, 10), qPrintable(playerSeen.name()));
        const QColor editSeen = pixelAt(&program.fpin, edit, {150, 11});
        QVERIFY2(near(editSeen, dialogEdit, 10), qPrintable(editSeen.name()));
    }

    void noSkinLeavesThePlainLookNotThePlayersFirstLook()
    {
        ProgramFixture program(deadService);
        QWidget* panel1 = program.fvlc.Panel1;
        const QPoint centre = panel1->rect().center();
        // Before any skin the player window has its own look: black.
        QCOMPARE(pixelAt(&program.fvlc, panel1, centre), QColor(Qt::black));

        click(program.form, 'M');
        click(program.form, 'M');
        QCOMPARE(program.form.skins().current(), Skin::None);
        for (QWidget* w : QList<QWidget*>{&program.form, &program.fvlc, &program.fpin})
            QVERIFY(w->styleSheet().isEmpty());
        const QColor plain = program.fvlc.palette().color(QPalette::Window);
        QCOMPARE(pixelAt(&program.fvlc, panel1, centre), plain);
    }

    void hudLeavesTheProgressBarAndTheEditButtonsPlain()
    {
        StartedProgram started;
        ProgramFixture& program = started.program;
        status("Парсинг", "...", 10);
        QProgressBar* bar = program.form.ui.ProgressBar1;
        // Stands in for the PIN dialog's edit with its buttons inside.
        auto* edit = new QLineEdit(&program.fpin);
        edit->setGeometry(24, 48, 169, 22);
        auto* editButton = new QToolButton(edit);
        editButton->setText("x");
        editButton->setGeometry(141, 2, 28, 18);
        auto shots = [&] { return QList<QImage>{bar->grab().toImage(), editButton->grab().toImage()}; };

        const QList<QImage> dark = shots();
        click(program.form, 'D');
        const QList<QImage> plain = shots();
        click(program.form, 'H');
        const QList<QImage> hud = shots();
        QCOMPARE(hud.at(0), plain.at(0));
        QCOMPARE(hud.at(1), plain.at(1));
        // Dark draws both its own way, so the comparison can tell.
        QVERIFY(dark.at(0) != plain.at(0));
        QVERIFY(dark.at(1) != plain.at(1));
    }

    // The PIN dialog's own reveal and clear buttons, drawn in the skin's text
    // colour: readable against the edit under every skin, also after a change.
    void thePinEditButtonsFollowTheSkin_data()
    {
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<bool>("lightInk");
        QTest::newRow("Dark") << "" << true;
        QTest::newRow("plain") << "D" << false;
        QTest::newRow("Hud") << "H" << true;
        QTest::newRow("Metro") << "M" << true;
        QTest::newRow("Metro, then plain") << "MM" << false;
    }
    void thePinEditButtonsFollowTheSkin()
    {
        QFETCH(QString, clicks);
        QFETCH(bool, lightInk);
        StartedProgram started;
        ProgramFixture& program = started.program;
        for (QChar c : clicks)
            click(program.form, c);
        QCoreApplication::processEvents();

        const QImage dialog = program.fpin.grab().toImage();
        for (QToolButton* button : {program.fpin.PasswordEditButton1, program.fpin.ClearEditButton1}) {
            const QRect area(button->mapTo(&program.fpin, QPoint(0, 0)), button->size());
            // The edit behind the button, and the ink farthest from it.
            const QColor background = dialog.pixelColor(area.topLeft() + QPoint(1, 1));
            QColor ink = background;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (contrast(dialog.pixelColor(x, y), background) > contrast(ink, background))
                        ink = dialog.pixelColor(x, y);
            const QString seen = button->objectName() + ": " + ink.name() + " on " + background.name();
            QVERIFY2(contrast(ink, background) >= 3, qPrintable(seen));
            QVERIFY2((luminance(ink) > luminance(background)) == lightInk, qPrintable(seen));
        }
    }

    void plitemInks_data()
    {
        QTest::addColumn<QColor>("listText");
        QTest::addColumn<QColor>("number");
        QTest::addColumn<QColor>("name");
        QTest::addColumn<QColor>("address");
        // Dark text on light rows: the item's own colours, whatever the text colour.
        QTest::newRow("plain") << QColor(Qt::black) << QColor::fromRgb(0x000000) << QColor::fromRgb(0x656565)
                               << QColor::fromRgb(0x909090);
        QTest::newRow("dark grey text") << QColor::fromRgb(0x303030) << QColor::fromRgb(0x000000)
                                        << QColor::fromRgb(0x656565) << QColor::fromRgb(0x909090);
        // Light text on dark rows: light inks, in the same order of strength.
        QTest::newRow("Dark") << QColor::fromRgb(0xEEEEEE) << QColor::fromRgb(0xEEEEEE)
                              << QColor::fromRgb(0xBEBEBE) << QColor::fromRgb(0x9D9D9D);
        QTest::newRow("white") << QColor(Qt::white) << QColor::fromRgb(0xFFFFFF) << QColor::fromRgb(0xCCCCCC)
                               << QColor::fromRgb(0xA8A8A8);
    }
    void plitemInks()
    {
        QFETCH(QColor, listText);
        QFETCH(QColor, number);
        QFETCH(QColor, name);
        QFETCH(QColor, address);
        const PLItemInks inks = ::plitemInks(listText);
        QCOMPARE(inks.number, number);
        QCOMPARE(inks.name, name);
        QCOMPARE(inks.programme, name);
        QCOMPARE(inks.address, address);
    }

    void itemsStayReadable_data()
    {
        QTest::addColumn<QString>("clicks");
        QTest::newRow("Dark") << "";
        QTest::newRow("plain") << "D";
        QTest::newRow("Hud") << "H";
        QTest::newRow("Metro") << "M";
    }
    void itemsStayReadable()
    {
        QFETCH(QString, clicks);
        StartedProgram started;
        TForm1& form = started.program.form;
        form.ClientDataSet1.EmptyDataSet();
        for (int i = 1; i <= 3; ++i)
            form.ClientDataSet1.AppendRecord(QString::number(i), "1", "http://h/ico/none.gif",
                                             QStringLiteral("Канал %1").arg(i),
                                             QStringLiteral("udp://@239.0.0.%1:1234").arg(i), "");
        form.Button2Click();
        for (QChar c : clicks)
            click(form, c);
        QCoreApplication::processEvents();

        TPLListBox* list = form.ui.pl;
        const QImage shot = form.grab().toImage();
        // Each line of the first two rows (a plain row and an alternate one),
        // where the item lays them out: the number column, then the name,
        // the programme and the address lines, bottom up.
        for (int row = 0; row < 2; ++row) {
            const QRect item = list->visualRect(list->model()->index(row, 0));
            const QPoint origin = list->viewport()->mapTo(&form, item.topLeft());
            auto area = [&](int x, int y, int w, int h) { return QRect(origin + QPoint(x, y), QSize(w, h)); };
            const int textLeft = 3 + 25 + 30;
            const int textWidth = 100;
            QVERIFY2(inkContrast(shot, area(3, 3, 25, 58)) >= 4.5, "the channel number is hard to read");
            QVERIFY2(inkContrast(shot, area(textLeft, 3 + 5, textWidth, 23)) >= 4.5,
                     "the name is hard to read");
            QVERIFY2(inkContrast(shot, area(textLeft, 3 + 28, textWidth, 15)) >= 4.5,
                     "the programme line is hard to read");
            // The address is the faint line by design: in the plain look it
            // reaches about 3 against its rows, and no skin may do worse.
            QVERIFY2(inkContrast(shot, area(textLeft, 3 + 43, textWidth, 15)) >= 2.9,
                     "the address is hard to read");
        }
    }

    void aSkinChangeReappliesTheItemsStyles()
    {
        StartedProgram started;
        TForm1& form = started.program.form;
        form.ClientDataSet1.EmptyDataSet();
        form.ClientDataSet1.AppendRecord("7", "1", "http://h/ico/7.gif", "Семь", "udp://@239.0.0.7:1234", "");
        form.Button2Click();
        form.grab();
        TPLListBoxItem* item = form.ui.pl->ItemByIndex(0);
        QVERIFY(item->StyleApplied());

        click(form, 'M');
        QVERIFY(!item->StyleApplied()); // released with the old skin
        form.grab();
        QVERIFY(item->StyleApplied()); // applied again as it is painted
        const PLStyleInstance* style = item->AppliedStyle();
        QCOMPARE(style->FindStyleResource("text")->text, QStringLiteral("Семь"));
        QCOMPARE(style->FindStyleResource("CHN")->text, QStringLiteral("7"));
        QCOMPARE(style->FindStyleResource("CHD")->text, QStringLiteral("udp://@239.0.0.7:1234"));
        QCOMPARE(style->FindStyleResource("CHEPG")->text, QStringLiteral("Программа передач"));
        QCOMPARE(item->chI(), QStringLiteral("units/ico/7.gif"));
    }
};

QTEST_MAIN(TestSkins)
#include "tst_skins.moc"
