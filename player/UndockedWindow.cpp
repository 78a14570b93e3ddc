#include "player/UndockedWindow.h"

#include "common/KeyDownHook.h"

#include <QCloseEvent>

UndockedWindow::UndockedWindow(std::function<void(QKeyEvent*)> keyDown) : ContentHolder(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("UndockedWindow"));
    new KeyDownHook(this, std::move(keyDown));
}

void UndockedWindow::closeEvent(QCloseEvent* event)
{
    // Closing the window closes the player, which hides this window with it.
    event->ignore();
    if (content())
        content()->close();
}
