/*
 * Keeps a text window sized to its text and placed in an area. Every setter stores its value and
 * calls relayout, which measures the text in textFont and gets the geometry from placedRect.
 * textFont shrinks the font so the text fits the area's width. While the window is shown, a 200 ms
 * timer raises it again and again.
 */
#include "player/OverlayText.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {

// Room around the text inside its box.
constexpr int kPadding = 10;

} // namespace

OverlayText::OverlayText(QWindow* parent) : QRasterWindow(parent)
{
    // Clicks and the wheel go through to the window underneath.
    setFlag(Qt::WindowTransparentForInput);
    m_keepAbove.setInterval(200);
    connect(&m_keepAbove, &QTimer::timeout, this, [this] { raise(); });
}

void OverlayText::setText(const QString& text)
{
    m_text = text;
    relayout();
    update();
}

void OverlayText::setPixelSize(int pixels)
{
    m_pixelSize = std::max(1, pixels);
    relayout();
    update();
}

void OverlayText::setPlacement(Qt::Alignment alignment, int margin)
{
    m_alignment = alignment;
    m_margin = margin;
    relayout();
}

void OverlayText::placeIn(const QRect& area)
{
    m_area = area;
    relayout();
}

QRect OverlayText::placedRect(const QRect& area, const QSize& size, Qt::Alignment alignment, int margin)
{
    // With area 0,0 640 by 480, margin 12 and a box 100 wide aligned right, inner runs from x 12
    // to 627, so x is 628 - 100 = 528.
    const QRect inner = area.adjusted(margin, margin, -margin, -margin);
    QPoint at;
    if (alignment & Qt::AlignLeft)
        at.setX(inner.left());
    else if (alignment & Qt::AlignRight)
        at.setX(inner.right() + 1 - size.width());
    else
        at.setX(inner.left() + (inner.width() - size.width()) / 2);
    if (alignment & Qt::AlignTop)
        at.setY(inner.top());
    else if (alignment & Qt::AlignBottom)
        at.setY(inner.bottom() + 1 - size.height());
    else
        at.setY(inner.top() + (inner.height() - size.height()) / 2);
    return QRect(at, size);
}

QFont OverlayText::textFont() const
{
    QFont font;
    font.setPixelSize(m_pixelSize);
    font.setBold(true);
    // A text wider than the area is made smaller until it fits.
    const int room = m_area.width() - 2 * m_margin - 2 * kPadding;
    const int wide = QFontMetrics(font).horizontalAdvance(m_text);
    // With room 300 and a text 600 wide at 48 pixels the size becomes 24. A room of 0 or less, as
    // with the empty area before any placeIn, leaves the size as set.
    if (room > 0 && wide > room)
        font.setPixelSize(std::max(1, m_pixelSize * room / wide));
    return font;
}

void OverlayText::relayout()
{
    const QFontMetrics metrics(textFont());
    // The box is the text's measured size plus kPadding on each side, so the window grows and
    // shrinks with the text and its font.
    const QSize box(metrics.horizontalAdvance(m_text) + 2 * kPadding, metrics.height() + 2 * kPadding);
    setGeometry(placedRect(m_area, box, m_alignment, m_margin));
}

void OverlayText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Opaque: a window without a compositor cannot let the picture through.
    p.fillRect(QRect(QPoint(), size()), QColor(0x10, 0x10, 0x10));
    p.setPen(QColor(0xF0, 0xF0, 0xF0));
    p.setFont(textFont());
    p.drawText(QRect(QPoint(), size()), Qt::AlignCenter, m_text);
}

void OverlayText::showEvent(QShowEvent* event)
{
    QRasterWindow::showEvent(event);
    raise();
    m_keepAbove.start();
}

void OverlayText::hideEvent(QHideEvent* event)
{
    m_keepAbove.stop();
    QRasterWindow::hideEvent(event);
}
