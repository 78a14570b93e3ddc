// Finding, loading and binding the media library: against the fake libraries
// built beside this test and, where one is installed, the real libvlc.

#include "common/Dialogs.h"
#include "player/VlcDiscovery.h"
#include "player/vlc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <dlfcn.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace {

// The closing text each failed init's message box is expected to carry, after any list of missing
// entry points.
const QString kInstalling = QStringLiteral("Сейчас будут установлены необоходимые библиотеки");
// The build defines FAKEVLC_FULL_DIR as the folder holding the fake core and a fake libvlc that
// exports every entry point.
const QString kFullDir = QStringLiteral(FAKEVLC_FULL_DIR);
const QString kCore = QStringLiteral("libvlccore.so.9");
const QString kLibvlc = QStringLiteral("libvlc.so.5");
// Stands for "the folder where the loader finds the installed libvlc".
const QString kInstalled = QStringLiteral("<installed>");

// Installed as the dialog backend for the whole run in initTestCase. Each call appends one line to
// shown, so a test compares the whole sequence of dialogs, and an empty list means none appeared.
// init clears it before every test.
class RecordingDialogs final : public dialogs::Backend {
public:
    QStringList shown;

    void showMessage(const QString& text) override { shown << QStringLiteral("ShowMessage ") + text; }
    // The owner is recorded by objectName, so a test sees whether the box was parented to owner_
    // ("owner") or to no widget ("null").
    void messageBox(QWidget* owner, const QString& text, const QString& caption, unsigned flags) override
    {
        shown << messageBoxRecord(owner ? owner->objectName() : QStringLiteral("null"), caption, flags, text);
    }
    // Returns the proposed text, so code asking for input carries on as if the user accepted it.
    QString inputBox(const QString&, const QString&, const QString& defaultText) override
    {
        shown << QStringLiteral("InputBox");
        return defaultText;
    }
    void reportError(const QString& text) override { shown << QStringLiteral("Error ") + text; }

    // Used both by the recorder and by the tests' expectations, so the two lines are built alike.
    // Flags are printed in hex: 0x40 gives "flags=0x40".
    static QString messageBoxRecord(const QString& owner, const QString& caption, unsigned flags,
                                    const QString& text)
    {
        return QStringLiteral("MessageBox owner=%1 flags=0x%2 caption=%3 text=%4")
            .arg(owner, QString::number(flags, 16), caption, text);
    }
};

// A fresh object per call, so each read sees the store as it is now. initTestCase redirects the
// system-scope native store under settingsRoot_, so these tests never touch the real system
// settings.
std::unique_ptr<QSettings> vlcSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::SystemScope,
                                       QStringLiteral("VideoLAN"), QStringLiteral("VLC"));
}

// Replaces everything in the settings; an empty key leaves them empty.
bool writeSettings(const QString& key, const QString& value)
{
    const auto settings = vlcSettings();
    settings->clear();
    if (!key.isEmpty())
        settings->setValue(key, value);
    // sync writes to disk, so status reflects whether the store could actually be written.
    settings->sync();
    return settings->status() == QSettings::NoError;
}

// What the code under test left in InstallDir; an empty string when the key is absent.
QString installDirSetting()
{
    return vlcSettings()->value(QStringLiteral("InstallDir")).toString();
}

// RTLD_NOLOAD only finds an object that is already mapped and never loads one. The reference a hit
// adds is dropped at once, so the probe itself keeps nothing loaded.
bool isLoaded(const QString& path)
{
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// Where the loader takes libvlc from by its plain name, found otherwise than
// the program does it; empty when no libvlc is installed.
QString installedVlcFolder()
{
    // RTLD_LOCAL keeps the probe's symbols out of the global namespace; the handle is closed again
    // below.
    void* handle = dlopen("libvlc.so.5", RTLD_LAZY | RTLD_LOCAL);
    if (!handle)
        return {};
    QString folder;
    Dl_info info{};
    // dladdr on a resolved export gives the file really mapped. If libvlc_new cannot be resolved,
    // the result is empty even though a library was found.
    if (void* symbol = dlsym(handle, "libvlc_new"); symbol && dladdr(symbol, &info))
        folder = QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
    dlclose(handle);
    return folder;
}

// The folder beside the test binary that a failed init writes into InstallDir, and that
// secondAttemptLoadsFromUnitsFolder fills.
QString unitsFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/units");
}

