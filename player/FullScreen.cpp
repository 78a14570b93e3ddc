#include "player/FullScreen.h"

#include <QWidget>

bool isMaximised(const QWidget& window)
{
    const Qt::WindowStates state = window.windowState();
    return state.testFlag(Qt::WindowMaximized) && !state.testFlag(Qt::WindowMinimized);
}

BorderStyle borderStyle(const QWidget& window)
{
    return window.windowFlags().testFlag(Qt::FramelessWindowHint) ? BorderStyle::None : BorderStyle::Sizeable;
}

void setBorderStyle(QWidget& window, BorderStyle style)
{
    if (borderStyle(window) == style)
        return;
    const bool shown = !window.isHidden();
    // Qt hides a window whose flags change.
    window.setWindowFlag(Qt::FramelessWindowHint, style == BorderStyle::None);
    if (shown)
        window.show();
}

void toggleMaximised(QWidget& window)
{
    if (isMaximised(window))
        window.showNormal();
    else
        window.showMaximized();
}

void toggleFullScreen(QWidget& window)
{
    if (isMaximised(window)) {
        window.showNormal();
        setBorderStyle(window, BorderStyle::Sizeable);
    } else {
        // Qt hides a window whose flags change; it comes back maximised, not
        // first in its normal state.
        if (borderStyle(window) != BorderStyle::None)
            window.setWindowFlag(Qt::FramelessWindowHint, true);
        window.showMaximized();
    }
}
