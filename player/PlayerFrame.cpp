/*
 * Draws the frame and turns mouse presses into moves, resizes or a close. A left press records
 * what it grabbed in m_drag and m_edges, together with the global press point and the geometry at
 * that moment. Each move computes the new geometry from those press values through
 * draggedGeometry, not from the last move, and the release ends the drag. The rectangle helpers
 * are static functions of the size alone, so painting, hit testing and layout all agree.
 */
#include "player/PlayerFrame.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

PlayerFrame::PlayerFrame(QWidget* parent) : ContentHolder(parent)
{
    setObjectName(QStringLiteral("PlayerFrame"));
    setMouseTracking(true); // the cursor tells which edge a press would take
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

QRect PlayerFrame::contentRect(QSize size)
{
    // A 400 by 300 frame puts the content at (4, 26), 392 by 270; a frame too small gives widths
    // and heights of 0, never negative ones.
    return QRect(borderWidth, borderWidth + captionHeight, std::max(0, size.width() - 2 * borderWidth),
                 std::max(0, size.height() - 2 * borderWidth - captionHeight));
}

QRect PlayerFrame::captionRect(QSize size)
{
    return QRect(borderWidth, borderWidth, std::max(0, size.width() - 2 * borderWidth), captionHeight);
}

QRect PlayerFrame::closeBoxRect(QSize size)
{
    const QRect caption = captionRect(size);
    // The close box is a square as tall as the caption, at its right end; in a 400 wide frame it
    // spans x 374 to 395.
    return QRect(caption.right() - captionHeight + 1, caption.top(), captionHeight, captionHeight);
}

Qt::Edges PlayerFrame::edgesAt(QPoint point, QSize size)
{
    const int w = size.width();
    const int h = size.height();
    const bool onLeft = point.x() < borderWidth;
    const bool onRight = point.x() >= w - borderWidth;
    const bool onTop = point.y() < borderWidth;
    const bool onBottom = point.y() >= h - borderWidth;
    Qt::Edges edges;
    // Near a corner, a press on a side edge also takes the adjoining edge: at (2, 10) in a 400 by
    // 300 frame, x below 4 gives LeftEdge and y below cornerGrip 14 adds TopEdge.
    if (onLeft || onRight) {
        edges |= onLeft ? Qt::LeftEdge : Qt::RightEdge;
        if (point.y() < cornerGrip)
            edges |= Qt::TopEdge;
        else if (point.y() >= h - cornerGrip)
            edges |= Qt::BottomEdge;
    }
    if (onTop || onBottom) {
        edges |= onTop ? Qt::TopEdge : Qt::BottomEdge;
        if (point.x() < cornerGrip)
            edges |= Qt::LeftEdge;
        else if (point.x() >= w - cornerGrip)
            edges |= Qt::RightEdge;
    }
    return edges;
}

QRect PlayerFrame::draggedGeometry(const QRect& start, Qt::Edges edges, QPoint delta, const QRect& bounds,
                                   QSize minimum)
{
    if (!edges) {
        // A move: the frame stays whole inside bounds, its top-left corner
        // first when it is larger than they are.
        QRect moved = start.translated(delta);
        // With bounds 0 to 639 and a 300 wide frame moved to x 400, left becomes min(400, 340) =
        // 340; a frame wider than the bounds is pushed by max to x 0.
        moved.moveLeft(std::max(bounds.left(), std::min(moved.left(), bounds.right() + 1 - moved.width())));
        moved.moveTop(std::max(bounds.top(), std::min(moved.top(), bounds.bottom() + 1 - moved.height())));
        return moved;
    }
    // Edges as exclusive coordinates; the minimum size wins over bounds.
    int left = start.left();
    int top = start.top();
    int right = start.right() + 1;
    int bottom = start.bottom() + 1;
    if (edges & Qt::LeftEdge)
        left = std::min(std::max(left + delta.x(), bounds.left()), right - minimum.width());
    if (edges & Qt::RightEdge)
        right = std::max(std::min(right + delta.x(), bounds.right() + 1), left + minimum.width());
    if (edges & Qt::TopEdge)
        top = std::min(std::max(top + delta.y(), bounds.top()), bottom - minimum.height());
    if (edges & Qt::BottomEdge)
        bottom = std::max(std::min(bottom + delta.y(), bounds.bottom() + 1), top + minimum.height());
    return QRect(left, top, right - left, bottom - top);
}

void PlayerFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor border(0x3A, 0x3A, 0x3E);
    const QColor caption(0x25, 0x25, 0x29);
    const QColor text(0xE0, 0xE0, 0xE0);
    painter.fillRect(rect(), border);
    painter.setPen(QColor(0x97, 0x97, 0x97));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    const QRect bar = captionRect(size());
    painter.fillRect(bar, caption);
    painter.setPen(text);
    const QString title = content() ? content()->windowTitle() : QString();
    painter.drawText(bar.adjusted(6, 0, -captionHeight - 4, 0), Qt::AlignLeft | Qt::AlignVCenter, title);

    // The close box: a cross.
    const QRect box = closeBoxRect(size()).adjusted(7, 7, -7, -7);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(text, 1.5));
    painter.drawLine(box.topLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomLeft());
}

void PlayerFrame::updateCursor(QPoint point)
{
    const Qt::Edges edges = edgesAt(point, size());
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
        setCursor(Qt::SizeFDiagCursor);
    else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge))
        setCursor(Qt::SizeBDiagCursor);
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        setCursor(Qt::SizeHorCursor);
    else if (edges)
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
}

void PlayerFrame::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    m_edges = edgesAt(at, size());
    // Edges are tested first, so the border around the caption bar resizes; the close box is
    // tested before the caption it lies in.
    if (m_edges)
        m_drag = Drag::Resize;
    else if (closeBoxRect(size()).contains(at))
        m_drag = Drag::Close;
    else if (captionRect(size()).contains(at))
        m_drag = Drag::Move;
    else
        m_drag = Drag::None;
    m_pressGlobal = event->globalPosition().toPoint();
    m_pressGeometry = geometry();
    raise();
    event->accept();
}

void PlayerFrame::mouseMoveEvent(QMouseEvent* event)
{
    // Without a move or resize under way, only the cursor follows the mouse; during a press on the
    // close box nothing changes.
    if (m_drag != Drag::Move && m_drag != Drag::Resize) {
        if (m_drag == Drag::None)
            updateCursor(event->position().toPoint());
        return;
    }
    // Without a parent, the bounds are the frame's own size at the press, with their origin at
    // 0,0.
    const QRect bounds = parentWidget() ? parentWidget()->rect() : QRect(QPoint(), m_pressGeometry.size());
    // The delta is taken in global coordinates because the frame itself moves under the cursor
    // during the drag.
    const QPoint delta = event->globalPosition().toPoint() - m_pressGlobal;
    setGeometry(draggedGeometry(m_pressGeometry, m_drag == Drag::Move ? Qt::Edges() : m_edges, delta, bounds,
                                minimumFrameSize));
}

void PlayerFrame::mouseReleaseEvent(QMouseEvent* event)
{
    // m_drag is cleared on the release of any button, so every release ends a drag.
    const Drag drag = m_drag;
    m_drag = Drag::None;
    // The close box acts when the button comes up over it, as a window's does.
    if (drag == Drag::Close && event->button() == Qt::LeftButton &&
        closeBoxRect(size()).contains(event->position().toPoint()) && content())
        content()->close();
}