// Counts the bound global entry-point pointers. 21 means all are bound and 0 means none, as after
// an unload or a failed init. A new entry point needs adding here and to every expected 21.
int boundCount()
{
    const bool bound[] = {
        libvlc_new != nullptr,
        libvlc_media_new_location != nullptr,
        libvlc_media_player_new_from_media != nullptr,
        libvlc_media_release != nullptr,
        libvlc_media_player_set_hwnd != nullptr,
        libvlc_media_player_play != nullptr,
        libvlc_media_player_stop != nullptr,
        libvlc_media_player_release != nullptr,
        libvlc_release != nullptr,
        libvlc_media_player_is_playing != nullptr,
        libvlc_media_new_path != nullptr,
        libvlc_video_set_mouse_input != nullptr,
        libvlc_video_set_key_input != nullptr,
        libvlc_audio_set_mute != nullptr,
        libvlc_audio_get_volume != nullptr,
        libvlc_audio_set_volume != nullptr,
        libvlc_media_player_set_xwindow != nullptr,
        libvlc_media_player_has_vout != nullptr,
        libvlc_media_add_option != nullptr,
        libvlc_media_get_stats != nullptr,
        libvlc_media_player_get_state != nullptr,
    };
    return static_cast<int>(std::count(std::begin(bound), std::end(bound), true));
}

// The fake library's test hooks.
struct FakeVlc {
    // Each hook is resolved by name. A missing one stays null, which valid reports.
    explicit FakeVlc(QLibrary* library)
        : log(reinterpret_cast<const char* (*)()>(library->resolve("fakevlc_log"))),
          reset(reinterpret_cast<void (*)()>(library->resolve("fakevlc_reset"))),
          setVolume(reinterpret_cast<void (*)(int)>(library->resolve("fakevlc_set_volume"))),
          fail(reinterpret_cast<void (*)(const char*)>(library->resolve("fakevlc_fail"))),
          alive(reinterpret_cast<int (*)(const char*)>(library->resolve("fakevlc_alive")))
    {
    }
    bool valid() const { return log && reset && setVolume && fail && alive; }
    // Records are joined by '\n' with no trailing one, so split yields one entry per record. An
    // empty log yields a single empty string.
    QStringList records() const { return QString::fromUtf8(log()).split(u'\n'); }

    const char* (*log)();
    void (*reset)();
    void (*setVolume)(int);
    void (*fail)(const char*);
    int (*alive)(const char*);
};

} // namespace

class TestVlcBinding : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void libraryPathsPutASeparatorAfterTheFolder_data();
    void libraryPathsPutASeparatorAfterTheFolder();
    void loadsCoreThenLibvlcFromTheFolder_data();
    void loadsCoreThenLibvlcFromTheFolder();
    void settingsNameTheFolder_data();
    void settingsNameTheFolder();
    void fullLibraryBindsEveryEntryPointToItsExport();
    void fakeHooksShapeTheResults();
    void failedInitTellsUnloadsAndNamesUnits_data();
    void failedInitTellsUnloadsAndNamesUnits();
    void secondAttemptLoadsFromUnitsFolder();
    void aSecondBindLetsTheFirstGo();
    void installedLibraryBindsEveryEntryPoint();
    void unwritableSettingsThrow_data();
    void unwritableSettingsThrow();

private:
    std::unique_ptr<QTemporaryDir> settingsRoot_;
    std::unique_ptr<QTemporaryDir> scratch_;
    // Holds a libvlc.so.5 that is plain text, so loading it fails for the "libvlc is no library"
    // row.
    QString brokenDir_;
    RecordingDialogs dialogs_;
    QWidget owner_;
    // Set only when this run made the units folder, so cleanup never deletes one it found already
    // there.
    bool createdUnits_ = false;
};

