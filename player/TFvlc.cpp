#include "player/TFvlc.h"

#include "common/Dialogs.h"
#include "common/Handlers.h"
#include "common/KeyCodes.h"
#include "common/KeyDownHook.h"
#include "common/Status.h"
#include "player/BusyIndicator.h"
#include "player/ChildWindow.h"
#include "player/FullScreen.h"
#include "player/OverlayText.h"
#include "player/PinGate.h"
#include "player/StreamOptions.h"
#include "player/VlcDiscovery.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace {

// Pictures shown by the time the picture is taken to move: the first one, and
// the one the library may show right after it, come before the stream's clock runs.
constexpr int kMovingPictures = 3;

const QString kNoSignal = QStringLiteral("Нет сигнала");
const QString kCannotOpen = QStringLiteral("Поток не открывается");

bool isRelayed(const QString& address)
{
    return address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

} // namespace

TFvlc* Fvlc = nullptr;
QString fileName_;
bool vlcPlayFlg = false;

TFvlc::TFvlc(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Fvlc"));
    setWindowTitle(QStringLiteral("Fvlc"));
    // The library draws into this window's own native window.
    setAttribute(Qt::WA_NativeWindow);
    resize(271, 521);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    layout->addWidget(Panel1);
    // The window's own look until a skin is chosen: black with a grey outline.
    setStyleSheet(QStringLiteral("#Panel1 { background: black; border: 1px solid #979797; }"));

    PopupMenu1 = new QMenu(this);
    MenuItem3 = PopupMenu1->addAction(QStringLiteral("развернуть"));
    fullscreen = PopupMenu1->addAction(QStringLiteral("на весь экран"));
    MenuItem1 = PopupMenu1->addAction(QStringLiteral("выход"));
    MenuItem3->setObjectName(QStringLiteral("MenuItem3"));
    fullscreen->setObjectName(QStringLiteral("fullscreen"));
    MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
    connectHandler(MenuItem3, &QAction::triggered, this, [this] { MenuItem3Click(); });
    connectHandler(fullscreen, &QAction::triggered, this, [this] { fullscreenClick(); });
    connectHandler(MenuItem1, &QAction::triggered, this, [this] { MenuItem1Click(); });
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Panel1->mapToGlobal(at)); });
    Panel1->installEventFilter(this);

    new KeyDownHook(this, [this](QKeyEvent* e) { FormKeyDown(e); });

    // Spinning from creation on; each start shows it again until its picture.
    m_pictureProbe.setInterval(50);
    connect(&m_pictureProbe, &QTimer::timeout, this, [this] { checkForPicture(); });

    m_volumeProbe.setInterval(200);
    connect(&m_volumeProbe, &QTimer::timeout, this, [this] { syncVolumeSlider(); });

    m_steadyClock.start();
    m_clock = [this] { return m_steadyClock.elapsed(); };
    m_signalTimer.setInterval(250);
    connect(&m_signalTimer, &QTimer::timeout, this, [this] { SignalTimerTimer(); });
}

TFvlc::~TFvlc()
{
    if (Fvlc == this)
        Fvlc = nullptr;
}

bool TFvlc::PlayerInit()
{
    return PlayerInitSteps(this);
}

void TFvlc::PlayerPlay(const QByteArray& fileName, const QString& needpin)
{
    const QString address = QString::fromLocal8Bit(fileName);
    // Waiting events run below, and may choose another channel in the middle
    // of this start; the newest choice wins.
    const int thisStart = ++m_startsAsked;
    // Another channel ends the tries of the one before at once.
    if (address != fileName_)
        cancelRecovery();
    status(QStringLiteral("Открываем поток:"), address, 0);
    QCoreApplication::processEvents();
    if (thisStart != m_startsAsked)
        return;

    // The gate for adult channels: nothing is stopped before the PIN is there.
    const bool adult = needpin == QLatin1String("1");
    const bool pinHeld = m_pinGate && !m_pinGate->heldPin().isEmpty();
    if (adult && !pinHeld) {
        m_recoverySuspended = fileName_ != address;
        GetPin();
        return;
    }
    m_playsAdult = adult;
    if (pinHeld)
        m_pinGate->channelStarted(adult);

    if (!isVisible())
        show();
    if (fileName_ == address) {
        // Already playing. Chosen again after another choice was given up
        // (a PIN dialog cancelled), a relayed stream without signal is tried again.
        m_recoverySuspended = false;
        if (m_noSignalShown && m_relayed && m_retryDueAt < 0 && !m_probing && !m_gaveUp &&
            m_playback.hasPlayer())
            scheduleRetry();
        return;
    }

    if (!VLCLibraryReady()) {
        reportCannotPlay(address, QStringLiteral("библиотека VLC не загружена"));
        return;
    }
    fileName_ = address;
    cancelRecovery();
    hideText();
    PlayerStop();
    m_playback.release();

    showBusy();
    switch (m_playback.start(fileName, winId(), streamOptions())) {
    case VlcPlayback::StartResult::Started:
        break;
    case VlcPlayback::StartResult::NoInstance:
        reportCannotPlay(address, QStringLiteral("библиотека VLC не запустилась"));
        return;
    case VlcPlayback::StartResult::NotOpened:
        reportCannotPlay(address, QStringLiteral("библиотека VLC не открыла поток"));
        return;
    }
    vlcPlayFlg = true;
    watchNewStream(fileName, address);

    m_volumeProbesLeft = 25;
    m_sliderAtStart = m_sliderVolume;
    syncVolumeSlider();
    status(QStringLiteral("Воспроизводим поток:"), address, 0);
}

