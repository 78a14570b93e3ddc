// A stand-in for libvlc.so.5: the entry points the player binds, each of which
// records its call, plus hooks for tests (fakevlc_*). Built several times;
// FAKEVLC_OMIT_<name> leaves <name> out, for a library that lacks it.
//
// Plain C-style code on purpose: nothing here may pin the library in memory
// (C++ statics of templates become unique symbols, which forbid unloading), as
// tests check that the program unloads it.

#include <dlfcn.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#define FAKEVLC_API extern "C" __attribute__((visibility("default")))

namespace {

enum Kind { Instance, Media, Player, KindCount };
const char kPrefix[KindCount] = {'i', 'm', 'p'};
const char* const kKindName[KindCount] = {"instance", "media", "player"};

// Handles point into these tables, so a handle is printed and checked without
// trusting the caller's pointer; stale ones stay valid memory after a reset.
constexpr int kCapacity = 1024;
struct Object {
    bool alive;
    bool playing;
    const Object* media; // a player's: the library keeps it while the player lives
};
Object objects[KindCount][kCapacity];
int created[KindCount];

char* logText;
size_t logLength;
size_t logCapacity;

int volume = 100;
unsigned videoOutputs = 0;
// The counters libvlc_media_get_stats reports for the playing player's media,
// in libvlc_media_stats_t's order, and the state a playing player reports.
constexpr int kStatCount = 15;
constexpr int kDisplayedPictures = 8;
int32_t stats[kStatCount];
int playerState = 3; // libvlc_Playing

constexpr int kMaxFailing = 8;
char failing[kMaxFailing][64];

int coreLoadedFirst;

void appendLog(const char* record)
{
    // Also into a file when asked, so a test can read what happened up to
    // the moment the library was unloaded.
    if (const char* path = std::getenv("FAKEVLC_LOG_FILE")) {
        if (FILE* file = std::fopen(path, "a")) {
            std::fprintf(file, "%s\n", record);
            std::fclose(file);
        }
    }
    const size_t length = std::strlen(record);
    const size_t needed = logLength + length + 2;
    if (needed > logCapacity) {
        size_t capacity = logCapacity ? logCapacity : 1024;
        while (capacity < needed)
            capacity *= 2;
        char* grown = static_cast<char*>(std::realloc(logText, capacity));
        if (!grown)
            return;
        logText = grown;
        logCapacity = capacity;
    }
    if (logLength > 0)
        logText[logLength++] = '\n';
    std::memcpy(logText + logLength, record, length + 1);
    logLength += length;
}

__attribute__((format(printf, 1, 2))) void record(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length >= 0) {
        char* text = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
        if (text) {
            std::vsnprintf(text, static_cast<size_t>(length) + 1, format, args);
            appendLog(text);
            std::free(text);
        }
    }
    va_end(args);
}

// The object a handle points to, or nullptr when it is none of ours.
Object* objectOf(const void* handle, Kind* kind)
{
    const auto address = reinterpret_cast<uintptr_t>(handle);
    for (int k = 0; k < KindCount; ++k) {
        const auto first = reinterpret_cast<uintptr_t>(&objects[k][0]);
        const auto end = first + sizeof objects[k];
        if (address >= first && address < end && (address - first) % sizeof(Object) == 0) {
            *kind = static_cast<Kind>(k);
            return reinterpret_cast<Object*>(address);
        }
    }
    return nullptr;
}

// "i1", "m2", "p1"...; "null"; "?" for a pointer that is not a handle.
struct Label {
    char text[24];
};

Label label(const void* handle)
{
    Label result{};
    Kind kind = Instance;
    if (!handle) {
        std::snprintf(result.text, sizeof result.text, "null");
    } else if (const Object* object = objectOf(handle, &kind)) {
        std::snprintf(result.text, sizeof result.text, "%c%d", kPrefix[kind],
                      static_cast<int>(object - objects[kind]) + 1);
    } else {
        std::snprintf(result.text, sizeof result.text, "?");
    }
    return result;
}

bool isFailing(const char* name)
{
    for (const auto& entry : failing) {
        if (std::strcmp(entry, name) == 0)
            return true;
    }
    return false;
}

void* create(Kind kind, const char* creator)
{
    if (isFailing(creator) || created[kind] >= kCapacity)
        return nullptr;
    Object* object = &objects[kind][created[kind]++];
    object->alive = true;
    object->playing = false;
    object->media = nullptr;
    return object;
}

Object* objectOfKind(void* handle, Kind wanted)
{
    Kind kind = Instance;
    Object* object = objectOf(handle, &kind);
    return object && kind == wanted ? object : nullptr;
}

void release(void* handle, Kind kind)
{
    if (Object* object = objectOfKind(handle, kind))
        object->alive = false;
}

