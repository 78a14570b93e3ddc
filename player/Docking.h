#pragma once
// Where the player window lies: docked over the main window's video area,
// with or without a frame of its own, or undocked as a top-level window with
// the window manager's frame. The placement rules are free functions over
// plain values; PlayerDock moves one window between those states.

#include <QPointer>
#include <QRect>
#include <QRectF>
#include <functional>
#include <memory>

class PlayerFrame;
class QKeyEvent;
class QWidget;
class UndockedWindow;

// A window's border: none, or a sizeable frame with a caption bar.
enum class BorderStyle { None, Sizeable };

// Docked, the player covers the video area less a margin of 2 on every side.
// Each value is rounded to the nearest whole number, halves to even.
QRect dockedPlayerRect(const QRectF& panelTV);

// Following the video area, the player covers it from the top-left corner of
// its host, without a margin.
QRect followingPlayerRect(const QRectF& panelTV);

class PlayerDock {
public:
    // keyDown takes the keys pressed while the window is undocked.
    PlayerDock(QWidget& window, std::function<void(QKeyEvent*)> keyDown);
    ~PlayerDock();
    PlayerDock(const PlayerDock&) = delete;
    PlayerDock& operator=(const PlayerDock&) = delete;

    // Lays the window into host at bounds (host's coordinates; the outer
    // bounds, the frame's when framed). A window that was shown stays shown.
    void dock(QWidget* host, const QRect& bounds, BorderStyle style);
    // Puts the window into a top-level one of its own with the window
    // manager's sizeable frame, at the bounds it had, now taken as screen
    // coordinates.
    void undock();
    // Moves and sizes the window where it is: the frame when it wears one;
    // a top-level window by its outer top-left corner.
    void setOuterBounds(const QRect& bounds);

    bool docked() const;
    BorderStyle borderStyle() const { return m_style; }
    // The frame while the window is docked in it; null otherwise.
    PlayerFrame* frame() const;
    // The top-level window while the window is undocked in it; null otherwise.
    QWidget* undockedWindow() const;
    QRect outerBounds() const;

private:
    // Re-parents the window; Qt hides a widget it re-parents.
    void reparent(QWidget* parent, Qt::WindowFlags flags);

    // Lets the frame and the undocked window go of the window.
    void releaseHolders();

    QWidget& m_window;
    std::function<void(QKeyEvent*)> m_keyDown;
    BorderStyle m_style = BorderStyle::None;
    QPointer<PlayerFrame> m_frame;
    std::unique_ptr<UndockedWindow> m_undocked;
};