void TestVlcBinding::initTestCase()
{
    // Beside the test rather than in /tmp, which may forbid mapping code.
    const QString here = QCoreApplication::applicationDirPath();
    settingsRoot_ = std::make_unique<QTemporaryDir>(here + QStringLiteral("/settings-XXXXXX"));
    scratch_ = std::make_unique<QTemporaryDir>(here + QStringLiteral("/scratch-XXXXXX"));
    QVERIFY(settingsRoot_->isValid());
    QVERIFY(scratch_->isValid());
    // Must happen before the first vlcSettings call. The check that follows proves the store file
    // really lies under the temporary root.
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, settingsRoot_->path());
    QVERIFY(vlcSettings()->fileName().startsWith(settingsRoot_->path()));

    brokenDir_ = scratch_->filePath(QStringLiteral("broken"));
    QVERIFY(QDir().mkpath(brokenDir_));
    QFile broken(brokenDir_ + u'/' + kLibvlc);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a shared library\n");

    owner_.setObjectName(QStringLiteral("owner"));
    // The backend is a member, so it lives as long as the test object.
    dialogs::setBackend(&dialogs_);
}

void TestVlcBinding::init()
{
    dialogs_.shown.clear();
}

void TestVlcBinding::cleanup()
{
    // Every test ends unbound, so the next one starts with nothing loaded and every pointer null.
    UnloadVLCLibrary();
    if (createdUnits_) {
        QDir(unitsFolder()).removeRecursively();
        createdUnits_ = false;
    }
    // Undo what makes the settings unwritable.
    const QString store = settingsRoot_->filePath(QStringLiteral("VideoLAN"));
    // These are the blockers unwritableSettingsThrow leaves: a file named VideoLAN, or a folder
    // named VLC.conf where the store file belongs. Removing them makes the store writable again
    // for later tests.
    if (QFileInfo(store).isFile())
        QFile::remove(store);
    QDir(store + QStringLiteral("/VLC.conf")).removeRecursively();
}

void TestVlcBinding::libraryPathsPutASeparatorAfterTheFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("paths");

    // The folder is joined with '/' and each name, with no normalising. "/opt/vlc/" keeps its
    // double slash, and an empty folder gives paths from the root.
    QTest::newRow("folder") << QStringLiteral("/opt/vlc")
                            << QStringList{"/opt/vlc/libvlccore.so.9", "/opt/vlc/libvlc.so.5"};
    QTest::newRow("trailing separator kept")
        << QStringLiteral("/opt/vlc/") << QStringList{"/opt/vlc//libvlccore.so.9", "/opt/vlc//libvlc.so.5"};
    QTest::newRow("empty") << QString() << QStringList{"/libvlccore.so.9", "/libvlc.so.5"};
}

void TestVlcBinding::libraryPathsPutASeparatorAfterTheFolder()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, paths);
    QCOMPARE(vlcLibraryPaths(folder), paths);
}

void TestVlcBinding::loadsCoreThenLibvlcFromTheFolder_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<bool>("coreFirst");

    // Columns: files copied into a fresh folder, suffix appended to the folder given to the
    // loader, whether loading succeeds, and whether the core was mapped before libvlc.
    QTest::newRow("both") << QStringList{kCore, kLibvlc} << QString() << true << true;
    QTest::newRow("trailing separator") << QStringList{kCore, kLibvlc} << "/" << true << true;
    // Without a core, libvlc still loads, but its constructor finds no core already mapped.
    QTest::newRow("no core") << QStringList{kLibvlc} << QString() << true << false;
    // Without libvlc the load fails, and the core that was loaded must not stay mapped.
    QTest::newRow("no libvlc") << QStringList{kCore} << QString() << false << false;
}

