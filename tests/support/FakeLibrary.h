#pragma once
// The fake media library's test hooks, in whichever copy of it the program
// has loaded (tests/fakevlc).

#include "player/vlc.h"

#include <QLibrary>
#include <QStringList>

struct FakeLibrary {
    // Resolved anew after each load: the library may have been unloaded.
    QStringList log() const
    {
        auto f = reinterpret_cast<const char* (*)()>(vlcLib->resolve("fakevlc_log"));
        const QString text = QString::fromUtf8(f());
        return text.isEmpty() ? QStringList() : text.split('\n');
    }
    void reset() const { reinterpret_cast<void (*)()>(vlcLib->resolve("fakevlc_reset"))(); }
    void setVideoOutputs(unsigned n) const
    {
        reinterpret_cast<void (*)(unsigned)>(vlcLib->resolve("fakevlc_set_video_outputs"))(n);
    }
    void setDisplayedPictures(int n) const
    {
        reinterpret_cast<void (*)(int)>(vlcLib->resolve("fakevlc_set_displayed_pictures"))(n);
    }
    // A counter of the playing media (VlcMediaStats, by field index) from now on.
    void setStat(int index, int value) const
    {
        reinterpret_cast<void (*)(int, int)>(vlcLib->resolve("fakevlc_set_stat"))(index, value);
    }
    void setState(VlcPlayerState state) const
    {
        reinterpret_cast<void (*)(int)>(vlcLib->resolve("fakevlc_set_state"))(static_cast<int>(state));
    }
    void setVolume(int v) const { reinterpret_cast<void (*)(int)>(vlcLib->resolve("fakevlc_set_volume"))(v); }
    void fail(const char* name) const
    {
        reinterpret_cast<void (*)(const char*)>(vlcLib->resolve("fakevlc_fail"))(name);
    }
    int alive(const char* kind) const
    {
        return reinterpret_cast<int (*)(const char*)>(vlcLib->resolve("fakevlc_alive"))(kind);
    }
};
