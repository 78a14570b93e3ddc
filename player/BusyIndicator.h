#pragma once
// A small spinning circle shown until the video arrives.

#include <QColor>
#include <QTimer>
#include <QWidget>

class BusyIndicator : public QWidget {
public:
    explicit BusyIndicator(QWidget* parent = nullptr);
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer timer_;
    int step_ = 0;
    QColor color_{0xE0, 0xE0, 0xE0};
};
