#include "player/BusyIndicator.h"

#include <QPainter>
#include <QtMath>

BusyIndicator::BusyIndicator(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&timer_, &QTimer::timeout, this, [this] {
        step_ = (step_ + 1) % 8;
        update();
    });
    timer_.start(100);
}

void BusyIndicator::setColor(const QColor& color)
{
    color_ = color;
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
        QColor c = color_;
        c.setAlphaF(0.15 + 0.85 * ((i - step_ + 8) % 8) / 7.0);
        p.setBrush(c);
        const qreal angle = i * M_PI / 4;
        p.drawEllipse(centre + QPointF(radius * qCos(angle), radius * qSin(angle)), 2.2, 2.2);
    }
}
