// The real program driven by keys and the wheel, as a viewer does: the first
// screen says where the channels are; Page Down plays the first channel and
// then the next; a typed number shows large over the picture and plays its
// channel; Backspace goes back; F11 fills the screen and Escape leaves it; the
// wheel over the picture moves the volume slider; an adult channel reached by
// its number asks for the PIN. Streams go to 127.0.0.1 only.

#include "E2EHarness.h"

#include <QTest>

namespace {

constexpr int tolerance = 60;
constexpr double shownShare = 0.25;

QList<E2EChannel> channels()
{
    QList<E2EChannel> list = E2EHarness::fourChannels();
    list[3].name = QStringLiteral("Ночной 18+");
    list[3].pincode = QStringLiteral("1");
    return list;
}

// Where the typed number stands: the top right quarter of the video area.
QRect numberCorner(const QRect& video)
{
    return {video.center().x(), video.top(), video.width() / 2, video.height() / 2};
}

// The typed number's box: near black, with light text in it.
int numberBoxPixels(const QImage& shot, const QRect& area)
{
    return E2EHarness::colourCount(shot, area, QColor(0x10, 0x10, 0x10), 12);
}
int lightPixels(const QImage& shot, const QRect& area)
{
    return E2EHarness::colourCount(shot, area, QColor(0xF0, 0xF0, 0xF0), 30);
}

// The volume slider in the control panel: (48, 20), 100 x 20 in the open panel.
QRect sliderRect(const QRect& client)
{
    return {client.left() + 48, client.bottom() + 1 - 70 + 20, 100, 20};
}

} // namespace

class TestE2EKeys : public QObject {
    Q_OBJECT

private slots:
    void drivenByKeys();
};

void TestE2EKeys::drivenByKeys()
{
    E2EHarness harness(channels());
    QVERIFY2(harness.startPlaying(), qPrintable(harness.error()));
    const QList<E2EChannel> ch = harness.channels();

    auto shows = [&](const E2EChannel& channel) {
        return E2EHarness::waitUntil(
            [&] {
                return E2EHarness::colourShare(harness.screenshot(), harness.videoRect(), channel.colour,
                                               tolerance) >= shownShare;
            },
            20000, 50);
    };
    auto titled = [&](const E2EChannel& channel) {
        return E2EHarness::waitUntil([&] { return harness.windowTitle() == channel.name; }, 5000);
    };
    auto plays = [&](const E2EChannel& channel) { return shows(channel) && titled(channel); };
    auto key = [&](const QString& keysym) { return harness.key(keysym, harness.mainWindow()); };

    // The first screen: text in the video area, where there is no picture yet.
    QVERIFY(harness.keepListOpen());
    QVERIFY2(
        E2EHarness::waitUntil(
            [&] { return E2EHarness::inkCount(harness.screenshot(), harness.videoRect()) > 800; }, 10000),
        "the video area shows no hint before the first channel");
    harness.keepEvidence(QStringLiteral("first-screen"));

    // Page Down with nothing chosen plays the first channel, and then the next.
    QVERIFY(key(QStringLiteral("Next")));
    QVERIFY2(plays(ch[0]), "Page Down did not play the first channel");
    QVERIFY(key(QStringLiteral("Next")));
    QVERIFY2(plays(ch[1]), "Page Down did not play the next channel");

    // A typed number stands large over the picture until it is chosen.
    QVERIFY(key(QStringLiteral("3")));
    const QRect corner = numberCorner(harness.videoRect());
    QVERIFY2(E2EHarness::waitUntil(
                 [&] {
                     const QImage shot = harness.screenshot();
                     return numberBoxPixels(shot, corner) > 3000 && lightPixels(shot, corner) > 300;
                 },
                 1000, 20),
             "the typed number did not show over the picture");
    harness.keepEvidence(QStringLiteral("typed-number"));
    QCOMPARE(harness.windowTitle(), ch[1].name);
    QVERIFY2(plays(ch[2]), "the typed number's channel did not play");
    QVERIFY2(E2EHarness::waitUntil([&] { return numberBoxPixels(harness.screenshot(), corner) < 300; }, 5000),
             "the typed number stayed over the picture");

    // Backspace: the channel before.
    QVERIFY(key(QStringLiteral("BackSpace")));
    QVERIFY2(plays(ch[1]), "Backspace did not go back to the channel before");

    // F11 fills the screen with the picture; Escape leaves full screen.
    const QRect normal = harness.clientRect();
    const QSize screen = harness.screenshot().size();
    QVERIFY(key(QStringLiteral("F11")));
    QVERIFY2(E2EHarness::waitUntil([&] { return harness.clientRect().size() == screen; }, 5000),
             qPrintable(QStringLiteral("F11: the window's client area is %1x%2, the screen %3x%4")
                            .arg(harness.clientRect().width())
                            .arg(harness.clientRect().height())
                            .arg(screen.width())
                            .arg(screen.height())));
    QVERIFY2(shows(ch[1]), "the picture did not fill the screen");
    harness.keepEvidence(QStringLiteral("full-screen"));
    QVERIFY(key(QStringLiteral("Escape")));
    QVERIFY2(E2EHarness::waitUntil([&] { return harness.clientRect().size() == normal.size(); }, 5000),
             "Escape did not leave full screen");
    QVERIFY2(shows(ch[1]), "the picture went after full screen");

    // The wheel over the picture moves the volume slider, seen in the
    // control panel that the pointer at the bottom edge opens.
    const QRect client = harness.clientRect();
    auto slider = [&] {
        harness.moveMouse({client.center().x(), client.bottom() - 5});
        QImage seen;
        E2EHarness::waitUntil(
            [&] {
                const QImage now = harness.screenshot().copy(sliderRect(client));
                const bool settled = now == seen;
                seen = now;
                return settled;
            },
            3000, 300);
        return seen;
    };
    const QImage before = slider();
    QVERIFY(harness.moveMouse(harness.videoRect().center()));
    QTest::qWait(300);
    QVERIFY(harness.clickHere(5, 6)); // six notches down
    QVERIFY2(slider() != before, "the wheel over the picture did not move the volume slider");
    harness.keepEvidence(QStringLiteral("after-the-wheel"));

    // The adult channel by its number asks for the PIN; the right one plays it.
    QVERIFY(key(QStringLiteral("4")));
    QVERIFY(key(QStringLiteral("Return")));
    QVERIFY2(E2EHarness::waitUntil([&] { return harness.windowTitled(QStringLiteral("Pin")) != 0; }, 10000),
             "no \"Pin\" dialog for the adult channel chosen by its number");
    QCOMPARE(harness.windowTitle(), ch[1].name);
    // Digits typed now go into the dialog, not to the channel number.
    QVERIFY(harness.typeText(QStringLiteral("1234")));
    QVERIFY(harness.key(QStringLiteral("Return")));
    QVERIFY2(plays(ch[3]), "the adult channel did not play after its PIN");

    QVERIFY2(harness.programRunning(), qPrintable(harness.programLog()));
}

QTEST_GUILESS_MAIN(TestE2EKeys)
#include "tst_e2e_keys.moc"
