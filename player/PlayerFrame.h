#pragma once
// The frame that the player window wears while it lies docked inside the main
// window with a frame: a caption bar with the window's title and a close box,
// and borders by which it is resized. A window manager frames only top-level
// windows, so this one is drawn here. It moves and resizes only within its
// parent, and shows and hides with the window it holds.

#include "player/ContentHolder.h"

#include <QPoint>
#include <QRect>

class PlayerFrame final : public ContentHolder {
    Q_OBJECT
public:
    static constexpr int borderWidth = 4;
    static constexpr int captionHeight = 22;
    // Along an edge, this far from a corner a drag takes both edges.
    static constexpr int cornerGrip = 14;
    static constexpr QSize minimumFrameSize{120, 80};

    explicit PlayerFrame(QWidget* parent);

    // Where the content lies in a frame of size: inside the borders, below
    // the caption bar.
    static QRect contentRect(QSize size);
    static QRect captionRect(QSize size);
    static QRect closeBoxRect(QSize size);
    // The edges that a press at point grabs; none inside the caption bar.
    static Qt::Edges edgesAt(QPoint point, QSize size);
    // The frame's geometry after a drag by delta from start: the whole frame
    // when no edge is grabbed, else the grabbed edges. It is kept inside
    // bounds (the parent's rectangle) and no smaller than minimum.
    static QRect draggedGeometry(const QRect& start, Qt::Edges edges, QPoint delta, const QRect& bounds,
                                 QSize minimum);

protected:
    QRect contentArea() const override { return contentRect(size()); }
    void contentTitleChanged() override { update(); }
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateCursor(QPoint point);

    enum class Drag { None, Move, Resize, Close } m_drag = Drag::None;
    Qt::Edges m_edges;
    QPoint m_pressGlobal;
    QRect m_pressGeometry;
};