// Notes whether the core library in this library's own folder was already
// there when this one was loaded, as the program loads the core first.
__attribute__((constructor)) void noteCoreLoadedFirst()
{
    Dl_info info{};
    if (!dladdr(&coreLoadedFirst, &info) || !info.dli_fname)
        return;
    char path[4096];
    const char* slash = std::strrchr(info.dli_fname, '/');
    const int folderLength = slash ? static_cast<int>(slash - info.dli_fname) : 1;
    const char* folder = slash ? info.dli_fname : ".";
    std::snprintf(path, sizeof path, "%.*s/libvlccore.so.9", folderLength, folder);
    if (void* core = dlopen(path, RTLD_LAZY | RTLD_NOLOAD)) {
        coreLoadedFirst = 1;
        dlclose(core);
    }
}

// The log goes with the library: the program unloads it, and a test may load
// it again, so nothing of it may outlive an unload.
__attribute__((destructor)) void freeLog()
{
    std::free(logText);
    logText = nullptr;
    logLength = 0;
    logCapacity = 0;
}

} // namespace

// --- Test hooks ---------------------------------------------------------------

FAKEVLC_API const char* fakevlc_log(void)
{
    return logText ? logText : "";
}

FAKEVLC_API void fakevlc_reset(void)
{
    logLength = 0;
    if (logText)
        logText[0] = '\0';
    std::memset(objects, 0, sizeof objects);
    std::memset(created, 0, sizeof created);
    std::memset(failing, 0, sizeof failing);
    volume = 100;
    videoOutputs = 0;
    std::memset(stats, 0, sizeof stats);
    playerState = 3;
}

FAKEVLC_API void fakevlc_set_volume(int value)
{
    volume = value;
}

// What libvlc_media_player_has_vout reports for a playing player from now on.
FAKEVLC_API void fakevlc_set_video_outputs(unsigned count)
{
    videoOutputs = count;
}

// The pictures shown so far that libvlc_media_get_stats reports for the
// media of a playing player from now on.
FAKEVLC_API void fakevlc_set_displayed_pictures(int count)
{
    stats[kDisplayedPictures] = count;
}

// One counter (by its index in libvlc_media_stats_t: 0 bytes read, 6 video
// and 7 audio blocks decoded...) of the playing player's media from now on.
FAKEVLC_API void fakevlc_set_stat(int index, int value)
{
    if (index >= 0 && index < kStatCount)
        stats[index] = value;
}

// What libvlc_media_player_get_state reports for a playing player from now on.
FAKEVLC_API void fakevlc_set_state(int state)
{
    playerState = state;
}

FAKEVLC_API void fakevlc_fail(const char* name)
{
    for (auto& entry : failing) {
        if (entry[0] == '\0') {
            std::snprintf(entry, sizeof entry, "%s", name);
            return;
        }
    }
}

FAKEVLC_API int fakevlc_alive(const char* kind)
{
    for (int k = 0; k < KindCount; ++k) {
        if (std::strcmp(kind, kKindName[k]) != 0)
            continue;
        int alive = 0;
        for (int i = 0; i < created[k]; ++i)
            alive += objects[k][i].alive ? 1 : 0;
        return alive;
    }
    return -1;
}

FAKEVLC_API int fakevlc_core_loaded_first(void)
{
    return coreLoadedFirst;
}

// --- The library's entry points -----------------------------------------------

#ifndef FAKEVLC_OMIT_libvlc_new
FAKEVLC_API void* libvlc_new(int argc, const char* const* argv)
{
    size_t length = 32;
    for (int i = 0; argv && i < argc; ++i)
        length += std::strlen(argv[i]) + 1;
    char* text = static_cast<char*>(std::malloc(length));
    if (text) {
        int used = std::snprintf(text, length, "libvlc_new %d", argc);
        for (int i = 0; argv && i < argc; ++i)
            used += std::snprintf(text + used, length - static_cast<size_t>(used), " %s", argv[i]);
        appendLog(text);
        std::free(text);
    }
    return create(Instance, "libvlc_new");
}
#endif

#ifndef FAKEVLC_OMIT_libvlc_media_new_location
FAKEVLC_API void* libvlc_media_new_location(void* instance, const char* mrl)
{
    record("libvlc_media_new_location %s %s", label(instance).text, mrl ? mrl : "null");
    return create(Media, "libvlc_media_new_location");
}
#endif

#ifndef FAKEVLC_OMIT_libvlc_media_player_new_from_media
FAKEVLC_API void* libvlc_media_player_new_from_media(void* media)
{
    record("libvlc_media_player_new_from_media %s", label(media).text);
    Object* player = static_cast<Object*>(create(Player, "libvlc_media_player_new_from_media"));
    if (player)
        player->media = objectOfKind(media, Media);
    return player;
}
#endif

#ifndef FAKEVLC_OMIT_libvlc_media_release
FAKEVLC_API void libvlc_media_release(void* media)
{
    record("libvlc_media_release %s", label(media).text);
    release(media, Media);
}
#endif

#ifndef FAKEVLC_OMIT_libvlc_media_player_set_hwnd
FAKEVLC_API void libvlc_media_player_set_hwnd(void* player, void* drawable)
{
    record("libvlc_media_player_set_hwnd %s %s", label(player).text, drawable ? "ptr" : "null");
}
#endif

