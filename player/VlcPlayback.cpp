#include "player/VlcPlayback.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Hands the player the native window to draw into.
void setDrawable(plibvlc_media_player_t player, WId window)
{
#ifdef Q_OS_WIN
    libvlc_media_player_set_hwnd(player, reinterpret_cast<void*>(window));
#else
    libvlc_media_player_set_xwindow(player, static_cast<uint32_t>(window));
#endif
}

} // namespace

VlcPlayback::StartResult VlcPlayback::start(const QByteArray& location, WId window,
                                            const QList<QByteArray>& options)
{
    // One instance serves the whole run.
    if (!vlcInstance)
        vlcInstance = libvlc_new(0, nullptr);
    if (!vlcInstance)
        return StartResult::NoInstance;
    // A stream address is a URL; opened as a path it would be taken for a file name.
    vlcMedia = libvlc_media_new_location(vlcInstance, location.constData());
    if (vlcMedia) {
        for (const QByteArray& option : options)
            libvlc_media_add_option(vlcMedia, option.constData());
    }
    vlcMediaPlayer = vlcMedia ? libvlc_media_player_new_from_media(vlcMedia) : nullptr;
    if (!vlcMediaPlayer) {
        if (vlcMedia)
            libvlc_media_release(vlcMedia);
        vlcMedia = nullptr;
        return StartResult::NotOpened;
    }
    // Clicks and keys over the video belong to this program, not to the library.
    libvlc_video_set_mouse_input(vlcMediaPlayer, 0);
    libvlc_video_set_key_input(vlcMediaPlayer, 0);
    libvlc_media_release(vlcMedia);
    m_playingMedia = vlcMedia;
    vlcMedia = nullptr;
    setDrawable(vlcMediaPlayer, window);
    libvlc_media_player_play(vlcMediaPlayer);
    return StartResult::Started;
}

void VlcPlayback::stop()
{
    if (vlcMediaPlayer && VLCLibraryReady())
        libvlc_media_player_stop(vlcMediaPlayer);
}

void VlcPlayback::release()
{
    if (vlcMediaPlayer && VLCLibraryReady()) {
        libvlc_media_player_release(vlcMediaPlayer);
#if defined(__GLIBC__)
        // The library's decoder and output threads free most of what a stream
        // took, but the allocator keeps it; over an evening of channel changes
        // that would only grow. Hand it back to the system.
        malloc_trim(0);
#endif
    }
    vlcMediaPlayer = nullptr;
    m_playingMedia = nullptr;
}

void VlcPlayback::shutdown()
{
    release();
    if (vlcInstance && VLCLibraryReady())
        libvlc_release(vlcInstance);
    vlcInstance = nullptr;
}

bool VlcPlayback::hasVideoOutput() const
{
    return vlcMediaPlayer && VLCLibraryReady() && libvlc_media_player_has_vout(vlcMediaPlayer) > 0;
}

int VlcPlayback::displayedPictures() const
{
    if (!vlcMediaPlayer || !m_playingMedia || !VLCLibraryReady())
        return -1;
    VlcMediaStats stats;
    return libvlc_media_get_stats(m_playingMedia, &stats) ? stats.displayedPictures : -1;
}

SignalSample VlcPlayback::signalSample() const
{
    SignalSample sample;
    if (!vlcMediaPlayer || !VLCLibraryReady())
        return sample;
    const auto state = static_cast<VlcPlayerState>(libvlc_media_player_get_state(vlcMediaPlayer));
    sample.over = state == VlcPlayerState::Ended || state == VlcPlayerState::Error;
    VlcMediaStats stats;
    if (m_playingMedia && libvlc_media_get_stats(m_playingMedia, &stats)) {
        // Bytes read come first; a stream the library reads in big blocks
        // still moves its decoders between them.
        sample.progress =
            qint64(stats.readBytes) + stats.demuxReadBytes + stats.decodedVideo + stats.decodedAudio;
        sample.decodedAudio = stats.decodedAudio;
        sample.decodedVideo = stats.decodedVideo;
    }
    return sample;
}

int VlcPlayback::volume() const
{
    return vlcMediaPlayer && VLCLibraryReady() ? libvlc_audio_get_volume(vlcMediaPlayer) : -1;
}

void VlcPlayback::setVolume(int volume)
{
    if (vlcMediaPlayer && VLCLibraryReady())
        libvlc_audio_set_volume(vlcMediaPlayer, volume);
}
