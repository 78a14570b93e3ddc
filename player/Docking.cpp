#include "player/Docking.h"

#include "common/Rounding.h"
#include "player/PlayerFrame.h"

#include <QWidget>

QRect dockedPlayerRect(const QRectF& panelTV)
{
    return QRect(roundHalfEven(panelTV.x() + 2), roundHalfEven(panelTV.y() + 2),
                 roundHalfEven(panelTV.width() - 4), roundHalfEven(panelTV.height() - 4));
}

QRect followingPlayerRect(const QRectF& panelTV)
{
    return QRect(0, 0, roundHalfEven(panelTV.width()), roundHalfEven(panelTV.height()));
}

bool PlayerDock::docked() const
{
    return !m_window.isWindow();
}

PlayerFrame* PlayerDock::frame() const
{
    return m_frame && m_window.parentWidget() == m_frame ? m_frame.data() : nullptr;
}

QRect PlayerDock::outerBounds() const
{
    if (PlayerFrame* f = frame())
        return f->geometry();
    // A top-level window's position is that of its outer frame.
    return QRect(m_window.pos(), m_window.size());
}

void PlayerDock::reparent(QWidget* parent, Qt::WindowFlags flags)
{
    const bool shown = !m_window.isHidden();
    m_window.setParent(parent, flags);
    // Without this a child of a hidden parent would count as shown.
    m_window.setVisible(shown);
}

void PlayerDock::dock(QWidget* host, const QRect& bounds, BorderStyle style)
{
    m_style = style;
    if (style == BorderStyle::Sizeable) {
        // A window manager frames only top-level windows: inside the main
        // window the frame is ours.
        if (!m_frame)
            m_frame = new PlayerFrame(host);
        else if (m_frame->parentWidget() != host)
            m_frame->setParent(host);
        if (m_window.parentWidget() != m_frame || m_window.isWindow())
            reparent(m_frame, Qt::Widget);
        m_frame->setContent(&m_window);
        m_frame->setGeometry(bounds);
        m_frame->raise();
        return;
    }
    if (m_frame)
        m_frame->releaseContent();
    if (m_window.parentWidget() != host || m_window.isWindow())
        reparent(host, Qt::Widget);
    m_window.setGeometry(bounds);
    m_window.raise();
}

void PlayerDock::undock()
{
    const QRect bounds = outerBounds();
    if (m_frame)
        m_frame->releaseContent();
    m_style = BorderStyle::Sizeable;
    if (!m_window.isWindow() || m_window.windowFlags().testFlag(Qt::FramelessWindowHint))
        reparent(nullptr, Qt::Window);
    m_window.move(bounds.topLeft());
    m_window.resize(bounds.size());
}

void PlayerDock::setOuterBounds(const QRect& bounds)
{
    if (PlayerFrame* f = frame()) {
        f->setGeometry(bounds);
    } else if (m_window.isWindow()) {
        m_window.move(bounds.topLeft());
        m_window.resize(bounds.size());
    } else {
        m_window.setGeometry(bounds);
    }
}