void TFvlc::watchNewStream(const QByteArray& location, const QString& address)
{
    m_location = location;
    m_address = address;
    m_relayed = isRelayed(address);
    m_channelName = m_chosenChannelName;
    m_backoff.reset();
    m_noSignalShown = false;
    m_gaveUp = false;
    m_recoverySuspended = false;
    m_watch.start(m_clock());
    m_signalTimer.start();
}

void TFvlc::SignalTimerTimer()
{
    if (!m_playback.hasPlayer() || !VLCLibraryReady()) {
        m_signalTimer.stop();
        return;
    }
    const qint64 now = m_clock();
    // The library may make a window of its own for a picture at any moment,
    // a restarted stream's too: the text stays above it.
    if (SignalText && SignalText->isVisible())
        SignalText->raise();
    if (m_retryDueAt >= 0 && !m_retryWhileConnected) {
        if (now >= m_retryDueAt)
            restartStream();
        return;
    }
    if (m_gaveUp || m_probing)
        return;
    const SignalWatch::State state = m_watch.look(now, m_playback.signalSample());
    // A connection still open is opened again only if it has stayed silent.
    if (m_retryWhileConnected && now >= m_retryDueAt && state != SignalWatch::State::Flowing) {
        restartStream();
        return;
    }
    switch (state) {
    case SignalWatch::State::Waiting:
        return;
    case SignalWatch::State::Flowing:
        if (m_retryWhileConnected) {
            m_retryWhileConnected = false;
            m_retryDueAt = -1;
        }
        // The waits start again from the shortest only once the stream plays
        // steadily: a relay that sends a few bytes and closes each time would
        // otherwise be tried every second.
        if (m_watch.steady(now))
            m_backoff.reset();
        if (m_noSignalShown) {
            signalReturned();
            return;
        }
        if (m_watch.soundOnly(now) && !m_playback.hasVideoOutput()) {
            // Sound and no picture: a radio channel. Its name in place of a
            // picture, and nothing turning for ever.
            hideBusy();
            showText(m_channelName.isEmpty() ? m_address : m_channelName);
        } else if (SignalText && SignalText->isVisible() && m_playback.hasVideoOutput()) {
            hideText();
        }
        return;
    case SignalWatch::State::NoSignal:
        if (!m_noSignalShown)
            showNoSignal();
        // A relay may keep the connection open and send nothing, its source
        // gone or its own join lost: it is opened again after the same waits
        // as one that closes, and watched meanwhile.
        if (m_relayed && m_retryDueAt < 0 && !m_recoverySuspended) {
            m_retryDueAt = now + m_backoff.next();
            m_retryWhileConnected = true;
        }
        return;
    case SignalWatch::State::Over:
        // Closed during a wait that has begun: the wait goes on.
        if (m_retryWhileConnected) {
            m_retryWhileConnected = false;
            return;
        }
        if (m_relayed && m_recoverySuspended) {
            if (!m_noSignalShown)
                showNoSignal();
            return;
        }
        streamOver();
        return;
    }
}

void TFvlc::showNoSignal()
{
    m_noSignalShown = true;
    if (AniIndicator2)
        AniIndicator2->hide();
    showText(kNoSignal);
    status(QStringLiteral("Нет сигнала:"), m_address, 0);
}

