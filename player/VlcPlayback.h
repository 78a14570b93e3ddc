#pragma once
// The media library's objects: one instance for the run, made by the first
// start, and the media and player of the stream that plays. An instance per
// start would cost each change of channel the library's whole start-up and
// leave memory behind with each one.

#include "player/SignalWatch.h"
#include "player/vlc.h"

#include <QByteArray>
#include <QList>
#include <QWidget>

class VlcPlayback {
public:
    enum class StartResult { Started, NoInstance, NotOpened };

    VlcPlayback() = default;
    ~VlcPlayback() { shutdown(); }
    VlcPlayback(const VlcPlayback&) = delete;
    VlcPlayback& operator=(const VlcPlayback&) = delete;

    // Makes a player for location, with options given to its media, that
    // draws into window with the library's own mouse and key handling off, and
    // plays it. The first start makes the instance. On failure no media or
    // player is left over.
    StartResult start(const QByteArray& location, WId window, const QList<QByteArray>& options = {});
    // Stops the player, if there is one and the library is still there.
    void stop();
    // Releases the player; the instance stays for the next start.
    void release();
    // Releases the player and the instance, before the library goes.
    void shutdown();

    bool hasPlayer() const { return vlcMediaPlayer != nullptr; }
    // True once the player has a video output: the first picture is on its way.
    bool hasVideoOutput() const;
    // The pictures shown so far; -1 while the library tells none.
    int displayedPictures() const;
    // The media's counters and the player's state, for the signal watch.
    SignalSample signalSample() const;
    // The player's volume; -1 while it reports none.
    int volume() const;
    void setVolume(int volume);

    plibvlc_instance_t vlcInstance = nullptr;
    plibvlc_media_t vlcMedia = nullptr;
    plibvlc_media_player_t vlcMediaPlayer = nullptr;

private:
    // The player's media, released by us at the start but kept by the player
    // while it lives: only its counters are read, and only while the player is there.
    plibvlc_media_t m_playingMedia = nullptr;
};
