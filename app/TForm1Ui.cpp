/*
 * Builds the main window's widgets: a central client area with the video panel, the channel list
 * and the control panel, a hidden menu bar, the auto-hide timer and two property animations.
 * setupUi has to run before any pointer here is used, and createRegions has to come before
 * createControlPanel because the panel's children are parented to PanelControl. The three regions
 * get no geometry here; the form places them. Only the control panel's children are placed here,
 * by layoutControlPanel each time the panel is resized.
 */
#include "app/TForm1Ui.h"

#include "app/TForm1.h"
#include "channels/TPLListBox.h"
#include "common/Resources.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSizeGrip>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The object name lets the action be found by name. A check state only takes effect on a checkable
// action, so checked matters only when checkable is true.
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

QMenu* addTopEntry(QMenuBar* bar, const char* name, const QString& caption)
{
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QString::fromUtf8(name));
    return menu;
}

} // namespace

void TForm1Ui::setupUi(QMainWindow* form)
{
    // The resources are registered first because the control panel loads the speaker picture from
    // them.
    initQuorvaneResources();
    form->setObjectName(QStringLiteral("Form1"));
    form->setWindowTitle(QStringLiteral("Quorvane"));
    client = new QWidget(form);
    client->setObjectName(QStringLiteral("client"));
    // The form takes ownership of client as its central widget.
    form->setCentralWidget(client);

    createRegions();
    createControlPanel();
    createMenus(form);

    // Only configured here; the form connects the timeout and starts the timer. Every 100 ms it
    // drives the auto-hide.
    Timer1 = new QTimer(form);
    Timer1->setInterval(100);

    // Drives the form's plWidth from 1 to 200 over 200 ms. The property's setter lays the regions
    // out again on every step.
    FloatAnimation1 = new QPropertyAnimation(form, "plWidth", form);
    FloatAnimation1->setDuration(200);
    FloatAnimation1->setStartValue(TForm1::plClosedWidth);
    FloatAnimation1->setEndValue(TForm1::plOpenWidth);
    // Drives controlHeight from the closed 20 to the open 70 over 200 ms.
    FloatAnimation3 = new QPropertyAnimation(form, "controlHeight", form);
    FloatAnimation3->setDuration(200);
    FloatAnimation3->setStartValue(TForm1::controlClosedHeight);
    FloatAnimation3->setEndValue(TForm1::controlOpenHeight);
}

void TForm1Ui::createRegions()
{
    PanelTV = new QFrame(client);
    PanelTV->setObjectName(QStringLiteral("PanelTV"));
    PanelTV->setFrameShape(QFrame::StyledPanel);
    PanelTV->setAutoFillBackground(true);
    hint = new QLabel(PanelTV);
    hint->setObjectName(QStringLiteral("hint"));
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    // The margins keep the wrapped hint 24 px away from each edge of the video panel.
    auto* hintLayout = new QVBoxLayout(PanelTV);
    hintLayout->setContentsMargins(24, 24, 24, 24);
    hintLayout->addWidget(hint);

    // The list is given no geometry here; the form places it with the other regions.
    pl = new TPLListBox(client);

    PanelControl = new QFrame(client);
    PanelControl->setObjectName(QStringLiteral("PanelControl"));
    PanelControl->setFrameShape(QFrame::StyledPanel);
    PanelControl->setAutoFillBackground(true);
}

