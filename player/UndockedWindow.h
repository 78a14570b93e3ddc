#pragma once
// The window of its own that the player lies in while undocked: a top-level
// window with the window manager's sizeable frame and the player's title.
// The player is moved into it and out again, and is never made a top-level
// window itself: a window manager that is letting go of a window it framed
// puts that window back on the desktop, whatever the program has done with
// it meanwhile, so a framed top-level window cannot be docked reliably.

#include "player/ContentHolder.h"

#include <functional>

class QKeyEvent;

class UndockedWindow final : public ContentHolder {
public:
    // keyDown takes every key pressed in the window.
    explicit UndockedWindow(std::function<void(QKeyEvent*)> keyDown);

protected:
    QRect contentArea() const override { return rect(); }
    void contentTitleChanged() override { setWindowTitle(content()->windowTitle()); }
    void closeEvent(QCloseEvent* event) override;
};
