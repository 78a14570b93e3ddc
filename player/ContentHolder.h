#pragma once
// A widget that holds the player as its content: it keeps the content laid
// out within itself, shows and hides with it, and follows its title. The
// caller moves the content in before holding it and out after letting it go.

#include <QPointer>
#include <QRect>
#include <QWidget>

class ContentHolder : public QWidget {
    Q_OBJECT
public:
    // Holds content, lays it out and shows or hides with it.
    void setContent(QWidget* content);
    // Lets the content go (the caller re-parents it) and hides.
    void releaseContent();
    QWidget* content() const { return m_content; }

protected:
    ContentHolder(QWidget* parent, Qt::WindowFlags flags = {});

    // Where the content lies in this widget as it is now.
    virtual QRect contentArea() const = 0;
    // The content's title has changed, or other content is held.
    virtual void contentTitleChanged() = 0;

    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutContent();

    QPointer<QWidget> m_content;
};
