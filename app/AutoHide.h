#pragma once
// The channel list and the control panel slide away when the pointer has
// left them for about a second, and come back when it reaches their edge of
// the window. Only the main window's 100 ms timer drives this: it compares the
// pointer's screen position with the window's outer rectangle.

#include "app/SlideRules.h"

#include <QObject>

// One tick for the list and one for the panel, on the main window; x and y
// as in listTick and panelTick (the panel's x is not used).
void pl_desctop(int x, int y);
void pl_control(int x, int y);

class TPLListBox;

// Mouse presses and releases in the list, whatever the button and wherever
// in the list, also where a drag scrolls it: a held button holds the list
// open. A press on a channel number, or one that lands in another window
// over the list (the PIN dialog), does not.
class ListHold final : public QObject {
public:
    explicit ListHold(TPLListBox* list);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TPLListBox* m_list;
    bool m_pressed = false;
};
