#include "common/KeyDownHook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

KeyDownHook::KeyDownHook(QWidget* window, std::function<void(QKeyEvent*)> handler)
    : QObject(window), m_window(window), m_handler(std::move(handler))
{
    qApp->installEventFilter(this);
}

bool KeyDownHook::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    // A key event travels from the focus widget up to its window; take it once,
    // at its first receiver.
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    auto* widget = static_cast<QWidget*>(watched);
    if (widget != target || widget->window() != m_window)
        return false;
    // A handler that accepts the key keeps it from the focused control.
    const bool wasAccepted = event->isAccepted();
    event->ignore();
    m_handler(static_cast<QKeyEvent*>(event));
    const bool taken = event->isAccepted();
    event->setAccepted(wasAccepted);
    return taken;
}
