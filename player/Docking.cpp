/*
 * PlayerDock moves one player widget between three places: straight into a host, inside a
 * PlayerFrame in that host, or inside a top-level UndockedWindow. The frame and the undocked
 * window are made on first need and kept for reuse. Which place holds the widget is not stored but
 * read from its parent each time, so frame() and undockedWindow() are null unless the widget lies
 * in them. Each move goes through reparent to keep the shown state, and the holder that lost the
 * widget is told to let it go.
 */
#include "player/Docking.h"

#include "common/Rounding.h"
#include "player/PlayerFrame.h"
#include "player/UndockedWindow.h"

#include <QWidget>

QRect dockedPlayerRect(const QRectF& panelTV)
{
    // With panelTV at (10.5, 20, 300.5, 200) the result is (12, 22, 296, 196): 12.5 and 296.5
    // round to the even neighbour.
    return QRect(roundHalfEven(panelTV.x() + 2), roundHalfEven(panelTV.y() + 2),
                 roundHalfEven(panelTV.width() - 4), roundHalfEven(panelTV.height() - 4));
}

QRect followingPlayerRect(const QRectF& panelTV)
{
    return QRect(0, 0, roundHalfEven(panelTV.width()), roundHalfEven(panelTV.height()));
}

PlayerDock::PlayerDock(QWidget& window, std::function<void(QKeyEvent*)> keyDown)
    : m_window(window), m_keyDown(std::move(keyDown))
{
}

PlayerDock::~PlayerDock()
{
    // The undocked window goes first; the player, if it lies there, is not its to take.
    if (m_undocked && m_window.parentWidget() == m_undocked.get())
        m_window.setParent(nullptr);
}

bool PlayerDock::docked() const
{
    // Lying inside the frame counts as docked; only a top-level widget or one inside the undocked
    // window does not.
    return !m_window.isWindow() && !undockedWindow();
}

PlayerFrame* PlayerDock::frame() const
{
    return m_frame && m_window.parentWidget() == m_frame ? m_frame.data() : nullptr;
}

QWidget* PlayerDock::undockedWindow() const
{
    return m_undocked && m_window.parentWidget() == m_undocked.get() ? m_undocked.get() : nullptr;
}

QRect PlayerDock::outerBounds() const
{
    if (PlayerFrame* f = frame())
        return f->geometry();
    // A top-level window's position is that of its outer frame.
    if (QWidget* w = undockedWindow())
        return QRect(w->pos(), w->size());
    return QRect(m_window.pos(), m_window.size());
}

void PlayerDock::reparent(QWidget* parent, Qt::WindowFlags flags)
{
    const bool shown = !m_window.isHidden();
    m_window.setParent(parent, flags);
    // Without this a child of a hidden parent would count as shown.
    m_window.setVisible(shown);
}

void PlayerDock::releaseHolders()
{
    if (m_frame)
        m_frame->releaseContent();
    if (m_undocked)
        m_undocked->releaseContent();
}

void PlayerDock::dock(QWidget* host, const QRect& bounds, BorderStyle style)
{
    m_style = style;
    releaseHolders();
    if (style == BorderStyle::Sizeable) {
        // A window manager frames only top-level windows: inside the main
        // window the frame is ours.
        if (!m_frame)
            m_frame = new PlayerFrame(host);
        else if (m_frame->parentWidget() != host)
            m_frame->setParent(host);
        // The isWindow test catches a widget that still has this parent but was made a top-level
        // window.
        if (m_window.parentWidget() != m_frame || m_window.isWindow())
            reparent(m_frame, Qt::Widget);
        m_frame->setContent(&m_window);
        m_frame->setGeometry(bounds);
        m_frame->raise();
        return;
    }
    if (m_window.parentWidget() != host || m_window.isWindow())
        reparent(host, Qt::Widget);
    m_window.setGeometry(bounds);
    m_window.raise();
}

void PlayerDock::undock()
{
    // The bounds are read before anything moves, so the undocked window opens where the frame or
    // the window was; host coordinates are then taken as screen ones.
    const QRect bounds = outerBounds();
    m_style = BorderStyle::Sizeable;
    if (!m_undocked)
        m_undocked = std::make_unique<UndockedWindow>(m_keyDown);
    if (m_frame)
        m_frame->releaseContent();
    if (m_window.parentWidget() != m_undocked.get())
        reparent(m_undocked.get(), Qt::Widget);
    m_undocked->move(bounds.topLeft());
    m_undocked->resize(bounds.size());
    m_undocked->setContent(&m_window);
}

void PlayerDock::setOuterBounds(const QRect& bounds)
{
    if (PlayerFrame* f = frame()) {
        f->setGeometry(bounds);
    } else if (QWidget* w = undockedWindow()) {
        w->move(bounds.topLeft());
        w->resize(bounds.size());
    } else if (m_window.isWindow()) {
        m_window.move(bounds.topLeft());
        m_window.resize(bounds.size());
    } else {
        m_window.setGeometry(bounds);
    }
}
