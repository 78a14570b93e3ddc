#include "player/FullScreen.h"

#include <QWidget>
#include <QWindow>

bool isMaximised(const QWidget& window)
{
    const Qt::WindowStates state = window.windowState();
    return (state.testFlag(Qt::WindowMaximized) || state.testFlag(Qt::WindowFullScreen)) &&
           !state.testFlag(Qt::WindowMinimized);
}

BorderStyle borderStyle(const QWidget& window)
{
    return window.windowFlags().testFlag(Qt::FramelessWindowHint) ? BorderStyle::None : BorderStyle::Sizeable;
}

void setBorderStyle(QWidget& window, BorderStyle style)
{
    if (borderStyle(window) == style)
        return;
    Qt::WindowFlags flags = window.windowFlags();
    flags.setFlag(Qt::FramelessWindowHint, style == BorderStyle::None);
    // QWidget::setWindowFlags would take the window off the screen and map
    // it again, and the window manager, still withdrawing it, may drop a
    // state asked for meanwhile (the maximised state of full screen). The
    // native window takes the new border as it is.
    window.overrideWindowFlags(flags);
    if (QWindow* handle = window.windowHandle())
        handle->setFlags(flags);
}

bool inFullScreen(const QWidget& window)
{
    return window.isFullScreen() || (isMaximised(window) && borderStyle(window) == BorderStyle::None);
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
        setBorderStyle(window, BorderStyle::None);
        window.showFullScreen();
    }
}
