// The start-up's load of the media library: one retry from the program's own
// "units" folder after a failure, the messages, and a start-up that goes on to
// the channel list whatever became of the library.

#include "channels/TPLListBox.h"
#include "support/AnswerServer.h"
#include "support/ProgramFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPropertyAnimation>
#include <QtTest>

namespace {

const QString noLibrary; // leave the units folder empty

QString unitsFolder()
{
    return QCoreApplication::applicationDirPath() + "/units";
}

// Fills the program's units folder with a copy of a fake library's files.
void fillUnits(const QString& from)
{
    QDir(unitsFolder()).removeRecursively();
    QDir().mkpath(unitsFolder());
    if (from.isEmpty())
        return;
    for (const char* name : {"libvlccore.so.9", "libvlc.so.5"})
        QVERIFY(QFile::copy(from + "/" + name, unitsFolder() + "/" + name));
}

} // namespace

class TestPlayerInit : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { QDir(unitsFolder()).removeRecursively(); }

    void theDockedPlayerLeavesAFrameOfTwoPixels()
    {
        fillUnits(noLibrary);
        ProgramFixture program(QStringLiteral("http://127.0.0.1:9/index.php"));
        program.setLibraryFolder(FAKEVLC_FULL_DIR);
        // The list already open, so that the video area does not change
        // size after the start-up docks the player.
        program.stopAutoHide();
        program.form.ui.FloatAnimation1->stop();
        program.form.setPlWidth(TForm1::plOpenWidth);
        program.form.show();
        QVERIFY(QTest::qWaitForWindowActive(&program.form));
        QTRY_VERIFY(program.form.initialised());
        QTest::qWait(100);
        const QRect video = program.form.ui.PanelTV->geometry();
        QCOMPARE(video, QRect(0, 0, 378, 375));
        QCOMPARE(program.fvlc.parentWidget(), program.form.clientArea());
        QCOMPARE(program.fvlc.geometry(), video.adjusted(2, 2, -2, -2));
        program.fvlc.PlayerDone();
    }

    void retryFromTheUnitsFolder_data()
    {
        const QString intro = "Сейчас будут установлены необоходимые библиотеки";
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("units");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("ready");
        QTest::newRow("loads at once")
            << FAKEVLC_FULL_DIR << noLibrary << QStringList{} << QStringList{} << true;
        QTest::newRow("second attempt loads")
            << FAKEVLC_NO_MUTE_DIR << FAKEVLC_FULL_DIR
            << QStringList{"Some functions failed to load|libvlc_audio_set_mute\r\n\r\n" + intro}
            << QStringList{"It\"s all ok"} << true;
        QTest::newRow("both attempts fail")
            << FAKEVLC_NO_MUTE_DIR << FAKEVLC_NO_SEVERAL_DIR
            << QStringList{"Some functions failed to load|libvlc_audio_set_mute\r\n\r\n" + intro,
                           "Some functions failed to "
                           "load|libvlc_media_new_location\r\nlibvlc_video_set_key_input\r\n"
                           "libvlc_audio_set_volume\r\n\r\n" +
                               intro}
            << QStringList{"Не регаецца :\\"} << false;
    }
    void retryFromTheUnitsFolder()
    {
        QFETCH(QString, installed);
        QFETCH(QString, units);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, messages);
        QFETCH(bool, ready);
        fillUnits(units);
        AnswerServer server;
        server.answer(
            R"({"result":[[{"no":1,"id":1,"icon":"","name":"One","host":"h","port":1,"pincode":""}]]})");
        ProgramFixture program(server.url());
        program.setLibraryFolder(installed);

        program.form.init();
        QCOMPARE(program.dialogs.boxes, boxes);
        QCOMPARE(program.dialogs.messages, messages);
        QCOMPARE(VLCLibraryReady(), ready);
        if (!boxes.isEmpty()) {
            QCOMPARE(program.dialogs.lastFlags, dialogs::MB_OK | dialogs::MB_ICONINFORMATION);
            const QSettings settings(QSettings::NativeFormat, QSettings::SystemScope, "VideoLAN", "VLC");
            QCOMPARE(settings.value("InstallDir").toString(), unitsFolder());
        }
        // Whatever became of the library, the player is docked and the list loaded.
        QCOMPARE(program.fvlc.parentWidget(), program.form.clientArea());
        QCOMPARE(program.form.ui.pl->Count(), 1);
        program.fvlc.PlayerDone();
    }

    void anUnwritableLibraryLocationDoesNotStopTheStartUp()
    {
        AnswerServer server;
        server.answer(
            R"({"result":[[{"no":1,"id":1,"icon":"","name":"One","host":"h","port":1,"pincode":""}]]})");
        ProgramFixture program(server.url());
        program.setLibraryFolder(FAKEVLC_NO_MUTE_DIR);
        // An immutable folder: even root cannot write the setting there.
        const QString folder = program.settingsDir.filePath("VideoLAN");
        if (QProcess::execute("chattr", {"+i", folder}) != 0)
            QSKIP("chattr +i is not available here");
        struct Unlock {
            QString folder;
            ~Unlock() { QProcess::execute("chattr", {"-i", folder}); }
        } unlock{folder};

        program.form.init();
        QCOMPARE(program.dialogs.boxes.size(), 1); // the failed load
        QCOMPARE(program.dialogs.errors, QStringList{"Failed to set data for 'InstallDir'"});
        // The start-up went on all the same.
        QCOMPARE(program.fvlc.parentWidget(), program.form.clientArea());
        QCOMPARE(program.form.ui.pl->Count(), 1);
    }
};

QTEST_MAIN(TestPlayerInit)
#include "tst_playerinit.moc"
