#pragma once
// The hide counters of the main window's channel list and control panel.
// They live here, below the windows, because the PIN dialog holds the list
// open while it is shown and may not know the main window.

// The list: 0 to 10 while the pointer is away from the open list; -1 holds
// the list open (no counting) and keeps the control panel from opening.
extern int pl_desctop_;
// The control panel: 0 to 10, the same count; it has no hold value.
extern int pl_control_;
