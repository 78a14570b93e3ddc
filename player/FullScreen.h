#pragma once
// The main window's maximise and full-screen commands of the player's popup
// menu. Full screen is a window without a border in the window manager's
// full-screen state, which covers panels too (a maximised window keeps clear
// of them). The two commands count full screen as maximised, so each can undo
// the other's half.

#include "player/Docking.h"

class QWidget;

// Maximised or full screen, and not minimised from there.
bool isMaximised(const QWidget& window);
// A window without a border has none of the window manager's frame. Setting
// the border it has changes nothing; a shown window stays on the screen.
void setBorderStyle(QWidget& window, BorderStyle style);
BorderStyle borderStyle(const QWidget& window);

// In full screen, whichever way the window got there: the window manager's
// full-screen state, or maximised without a border.
bool inFullScreen(const QWidget& window);

// "развернуть": a maximised window goes back to its normal state (keeping its
// border), any other is maximised.
void toggleMaximised(QWidget& window);
// "на весь экран": a maximised (or full-screen) window goes back to its normal
// state and takes a sizeable border again; any other loses its border and
// goes full screen.
void toggleFullScreen(QWidget& window);
