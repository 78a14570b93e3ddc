/*
 * Decides, from plain numbers, whether a timer tick opens or closes the list or the panel and what
 * its counter becomes. An open element that the pointer is away from counts up on each tick and
 * closes once the count has reached 10, while a pointer over the open area resets the count.
 */
#include "app/SlideRules.h"

namespace {

// The hold value of the list's counter, and the tick on which an element
// that the pointer has left starts to close.
constexpr int held = -1;
constexpr int closingTick = 10;

} // namespace

Slide slideState(double value, double closedValue, double openValue)
{
    // Only the exact end values count: an element on its way is left alone.
    if (value == closedValue)
        return Slide::Closed;
    if (value == openValue)
        return Slide::Open;
    return Slide::Moving;
}

SlideStep listTick(QPoint pointer, QRect window, Slide list, int counter, int x, int y, int openWidth)
{
    const int X = pointer.x(), Y = pointer.y();
    const int L = window.left(), T = window.top(), W = window.width(), H = window.height();
    // The comparisons are strict, so a pointer exactly on a margin or an edge counts as outside.
    const bool withinMargins = T + y < Y && Y < T + H - y;
    SlideStep step;
    step.counter = counter;

    if (L + W - x < X && X < L + W && withinMargins && list == Slide::Closed)
        step.open = true;

    const bool away = X > L + W || X < L + W - openWidth || Y > T + H || Y < T;
    if (away && list == Slide::Open) {
        // From 0, ten away ticks bring the counter to 10 and the eleventh closes the list, leaving
        // the counter at 1 after the increment below.
        if (step.counter == closingTick) {
            step.close = true;
            step.counter = 0;
        }
        // The hold value -1 is never incremented, so it never reaches 10 and a held list stays
        // open.
        if (step.counter != held)
            ++step.counter;
    }

    if (L + W - openWidth < X && X < L + W && withinMargins && step.counter != held)
        step.counter = 0;
    return step;
}

SlideStep panelTick(QPoint pointer, QRect window, Slide panel, int counter, bool listHeld, int y,
                    int openHeight)
{
    const int X = pointer.x(), Y = pointer.y();
    const int L = window.left(), T = window.top(), W = window.width(), H = window.height();
    SlideStep step;
    step.counter = counter;

    if (L < X && X < L + W && T + H - y < Y && Y < T + H && panel == Slide::Closed && !listHeld)
        step.open = true;

    const bool away = X > L + W || X < L || Y > T + H || Y < T + H - openHeight;
    if (away && panel == Slide::Open) {
        if (step.counter == closingTick) {
            step.close = true;
            step.counter = 0;
        }
        // The panel has no hold value, so its counter counts on every away tick.
        ++step.counter;
    }

    if (L < X && X < L + W && T + H - openHeight < Y && Y < T + H)
        step.counter = 0;
    return step;
}
