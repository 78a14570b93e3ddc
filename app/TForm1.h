#pragma once
// The main window: the video area, the channel list at the right edge, the
// control panel with the status line at the bottom, and the hidden menu bar
// that the Alt key shows.

#include "app/Language.h"
#include "app/Skins.h"
#include "app/StatusLine.h"
#include "app/TForm1Ui.h"
#include "channels/ChannelListExchange.h"
#include "channels/ClientDataSet.h"
#include "common/PanelCounters.h"
#include "player/Docking.h"

#include <QMainWindow>
#include <QString>
#include <memory>

class QKeyEvent;

class TForm1 : public QMainWindow {
    Q_OBJECT
    Q_MOC_INCLUDE(<QKeyEvent>)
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
    // Docking of the player window (PlayerDocking.cpp).
    void set_окно();
    void окноClick();
    void отвязатьClick();
    void закрепитьClick();
    void PanelTVResize();
    // The auto-hide of the list and the control panel, every 100 ms.
    void Timer1Timer();
    // A button pressed in the list holds it open until it is released.
    void plMouseDown();
    void plMouseUp();
    // Adds a list item for the channel table's current record.
    void pl_set();
    // Adds a list item for every record of the channel table.
    void Button2Click();
    // Skins and the interface language.
    void darkClick();
    void HudClick();
    void metroClick();
    void enClick();

    // The interface's texts are English ("en" ticked) rather than Russian.
    bool englishTexts() const;
    // The speaker shows the sound off, or on.
    void showSoundOff(bool off);

    qreal plWidth() const { return m_plWidth; }
    void setPlWidth(qreal width);
    qreal controlHeight() const { return m_controlHeight; }
    void setControlHeight(qreal height);

    // The client area in which the regions and the docked player lie.
    QWidget* clientArea() const { return ui.client; }
    StatusLine& statusLine() { return *m_statusLine; }
    ChannelListExchange& exchange() { return *m_exchange; }
    Skins& skins() { return *m_skins; }

    TForm1Ui ui;
    ClientDataSet ClientDataSet1;
    Lang Lang1;

signals:
    // Every key pressed in this window, as its Windows key code.
    void keyDown(quint16 key);
    // The same key press whole; a receiver that accepts it keeps it from the
    // control that has the focus.
    void keyPressed(QKeyEvent* event);
    // The player window is to lie in host at bounds (host's coordinates).
    void dockPlayer(QWidget* host, const QRect& bounds, BorderStyle style);
    // The player window is to be a window of its own.
    void undockPlayer();
    // The player window is to take these bounds, wherever it is.
    void placePlayer(const QRect& bounds);
    // The speaker was clicked: the sound is to go off, or on again.
    void speakerClicked();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectMenus();
    void layoutRegions();
    void initPlayer();
    void dockPlayerWindow();
    // The hint and the tooltips in the interface's language.
    void applyInterfaceTexts();

    bool initFlg = false;
    qreal m_plWidth = plClosedWidth;
    qreal m_controlHeight = controlOpenHeight;
    bool m_soundOff = false;
    std::unique_ptr<StatusLine> m_statusLine;
    std::unique_ptr<ChannelListExchange> m_exchange;
    std::unique_ptr<Skins> m_skins;
};

// The one main window of the run.
extern TForm1* Form1;

// Unit-level state of the main window's unit.
extern int plBack;
extern int plBack_;

// Back to the state a run starts with.
void resetMainWindowUnitState();
