#pragma once
// A small spinning circle shown while a stream starts. It is a native window
// of its own inside the player's window, above the picture the library draws
// there, so it can turn over the first still picture without anything being
// painted into the window the picture is in.

#include <QColor>
#include <QRasterWindow>
#include <QTimer>

class BusyIndicator : public QRasterWindow {
public:
    explicit BusyIndicator(QWindow* parent);
    // Puts it in the middle of area (the parent window's coordinates).
    void centreIn(const QRect& area);

    static constexpr QSize kSize{21, 35};

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer m_timer;
    int m_step = 0;
    const QColor m_color{0xE0, 0xE0, 0xE0};
};
