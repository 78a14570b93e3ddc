#pragma once
// The native window into which the media library draws the picture. Qt never
// paints it: a move, a resize or an expose leaves the last picture standing
// until the library draws the next one, instead of wiping it with the panel.

#include <QWidget>

class VideoSurface final : public QWidget {
public:
    explicit VideoSurface(QWidget* parent);
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {}
};
