#include "app/TForm1.h"

#include "app/AutoHide.h"
#include "app/ClientLayout.h"
#include "app/InterfaceTexts.h"
#include "channels/SampleChannels.h"
#include "channels/TPLListBox.h"
#include "common/Dialogs.h"
#include "common/Handlers.h"
#include "common/KeyCodes.h"
#include "common/KeyDownHook.h"
#include "player/TFvlc.h"
#include "player/vlc.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QTimer>

TForm1* Form1 = nullptr;
int plBack = 0;
int plBack_ = 0;

void resetMainWindowUnitState()
{
    pl_desctop_ = pl_control_ = plBack = plBack_ = 0;
}

namespace {

// Connects a menu entry to its handler. A checkable entry's handler flips the
// check mark itself (code calls the handlers too), so the toolkit's own flip
// is undone first.
template <typename Handler> void connectEntry(QAction* action, QObject* context, Handler handler)
{
    connectHandler(action, &QAction::triggered, context, [action, handler = std::move(handler)] {
        if (action->isCheckable()) {
            const QSignalBlocker block(action);
            action->setChecked(!action->isChecked());
        }
        handler();
    });
}

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    ui.setupUi(this);
    m_statusLine = std::make_unique<StatusLine>(ui.status1, ui.status2, ui.ProgressBar1);
    // The relay mode lives in the menu's check mark.
    m_exchange = std::make_unique<ChannelListExchange>(*ui.pl, ClientDataSet1,
                                                       [this] { return ui.прокси->isChecked(); });
    // Until the root names all three windows, a skin and the language reach this one.
    m_skins = std::make_unique<Skins>(ui.dark, ui.Hud, ui.metro);
    m_skins->setWindows({this});
    Lang1.setWindows({this});
    ui.client->installEventFilter(this);
    ui.PanelTV->installEventFilter(this);
    ui.PanelControl->installEventFilter(this);
    ui.Image2->installEventFilter(this);
    connectMenus();
    connectHandler(ui.pl, &TPLListBox::Change, this, [this] { plChange(); });
    // The first screen's hint goes with the first choice.
    connect(ui.pl, &TPLListBox::Change, this, [this] {
        if (ui.pl->ItemIndex() >= 0)
            ui.hint->hide();
    });
    applyInterfaceTexts();
    connectHandler(ui.Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connectHandler(ui.Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    new ListHold(ui.pl);
    resize(designedClientWidth, designedClientHeight);

    loadSampleChannels(ClientDataSet1);

    ui.Timer1->start();
    // The list slides open as the window is created.
    ui.FloatAnimation1->start();

    new KeyDownHook(this, [this](QKeyEvent* e) { FormKeyDown(e); });
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::connectMenus()
{
    connectEntry(ui.загр_плейлист, this, [this] { загр_плейлистClick(); });
    connectEntry(ui.прокси, this, [this] { проксиClick(); });
    connectEntry(ui.выход, this, [this] { выходClick(); });
    connectEntry(ui.сенсор, this, [this] { сенсорClick(); });
    connectEntry(ui.dark, this, [this] { darkClick(); });
    connectEntry(ui.Hud, this, [this] { HudClick(); });
    connectEntry(ui.metro, this, [this] { metroClick(); });
    connectEntry(ui.en, this, [this] { enClick(); });
    connectEntry(ui.окно, this, [this] { окноClick(); });
    connectEntry(ui.отвязать, this, [this] { отвязатьClick(); });
    connectEntry(ui.закрепить, this, [this] { закрепитьClick(); });
}

void TForm1::setPlWidth(qreal width)
{
    m_plWidth = width;
    layoutRegions();
}

void TForm1::setControlHeight(qreal height)
{
    m_controlHeight = height;
    layoutRegions();
}

void TForm1::layoutRegions()
{
    const ClientLayout layout = layoutClientArea(ui.client->size(), m_plWidth, m_controlHeight);
    ui.PanelTV->setGeometry(layout.panelTV);
    ui.pl->setGeometry(layout.pl);
    ui.PanelControl->setGeometry(layout.panelControl);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui.Image2 && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        emit speakerClicked();
        return true;
    }
    if (event->type() == QEvent::Resize) {
        if (watched == ui.client)
            layoutRegions();
        else if (watched == ui.PanelTV)
            PanelTVResize();
        else if (watched == ui.PanelControl)
            ui.layoutControlPanel();
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TForm1::event(QEvent* event)
{
    const bool result = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate)
        dialogs::reportErrors([this] { FormActivate(); });
    else if (event->type() == QEvent::Close)
        QCoreApplication::quit(); // closing the main window ends the program
    return result;
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The initialisation runs on the first activation. Without a window
    // manager (a kiosk, a set-top box) nothing would ever activate the window.
    if (!initFlg)
        activateWindow();
}

void TForm1::Timer1Timer()
{
    pl_desctop(75, 30);
    pl_control(75, 50);
}

void TForm1::plMouseDown()
{
    pl_desctop_ = -1;
}

void TForm1::plMouseUp()
{
    pl_desctop_ = 0;
}

void TForm1::FormActivate()
{
    init();
}

void TForm1::init()
{
    // Set before anything else: the later steps let events run, and a second
    // activation may arrive in the middle of them.
    if (initFlg)
        return;
    initFlg = true;
    сенсорClick();
    darkClick();
    initPlayer();
    dockPlayerWindow();
    загр_плейлистClick();
}

void TForm1::initPlayer()
{
    // A failure to write the library's location (an ordinary user cannot
    // write the system-wide setting) must not cost the channel list: it is
    // reported and the start-up goes on. Any other error ends it.
    try {
        if (Fvlc->PlayerInit())
            return;
        // The failed attempt has pointed the library's location at the
        // program's own "units" folder; one more try from there.
        const bool second = Fvlc->PlayerInit();
        dialogs::ShowMessage(second ? QStringLiteral("It\"s all ok") : QStringLiteral("Не регаецца :\\"));
    } catch (const VlcSettingsError& error) {
        dialogs::reportError(error);
    }
}

void TForm1::FormKeyDown(QKeyEvent* event)
{
    emit keyDown(windowsKeyCode(*event));
    emit keyPressed(event);
}

void TForm1::выходClick()
{
    close();
    QCoreApplication::exit(0);
}

void TForm1::сенсорClick()
{
    ui.сенсор->setChecked(!ui.сенсор->isChecked());
    ui.pl->SetMouseTracking(ui.сенсор->isChecked());
    ui.pl->SetUseSmallScrollBars(ui.сенсор->isChecked());
}

void TForm1::загр_плейлистClick()
{
    m_exchange->загр_плейлистClick();
}

void TForm1::проксиClick()
{
    ui.прокси->setChecked(!ui.прокси->isChecked());
    if (ui.прокси->isChecked())
        m_exchange->прокси_ = dialogs::InputBox(QStringLiteral("Пожалуйста укажите"), QStringLiteral("proxy"),
                                                QString::fromLatin1(defaultRelayText));
    загр_плейлистClick();
}

void TForm1::pl_set()
{
    ::pl_set(*ui.pl, ClientDataSet1);
}

void TForm1::Button2Click()
{
    ClientDataSet1.DisableControls();
    const auto enableAfterwards = qScopeGuard([this] { ClientDataSet1.EnableControls(); });
    for (ClientDataSet1.First(); !ClientDataSet1.Eof(); ClientDataSet1.Next()) {
        pl_set();
        QCoreApplication::processEvents();
    }
}

void TForm1::darkClick()
{
    m_skins->darkClick();
}

void TForm1::HudClick()
{
    m_skins->HudClick();
}

void TForm1::metroClick()
{
    m_skins->metroClick();
}

void TForm1::enClick()
{
    ui.en->setChecked(!ui.en->isChecked());
    Lang1.setLang(ui.en->isChecked() ? QStringLiteral("ru") : QString::fromLatin1(Lang::sourceCode));
    applyInterfaceTexts();
}

bool TForm1::englishTexts() const
{
    return ui.en->isChecked();
}

void TForm1::applyInterfaceTexts()
{
    const bool english = englishTexts();
    ui.hint->setText(texts::firstScreen.in(english));
    ui.Image2->setToolTip((m_soundOff ? texts::soundOff : texts::soundOn).in(english));
    ui.TrackBar1->setToolTip(texts::volume.in(english));
}

void TForm1::showSoundOff(bool off)
{
    m_soundOff = off;
    QPixmap picture(QStringLiteral(":/styles/speaker.png"));
    if (off) {
        // The speaker struck through.
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0xE0, 0x30, 0x30), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2, picture.height() - 2), QPointF(picture.width() - 2, 2));
    }
    ui.Image2->setPixmap(picture);
    applyInterfaceTexts();
}
