#include "app/TForm1.h"

#include "app/ClientLayout.h"
#include "app/Dialogs.h"
#include "app/KeyDownHook.h"
#include "app/Resources.h"
#include "channels/SampleChannels.h"
#include "channels/TPLListBox.h"
#include "channels/TPLListBoxItem.h"
#include "channels/mySys.h"
#include "player/TFvlc.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScopeGuard>
#include <QSizeGrip>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

TForm1* Form1 = nullptr;
int pl_desctop_ = 0;
int pl_control_ = 0;
int plBack = 0;
int plBack_ = 0;
QString прокси_;

namespace {

// Connects a menu entry to its handler. A checkable entry's handler flips the
// check mark itself (code calls the handlers too), so the toolkit's own flip
// is undone first.
void connectEntry(QAction* action, QObject* context, std::function<void()> handler)
{
    QObject::connect(action, &QAction::triggered, context, [action, handler = std::move(handler)] {
        if (action->isCheckable()) {
            const QSignalBlocker block(action);
            action->setChecked(!action->isChecked());
        }
        dialogs::reportErrors(handler);
    });
}

QAction* addEntry(QMenu* menu, const char* name, const QString& caption, bool checkable, bool checked = false,
                  bool enabled = true)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromUtf8(name));
    action->setCheckable(checkable);
    action->setChecked(checked);
    action->setEnabled(enabled);
    return action;
}

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    initQuorvaneResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Quorvane"));
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    setCentralWidget(client_);
    client_->installEventFilter(this);

    createRegions();
    createControlPanel();
    createMenus();
    resize(designedClientWidth, designedClientHeight);

    loadSampleChannels(ClientDataSet1);

    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    Timer1->start();

    FloatAnimation1 = new QPropertyAnimation(this, "plWidth", this);
    FloatAnimation1->setDuration(200);
    FloatAnimation1->setStartValue(plClosedWidth);
    FloatAnimation1->setEndValue(plOpenWidth);
    FloatAnimation3 = new QPropertyAnimation(this, "controlHeight", this);
    FloatAnimation3->setDuration(200);
    FloatAnimation3->setStartValue(controlClosedHeight);
    FloatAnimation3->setEndValue(controlOpenHeight);
    // The list slides open as the window is created.
    FloatAnimation1->start();

    new KeyDownHook(this, [this](QKeyEvent* e) { FormKeyDown(e); });
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::createRegions()
{
    PanelTV = new QFrame(client_);
    PanelTV->setObjectName(QStringLiteral("PanelTV"));
    PanelTV->setFrameShape(QFrame::StyledPanel);
    PanelTV->setAutoFillBackground(true);
    PanelTV->installEventFilter(this);

    pl = new TPLListBox(client_);
    connect(pl, &TPLListBox::Change, this, [this] { dialogs::reportErrors([this] { plChange(); }); });

    PanelControl = new QFrame(client_);
    PanelControl->setObjectName(QStringLiteral("PanelControl"));
    PanelControl->setFrameShape(QFrame::StyledPanel);
    PanelControl->setAutoFillBackground(true);
    PanelControl->installEventFilter(this);
}