void TForm1Ui::createControlPanel()
{
    // The speaker picture; the form redraws it struck through while the sound is off.
    Image2 = new QLabel(PanelControl);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(QPixmap(QStringLiteral(":/styles/speaker.png")));
    Image2->setAlignment(Qt::AlignCenter);
    // A click turns the sound off and on.
    Image2->setCursor(Qt::PointingHandCursor);

    TrackBar1 = new QSlider(Qt::Horizontal, PanelControl);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    // Starts at 0 on a 0..100 range, and setValue keeps any stepped value inside that range.
    TrackBar1->setRange(0, 100);
    TrackBar1->setValue(0);

    // A record navigator bound to no data: its buttons stay inactive.
    BindNavigator1 = new QWidget(PanelControl);
    BindNavigator1->setObjectName(QStringLiteral("BindNavigator1"));
    auto* navigatorLayout = new QHBoxLayout(BindNavigator1);
    navigatorLayout->setContentsMargins(0, 0, 0, 0);
    navigatorLayout->setSpacing(0);
    // Ten disabled buttons that share the navigator's width because each one has an Expanding size
    // policy.
    for (const char* glyph : {"|◀", "◀", "▶", "▶|", "+", "−", "▲", "✓", "✕", "↻"}) {
        auto* button = new QToolButton(BindNavigator1);
        button->setText(QString::fromUtf8(glyph));
        button->setEnabled(false);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        navigatorLayout->addWidget(button);
    }

    Button2 = new QPushButton(QStringLiteral("кнопка"), PanelControl);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Hidden, though the form still connects its click, which adds a list item for every record.
    Button2->hide();

    StatusBar1 = new QFrame(PanelControl);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setAutoFillBackground(true);
    status1 = new QLabel(QStringLiteral("статус1"), StatusBar1);
    status1->setObjectName(QStringLiteral("status1"));
    ProgressBar1 = new QProgressBar(StatusBar1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // Hidden until showProgress is given a count of 1 or more, which also replaces this maximum.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(50);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    status2 = new QLabel(QStringLiteral("status2"), StatusBar1);
    status2->setObjectName(QStringLiteral("status2"));
    // Drawn above status2 and below status1.
    status2->lower();
    status1->raise();
    sizeGrip = new QSizeGrip(StatusBar1);

    // Fixed positions inside the status bar: status1 spans x 12 to 201 and status2 spans x 200 to
    // 577. When shown, the progress bar covers the first 177 px of status2.
    status1->setGeometry(12, 5, 189, 15);
    status2->setGeometry(200, 5, 377, 15);
    ProgressBar1->setGeometry(200, 1, 177, 20);
}

void TForm1Ui::createMenus(QMainWindow* form)
{
    // menuBar creates the bar if the window has none yet.
    MainMenu1 = form->menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    файл = addTopEntry(MainMenu1, "файл", QStringLiteral("Файл"));
    загр_плейлист = addEntry(файл, "загр_плейлист", QStringLiteral("обновить плейлист"), false);
    прокси = addEntry(файл, "прокси", QStringLiteral("работать через прокси"), true);
    выход = addEntry(файл, "выход", QStringLiteral("выход"), false);

    окна = addTopEntry(MainMenu1, "окна", QStringLiteral("окна"));
    окно = addEntry(окна, "окно", QStringLiteral("окно"), true);
    отвязать = addEntry(окна, "отвязать", QStringLiteral("отвязать"), true);
    // Only закрепить starts checked; the last three entries start disabled.
    закрепить = addEntry(окна, "закрепить", QStringLiteral("закрепить"), true, true);
    на_рабочий_стол =
        addEntry(окна, "на_рабочий_стол", QStringLiteral("на рабочий стол"), false, false, false);
    поверх_всех_окон =
        addEntry(окна, "поверх_всех_окон", QStringLiteral("поверх всех окон"), false, false, false);
    на_весь_экран = addEntry(окна, "на_весь_экран", QStringLiteral("на весь экран"), false, false, false);

    скины = addTopEntry(MainMenu1, "скины", QStringLiteral("скины"));
    dark = addEntry(скины, "dark", QStringLiteral("dark"), true);
    Hud = addEntry(скины, "Hud", QStringLiteral("Hud"), true);
    metro = addEntry(скины, "metro", QStringLiteral("metro"), true);

    плейлист_сенс = addTopEntry(MainMenu1, "плейлист_сенс", QStringLiteral("сенсор"));
    сенсор = addEntry(плейлист_сенс, "сенсор", QStringLiteral("плейлист"), true);

    language = addTopEntry(MainMenu1, "language", QStringLiteral("language"));
    en = addEntry(language, "en", QStringLiteral("en"), true);

    // The top menus' actions and the bar itself all start hidden.
    for (QMenu* top : {файл, окна, скины, плейлист_сенс, language})
        top->menuAction()->setVisible(false);
    MainMenu1->setVisible(false);
}

void TForm1Ui::layoutControlPanel()
{
    const int w = PanelControl->width();
    const int h = PanelControl->height();
    // top is where the open panel's top edge lies, counted up from the bottom. At 70 px it is 0.
    // At the closed 20 px it is -50, so the controls move above the visible area and only the
    // status bar remains.
    const int top = h - static_cast<int>(TForm1::controlOpenHeight);
    // The status bar is 22 px tall along the bottom; at the closed height of 20 it starts at y -2.
    StatusBar1->setGeometry(0, h - 22, w, 22);
    Image2->setGeometry(20, top + 17, 25, 25);
    TrackBar1->setGeometry(48, top + 20, 100, 20);
    BindNavigator1->setGeometry(189, top + 19, 240, 25);
    Button2->setGeometry(472, top + 20, 80, 22);
    // The size grip sits at the right end of the status bar, 6 px below its top.
    sizeGrip->setGeometry(w - 16, 6, 16, 16);
}