void TFvlc::signalReturned()
{
    m_noSignalShown = false;
    hideText();
    status(QStringLiteral("Воспроизводим поток:"), m_address, 0);
}

void TFvlc::streamOver()
{
    // Only a relay's connection comes and goes; any other stream that the
    // library ends or gives up on cannot be opened, and trying again would
    // only fail again.
    if (!m_relayed) {
        cannotOpen(QStringLiteral("поток не открывается"));
        return;
    }
    probeRelay();
    if (!m_noSignalShown)
        showNoSignal();
}

void TFvlc::probeRelay()
{
    // The library does not tell a relay that refuses the connection (which
    // may come back) from one that answers that it has no such stream (which
    // will not): the relay is asked once more, without waiting for it.
    m_probing = true;
    if (!m_relayProbe)
        m_relayProbe = new QNetworkAccessManager(this);
    QNetworkRequest request{QUrl(m_address)};
    request.setTransferTimeout(5000);
    QNetworkReply* reply = m_relayProbe->get(request);
    const int serial = m_recoverySerial;
    auto decided = std::make_shared<bool>(false);
    auto decide = [this, reply, serial, decided] {
        if (*decided)
            return;
        *decided = true;
        const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        // Only the status matters; the stream itself is not read.
        reply->abort();
        reply->deleteLater();
        if (serial != m_recoverySerial || !m_probing)
            return;
        m_probing = false;
        const int answer = code.isValid() ? code.toInt() : 0;
        if (answer >= 400 && answer < 500)
            cannotOpen(QStringLiteral("прокси ответил %1 %2").arg(answer).arg(reason).trimmed());
        else
            scheduleRetry();
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, decide);
    connect(reply, &QNetworkReply::finished, this, decide);
}

void TFvlc::scheduleRetry()
{
    m_probing = false;
    m_retryWhileConnected = false;
    m_retryDueAt = m_clock() + m_backoff.next();
}

void TFvlc::restartStream()
{
    m_retryDueAt = -1;
    m_retryWhileConnected = false;
    // A PIN forgotten since the adult channel started keeps it off.
    if (m_playsAdult && (!m_pinGate || m_pinGate->heldPin().isEmpty())) {
        m_gaveUp = true;
        PlayerStop();
        return;
    }
    PlayerStop();
    m_playback.release();
    if (m_playback.start(m_location, winId(), streamOptions()) != VlcPlayback::StartResult::Started) {
        cannotOpen(QStringLiteral("библиотека VLC не открыла поток"));
        return;
    }
    if (SignalText)
        SignalText->raise();
    // The new player's picture stops this window's painting once it comes.
    setUpdatesEnabled(true);
    m_pictureProbe.start();
    m_watch.start(m_clock());
    // The new player takes the slider's volume once it can.
    m_volumeProbesLeft = 25;
    m_sliderAtStart = m_sliderVolume - 1;
    syncVolumeSlider();
}

void TFvlc::cancelRecovery()
{
    ++m_recoverySerial;
    m_retryDueAt = -1;
    m_retryWhileConnected = false;
    m_probing = false;
}

void TFvlc::cannotOpen(const QString& reason)
{
    cancelRecovery();
    m_gaveUp = true;
    m_noSignalShown = false;
    reportCannotPlay(m_address, reason);
    showText(kCannotOpen);
}

void TFvlc::showText(const QString& text)
{
    QWindow* window = windowHandle();
    if (!window)
        return;
    childWindowIn(window, SignalText).setPixelSize(28);
    SignalText->setText(text);
    SignalText->placeIn(rect());
    SignalText->show();
    SignalText->raise();
}

void TFvlc::hideText()
{
    if (SignalText)
        SignalText->hide();
}

void TFvlc::syncVolumeSlider()
{
    if (!m_playback.hasPlayer() || !VLCLibraryReady()) {
        m_volumeProbe.stop();
        return;
    }
    const int volume = m_playback.volume();
    if (volume >= 0) {
        m_volumeProbe.stop();
        if (m_sliderVolume != m_sliderAtStart) {
            // The user moved the slider while the player could not take it yet.
            TrackBar1Change(m_sliderVolume);
            return;
        }
        // The slider keeps to 0..100; a change it makes comes back here.
        emit volumeLearned(std::clamp(volume, 0, 100));
        // The new player starts with sound; it stays off while it is off.
        if (m_muted)
            m_playback.setVolume(0);
        return;
    }
    if (--m_volumeProbesLeft > 0)
        m_volumeProbe.start();
    else
        m_volumeProbe.stop();
}

