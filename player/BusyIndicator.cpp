#include "player/BusyIndicator.h"

#include <QPainter>
#include <QtMath>

BusyIndicator::BusyIndicator(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % 8;
        update();
    });
    m_timer.start(100);
}

void BusyIndicator::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void BusyIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QPointF centre = QRectF(rect()).center();
    const qreal radius = qMin(width(), height()) / 2.0 - 2.5;
    for (int i = 0; i < 8; ++i) {
        QColor c = m_color;
        c.setAlphaF(0.15 + 0.85 * ((i - m_step + 8) % 8) / 7.0);
        p.setBrush(c);
        const qreal angle = i * M_PI / 4;
        p.drawEllipse(centre + QPointF(radius * qCos(angle), radius * qSin(angle)), 2.2, 2.2);
    }
}
