/*
 * Draws the busy indicator as eight dots on a circle and moves the bright end of the ring one
 * place every 100 ms. The timer starts when the window is made and runs for its whole life, but
 * each tick asks for a repaint only while the window is shown.
 */
#include "player/BusyIndicator.h"

#include <QPainter>
#include <QtMath>

BusyIndicator::BusyIndicator(QWindow* parent) : QRasterWindow(parent)
{
    // Clicks go through to the player's window underneath.
    setFlag(Qt::WindowTransparentForInput);
    resize(kSize);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % 8;
        if (isVisible())
            update();
    });
    m_timer.start(100);
}

void BusyIndicator::centreIn(const QRect& area)
{
    setGeometry(QRect(area.center() - QPoint(kSize.width() / 2, kSize.height() / 2), kSize));
}

void BusyIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Opaque: a window without a compositor cannot let the picture through.
    p.fillRect(QRect(QPoint(), size()), Qt::black);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QPointF centre = QRectF(0, 0, width(), height()).center();
    // The radius leaves 2.5 pixels at the narrower side, so a dot of radius 2.2 stays inside the
    // window; at kSize, 21 by 35, it is 8.
    const qreal radius = qMin(width(), height()) / 2.0 - 2.5;
    for (int i = 0; i < 8; ++i) {
        QColor c = m_color;
        // Alpha runs from 0.15 at dot m_step up to 1.0 at the dot just before it; with m_step 3,
        // dot 3 gets 0.15, dot 4 about 0.27 and dot 2 gets 1.0.
        c.setAlphaF(0.15 + 0.85 * ((i - m_step + 8) % 8) / 7.0);
        p.setBrush(c);
        const qreal angle = i * M_PI / 4;
        p.drawEllipse(centre + QPointF(radius * qCos(angle), radius * qSin(angle)), 2.2, 2.2);
    }
}
