// The real program on a virtual display: it starts in the Dark skin, and the
// hidden menu's "скины" switches between the plain look, Hud and Metro, as
// the screen shows them in the control panel's status bar and the list.
//
// With QUORVANE_E2E_SHOTS set to a folder, the screenshot of each look is
// saved there.

#include "E2EHarness.h"

#include <QDir>
#include <QTest>

namespace {

// The mean grey level (0..255) of an area.
int meanLevel(const QImage& image, const QRect& area)
{
    const QRect r = area.intersected(image.rect());
    if (r.isEmpty())
        return -1;
    qint64 sum = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            sum += (qRed(p) + qGreen(p) + qBlue(p)) / 3;
        }
    return static_cast<int>(sum / (qint64(r.width()) * r.height()));
}

struct Levels {
    int statusBar = -1;
    int list = -1;
};

// The right part of the status bar, where no label's text reaches, and the
// part of the list below its four rows (the menu bar, when shown, pushes the
// rows down by less than the gap left).
Levels levelsOn(const E2EHarness& harness)
{
    const QImage shot = harness.screenshot();
    const QRect c = harness.clientRect();
    const QRect list = harness.listRect();
    return {meanLevel(shot,
                      QRect(QPoint(c.left() + 400, c.bottom() - 17), QPoint(c.right() - 25, c.bottom() - 4))),
            meanLevel(shot, QRect(QPoint(list.left() + 10, list.bottom() - 60),
                                  QPoint(list.right() - 20, list.bottom() - 10)))};
}

struct Look {
    const char* name;
    int low;
    int high;
};

// Each look's grey levels in both areas: Dark's greys around #303030 to
// #404040; the plain look's light window and white list; Hud's half-opaque
// black over the plain window; Metro's black.
constexpr Look dark{"Dark", 35, 75};
constexpr Look plain{"plain", 220, 255};
constexpr Look hud{"Hud", 95, 140};
constexpr Look metro{"Metro", 0, 20};

bool shows(const Levels& levels, const Look& look)
{
    auto in = [&look](int level) { return level >= look.low && level <= look.high; };
    return in(levels.statusBar) && in(levels.list);
}

QString describe(const Levels& levels)
{
    return QStringLiteral("status bar %1, list %2").arg(levels.statusBar).arg(levels.list);
}

} // namespace

class TestE2ESkins : public QObject {
    Q_OBJECT

private slots:
    void startsDarkAndTheMenuSwitchesSkins();

private:
    // Waits for the look, with the pointer resting where the list stays open.
    bool waitForLook(E2EHarness& harness, const Look& look, QString* seen);
    // Opens "скины" from the menu bar with the keyboard and chooses its item
    // at index (0 dark, 1 Hud, 2 metro).
    bool chooseSkinItem(E2EHarness& harness, int index);
};

bool TestE2ESkins::waitForLook(E2EHarness& harness, const Look& look, QString* seen)
{
    harness.keepListOpen();
    Levels levels;
    const bool ok = E2EHarness::waitUntil(
        [&] {
            levels = levelsOn(harness);
            return shows(levels, look);
        },
        8000, 50);
    *seen = QStringLiteral("%1 expected; %2").arg(QLatin1String(look.name), describe(levels));
    const QString shots = qEnvironmentVariable("QUORVANE_E2E_SHOTS");
    if (ok && !shots.isEmpty()) {
        QDir().mkpath(shots);
        harness.screenshot()
            .copy(harness.clientRect())
            .save(shots + QLatin1Char('/') + QLatin1String(look.name) + QStringLiteral(".png"));
    }
    return ok;
}

bool TestE2ESkins::chooseSkinItem(E2EHarness& harness, int index)
{
    // The first menu, "Файл", then two to the right: "окна", "скины",
    // which opens with its first item active.
    const QRect client = harness.clientRect();
    if (!harness.click(client.topLeft() + QPoint(20, 10)))
        return false;
    QTest::qWait(300);
    for (const char* key : {"Right", "Right"})
        if (!harness.key(QLatin1String(key)))
            return false;
    for (int i = 0; i < index; ++i)
        if (!harness.key(QStringLiteral("Down")))
            return false;
    return harness.key(QStringLiteral("Return"));
}

void TestE2ESkins::startsDarkAndTheMenuSwitchesSkins()
{
    E2EHarness harness(E2EHarness::fourChannels());
    QVERIFY2(harness.startDisplay(), qPrintable(harness.error()));
    QVERIFY2(harness.startService(), qPrintable(harness.error()));
    QVERIFY2(harness.startProgram(), qPrintable(harness.error()));
    QVERIFY2(harness.waitForMainWindow(), qPrintable(harness.error()));
    // The list has arrived: the status line says so.
    QVERIFY2(
        E2EHarness::waitUntil([&] { return harness.serviceLog().contains("POST /index.php"); }, 15000, 100),
        "the channel list was never asked for");

    QString seen;
    QVERIFY2(waitForLook(harness, dark, &seen), qPrintable(seen));

    // The menu bar, then "скины" → "dark": the skin in force is taken away.
    QVERIFY(harness.key(QStringLiteral("alt")));
    QTest::qWait(300);
    QVERIFY(chooseSkinItem(harness, 0));
    QVERIFY2(waitForLook(harness, plain, &seen), qPrintable(seen));

    QVERIFY(chooseSkinItem(harness, 1));
    QVERIFY2(waitForLook(harness, hud, &seen), qPrintable(seen));

    QVERIFY(chooseSkinItem(harness, 2));
    QVERIFY2(waitForLook(harness, metro, &seen), qPrintable(seen));

    // Metro chosen again: the plain look once more.
    QVERIFY(chooseSkinItem(harness, 2));
    QVERIFY2(waitForLook(harness, plain, &seen), qPrintable(seen));
    QVERIFY(harness.otherWindows().isEmpty());
    QVERIFY(harness.programRunning());
}

QTEST_GUILESS_MAIN(TestE2ESkins)
#include "tst_e2e_skins.moc"
