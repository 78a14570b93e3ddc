#pragma once
// The media library's objects for one stream: the instance, the media and the
// player, released together whatever way the session ends.

#include "player/vlc.h"

#include <QByteArray>
#include <QWidget>

class VlcSession {
public:
    enum class StartResult { Started, NoInstance, NotOpened };

    VlcSession() = default;
    ~VlcSession() { release(); }
    VlcSession(const VlcSession&) = delete;
    VlcSession& operator=(const VlcSession&) = delete;

    // Makes a new instance and a player for location that draws into window,
    // with the library's own mouse and key handling off, and plays it. On
    // failure nothing is left over.
    StartResult start(const QByteArray& location, WId window);
    // Stops the player, if there is one and the library is still there.
    void stop();
    // Releases the player and the instance.
    void release();

    bool hasPlayer() const { return vlcMediaPlayer != nullptr; }
    // True once the player has a video output: the first picture is on its way.
    bool hasVideoOutput() const;
    // The player's volume; -1 while it reports none.
    int volume() const;
    void setVolume(int volume);

    plibvlc_instance_t vlcInstance = nullptr;
    plibvlc_media_t vlcMedia = nullptr;
    plibvlc_media_player_t vlcMediaPlayer = nullptr;
};
