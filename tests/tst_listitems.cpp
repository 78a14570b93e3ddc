// Channel list items: their setters and style elements, their icons, the
// look they are painted with, and rebuilding the list from the table.

#include "channels/TPLListBox.h"
#include "channels/TPLListBoxItem.h"
#include "support/ProgramFixture.h"

#include <QFontInfo>
#include <QHash>
#include <QPainter>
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

// Which pixels of area differ clearly from its most common colour: the shape
// of the text drawn there, whatever its colours.
QList<bool> inkShape(const QImage& image, const QRect& area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    const int backGrey = qGray(background);
    QList<bool> shape;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            shape << (std::abs(qGray(image.pixel(x, y)) - backGrey) > 30);
    return shape;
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

    // The programme and address lines name no font: they are drawn in the
    // application's face, as a line drawn with it shows, not in whatever the
    // font matcher answers for an empty family (a serif face).
    void linesWithoutAFontUseTheApplicationsFace_data()
    {
        QTest::addColumn<int>("bottomOffset");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("programme") << 30 << 12;
        QTest::newRow("address") << 15 << 10;
    }
    void linesWithoutAFontUseTheApplicationsFace()
    {
        QFETCH(int, bottomOffset);
        QFETCH(int, pixelSize);
        const QString text = QStringLiteral("Программа udp://@239.0.0.1:1234");
        TPLListBox list;
        list.resize(400, TPLListBox::itemHeight + 10);
        TPLListBoxItem* item = list.AddObject(std::make_unique<TPLListBoxItem>());
        item->FchE_set(text);
        item->FchD_set(text);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QImage shot = list.grab().toImage();
        // The text column: margin 3, number 25, icon 27 and its padding 3.
        const QPoint origin = list.viewport()->mapTo(&list, QPoint(3 + 25 + 27 + 3, 0));
        const int left = origin.x();
        const QRect line(left, origin.y() + TPLListBox::itemHeight - 3 - bottomOffset, 200, 15);

        // The same line drawn over the same row in the application's face,
        // in the ink the item uses for it.
        const QRect textArea(line.left(), line.top(), list.viewport()->width() - (3 + 25 + 27 + 3) - 3, 15);
        QImage reference = shot.copy();
        QPainter painter(&reference);
        painter.fillRect(textArea, shot.pixelColor(textArea.topRight() - QPoint(2, 0)));
        QFont font = QApplication::font();
        font.setPixelSize(pixelSize);
        painter.setFont(font);
        const PLItemInks inks = plitemInks(list.palette().color(QPalette::Text));
        painter.setPen(pixelSize == 12 ? inks.programme : inks.address);
        painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        painter.end();

        const QList<bool> seen = inkShape(shot, line);
        const QList<bool> expected = inkShape(reference, line);
        int differing = 0, inked = 0;
        for (int i = 0; i < seen.size(); ++i) {
            differing += seen.at(i) != expected.at(i);
            inked += expected.at(i);
        }
        QVERIFY(inked > 50);
        QVERIFY2(differing * 20 < inked, qPrintable(QStringLiteral("%1 of %2 ink pixels differ from %3")
                                                         .arg(differing)
                                                         .arg(inked)
                                                         .arg(QFontInfo(font).family())));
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

    // With touch-style scrolling a drag scrolls; without it, a drag over the
    // rows chooses none of them. Either way a click chooses as the button
    // comes up.
    void aDragChoosesNothingAndAClickChooses_data()
    {
        QTest::addColumn<bool>("touch");
        QTest::newRow("touch-style scrolling") << true;
        QTest::newRow("plain scrolling") << false;
    }
    void aDragChoosesNothingAndAClickChooses()
    {
        QFETCH(bool, touch);
        TPLListBox list;
        list.resize(200, 3 * TPLListBox::itemHeight);
        for (int i = 0; i < 20; ++i)
            list.AddObject(std::make_unique<TPLListBoxItem>())->SetText(QString::number(i));
        list.SetMouseTracking(touch);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy changes(&list, &TPLListBox::Change);
        QWidget* viewport = list.viewport();

        // A press held a moment, then a drag upwards across two rows: nothing
        // is chosen, neither as the press lands nor as the drag passes rows.
        const QPoint start(100, 2 * TPLListBox::itemHeight + 20);
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        QTest::qWait(40);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(viewport, start - QPoint(0, 12 * step), 10);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, start - QPoint(0, 120), 10);
        QTest::qWait(300);
        QCOMPARE(changes.size(), 0);
        QCOMPARE(list.ItemIndex(), -1);
        if (touch) {
            QTRY_VERIFY(list.verticalScrollBar()->value() > 0);
            QTRY_COMPARE_WITH_TIMEOUT(QScroller::scroller(viewport)->state(), QScroller::Inactive, 15000);
        }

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