void TestVlcBinding::loadsCoreThenLibvlcFromTheFolder()
{
    QFETCH(QStringList, files);
    QFETCH(QString, suffix);
    QFETCH(bool, loads);
    QFETCH(bool, coreFirst);

    // Fresh copies, which nothing has loaded yet.
    QTemporaryDir dir(scratch_->filePath(QStringLiteral("load-XXXXXX")));
    QVERIFY(dir.isValid());
    for (const QString& file : std::as_const(files))
        QVERIFY(QFile::copy(kFullDir + u'/' + file, dir.filePath(file)));

    vlcLib = LoadVLCLibrary(dir.path() + suffix);
    QCOMPARE(vlcLib != nullptr, loads);
    // A core whose libvlc is missing is let go again.
    QCOMPARE(isLoaded(dir.filePath(kCore)), files.contains(kCore) && loads);
    if (!loads)
        return;
    // The suffix is kept as given, so the "trailing separator" row expects "…//libvlc.so.5".
    QCOMPARE(vlcLib->fileName(), dir.path() + suffix + u'/' + kLibvlc);
    // The fake notes, as it is loaded, whether its folder's core was already in.
    const auto coreLoadedFirst = reinterpret_cast<int (*)()>(vlcLib->resolve("fakevlc_core_loaded_first"));
    QVERIFY(coreLoadedFirst);
    // The fake's constructor asks, with RTLD_NOLOAD, whether libvlccore.so.9 from its own folder
    // was mapped already.
    QCOMPARE(coreLoadedFirst() == 1, coreFirst);
}

void TestVlcBinding::settingsNameTheFolder_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("message");

    // Columns: the key and value written, the expected folder, and the expected ShowMessage text.
    // kInstalled is resolved at run time to the loader's own folder.
    QTest::newRow("no settings") << QString() << QString() << kInstalled << QString();
    // This is the only row expecting a message: settings exist but name no InstallDir.
    QTest::newRow("settings without InstallDir") << "Version"
                                                 << "3.0.18" << kInstalled << "Error on reading registry";
    QTest::newRow("empty InstallDir") << "InstallDir" << QString() << kInstalled << QString();
    QTest::newRow("folder with libvlc") << "InstallDir" << kFullDir << kFullDir << QString();
    QTest::newRow("trailing separator kept")
        << "InstallDir" << kFullDir + u'/' << kFullDir + u'/' << QString();
    // A folder that does not exist falls back to the installed library, without a message.
    QTest::newRow("stale folder") << "InstallDir"
                                  << "/nonexistent/vlc" << kInstalled << QString();
}

void TestVlcBinding::settingsNameTheFolder()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, folder);
    QFETCH(QString, message);

    // Rows that fall back to the installed library are skipped where none is installed.
    if (folder == kInstalled) {
        folder = installedVlcFolder();
        if (folder.isEmpty())
            QSKIP("no libvlc.so.5 installed");
    }
    QVERIFY(writeSettings(key, value));
    QCOMPARE(GetVLCLibPath(), folder);
    const QStringList shown =
        message.isEmpty() ? QStringList() : QStringList{QStringLiteral("ShowMessage ") + message};
    QCOMPARE(dialogs_.shown, shown);
}

