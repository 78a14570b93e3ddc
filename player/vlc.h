#pragma once
// The media library, found and loaded while the program runs: never linked,
// no header of the library used. Its entry points are bound by their exported
// names into the function pointers below.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <stdexcept>

class QLibrary;

using plibvlc_instance_t = void*;
using plibvlc_media_t = void*;
using plibvlc_media_player_t = void*;

// The module handle of the loaded library; nullptr while none is loaded.
using VlcModule = QLibrary*;
extern VlcModule vlcLib;

// The library's location could not be written to the settings.
class VlcSettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The sixteen entry points, in the order in which they are bound.
extern plibvlc_instance_t (*libvlc_new)(int argc, const char* const* argv);
extern plibvlc_media_t (*libvlc_media_new_location)(plibvlc_instance_t, const char* mrl);
extern plibvlc_media_player_t (*libvlc_media_player_new_from_media)(plibvlc_media_t);
extern void (*libvlc_media_release)(plibvlc_media_t);
extern void (*libvlc_media_player_set_hwnd)(plibvlc_media_player_t, void* drawable);
extern void (*libvlc_media_player_play)(plibvlc_media_player_t);
extern void (*libvlc_media_player_stop)(plibvlc_media_player_t);
extern void (*libvlc_media_player_release)(plibvlc_media_player_t);
extern void (*libvlc_release)(plibvlc_instance_t);
extern int32_t (*libvlc_media_player_is_playing)(plibvlc_media_player_t);
extern plibvlc_media_t (*libvlc_media_new_path)(plibvlc_instance_t, const char* path);
extern void (*libvlc_video_set_mouse_input)(plibvlc_media_player_t, uint32_t on);
extern void (*libvlc_video_set_key_input)(plibvlc_media_player_t, uint32_t on);
extern void (*libvlc_audio_set_mute)(plibvlc_media_player_t, int32_t status);
extern int32_t (*libvlc_audio_get_volume)(plibvlc_media_player_t);
extern void (*libvlc_audio_set_volume)(plibvlc_media_player_t, int32_t volume);
// Bound after the sixteen on X11, where video is drawn into an X window.
extern void (*libvlc_media_player_set_xwindow)(plibvlc_media_player_t, uint32_t drawable);
// Bound after those: the number of video outputs, which tells that the first
// picture is on its way to the window.
extern uint32_t (*libvlc_media_player_has_vout)(plibvlc_media_player_t);
// Options of one media (":network-caching=300"), given before its player is made.
extern void (*libvlc_media_add_option)(plibvlc_media_t, const char* option);
// A media's counters since it started to play, as the library keeps them
// (libvlc_media_stats_t of libvlc 3, fifteen 4-byte fields; the library fills
// them about four times a second). Room is left after them, so that a
// library with a longer record cannot write past ours.
struct VlcMediaStats {
    int32_t readBytes = 0;
    float inputBitrate = 0;
    int32_t demuxReadBytes = 0;
    float demuxBitrate = 0;
    int32_t demuxCorrupted = 0;
    int32_t demuxDiscontinuity = 0;
    int32_t decodedVideo = 0;
    int32_t decodedAudio = 0;
    int32_t displayedPictures = 0;
    int32_t lostPictures = 0;
    int32_t playedAudioBuffers = 0;
    int32_t lostAudioBuffers = 0;
    int32_t sentPackets = 0;
    int32_t sentBytes = 0;
    float sendBitrate = 0;
    int32_t room[33] = {};
};
// Fills stats; 0 when the media has none.
extern int32_t (*libvlc_media_get_stats)(plibvlc_media_t, VlcMediaStats* stats);
// The player's state (libvlc_state_t of libvlc 3): it tells a stream that has
// ended or failed from one that waits for data.
enum class VlcPlayerState : int32_t {
    NothingSpecial = 0,
    Opening = 1,
    Buffering = 2,
    Playing = 3,
    Paused = 4,
    Stopped = 5,
    Ended = 6,
    Error = 7,
};
extern int32_t (*libvlc_media_player_get_state)(plibvlc_media_player_t);

struct VlcLibraryLocation {
    QString folder;
    // The settings exist but hold no InstallDir.
    bool unreadable = false;
};
// The library's folder as the settings name it (the registry on Windows).
// Elsewhere, when they name none or a folder without libvlc, the folder in
// which the dynamic loader finds libvlc.
VlcLibraryLocation readVlcLibraryLocation();
// The files LoadVLCLibrary loads from folder, in load order: core, then libvlc.
// A separator is always put between folder and name.
QStringList vlcLibraryPaths(const QString& folder);
// Loads the core library, then libvlc, from APath; returns libvlc's module or nullptr.
VlcModule LoadVLCLibrary(const QString& APath);
// Binds every entry point; the names that do not resolve are appended to
// failedList in binding order. True when none is missing.
bool LoadVLCFunctions(VlcModule vlcHandle, QStringList* failedList);
// Binds one name into *addr; 0 when it resolved, -1 (and the name appended to
// failedList, when given) when it did not.
int GetAProcAddress(VlcModule handle, void** addr, const char* procName, QStringList* failedList);
// Unloads libvlc, then its core, and clears every entry point.
void UnloadVLCLibrary();
// True when the library is loaded and every entry point is bound.
bool VLCLibraryReady();

struct VlcBindResult {
    enum class Outcome { Bound, NotLoaded, FunctionsMissing };
    Outcome outcome = Outcome::NotLoaded;
    // The entry points that did not resolve, in binding order.
    QStringList missing;
};
// Loads the library from folder into vlcLib and binds every entry point; on
// missing entry points the library is unloaded again.
VlcBindResult bindVlcLibrary(const QString& folder);

// Names the "units" folder beside the executable as the library's folder.
// Throws VlcSettingsError when the setting cannot be written.
void VLCinstSteps();