#ifndef FAKEVLC_OMIT_libvlc_media_player_play
FAKEVLC_API int libvlc_media_player_play(void* player)
{
    record("libvlc_media_player_play %s", label(player).text);
    if (Object* object = objectOfKind(player, Player))
        object->playing = true;
    return 0;
}
#endif

#ifndef FAKEVLC_OMIT_libvlc_media_player_stop
FAKEVLC_API void libvlc_media_player_stop(void* player)
{
    record("libvlc_media_player_stop %s", label(player).text);
    if (Object* object = objectOfKind(player, Player))
        object->playing = false;
}
#endif

#ifndef FAKEVLC_OMIT_libvlc_media_player_release
FAKEVLC_API void libvlc_media_player_release(void* player)
{
    record("libvlc_media_player_release %s", label(player).text);
    release(player, Player);
}
#endif

#ifndef FAKEVLC_OMIT_libvlc_release
FAKEVLC_API void libvlc_release(void* instance)
{
    record("libvlc_release %s", label(instance).text);
    release(instance, Instance);
}
#endif

#ifndef FAKEVLC_OMIT_libvlc_media_player_is_playing
FAKEVLC_API int32_t libvlc_media_player_is_playing(void* player)
{
    record("libvlc_media_player_is_playing %s", label(player).text);
    const Object* object = objectOfKind(player, Player);
    return object && object->playing ? 1 : 0;
}
#endif

#ifndef FAKEVLC_OMIT_libvlc_media_new_path
FAKEVLC_API void* libvlc_media_new_path(void* instance, const char* path)
{
    record("libvlc_media_new_path %s %s", label(instance).text, path ? path : "null");
    return create(Media, "libvlc_media_new_path");
}
#endif

#ifndef FAKEVLC_OMIT_libvlc_video_set_mouse_input
FAKEVLC_API void libvlc_video_set_mouse_input(void* player, uint32_t on)
{
    record("libvlc_video_set_mouse_input %s %u", label(player).text, on);
}
#endif

#ifndef FAKEVLC_OMIT_libvlc_video_set_key_input
FAKEVLC_API void libvlc_video_set_key_input(void* player, uint32_t on)
{
    record("libvlc_video_set_key_input %s %u", label(player).text, on);
}
#endif

#ifndef FAKEVLC_OMIT_libvlc_audio_set_mute
FAKEVLC_API void libvlc_audio_set_mute(void* player, int32_t status)
{
    record("libvlc_audio_set_mute %s %d", label(player).text, status);
}
#endif

#ifndef FAKEVLC_OMIT_libvlc_audio_get_volume
FAKEVLC_API int32_t libvlc_audio_get_volume(void* player)
{
    record("libvlc_audio_get_volume %s", label(player).text);
    return volume;
}
#endif

#ifndef FAKEVLC_OMIT_libvlc_audio_set_volume
FAKEVLC_API int32_t libvlc_audio_set_volume(void* player, int32_t value)
{
    record("libvlc_audio_set_volume %s %d", label(player).text, value);
    return 0;
}
#endif

#ifndef FAKEVLC_OMIT_libvlc_media_player_set_xwindow
FAKEVLC_API void libvlc_media_player_set_xwindow(void* player, uint32_t drawable)
{
    record("libvlc_media_player_set_xwindow %s %u", label(player).text, drawable);
}
#endif

#ifndef FAKEVLC_OMIT_libvlc_media_player_has_vout
// Polled while a start waits for its picture: not logged, so that the polls
// do not interleave with the calls whose order tests check.
FAKEVLC_API uint32_t libvlc_media_player_has_vout(void* player)
{
    const Object* object = objectOfKind(player, Player);
    return object && object->playing ? videoOutputs : 0;
}
#endif

#ifndef FAKEVLC_OMIT_libvlc_media_add_option
FAKEVLC_API void libvlc_media_add_option(void* media, const char* option)
{
    record("libvlc_media_add_option %s %s", label(media).text, option ? option : "null");
}
#endif

#ifndef FAKEVLC_OMIT_libvlc_media_get_stats
// Polled like has_vout, and left out of the log for the same reason. A media
// answers while it is alive or a live player holds it; the counters are those
// of the playing player's media, nothing for any other.
FAKEVLC_API int libvlc_media_get_stats(void* media, int32_t* out)
{
    const Object* object = objectOfKind(media, Media);
    if (!object || !out)
        return 0;
    const Object* holder = nullptr;
    for (int i = 0; i < created[Player]; ++i) {
        if (objects[Player][i].alive && objects[Player][i].media == object)
            holder = &objects[Player][i];
    }
    if (!object->alive && !holder)
        return 0;
    if (holder && holder->playing)
        std::memcpy(out, stats, sizeof stats);
    else
        std::memset(out, 0, sizeof stats);
    return 1;
}
#endif

#ifndef FAKEVLC_OMIT_libvlc_media_player_get_state
// Polled like has_vout, and left out of the log for the same reason. A player
// that was never played, or was stopped, reports so.
FAKEVLC_API int32_t libvlc_media_player_get_state(void* player)
{
    const Object* object = objectOfKind(player, Player);
    if (!object)
        return 0;
    return object->playing ? playerState : 5; // libvlc_Stopped
}
#endif
