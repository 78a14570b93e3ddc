#pragma once
// The main window: the video area, the channel list at the right edge, the
// control panel with the status line at the bottom, and the hidden menu bar
// that the Alt key shows.

#include "channels/ClientDataSet.h"

#include <QMainWindow>
#include <QString>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QPropertyAnimation;
class QPushButton;
class QSlider;
class QTimer;
class QKeyEvent;
class TPLListBox;

class TForm1 : public QMainWindow {
    Q_OBJECT
    Q_PROPERTY(qreal plWidth READ plWidth WRITE setPlWidth)
    Q_PROPERTY(qreal controlHeight READ controlHeight WRITE setControlHeight)

public:
    static constexpr int designedClientWidth = 578;
    static constexpr int designedClientHeight = 445;
    static constexpr qreal plOpenWidth = 200;
    static constexpr qreal plClosedWidth = 1;
    static constexpr qreal controlOpenHeight = 70;
    static constexpr qreal controlClosedHeight = 20;

    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The one-time initialisation; only the first call acts.
    void init();
    bool initialised() const { return initFlg; }

    void FormActivate();
    void FormKeyDown(QKeyEvent* event);
    void выходClick();
    void сенсорClick();
    void загр_плейлистClick();
    void проксиClick();
    void plChange();
    void PanelTVResize();
    // Adds a list item for the channel table's current record.
    void pl_set();
    // Adds a list item for every record of the channel table.
    void Button2Click();

    // Shows the status line's progress bar with maximum i when i >= 1, hides it otherwise.
    void showProgress(int i);

    qreal plWidth() const { return plWidth_; }
    void setPlWidth(qreal width);
    qreal controlHeight() const { return controlHeight_; }
    void setControlHeight(qreal height);

    // The client area in which the regions and the docked player lie.
    QWidget* clientArea() const { return client_; }

    // Controls, by their designer names.
    QFrame* PanelTV = nullptr;
    TPLListBox* pl = nullptr;
    QFrame* PanelControl = nullptr;
    QFrame* StatusBar1 = nullptr;
    QLabel* status1 = nullptr;
    QLabel* status2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Image2 = nullptr;
    QSlider* TrackBar1 = nullptr;
    QWidget* BindNavigator1 = nullptr;
    QPushButton* Button2 = nullptr;
    QTimer* Timer1 = nullptr;
    QPropertyAnimation* FloatAnimation1 = nullptr;
    QPropertyAnimation* FloatAnimation3 = nullptr;

    QMenu* файл = nullptr;
    QMenu* окна = nullptr;
    QMenu* скины = nullptr;
    QMenu* плейлист_сенс = nullptr;
    QMenu* language = nullptr;
    QAction* загр_плейлист = nullptr;
    QAction* прокси = nullptr;
    QAction* выход = nullptr;
    QAction* окно = nullptr;
    QAction* отвязать = nullptr;
    QAction* закрепить = nullptr;
    QAction* на_рабочий_стол = nullptr;
    QAction* поверх_всех_окон = nullptr;
    QAction* на_весь_экран = nullptr;
    QAction* dark = nullptr;
    QAction* Hud = nullptr;
    QAction* metro = nullptr;
    QAction* сенсор = nullptr;
    QAction* en = nullptr;

    ClientDataSet ClientDataSet1;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createRegions();
    void createControlPanel();
    void createMenus();
    void layoutRegions();
    void layoutControlPanel();
    void initPlayer();
    void dockPlayerWindow();

    bool initFlg = false;
    QWidget* client_ = nullptr;
    QWidget* sizeGrip_ = nullptr;
    qreal plWidth_ = plClosedWidth;
    qreal controlHeight_ = controlOpenHeight;
    bool playlistLoading_ = false;
    bool playlistReloadPending_ = false;
};

// The one main window of the run.
extern TForm1* Form1;

// Unit-level state of the main window's unit.
extern int pl_desctop_;
extern int pl_control_;
extern int plBack;
extern int plBack_;
extern QString прокси_;

// The default relay offered when relay mode is switched on.
inline constexpr char defaultRelayText[] = "127.0.0.1:8080";

// Writes the status line: the two texts, and the progress bar with maximum i
// when i >= 1 (hidden otherwise); then lets pending events run once.
void status(const QString& s1, const QString& s2, int i);

// Every key-down of the main window and the player window comes here; the Alt
// key (18) shows or hides the menu bar.
void ALT_menu(quint16 Key);

// The key code of a key event as the Windows virtual-key code (Alt is 18).
quint16 windowsKeyCode(const QKeyEvent& event);

// The channel-list answer handler: fills the table and the list from the answer.
bool set_playlist(const QString& answer);
