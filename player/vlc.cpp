#include "player/vlc.h"

#include "common/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QSettings>

#include <cstring>
#include <memory>
#include <stdexcept>

#ifndef Q_OS_WIN
#include <dlfcn.h>
#include <link.h>
#endif

VlcModule vlcLib = nullptr;

plibvlc_instance_t (*libvlc_new)(int argc, const char* const* argv) = nullptr;
plibvlc_media_t (*libvlc_media_new_location)(plibvlc_instance_t, const char* mrl) = nullptr;
plibvlc_media_player_t (*libvlc_media_player_new_from_media)(plibvlc_media_t) = nullptr;
void (*libvlc_media_release)(plibvlc_media_t) = nullptr;
void (*libvlc_media_player_set_hwnd)(plibvlc_media_player_t, void* drawable) = nullptr;
void (*libvlc_media_player_play)(plibvlc_media_player_t) = nullptr;
void (*libvlc_media_player_stop)(plibvlc_media_player_t) = nullptr;
void (*libvlc_media_player_release)(plibvlc_media_player_t) = nullptr;
void (*libvlc_release)(plibvlc_instance_t) = nullptr;
int32_t (*libvlc_media_player_is_playing)(plibvlc_media_player_t) = nullptr;
plibvlc_media_t (*libvlc_media_new_path)(plibvlc_instance_t, const char* path) = nullptr;
void (*libvlc_video_set_mouse_input)(plibvlc_media_player_t, uint32_t on) = nullptr;
void (*libvlc_video_set_key_input)(plibvlc_media_player_t, uint32_t on) = nullptr;
void (*libvlc_audio_set_mute)(plibvlc_media_player_t, int32_t status) = nullptr;
int32_t (*libvlc_audio_get_volume)(plibvlc_media_player_t) = nullptr;
void (*libvlc_audio_set_volume)(plibvlc_media_player_t, int32_t volume) = nullptr;
void (*libvlc_media_player_set_xwindow)(plibvlc_media_player_t, uint32_t drawable) = nullptr;
uint32_t (*libvlc_media_player_has_vout)(plibvlc_media_player_t) = nullptr;
void (*libvlc_media_add_option)(plibvlc_media_t, const char* option) = nullptr;
int32_t (*libvlc_media_get_stats)(plibvlc_media_t, VlcMediaStats* stats) = nullptr;
int32_t (*libvlc_media_player_get_state)(plibvlc_media_player_t) = nullptr;

namespace {

#ifdef Q_OS_WIN
constexpr QChar kSeparator = u'\\';
constexpr char kCoreName[] = "libvlccore.dll";
constexpr char kLibvlcName[] = "libvlc.dll";
#else
constexpr QChar kSeparator = u'/';
constexpr char kCoreName[] = "libvlccore.so.9";
constexpr char kLibvlcName[] = "libvlc.so.5";
#endif

constexpr char kInstallDir[] = "InstallDir";

// HKLM\Software\VideoLAN\VLC on Windows, a system-wide settings file elsewhere.
std::unique_ptr<QSettings> vlcSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::SystemScope,
                                       QStringLiteral("VideoLAN"), QStringLiteral("VLC"));
}

template <typename F> void** slotOf(F*& pointer)
{
    return reinterpret_cast<void**>(&pointer);
}

struct EntryPoint {
    const char* name;
    void** slot;
};

// Binding order, which is also the order in which missing names are reported.
const EntryPoint kEntryPoints[] = {
    {"libvlc_new", slotOf(libvlc_new)},
    {"libvlc_media_new_location", slotOf(libvlc_media_new_location)},
    {"libvlc_media_player_new_from_media", slotOf(libvlc_media_player_new_from_media)},
    {"libvlc_media_release", slotOf(libvlc_media_release)},
    {"libvlc_media_player_set_hwnd", slotOf(libvlc_media_player_set_hwnd)},
    {"libvlc_media_player_play", slotOf(libvlc_media_player_play)},
    {"libvlc_media_player_stop", slotOf(libvlc_media_player_stop)},
    {"libvlc_media_player_release", slotOf(libvlc_media_player_release)},
    {"libvlc_release", slotOf(libvlc_release)},
    {"libvlc_media_player_is_playing", slotOf(libvlc_media_player_is_playing)},
    {"libvlc_media_new_path", slotOf(libvlc_media_new_path)},
    {"libvlc_video_set_mouse_input", slotOf(libvlc_video_set_mouse_input)},
    {"libvlc_video_set_key_input", slotOf(libvlc_video_set_key_input)},
    {"libvlc_audio_set_mute", slotOf(libvlc_audio_set_mute)},
    {"libvlc_audio_get_volume", slotOf(libvlc_audio_get_volume)},
    {"libvlc_audio_set_volume", slotOf(libvlc_audio_set_volume)},
#ifndef Q_OS_WIN
    // X11 draws through this one; without it there is no picture.
    {"libvlc_media_player_set_xwindow", slotOf(libvlc_media_player_set_xwindow)},
#endif
    // The busy indicator turns until the first picture; this tells when.
    {"libvlc_media_player_has_vout", slotOf(libvlc_media_player_has_vout)},
    // Tuning of each stream for a quick change of channel.
    {"libvlc_media_add_option", slotOf(libvlc_media_add_option)},
    // Tells a moving picture from the first still one: the pictures shown so far.
    {"libvlc_media_get_stats", slotOf(libvlc_media_get_stats)},
    // Tells a stream that ended or failed (a relay gone, an address the
    // library cannot open) from one that only waits for data.
    {"libvlc_media_player_get_state", slotOf(libvlc_media_player_get_state)},
};

// The core library loaded before libvlc; unloaded after it.
QLibrary* vlcCoreLib = nullptr;

