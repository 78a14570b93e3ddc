#pragma once
// Key codes as the Windows virtual-key codes that the key handlers compare.

#include <QtGlobal>

class QKeyEvent;

// The Alt key (VK_MENU).
inline constexpr quint16 altKeyCode = 18;

// The key code of a key event as the Windows virtual-key code; 0 for a key
// the program has no use for.
quint16 windowsKeyCode(const QKeyEvent& event);
