#pragma once
// The player window: a borderless window docked over the main window's video
// area, into which the media library draws the chosen channel.

#include "common/Backoff.h"
#include "player/Docking.h"
#include "player/SignalWatch.h"
#include "player/VlcPlayback.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

class BusyIndicator;
class QNetworkAccessManager;
class OverlayText;
class PinGate;
class QAction;
class QFrame;
class QKeyEvent;
class QMenu;

class TFvlc : public QWidget {
    Q_OBJECT
    Q_MOC_INCLUDE(<QKeyEvent>)
public:
    explicit TFvlc(QWidget* parent = nullptr);
    ~TFvlc() override;

    // The window that the popup menu maximises, makes full screen or closes.
    void setHostWindow(QWidget* host) { m_host = host; }
    // What is asked before an adult channel plays.
    void setPinGate(PinGate* gate) { m_pinGate = gate; }

    // Loads the media library; true when it and all its entry points are there.
    bool PlayerInit();

    // Plays the stream at fileName (8-bit text), or asks for the PIN first for
    // a channel whose needpin is "1".
    void PlayerPlay(const QByteArray& fileName, const QString& needpin);
    void PlayerStop();
    // Stops, releases the player and the run's instance, and unloads the library.
    void PlayerDone();
    // Asks for the PIN of an adult channel.
    void GetPin();
    // Whether the channel last let through the PIN gate is an adult one and
    // the player has not been shut down since. What the list or the channel
    // table point at does not count: a reload moves them without a choice.
    bool playsAdultChannel() const { return m_playsAdult; }

    // The name of the channel being chosen: a channel without a picture shows
    // it in the video area once its sound plays.
    void setChannelName(const QString& name) { m_chosenChannelName = name; }

    // Watches the playing stream's signal, four times a second: says when it
    // has none and when it is back, and opens a relayed stream again, waiting
    // longer after each failed try.
    void SignalTimerTimer();
    // The clock the watch and the waits between tries read, in milliseconds;
    // tests drive their own.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    // When the next try of a relayed stream is due by that clock; -1 while none is.
    qint64 retryDueAt() const { return m_retryDueAt; }

    // The volume slider moved to value: the player takes it.
    void TrackBar1Change(int value);
    // Sound off keeps the slider's volume for when it is on again.
    void setMuted(bool muted);
    bool muted() const { return m_muted; }

    void FormKeyDown(QKeyEvent* event);
    void MenuItem1Click();
    void MenuItem3Click();
    void fullscreenClick();

    // Docking, taken from the main window: bounds in host's coordinates.
    void dock(QWidget* host, const QRect& bounds, BorderStyle style) { m_dock.dock(host, bounds, style); }
    void undock() { m_dock.undock(); }
    void setOuterBounds(const QRect& bounds) { m_dock.setOuterBounds(bounds); }
    const PlayerDock& docking() const { return m_dock; }

    QFrame* Panel1 = nullptr;
    // Lives in this window's native window, made while a stream starts; it goes
    // with that window when docking makes a new one, and is made again.
    QPointer<BusyIndicator> AniIndicator2;
    // "Нет сигнала", a stream that cannot be opened, or a radio channel's
    // name, over the picture; made like the busy indicator.
    QPointer<OverlayText> SignalText;
    QMenu* PopupMenu1 = nullptr;
    QAction* MenuItem3 = nullptr;
    QAction* fullscreen = nullptr;
    QAction* MenuItem1 = nullptr;

signals:
    // Every key pressed in this window, as its Windows key code.
    void keyDown(quint16 key);
    // The same key press whole; a receiver that accepts it keeps it from the
    // control that has the focus.
    void keyPressed(QKeyEvent* event);
    // The player's volume, once it reports one, for the slider to show.
    void volumeLearned(int volume);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormClose();
    void reportCannotPlay(const QString& address, const QString& reason);
    void syncVolumeSlider();
    // The busy indicator turns from the start of a stream until its picture
    // moves, or until the start has failed.
    void showBusy();
    void hideBusy();
    void placeBusyIndicator();
    void checkForPicture();
    // The signal of the stream that has just started is watched from now on.
    void watchNewStream(const QByteArray& location, const QString& address);
    void showNoSignal();
    void signalReturned();
    void streamOver();
    void probeRelay();
    void scheduleRetry();
    void restartStream();
    // Ends the watch's waits and tries: another channel, docking, closing.
    void cancelRecovery();
    void cannotOpen(const QString& reason);
    void showText(const QString& text);
    void hideText();

    VlcPlayback m_playback;
    PlayerDock m_dock{*this, [this](QKeyEvent* e) { FormKeyDown(e); }};
    QPointer<QWidget> m_host;
    PinGate* m_pinGate = nullptr;
    // Some library builds report no volume until the audio output exists, a
    // moment after the start; the slider is synchronised then.
    QTimer m_volumeProbe;
    QTimer m_pictureProbe;
    int m_volumeProbesLeft = 0;
    int m_sliderVolume = 0;
    bool m_muted = false;
    int m_sliderAtStart = 0;
    int m_startsAsked = 0;

    QTimer m_signalTimer;
    QElapsedTimer m_steadyClock;
    std::function<qint64()> m_clock;
    SignalWatch m_watch;
    Backoff m_backoff;
    // The stream being watched, as started.
    QByteArray m_location;
    QString m_address;
    bool m_relayed = false;
    qint64 m_retryDueAt = -1;
    // The wait runs while the relay's connection is still open and watched.
    bool m_retryWhileConnected = false;
    // Another channel was chosen and waits for its PIN: the stream before
    // plays on behind the dialog, but is not tried again.
    bool m_recoverySuspended = false;
    bool m_noSignalShown = false;
    bool m_probing = false;
    // Nothing more is tried for this stream until it is chosen again.
    bool m_gaveUp = false;
    // Changes whenever what a probe of the relay was for has gone.
    int m_recoverySerial = 0;
    QNetworkAccessManager* m_relayProbe = nullptr;
    QString m_chosenChannelName;
    QString m_channelName;
    bool m_playsAdult = false;
};

extern TFvlc* Fvlc;

// Player state.
extern QString fileName_;
extern bool vlcPlayFlg;
