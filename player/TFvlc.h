#pragma once
// The player window: a borderless window docked over the main window's video
// area, into which the media library draws the chosen channel.

#include "player/vlc.h"

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <QWidget>

class BusyIndicator;
class QAction;
class QFrame;
class QKeyEvent;
class QMenu;

class TFvlc : public QWidget {
    Q_OBJECT
public:
    explicit TFvlc(QWidget* parent = nullptr);
    ~TFvlc() override;

    // Loads the media library; true when it and all its entry points are there.
    bool PlayerInit();
    // Names the "units" folder beside the program as the library's folder.
    void VLCinst();

    // Plays the stream at fileName (8-bit text), or asks for the PIN first for
    // a channel whose needpin is "1".
    void PlayerPlay(const QByteArray& fileName, const QString& needpin);
    void PlayerStop();
    // Stops, releases the player and the instance, and unloads the library.
    void PlayerDone();
    // Asks for the PIN of an adult channel.
    void GetPin();

    void FormKeyDown(QKeyEvent* event);
    void MenuItem1Click();
    void MenuItem3Click();
    void fullscreenClick();

    QFrame* Panel1 = nullptr;
    BusyIndicator* AniIndicator2 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* MenuItem3 = nullptr;
    QAction* fullscreen = nullptr;
    QAction* MenuItem1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormClose();
    void reportCannotPlay(const QString& address, const QString& reason);
    void syncVolumeSlider();

    // Some library builds report no volume until the audio output exists, a
    // moment after the start; the slider is synchronised then.
    QTimer volumeProbe_;
    int volumeProbesLeft_ = 0;
    int sliderAtStart_ = 0;
    int startsAsked_ = 0;
};

extern TFvlc* Fvlc;

// Player state.
extern QString fileName_;
extern bool vlcPlayFlg;
extern plibvlc_instance_t vlcInstance;
extern plibvlc_media_t vlcMedia;
extern plibvlc_media_player_t vlcMediaPlayer;

// Sends the volume slider's value to the player.
void TrackBar1Change();