void TestVlcBinding::fullLibraryBindsEveryEntryPointToItsExport()
{
    // The whole init path: the settings name the full fake, and init must load and bind it with no
    // dialog and leave InstallDir as written.
    QVERIFY(writeSettings(QStringLiteral("InstallDir"), kFullDir));
    QVERIFY(PlayerInitSteps(&owner_));
    QCOMPARE(dialogs_.shown, QStringList());
    QVERIFY(VLCLibraryReady());
    QCOMPARE(boundCount(), 21);
    QCOMPARE(vlcLib->fileName(), kFullDir + u'/' + kLibvlc);
    QCOMPARE(installDirSetting(), kFullDir);

    // Each export records its own name, so a pointer bound to the wrong one shows.
    FakeVlc fake(vlcLib);
    QVERIFY(fake.valid());
    // Clears the records of loading and of earlier tests. A volume of 140 tells get_volume's
    // answer apart from the default 100.
    fake.reset();
    fake.setVolume(140);
    void* instance = libvlc_new(0, nullptr);
    void* media = libvlc_media_new_location(instance, "udp://@239.0.0.1:1234");
    libvlc_media_add_option(media, ":network-caching=300");
    void* player = libvlc_media_player_new_from_media(media);
    libvlc_video_set_mouse_input(player, 0);
    libvlc_video_set_key_input(player, 0);
    // The media is released before play while the player still holds it. get_stats therefore
    // answers 1 below, and answers 0 once the player is released.
    libvlc_media_release(media);
    libvlc_media_player_set_xwindow(player, 12345);
    libvlc_media_player_set_hwnd(player, &owner_);
    libvlc_media_player_play(player);
    // Polled, like has_vout: answered but not logged. The media answers
    // while its player holds it.
    VlcMediaStats stats;
    QCOMPARE(libvlc_media_get_stats(media, &stats), 1);
    // No counters were set after the reset, so a playing player's media reports zeros.
    QCOMPARE(stats.displayedPictures, 0);
    QCOMPARE(libvlc_media_player_get_state(player), static_cast<int32_t>(VlcPlayerState::Playing));
    QCOMPARE(libvlc_media_player_is_playing(player), 1);
    libvlc_audio_set_mute(player, 1);
    QCOMPARE(libvlc_audio_get_volume(player), 140);
    libvlc_audio_set_volume(player, 100);
    void* file = libvlc_media_new_path(instance, "/srv/a.ts");
    // Checked through the hook, which adds no record.
    QCOMPARE(fake.alive("player"), 1);
    libvlc_media_player_stop(player);
    QCOMPARE(libvlc_media_player_is_playing(player), 0);
    QCOMPARE(libvlc_media_player_get_state(player), static_cast<int32_t>(VlcPlayerState::Stopped));
    libvlc_media_player_release(player);
    QCOMPARE(libvlc_media_get_stats(media, &stats), 0);
    libvlc_media_release(file);
    libvlc_release(instance);

    // get_stats and get_state are missing here because the fake leaves them out of the log.
    // Handles are numbered in creation order, so the path media is m2.
    QCOMPARE(fake.records(), QStringList({
                                 "libvlc_new 0",
                                 "libvlc_media_new_location i1 udp://@239.0.0.1:1234",
                                 "libvlc_media_add_option m1 :network-caching=300",
                                 "libvlc_media_player_new_from_media m1",
                                 "libvlc_video_set_mouse_input p1 0",
                                 "libvlc_video_set_key_input p1 0",
                                 "libvlc_media_release m1",
                                 "libvlc_media_player_set_xwindow p1 12345",
                                 "libvlc_media_player_set_hwnd p1 ptr",
                                 "libvlc_media_player_play p1",
                                 "libvlc_media_player_is_playing p1",
                                 "libvlc_audio_set_mute p1 1",
                                 "libvlc_audio_get_volume p1",
                                 "libvlc_audio_set_volume p1 100",
                                 "libvlc_media_new_path i1 /srv/a.ts",
                                 "libvlc_media_player_stop p1",
                                 "libvlc_media_player_is_playing p1",
                                 "libvlc_media_player_release p1",
                                 "libvlc_media_release m2",
                                 "libvlc_release i1",
                             }));
    for (const char* kind : {"instance", "media", "player"})
        QCOMPARE(fake.alive(kind), 0);

    // After the unload, no reference may remain: the NOLOAD probe must fail and every pointer must
    // be null.
    QVERIFY(isLoaded(kFullDir + u'/' + kLibvlc));
    UnloadVLCLibrary();
    QVERIFY(!VLCLibraryReady());
    QCOMPARE(boundCount(), 0);
    QVERIFY(!isLoaded(kFullDir + u'/' + kLibvlc));
}

