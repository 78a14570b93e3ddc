#include "player/TextOverlay.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

namespace {

QFont overlayFont()
{
    QFont font = QGuiApplication::font();
    font.setPointSize(16);
    font.setBold(true);
    return font;
}

} // namespace

TextOverlay::TextOverlay(QWindow* parent) : QRasterWindow(parent)
{
    // Clicks go through to the player's window underneath.
    setFlag(Qt::WindowTransparentForInput);
}

void TextOverlay::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    if (!m_area.isNull())
        centreIn(m_area);
    update();
}

QSize TextOverlay::boxSize() const
{
    const QFontMetrics metrics(overlayFont());
    return QSize(metrics.horizontalAdvance(m_text) + 2 * metrics.height(), 2 * metrics.height());
}

void TextOverlay::centreIn(const QRect& area)
{
    m_area = area;
    // No wider than the area: a long name is cut at its ends.
    QSize size = boxSize();
    size.setWidth(qMin(size.width(), qMax(1, area.width())));
    setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
}

void TextOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Opaque: a window without a compositor cannot let the picture through.
    p.fillRect(QRect(QPoint(), size()), QColor(0x20, 0x20, 0x20));
    p.setPen(QColor(0x97, 0x97, 0x97));
    p.drawRect(QRect(QPoint(), size()).adjusted(0, 0, -1, -1));
    p.setFont(overlayFont());
    p.setPen(QColor(0xE0, 0xE0, 0xE0));
    p.drawText(QRect(QPoint(), size()), Qt::AlignCenter, m_text);
}
