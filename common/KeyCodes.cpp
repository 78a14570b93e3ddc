/*
 * Maps a key event to a Windows-style key code. On Windows the native virtual key is used when it
 * is non-zero. Otherwise Alt and AltGr both give altKeyCode, letters and digits keep their Qt
 * value, a fixed set of keys get fixed codes, and every other key gives 0.
 */
#include "common/KeyCodes.h"

#include <QKeyEvent>

quint16 windowsKeyCode(const QKeyEvent& event)
{
#ifdef Q_OS_WIN
    if (event.nativeVirtualKey() != 0)
        return static_cast<quint16>(event.nativeVirtualKey());
#endif
    const int key = event.key();
    if (key == Qt::Key_Alt || key == Qt::Key_AltGr)
        return altKeyCode;
    // Qt's codes for A–Z and 0–9 are the ASCII values of the upper-case letters and the digits.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<quint16>(key);
    switch (key) {
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_Return:
    // Return and the keypad Enter give the same code.
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_F1:
        return 112;
    default:
        return 0;
    }
}