void TestVlcBinding::fakeHooksShapeTheResults()
{
    // Loads and binds directly, with no settings and no dialogs.
    vlcLib = LoadVLCLibrary(kFullDir);
    QVERIFY(vlcLib);
    QVERIFY(LoadVLCFunctions(vlcLib, nullptr));
    FakeVlc fake(vlcLib);
    QVERIFY(fake.valid());
    fake.reset();

    const char* argv[] = {"--no-xlib", "--quiet"};
    void* instance = libvlc_new(2, argv);
    // The failures are set after libvlc_new, so the instance exists. A failing creator still logs
    // its call but returns null and takes no slot, so the path media below becomes m1.
    fake.fail("libvlc_media_new_location");
    fake.fail("libvlc_media_player_new_from_media");
    QVERIFY(!libvlc_media_new_location(instance, "udp://@239.0.0.2:1234"));
    void* media = libvlc_media_new_path(instance, "/srv/b.ts");
    // With player creation failing, no player is alive.
    QVERIFY(!libvlc_media_player_new_from_media(media));
    // A null handle is logged as "null" and otherwise ignored.
    libvlc_media_player_stop(nullptr);
    fake.setVolume(-1);
    QCOMPARE(libvlc_audio_get_volume(nullptr), -1);
    QCOMPARE(fake.alive("instance"), 1);
    QCOMPARE(fake.alive("media"), 1);
    QCOMPARE(fake.alive("player"), 0);
    QCOMPARE(fake.records(), QStringList({
                                 "libvlc_new 2 --no-xlib --quiet",
                                 "libvlc_media_new_location i1 udp://@239.0.0.2:1234",
                                 "libvlc_media_new_path i1 /srv/b.ts",
                                 "libvlc_media_player_new_from_media m1",
                                 "libvlc_media_player_stop null",
                                 "libvlc_audio_get_volume null",
                             }));

    // A reset forgets the log, the failures, the volume and the numbering.
    fake.reset();
    // The reset empties the log text but keeps its buffer; the hook returns "" either way.
    QCOMPARE(fake.log(), "");
    QCOMPARE(fake.alive("media"), 0);
    void* again = libvlc_new(0, nullptr);
    // After the reset the failures are gone, so the player is created, and numbering starts again
    // at i1 and m1.
    QVERIFY(libvlc_media_player_new_from_media(libvlc_media_new_location(again, "x")));
    QCOMPARE(libvlc_audio_get_volume(nullptr), 100);
    QCOMPARE(fake.records(),
             QStringList({"libvlc_new 0", "libvlc_media_new_location i1 x",
                          "libvlc_media_player_new_from_media m1", "libvlc_audio_get_volume null"}));
}

void TestVlcBinding::failedInitTellsUnloadsAndNamesUnits_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");

    // Columns: a fake built with some entry points left out, and the expected caption and text.
    // Each missing name is followed by "\r\n", then a blank line, then kInstalling. The names come
    // in the order boundCount lists them.
    const QString missing = QStringLiteral("Some functions failed to load");
    QTest::newRow("lacks libvlc_audio_set_mute")
        << QStringLiteral(FAKEVLC_NO_MUTE_DIR) << missing << "libvlc_audio_set_mute\r\n\r\n" + kInstalling;
    QTest::newRow("lacks several") << QStringLiteral(FAKEVLC_NO_SEVERAL_DIR) << missing
                                   << "libvlc_media_new_location\r\nlibvlc_video_set_key_input\r\n"
                                      "libvlc_audio_set_volume\r\n\r\n" +
                                          kInstalling;
    QTest::newRow("lacks libvlc_media_player_set_xwindow")
        << QStringLiteral(FAKEVLC_NO_XWINDOW_DIR) << missing
        << "libvlc_media_player_set_xwindow\r\n\r\n" + kInstalling;
    // When the library cannot be loaded at all, the caption differs and the text has no names.
    QTest::newRow("libvlc is no library")
        << brokenDir_ << QStringLiteral("Load vlc library failed") << kInstalling;
}

void TestVlcBinding::failedInitTellsUnloadsAndNamesUnits()
{
    QFETCH(QString, folder);
    QFETCH(QString, caption);
    QFETCH(QString, text);

    QVERIFY(writeSettings(QStringLiteral("InstallDir"), folder));
    // A failure must show exactly one message box owned by owner_ with flags 0x40, leave nothing
    // loaded or bound, and point InstallDir at the units folder.
    QVERIFY(!PlayerInitSteps(&owner_));
    QCOMPARE(dialogs_.shown,
             QStringList{RecordingDialogs::messageBoxRecord(QStringLiteral("owner"), caption, 0x40, text)});
    QVERIFY(!vlcLib);
    QVERIFY(!VLCLibraryReady());
    QCOMPARE(boundCount(), 0);
    QVERIFY(!isLoaded(folder + u'/' + kLibvlc));
    QCOMPARE(installDirSetting(), unitsFolder());
}

