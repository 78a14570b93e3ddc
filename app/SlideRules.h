#pragma once
// The rules of the sliding list and control panel, over plain values: the
// pointer's screen position, the main window's outer rectangle, where the
// element stands and its counter.

#include <QPoint>
#include <QRect>

// Where a sliding element stands: exactly closed, exactly open, or on its way.
enum class Slide { Closed, Open, Moving };
Slide slideState(double value, double closedValue, double openValue);

// What one timer tick decides for one element.
struct SlideStep {
    bool open = false;  // start the animation forward
    bool close = false; // start it backward
    int counter = 0;    // the element's counter after the tick
};

// The list at the window's right edge. x: the width of the strip that opens
// it; y: the margins at the top and bottom within which the pointer neither
// opens the list nor resets its counter; openWidth: the open list's width.
// A counter of -1 holds the list open.
SlideStep listTick(QPoint pointer, QRect window, Slide list, int counter, int x, int y, int openWidth);

// The control panel at the bottom edge. y: the height of the strip that opens
// it; listHeld: the list is held open, which keeps the panel from opening.
SlideStep panelTick(QPoint pointer, QRect window, Slide panel, int counter, bool listHeld, int y,
                    int openHeight);