void unloadCore()
{
    if (vlcCoreLib) {
        vlcCoreLib->unload();
        delete vlcCoreLib;
        vlcCoreLib = nullptr;
    }
}

// The slots hold typed function pointers; copying the bytes avoids reading or
// writing them through a pointer of another type.
void storeProc(void** slot, QFunctionPointer proc)
{
    static_assert(sizeof proc == sizeof *slot);
    std::memcpy(slot, &proc, sizeof proc);
}

QFunctionPointer storedProc(void* const* slot)
{
    QFunctionPointer proc = nullptr;
    std::memcpy(&proc, slot, sizeof proc);
    return proc;
}

// Whether the settings store itself exists, as opposed to holding the value.
bool settingsKeyExists(const QSettings& settings)
{
#ifdef Q_OS_WIN
    return !settings.allKeys().isEmpty();
#else
    return QFileInfo::exists(settings.fileName());
#endif
}

#ifndef Q_OS_WIN
// The folder from which the dynamic loader takes libvlc by its plain name, as
// an installed VLC is found; empty when it finds none.
QString loaderVlcFolder()
{
    void* handle = dlopen(kLibvlcName, RTLD_LAZY | RTLD_LOCAL);
    if (!handle)
        return {};
    QString folder;
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name)
        folder = QFileInfo(QFile::decodeName(map->l_name)).absolutePath();
    dlclose(handle);
    return folder;
}
#endif

// Loads the file at path and nothing else: given a file that is not there,
// QLibrary would go on to try other spellings of its name.
bool loadExactly(QLibrary& library, const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    library.setFileName(path);
    return library.load();
}

} // namespace

VlcLibraryLocation readVlcLibraryLocation()
{
    VlcLibraryLocation location;
    {
        const auto settings = vlcSettings();
        if (!settings->allKeys().isEmpty()) {
            const QVariant value = settings->value(QLatin1StringView(kInstallDir));
            if (value.isValid())
                location.folder = value.toString();
            else
                location.unreadable = true;
        }
    }
#ifndef Q_OS_WIN
    // A stale value must not hide an installed VLC.
    if (location.folder.isEmpty() || !QFileInfo::exists(vlcLibraryPaths(location.folder).constLast())) {
        const QString installed = loaderVlcFolder();
        if (!installed.isEmpty())
            location.folder = installed;
    }
#endif
    return location;
}

QStringList vlcLibraryPaths(const QString& folder)
{
    return {folder + kSeparator + QLatin1StringView(kCoreName),
            folder + kSeparator + QLatin1StringView(kLibvlcName)};
}

VlcModule LoadVLCLibrary(const QString& APath)
{
    const QStringList paths = vlcLibraryPaths(APath);
    // libvlc needs its core. Loaded first from the same folder, it is the copy
    // libvlc binds to, not whichever one the loader would find. Its handle is
    // kept so that UnloadVLCLibrary lets it go after libvlc; one left loaded
    // behind a lost QLibrary would never be freed.
    unloadCore();
    vlcCoreLib = new QLibrary;
    if (!loadExactly(*vlcCoreLib, paths.at(0)))
        unloadCore();

    auto* library = new QLibrary;
    if (!loadExactly(*library, paths.at(1))) {
        delete library;
        unloadCore();
        return nullptr;
    }
    return library;
}

int GetAProcAddress(VlcModule handle, void** addr, const char* procName, QStringList* failedList)
{
    const QFunctionPointer proc = handle ? handle->resolve(procName) : nullptr;
    storeProc(addr, proc);
    if (proc)
        return 0;
    if (failedList)
        failedList->append(QString::fromLatin1(procName));
    return -1;
}

bool LoadVLCFunctions(VlcModule vlcHandle, QStringList* failedList)
{
    bool allBound = true;
    for (const EntryPoint& entry : kEntryPoints) {
        if (GetAProcAddress(vlcHandle, entry.slot, entry.name, failedList) != 0)
            allBound = false;
    }
    return allBound;
}

void UnloadVLCLibrary()
{
    for (const EntryPoint& entry : kEntryPoints)
        storeProc(entry.slot, nullptr);
    if (vlcLib) {
        vlcLib->unload();
        delete vlcLib;
        vlcLib = nullptr;
    }
    unloadCore();
}

bool VLCLibraryReady()
{
    if (!vlcLib)
        return false;
    for (const EntryPoint& entry : kEntryPoints) {
        if (!storedProc(entry.slot))
            return false;
    }
    return true;
}

VlcBindResult bindVlcLibrary(const QString& folder)
{
    VlcBindResult result;
    // A library bound by an earlier attempt is let go first, module and core:
    // a second attempt replaces it, and must not leave its handles behind.
    UnloadVLCLibrary();
    vlcLib = LoadVLCLibrary(folder);
    if (!vlcLib) {
        result.outcome = VlcBindResult::Outcome::NotLoaded;
        return result;
    }
    if (!LoadVLCFunctions(vlcLib, &result.missing)) {
        UnloadVLCLibrary();
        result.outcome = VlcBindResult::Outcome::FunctionsMissing;
        return result;
    }
    result.outcome = VlcBindResult::Outcome::Bound;
    return result;
}

void VLCinstSteps()
{
    const QString folder =
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/units"));

    const auto settings = vlcSettings();
    const bool keyExisted = settingsKeyExists(*settings);
    settings->setValue(QLatin1StringView(kInstallDir), folder);
    settings->sync();
    if (settings->status() == QSettings::NoError)
        return;
    if (keyExisted)
        throw VlcSettingsError("Failed to set data for 'InstallDir'");
    throw VlcSettingsError("Failed to create key Software\\VideoLAN\\VLC");
}