void TestVlcBinding::secondAttemptLoadsFromUnitsFolder()
{
    // Skipped rather than risk overwriting or deleting a units folder this run did not make.
    if (QFileInfo::exists(unitsFolder()))
        QSKIP("a units folder already lies beside the test");
    QVERIFY(writeSettings(QStringLiteral("InstallDir"), QStringLiteral(FAKEVLC_NO_MUTE_DIR)));
    // This failure writes the units folder into InstallDir, which the second attempt then reads.
    QVERIFY(!PlayerInitSteps(&owner_));

    QVERIFY(QDir().mkpath(unitsFolder()));
    createdUnits_ = true;
    for (const QString& file : {kCore, kLibvlc})
        QVERIFY(QFile::copy(kFullDir + u'/' + file, unitsFolder() + u'/' + file));
    dialogs_.shown.clear();

    // With full copies now in the units folder, the second attempt binds everything silently.
    QVERIFY(PlayerInitSteps(&owner_));
    QCOMPARE(dialogs_.shown, QStringList());
    QCOMPARE(vlcLib->fileName(), unitsFolder() + u'/' + kLibvlc);
    QCOMPARE(boundCount(), 21);
}

void TestVlcBinding::aSecondBindLetsTheFirstGo()
{
    // A handle of the first bind left behind would keep both loaded for good.
    QCOMPARE(bindVlcLibrary(kFullDir).outcome, VlcBindResult::Outcome::Bound);
    QCOMPARE(bindVlcLibrary(kFullDir).outcome, VlcBindResult::Outcome::Bound);
    QVERIFY(VLCLibraryReady());
    // One unload releases both libraries, which holds only if the second bind let go of the first
    // bind's handles.
    UnloadVLCLibrary();
    QVERIFY(!isLoaded(kFullDir + u'/' + kLibvlc));
    QVERIFY(!isLoaded(kFullDir + u'/' + kCore));
}

void TestVlcBinding::installedLibraryBindsEveryEntryPoint()
{
    const QString installed = installedVlcFolder();
    if (installed.isEmpty())
        QSKIP("no libvlc.so.5 installed");
    // Empty settings make init fall back to the loader's libvlc.
    QVERIFY(writeSettings({}, {}));

    QVERIFY(PlayerInitSteps(&owner_));
    QCOMPARE(dialogs_.shown, QStringList());
    // Compared with the folder found through dladdr, independently of the code under test.
    QCOMPARE(vlcLib->fileName(), installed + u'/' + kLibvlc);
    QCOMPARE(boundCount(), 21);
}

void TestVlcBinding::unwritableSettingsThrow_data()
{
    QTest::addColumn<bool>("storeExists");
    QTest::addColumn<QString>("message");

    // Columns: whether a folder named VLC.conf occupies the store file's place, and the message of
    // the std::runtime_error VLCinstSteps must throw.
    QTest::newRow("store cannot be created")
        << false << QStringLiteral("Failed to create key Software\\VideoLAN\\VLC");
    QTest::newRow("store cannot take the value")
        << true << QStringLiteral("Failed to set data for 'InstallDir'");
}

void TestVlcBinding::unwritableSettingsThrow()
{
    QFETCH(bool, storeExists);
    QFETCH(QString, message);

    // Blocked by things in the way rather than by permissions, which root ignores.
    const QString folder = settingsRoot_->filePath(QStringLiteral("VideoLAN"));
    // Clears whatever an earlier row or test left. removeRecursively also returns true when the
    // folder is absent.
    QVERIFY(QDir(folder).removeRecursively());
    if (storeExists) {
        // A directory where the store file should be lets the folder exist but makes writing the
        // value fail.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/VLC.conf")));
    } else {
        // An empty file named VideoLAN where the folder belongs makes creating the store fail; it
        // closes when blocker leaves scope.
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }

    try {
        // Reaching QFAIL means nothing was thrown. Only std::runtime_error is caught, so any other
        // exception escapes the test.
        VLCinstSteps();
        QFAIL("no error");
    } catch (const std::runtime_error& error) {
        QCOMPARE(QString::fromUtf8(error.what()), message);
    }
}

QTEST_MAIN(TestVlcBinding)
#include "tst_vlcbinding.moc"
