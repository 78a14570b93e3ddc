#pragma once
// A short text in a dark box, in a native window of its own inside another
// window, above whatever picture the library draws there: "Нет сигнала" over
// the last picture, or a radio channel's name.

#include <QRasterWindow>
#include <QString>

class TextOverlay : public QRasterWindow {
public:
    explicit TextOverlay(QWindow* parent);
    void setText(const QString& text);
    QString text() const { return m_text; }
    // Puts it in the middle of area (the parent window's coordinates).
    void centreIn(const QRect& area);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize boxSize() const;

    QString m_text;
    QRect m_area;
};
