#include "player/TFvlc.h"

#include "common/Dialogs.h"
#include "common/Handlers.h"
#include "common/KeyCodes.h"
#include "common/KeyDownHook.h"
#include "common/Status.h"
#include "player/BusyIndicator.h"
#include "player/FullScreen.h"
#include "player/PinGate.h"
#include "player/StreamOptions.h"
#include "player/VlcDiscovery.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QMenu>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace {

// Pictures shown by the time the picture is taken to move: the first one, and
// the one the library may show right after it, come before the stream's clock runs.
constexpr int kMovingPictures = 3;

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

void TFvlc::VLCinst()
{
    VLCinstSteps();
}

void TFvlc::PlayerPlay(const QByteArray& fileName, const QString& needpin)
{
    const QString address = QString::fromLocal8Bit(fileName);
    // Waiting events run below, and may choose another channel in the middle
    // of this start; the newest choice wins.
    const int thisStart = ++m_startsAsked;
    status(QStringLiteral("Открываем поток:"), address, 0);
    QCoreApplication::processEvents();
    if (thisStart != m_startsAsked)
        return;

    // The gate for adult channels: nothing is stopped before the PIN is there.
    const bool adult = needpin == QLatin1String("1");
    const bool pinHeld = m_pinGate && !m_pinGate->heldPin().isEmpty();
    if (adult && !pinHeld) {
        GetPin();
        return;
    }
    m_playsAdult = adult;
    if (pinHeld)
        m_pinGate->channelStarted(adult);

    if (!isVisible())
        show();
    if (fileName_ == address)
        return; // already playing

    if (!VLCLibraryReady()) {
        reportCannotPlay(address, QStringLiteral("библиотека VLC не загружена"));
        return;
    }
    fileName_ = address;
    PlayerStop();
    m_session.release();

    showBusy();
    switch (m_session.start(fileName, winId(), streamOptions())) {
    case VlcSession::StartResult::Started:
        break;
    case VlcSession::StartResult::NoInstance:
        reportCannotPlay(address, QStringLiteral("библиотека VLC не запустилась"));
        return;
    case VlcSession::StartResult::NotOpened:
        reportCannotPlay(address, QStringLiteral("библиотека VLC не открыла поток"));
        return;
    }
    vlcPlayFlg = true;

    m_volumeProbesLeft = 25;
    m_sliderAtStart = m_sliderVolume;
    syncVolumeSlider();
    status(QStringLiteral("Воспроизводим поток:"), address, 0);
}

void TFvlc::syncVolumeSlider()
{
    if (!m_session.hasPlayer() || !VLCLibraryReady()) {
        m_volumeProbe.stop();
        return;
    }
    const int volume = m_session.volume();
    if (volume >= 0) {
        m_volumeProbe.stop();
        if (m_sliderVolume != m_sliderAtStart) {
            // The user moved the slider while the player could not take it yet.
            TrackBar1Change(m_sliderVolume);
            return;
        }
        // The slider keeps to 0..100; a change it makes comes back here.
        emit volumeLearned(std::clamp(volume, 0, 100));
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
    if (AniIndicator2 && AniIndicator2->parent() != window)
        delete AniIndicator2;
    if (!AniIndicator2)
        AniIndicator2 = new BusyIndicator(window);
    AniIndicator2->centreIn(rect());
    AniIndicator2->show();
    // Above whatever window the library may have made for its picture.
    AniIndicator2->raise();
}

void TFvlc::checkForPicture()
{
    if (!m_session.hasPlayer()) {
        hideBusy();
        return;
    }
    // Docking gives this window a new native window, and the indicator went
    // with the old one. The library may make a window of its own for the
    // picture at any moment of the start: the indicator is raised above it.
    if (!AniIndicator2 || AniIndicator2->parent() != windowHandle())
        placeBusyIndicator();
    else
        AniIndicator2->raise();
    if (!m_session.hasVideoOutput())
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
    const int shown = m_session.displayedPictures();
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
        m_session.stop();
}

void TFvlc::PlayerDone()
{
    m_playsAdult = false;
    hideBusy();
    m_volumeProbe.stop();
    PlayerStop();
    m_session.shutdown();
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
    m_session.setVolume(value);
}

void TFvlc::FormKeyDown(QKeyEvent* event)
{
    emit keyDown(windowsKeyCode(*event));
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
