// Channel list items: their setters and style elements, their icons, the
// look they are painted with, and rebuilding the list from the table.

#include "channels/TPLListBox.h"
#include "channels/TPLListBoxItem.h"
#include "support/ProgramFixture.h"

#include <QScrollBar>
#include <QScroller>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString writeIcon(const QString& path, QColor colour)
{
    QImage image(26, 26, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "PNG");
    return path;
}

QColor elementColour(const TPLListBoxItem& item)
{
    return item.AppliedStyle()->FindStyleResource("image")->picture.toImage().pixelColor(13, 13);
}

} // namespace

class TestListItems : public QObject {
    Q_OBJECT
private slots:
    void textsSetBeforeTheStyleArePushedWhenItIsApplied()
    {
        TPLListBoxItem item;
        item.SetText("News");
        item.FchN_set("7");
        item.FchD_set("udp://@239.0.0.1:1234");
        item.FchE_set("Программа передач");
        QVERIFY(!item.StyleApplied());
        item.ApplyStyle();
        const PLStyleInstance* style = item.AppliedStyle();
        // Element names match without regard to letter case.
        QCOMPARE(style->FindStyleResource("chn")->text, QStringLiteral("7"));
        QCOMPARE(style->FindStyleResource("CHD")->text, QStringLiteral("udp://@239.0.0.1:1234"));
        QCOMPARE(style->FindStyleResource("chepg")->text, QStringLiteral("Программа передач"));
        QCOMPARE(style->FindStyleResource("text")->text, QStringLiteral("News"));

        item.FchN_set("8"); // after the style: straight through
        QCOMPARE(style->FindStyleResource("CHN")->text, QStringLiteral("8"));

        // A change of skin releases the style and applies it again; nothing is lost.
        item.FreeStyle();
        QVERIFY(item.AppliedStyle() == nullptr);
        item.ApplyStyle();
        QCOMPARE(item.AppliedStyle()->FindStyleResource("CHN")->text, QStringLiteral("8"));
        QCOMPARE(item.AppliedStyle()->FindStyleResource("text")->text, QStringLiteral("News"));
    }

    void iconsComeFromFilesAndOnlyChangesRefresh()
    {
        QTemporaryDir dir;
        TPLListBoxItem item;
        item.FchI_set(dir.filePath("missing.gif"));
        item.ApplyStyle();
        // Without the file the style's own picture stays.
        QCOMPARE(item.AppliedStyle()->FindStyleResource("image")->picture.toImage(),
                 plitemDefaultPicture().toImage());
        item.FchI_set(dir.path() + "/"); // a folder is no icon
        QCOMPARE(item.AppliedStyle()->FindStyleResource("image")->picture.toImage(),
                 plitemDefaultPicture().toImage());

        const QString icon = writeIcon(dir.filePath("4.png"), Qt::red);
        item.FchI_set(icon);
        QCOMPARE(elementColour(item), QColor(Qt::red));

        // The file is read on every refresh; setting a property to the text it
        // already holds must not refresh, a different text must.
        writeIcon(icon, Qt::blue);
        item.FchN_set("");
        item.FchI_set(icon);
        QCOMPARE(elementColour(item), QColor(Qt::red));
        item.FchN_set("5");
        QCOMPARE(elementColour(item), QColor(Qt::blue));
    }

    void itemsArePaintedInThePlitemLook()
    {
        QTemporaryDir dir;
        TPLListBox list;
        list.resize(200, 3 * TPLListBox::itemHeight);
        const QList<QColor> colours{QColor(200, 30, 30), QColor(30, 160, 40), QColor(40, 60, 210)};
        for (int i = 0; i < colours.size(); ++i) {
            TPLListBoxItem* item = list.AddObject(std::make_unique<TPLListBoxItem>());
            item->SetText(QStringLiteral("Channel %1").arg(i + 1));
            item->FchN_set(QString::number(i + 1));
            item->FchI_set(writeIcon(dir.filePath(QStringLiteral("%1.png").arg(i)), colours[i]));
        }
        const QImage shot = list.grab().toImage();
        // The icon sits in the second column: margin 3, number column 25, then
        // a 27-wide icon cell with the 26 x 26 picture in its middle.
        for (int i = 0; i < colours.size(); ++i) {
            const QPoint iconCentre(3 + 25 + 14, i * TPLListBox::itemHeight + 32);
            QCOMPARE(shot.pixelColor(list.viewport()->mapTo(&list, iconCentre)), colours[i]);
        }
        QVERIFY(list.ItemByIndex(0)->StyleApplied());
    }

