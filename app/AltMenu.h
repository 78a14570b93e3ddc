#pragma once
// The Alt key shows and hides the main window's menu bar.

#include <QtGlobal>

// Every key-down of the main window and the player window comes here; the Alt
// key flips the menu bar's five entries.
void ALT_menu(quint16 Key);
