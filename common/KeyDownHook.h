#pragma once
// Delivers every key press aimed at a window, whichever of its children has
// the focus, to one handler: the window's key-down event. The handler gets
// the press ignored; accepting it keeps it from the focused child.

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

class KeyDownHook final : public QObject {
public:
    KeyDownHook(QWidget* window, std::function<void(QKeyEvent*)> handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    std::function<void(QKeyEvent*)> m_handler;
};
