#include "player/TFvlc.h"

#include "app/Dialogs.h"
#include "app/KeyDownHook.h"
#include "app/TForm1.h"
#include "player/BusyIndicator.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QMenu>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

TFvlc* Fvlc = nullptr;
QString fileName_;
bool vlcPlayFlg = false;
plibvlc_instance_t vlcInstance = nullptr;
plibvlc_media_t vlcMedia = nullptr;
plibvlc_media_player_t vlcMediaPlayer = nullptr;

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

void releasePlayerAndInstance()
{
    if (vlcMediaPlayer && vlcInstance && VLCLibraryReady()) {
        libvlc_media_player_release(vlcMediaPlayer);
        libvlc_release(vlcInstance);
    }
    vlcMediaPlayer = nullptr;
    vlcInstance = nullptr;
}

} // namespace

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
    AniIndicator2 = new BusyIndicator(Panel1);
    AniIndicator2->setObjectName(QStringLiteral("AniIndicator2"));
    AniIndicator2->resize(21, 35);
    // The window's own look until a skin is chosen: black with a grey outline.
    setStyleSheet(QStringLiteral("#Panel1 { background: black; border: 1px solid #979797; }"));

    PopupMenu1 = new QMenu(this);
    MenuItem3 = PopupMenu1->addAction(QStringLiteral("развернуть"));
    fullscreen = PopupMenu1->addAction(QStringLiteral("на весь экран"));
    MenuItem1 = PopupMenu1->addAction(QStringLiteral("выход"));
    MenuItem3->setObjectName(QStringLiteral("MenuItem3"));
    fullscreen->setObjectName(QStringLiteral("fullscreen"));
    MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
    connect(MenuItem3, &QAction::triggered, this, [this] { MenuItem3Click(); });
    connect(fullscreen, &QAction::triggered, this, [this] { fullscreenClick(); });
    connect(MenuItem1, &QAction::triggered, this, [this] { MenuItem1Click(); });
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Panel1->mapToGlobal(at)); });
    Panel1->installEventFilter(this);

    new KeyDownHook(this, [this](QKeyEvent* e) { FormKeyDown(e); });

    volumeProbe_.setInterval(200);
    connect(&volumeProbe_, &QTimer::timeout, this, [this] { syncVolumeSlider(); });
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
    const int thisStart = ++startsAsked_;
    status(QStringLiteral("Открываем поток:"), address, 0);
    QCoreApplication::processEvents();
    if (thisStart != startsAsked_)
        return;

    // The gate for adult channels.
    if (needpin == QLatin1String("1")) {
        GetPin();
        return;
    }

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
    releasePlayerAndInstance();

    vlcInstance = libvlc_new(0, nullptr);
    if (!vlcInstance) {
        reportCannotPlay(address, QStringLiteral("библиотека VLC не запустилась"));
        return;
    }
    // A stream address is a URL; opened as a path it would be taken for a file name.
    vlcMedia = libvlc_media_new_location(vlcInstance, fileName.constData());
    vlcMediaPlayer = vlcMedia ? libvlc_media_player_new_from_media(vlcMedia) : nullptr;
    if (!vlcMediaPlayer) {
        if (vlcMedia)
            libvlc_media_release(vlcMedia);
        vlcMedia = nullptr;
        libvlc_release(vlcInstance);
        vlcInstance = nullptr;
        reportCannotPlay(address, QStringLiteral("библиотека VLC не открыла поток"));
        return;
    }
    // Clicks and keys over the video belong to this program, not to the library.
    libvlc_video_set_mouse_input(vlcMediaPlayer, 0);
    libvlc_video_set_key_input(vlcMediaPlayer, 0);
    libvlc_media_release(vlcMedia);
    vlcMedia = nullptr;
    // The library draws straight into this window; anything this program
    // still painted there would show through the picture.
    AniIndicator2->hide();
    setDrawable(vlcMediaPlayer, winId());
    libvlc_media_player_play(vlcMediaPlayer);
    vlcPlayFlg = true;

    volumeProbesLeft_ = 25;
    sliderAtStart_ = Form1->TrackBar1->value();
    syncVolumeSlider();
    status(QStringLiteral("Воспроизводим поток:"), address, 0);
}

void TFvlc::syncVolumeSlider()
{
    if (!vlcMediaPlayer || !VLCLibraryReady()) {
        volumeProbe_.stop();
        return;
    }
    const int volume = libvlc_audio_get_volume(vlcMediaPlayer);
    if (volume >= 0) {
        volumeProbe_.stop();
        if (Form1->TrackBar1->value() != sliderAtStart_) {
            // The user moved the slider while the player could not take it yet.
            TrackBar1Change();
            return;
        }
        // The slider keeps to 0..100; a change it makes goes back to the player.
        Form1->TrackBar1->setValue(std::clamp(volume, 0, 100));
        return;
    }
    if (--volumeProbesLeft_ > 0)
        volumeProbe_.start();
    else
        volumeProbe_.stop();
}

void TFvlc::reportCannotPlay(const QString& address, const QString& reason)
{
    fileName_.clear(); // a later choice of the same channel tries again
    status(QStringLiteral("Невозможно воспроизвести: ") + reason, address, 0);
}

void TFvlc::PlayerStop()
{
    if (vlcPlayFlg && vlcMediaPlayer && VLCLibraryReady())
        libvlc_media_player_stop(vlcMediaPlayer);
}

void TFvlc::PlayerDone()
{
    volumeProbe_.stop();
    PlayerStop();
    releasePlayerAndInstance();
    UnloadVLCLibrary();
}

void TFvlc::GetPin()
{
    // Without a way to ask for the PIN, an adult channel stays closed.
    status(QStringLiteral("Канал 18+"), QStringLiteral("Требуется указать PIN код"), 0);
}

void TrackBar1Change()
{
    if (!vlcMediaPlayer || !VLCLibraryReady() || !Form1)
        return; // no player yet, or the library is gone
    libvlc_audio_set_volume(vlcMediaPlayer, Form1->TrackBar1->value());
}

void TFvlc::FormKeyDown(QKeyEvent* event)
{
    ALT_menu(windowsKeyCode(*event));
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
    AniIndicator2->move((Panel1->width() - AniIndicator2->width()) / 2,
                        (Panel1->height() - AniIndicator2->height()) / 2);
}

bool TFvlc::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel1 && event->type() == QEvent::MouseButtonDblClick)
        dialogs::reportErrors([this] { MenuItem3Click(); });
    return QWidget::eventFilter(watched, event);
}

void TFvlc::MenuItem3Click()
{
    if (Form1->isMaximized())
        Form1->showNormal();
    else
        Form1->showMaximized();
}

void TFvlc::fullscreenClick()
{
    if (Form1->isMaximized() || Form1->isFullScreen())
        Form1->showNormal();
    else
        Form1->showFullScreen();
    QCoreApplication::processEvents();
}

void TFvlc::MenuItem1Click()
{
    Form1->close();
}
