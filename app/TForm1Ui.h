#pragma once
// The main window's controls by their designer names, made and laid out by
// setupUi. The window's behaviour lives in TForm1.

class QAction;
class QFrame;
class QLabel;
class QMainWindow;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPropertyAnimation;
class QPushButton;
class QSizeGrip;
class QSlider;
class QTimer;
class QWidget;
class TPLListBox;

struct TForm1Ui {
    // Makes every control inside form. The animations drive form's
    // properties "plWidth" and "controlHeight".
    void setupUi(QMainWindow* form);

    // The client area in which the regions and the docked player lie.
    QWidget* client = nullptr;

    QFrame* PanelTV = nullptr;
    // What a newcomer reads in the video area until the first channel is chosen.
    QLabel* hint = nullptr;
    TPLListBox* pl = nullptr;
    QFrame* PanelControl = nullptr;
    QFrame* StatusBar1 = nullptr;
    QLabel* status1 = nullptr;
    QLabel* status2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QSizeGrip* sizeGrip = nullptr;
    QLabel* Image2 = nullptr;
    QSlider* TrackBar1 = nullptr;
    QWidget* BindNavigator1 = nullptr;
    QPushButton* Button2 = nullptr;
    QTimer* Timer1 = nullptr;
    QPropertyAnimation* FloatAnimation1 = nullptr;
    QPropertyAnimation* FloatAnimation3 = nullptr;

    QMenuBar* MainMenu1 = nullptr;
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

    // Lays the control panel's children out for the panel's current height:
    // the status bar keeps to the bottom, the rest to the open panel's top.
    void layoutControlPanel();

private:
    void createRegions();
    void createControlPanel();
    void createMenus(QMainWindow* form);
};