    void selectionDrivesChange()
    {
        TPLListBox list;
        for (int i = 0; i < 3; ++i)
            list.AddObject(std::make_unique<TPLListBoxItem>())->SetText(QString::number(i));
        QSignalSpy changes(&list, &TPLListBox::Change);
        QCOMPARE(list.ItemIndex(), -1);
        list.SetItemIndex(2);
        QCOMPARE(list.ItemIndex(), 2);
        list.SetItemIndex(2); // the current index again: nothing
        QCOMPARE(changes.size(), 1);
        list.Clear();
        QCOMPARE(list.ItemIndex(), -1);
        QCOMPARE(changes.size(), 2);
    }

    void withTouchScrollingADragScrollsAndAClickChooses()
    {
        TPLListBox list;
        list.resize(200, 3 * TPLListBox::itemHeight);
        for (int i = 0; i < 20; ++i)
            list.AddObject(std::make_unique<TPLListBoxItem>())->SetText(QString::number(i));
        list.SetMouseTracking(true);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy changes(&list, &TPLListBox::Change);
        QWidget* viewport = list.viewport();

        // A press held a moment, then a drag upwards: the list scrolls and
        // nothing is chosen, neither as the press lands nor as the drag begins.
        const QPoint start(100, TPLListBox::itemHeight + 20);
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        QTest::qWait(40);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(viewport, start - QPoint(0, 12 * step), 10);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, start - QPoint(0, 120), 10);
        QTest::qWait(300);
        QCOMPARE(changes.size(), 0);
        QCOMPARE(list.ItemIndex(), -1);
        QTRY_VERIFY(list.verticalScrollBar()->value() > 0);

        // A click chooses the item under it as the button comes up.
        QTRY_COMPARE_WITH_TIMEOUT(QScroller::scroller(viewport)->state(), QScroller::Inactive, 15000);
        const QModelIndex target = list.indexAt(QPoint(100, 20));
        QVERIFY(target.isValid());
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(100, 20));
        QCOMPARE(list.ItemIndex(), target.row());
        QCOMPARE(changes.size(), 1);
    }

    void button2ClickAddsAnItemPerRecord()
    {
        ProgramFixture program(QStringLiteral("http://127.0.0.1:9/index.php"));
        ClientDataSet& table = program.form.ClientDataSet1;
        table.EmptyDataSet();
        table.AppendRecord("1", "11", "http://h/ico/1.gif", "One", "udp://@239.0.0.1:1", "");
        table.AppendRecord("2", "12", "http://h/ico/2.gif", "Two", "udp://@239.0.0.2:1", "1");
        table.AppendRecord("", "13", "http://h/ico/", "Three", "udp://@239.0.0.3:1", "");
        program.form.Button2Click();
        QCOMPARE(program.form.ui.pl->Count(), 3);
        QCOMPARE(program.form.ui.pl->ItemByIndex(0)->Text(), QStringLiteral("One"));
        QCOMPARE(program.form.ui.pl->ItemByIndex(1)->chI(), QStringLiteral("units/ico/2.gif"));
        QCOMPARE(program.form.ui.pl->ItemByIndex(2)->chN(), QString());
        QVERIFY(table.Eof());
        QVERIFY(!table.ControlsDisabled());
    }

    void sampleRecordsHaveNoItemsUntilRebuilt()
    {
        ProgramFixture program(QStringLiteral("http://127.0.0.1:9/index.php"));
        QCOMPARE(program.form.ClientDataSet1.RecordCount(), 153);
        QCOMPARE(program.form.ui.pl->Count(), 0);
        program.form.Button2Click();
        QCOMPARE(program.form.ui.pl->Count(), 153);
    }
};

QTEST_MAIN(TestListItems)
#include "tst_listitems.moc"
