#pragma once
// A line of text over the picture: a native window of its own inside the
// window that shows the picture, so that it lies above whatever window the
// media library makes there for its picture.

#include <QRasterWindow>
#include <QTimer>

class OverlayText : public QRasterWindow {
public:
    explicit OverlayText(QWindow* parent);

    // The text and its height in pixels; the window takes the text's size.
    void setText(const QString& text);
    QString text() const { return m_text; }
    void setPixelSize(int pixels);
    // Where in the area of placeIn() it lies, margin pixels in from the edges.
    void setPlacement(Qt::Alignment alignment, int margin = 12);
    // The area (the parent window's coordinates) the text is laid into.
    void placeIn(const QRect& area);
    QRect area() const { return m_area; }

    // The rectangle it takes for a text box of size inside area.
    static QRect placedRect(const QRect& area, const QSize& size, Qt::Alignment alignment, int margin);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QFont textFont() const;
    void relayout();

    QString m_text;
    int m_pixelSize = 48;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    int m_margin = 12;
    QRect m_area;
    // The library may make its picture window after this one: raised now and then.
    QTimer m_keepAbove;
};