void TFvlc::showBusy()
{
    // Until the new picture is there, this window shows black and the spinner.
    setUpdatesEnabled(true);
    placeBusyIndicator();
    m_pictureProbe.start();
}

void TFvlc::hideBusy()
{
    m_pictureProbe.stop();
    if (AniIndicator2)
        AniIndicator2->hide();
}

void TFvlc::placeBusyIndicator()
{
    QWindow* window = windowHandle();
    if (!window)
        return;
    childWindowIn(window, AniIndicator2).centreIn(rect());
    AniIndicator2->show();
    // Above whatever window the library may have made for its picture.
    AniIndicator2->raise();
}

void TFvlc::checkForPicture()
{
    if (!m_playback.hasPlayer()) {
        hideBusy();
        return;
    }
    // Docking gives this window a new native window, and the indicator went
    // with the old one. The library may make a window of its own for the
    // picture at any moment of the start: the indicator is raised above it.
    // While "Нет сигнала" shows, nothing turns, but the look goes on: a
    // picture that comes late must still stop this window's painting.
    if (m_noSignalShown) {
        if (AniIndicator2)
            AniIndicator2->hide();
    } else if (!AniIndicator2 || AniIndicator2->parent() != windowHandle()) {
        placeBusyIndicator();
    } else {
        AniIndicator2->raise();
    }
    if (!m_playback.hasVideoOutput())
        return;
    // The library draws its pictures straight into this window. From now on
    // nothing of ours is painted there: a repaint as the window grows or is
    // uncovered would blank the picture until the library's next frame. The
    // indicator, a window of its own, stays above the picture.
    setUpdatesEnabled(false);
    // The library shows the first picture it decodes at once, and the next
    // ones by the stream's clock, which may start most of a second later: the
    // indicator turns over that still picture until the picture moves. A
    // library that counts nothing lets it go with the first picture.
    const int shown = m_playback.displayedPictures();
    if (shown < 0 || shown >= kMovingPictures)
        hideBusy();
}

void TFvlc::reportCannotPlay(const QString& address, const QString& reason)
{
    hideBusy();
    setUpdatesEnabled(true);
    fileName_.clear(); // a later choice of the same channel tries again
    status(QStringLiteral("Невозможно воспроизвести: ") + reason, address, 0);
}

void TFvlc::PlayerStop()
{
    if (vlcPlayFlg)
        m_playback.stop();
}

void TFvlc::PlayerDone()
{
    cancelRecovery();
    m_signalTimer.stop();
    m_noSignalShown = false;
    hideText();
    m_playsAdult = false;
    hideBusy();
    m_volumeProbe.stop();
    PlayerStop();
    m_playback.shutdown();
    UnloadVLCLibrary();
    setUpdatesEnabled(true);
}

void TFvlc::GetPin()
{
    if (m_pinGate)
        m_pinGate->GetPin();
}

void TFvlc::TrackBar1Change(int value)
{
    m_sliderVolume = value;
    // With no player yet, or the library gone, the value waits for the next start.
    m_playback.setVolume(m_muted ? 0 : value);
}

void TFvlc::setMuted(bool muted)
{
    m_muted = muted;
    m_playback.setVolume(muted ? 0 : m_sliderVolume);
}

void TFvlc::FormKeyDown(QKeyEvent* event)
{
    emit keyDown(windowsKeyCode(*event));
    emit keyPressed(event);
}

void TFvlc::FormClose()
{
    PlayerDone();
}

void TFvlc::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept(); // the window is hidden, not destroyed
}

void TFvlc::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (AniIndicator2)
        AniIndicator2->centreIn(rect());
    if (SignalText)
        SignalText->placeIn(rect());
}

bool TFvlc::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel1 && event->type() == QEvent::MouseButtonDblClick)
        dialogs::reportErrors([this] { MenuItem3Click(); });
    return QWidget::eventFilter(watched, event);
}

void TFvlc::MenuItem3Click()
{
    if (m_host)
        toggleMaximised(*m_host);
}

void TFvlc::fullscreenClick()
{
    if (!m_host)
        return;
    toggleFullScreen(*m_host);
    QCoreApplication::processEvents();
    // Nothing more: Qt keeps the main window's native window across the
    // change of border, so the docked player stays docked and playing, and
    // the channel list already holds one item per channel.
}

void TFvlc::MenuItem1Click()
{
    if (m_host)
        m_host->close();
}