void TForm1::createControlPanel()
{
    Image2 = new QLabel(PanelControl);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(QPixmap(QStringLiteral(":/styles/speaker.png")));
    Image2->setAlignment(Qt::AlignCenter);

    TrackBar1 = new QSlider(Qt::Horizontal, PanelControl);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setRange(0, 100);
    TrackBar1->setValue(0);
    connect(TrackBar1, &QSlider::valueChanged, this, [] { TrackBar1Change(); });

    // A record navigator bound to no data: its buttons stay inactive.
    BindNavigator1 = new QWidget(PanelControl);
    BindNavigator1->setObjectName(QStringLiteral("BindNavigator1"));
    auto* navigatorLayout = new QHBoxLayout(BindNavigator1);
    navigatorLayout->setContentsMargins(0, 0, 0, 0);
    navigatorLayout->setSpacing(0);
    for (const char* glyph : {"|◀", "◀", "▶", "▶|", "+", "−", "▲", "✓", "✕", "↻"}) {
        auto* button = new QToolButton(BindNavigator1);
        button->setText(QString::fromUtf8(glyph));
        button->setEnabled(false);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        navigatorLayout->addWidget(button);
    }

    Button2 = new QPushButton(QStringLiteral("кнопка"), PanelControl);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->hide();
    connect(Button2, &QPushButton::clicked, this,
            [this] { dialogs::reportErrors([this] { Button2Click(); }); });

    StatusBar1 = new QFrame(PanelControl);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setAutoFillBackground(true);
    status1 = new QLabel(QStringLiteral("статус1"), StatusBar1);
    status1->setObjectName(QStringLiteral("status1"));
    ProgressBar1 = new QProgressBar(StatusBar1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(50);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    status2 = new QLabel(QStringLiteral("status2"), StatusBar1);
    status2->setObjectName(QStringLiteral("status2"));
    // Drawn above status2 and below status1.
    status2->lower();
    status1->raise();
    sizeGrip_ = new QSizeGrip(StatusBar1);

    status1->setGeometry(12, 5, 189, 15);
    status2->setGeometry(200, 5, 377, 15);
    ProgressBar1->setGeometry(200, 1, 177, 20);
}

void TForm1::createMenus()
{
    QMenuBar* MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    файл = MainMenu1->addMenu(QStringLiteral("Файл"));
    файл->setObjectName(QStringLiteral("файл"));
    загр_плейлист = addEntry(файл, "загр_плейлист", QStringLiteral("обновить плейлист"), false);
    прокси = addEntry(файл, "прокси", QStringLiteral("работать через прокси"), true);
    выход = addEntry(файл, "выход", QStringLiteral("выход"), false);

    окна = MainMenu1->addMenu(QStringLiteral("окна"));
    окна->setObjectName(QStringLiteral("окна"));
    окно = addEntry(окна, "окно", QStringLiteral("окно"), true);
    отвязать = addEntry(окна, "отвязать", QStringLiteral("отвязать"), true);
    закрепить = addEntry(окна, "закрепить", QStringLiteral("закрепить"), true, true);
    на_рабочий_стол =
        addEntry(окна, "на_рабочий_стол", QStringLiteral("на рабочий стол"), false, false, false);
    поверх_всех_окон =
        addEntry(окна, "поверх_всех_окон", QStringLiteral("поверх всех окон"), false, false, false);
    на_весь_экран = addEntry(окна, "на_весь_экран", QStringLiteral("на весь экран"), false, false, false);

    скины = MainMenu1->addMenu(QStringLiteral("скины"));
    скины->setObjectName(QStringLiteral("скины"));
    dark = addEntry(скины, "dark", QStringLiteral("dark"), true);
    Hud = addEntry(скины, "Hud", QStringLiteral("Hud"), true);
    metro = addEntry(скины, "metro", QStringLiteral("metro"), true);

    плейлист_сенс = MainMenu1->addMenu(QStringLiteral("сенсор"));
    плейлист_сенс->setObjectName(QStringLiteral("плейлист_сенс"));
    сенсор = addEntry(плейлист_сенс, "сенсор", QStringLiteral("плейлист"), true);

    language = MainMenu1->addMenu(QStringLiteral("language"));
    language->setObjectName(QStringLiteral("language"));
    en = addEntry(language, "en", QStringLiteral("en"), true);

    for (QMenu* top : {файл, окна, скины, плейлист_сенс, language})
        top->menuAction()->setVisible(false);
    MainMenu1->setVisible(false);

    connectEntry(загр_плейлист, this, [this] { загр_плейлистClick(); });
    connectEntry(прокси, this, [this] { проксиClick(); });
    connectEntry(выход, this, [this] { выходClick(); });
    connectEntry(сенсор, this, [this] { сенсорClick(); });
}

void TForm1::setPlWidth(qreal width)
{
    plWidth_ = width;
    layoutRegions();
}

void TForm1::setControlHeight(qreal height)
{
    controlHeight_ = height;
    layoutRegions();
}

void TForm1::layoutRegions()
{
    const ClientLayout layout = layoutClientArea(client_->size(), plWidth_, controlHeight_);
    PanelTV->setGeometry(layout.panelTV);
    pl->setGeometry(layout.pl);
    PanelControl->setGeometry(layout.panelControl);
}

void TForm1::layoutControlPanel()
{
    // The status bar keeps to the panel's bottom; the rest keep their place
    // relative to the open panel's top, so a collapsed panel shows only the
    // status bar.
    const int w = PanelControl->width();
    const int h = PanelControl->height();
    const int top = h - static_cast<int>(controlOpenHeight);
    StatusBar1->setGeometry(0, h - 22, w, 22);
    Image2->setGeometry(20, top + 17, 25, 25);
    TrackBar1->setGeometry(48, top + 20, 100, 20);
    BindNavigator1->setGeometry(189, top + 19, 240, 25);
    Button2->setGeometry(472, top + 20, 80, 22);
    sizeGrip_->setGeometry(w - 16, 6, 16, 16);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == client_)
            layoutRegions();
        else if (watched == PanelTV)
            PanelTVResize();
        else if (watched == PanelControl)
            layoutControlPanel();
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

void TForm1::PanelTVResize()
{
    // The player follows the video area as the list and the panel slide.
    if (закрепить->isChecked() && initFlg && Fvlc)
        Fvlc->setGeometry(0, 0, PanelTV->width(), PanelTV->height());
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
    initPlayer();
    dockPlayerWindow();
    загр_плейлистClick();
}

void TForm1::initPlayer()
{
    // A failure to write the library's location must not cost the channel
    // list: it is reported and the start-up goes on.
    dialogs::reportErrors([] {
        if (Fvlc->PlayerInit())
            return;
        // The failed attempt has pointed the library's location at the
        // program's own "units" folder; one more try from there.
        const bool second = Fvlc->PlayerInit();
        dialogs::ShowMessage(second ? QStringLiteral("It\"s all ok") : QStringLiteral("Не регаецца :\\"));
    });
}

void TForm1::dockPlayerWindow()
{
    Fvlc->setParent(client_);
    Fvlc->setGeometry(dockedPlayerRect(QRectF(PanelTV->geometry())));
    Fvlc->raise();
}

void TForm1::FormKeyDown(QKeyEvent* event)
{
    ALT_menu(windowsKeyCode(*event));
}

void TForm1::выходClick()
{
    close();
    QCoreApplication::exit(0);
}

void TForm1::сенсорClick()
{
    сенсор->setChecked(!сенсор->isChecked());
    pl->SetMouseTracking(сенсор->isChecked());
    pl->SetUseSmallScrollBars(сенсор->isChecked());
}

void TForm1::pl_set()
{
    const ChannelRecord* record = ClientDataSet1.Current();
    if (!record)
        return;
    TPLListBoxItem* item = pl->AddObject(std::make_unique<TPLListBoxItem>());
    item->StyleLookup = QStringLiteral("plitem");
    item->SetText(record->title);
    item->FchN_set(ClientDataSet::fieldText(*record, ClientDataSet::Field::chnN));
    item->FchD_set(record->location);
    item->FchE_set(QStringLiteral("Программа передач"));
    item->FchI_set(QStringLiteral("units/ico/") + ExtractUrlFileName(record->image));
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

void TForm1::showProgress(int i)
{
    if (i >= 1)
        ProgressBar1->setMaximum(i);
    ProgressBar1->setVisible(i >= 1);
}

void status(const QString& s1, const QString& s2, int i)
{
    if (!Form1)
        return;
    Form1->showProgress(i);
    Form1->status1->setText(s1);
    Form1->status2->setText(s2);
    QCoreApplication::processEvents();
}

void ALT_menu(quint16 Key)
{
    if (Key != 18 || !Form1)
        return;
    bool anyVisible = false;
    for (QMenu* top : {Form1->файл, Form1->скины, Form1->окна, Form1->плейлист_сенс, Form1->language}) {
        QAction* entry = top->menuAction();
        entry->setVisible(!entry->isVisible());
        anyVisible = anyVisible || entry->isVisible();
    }
    // With no visible entry the window has no menu bar at all.
    Form1->menuBar()->setVisible(anyVisible);
}

quint16 windowsKeyCode(const QKeyEvent& event)
{
#ifdef Q_OS_WIN
    if (event.nativeVirtualKey() != 0)
        return static_cast<quint16>(event.nativeVirtualKey());
#endif
    const int key = event.key();
    if (key == Qt::Key_Alt || key == Qt::Key_AltGr)
        return 18;
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<quint16>(key);
    switch (key) {
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_F1:
        return 112;
    default:
        return 0;
    }
}
