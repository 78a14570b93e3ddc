#pragma once
// The window of its own that the player lies in while undocked: a top-level
// window with the window manager's sizeable frame and the player's title.
// The player is moved into it and out again, and is never made a top-level
// window itself: a window manager that is letting go of a window it framed
// puts that window back on the desktop, whatever the program has done with
// it meanwhile, so a framed top-level window cannot be docked reliably.

#include <QPointer>
#include <QWidget>
#include <functional>

class QKeyEvent;

class UndockedWindow final : public QWidget {
public:
    // keyDown takes every key pressed in the window.
    explicit UndockedWindow(std::function<void(QKeyEvent*)> keyDown);

    // Holds content over the whole window; the window shows and hides with
    // it and bears its title.
    void setContent(QWidget* content);
    // Lets the content go (the caller re-parents it) and hides the window.
    void releaseContent();
    QWidget* content() const { return m_content; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_content;
};
