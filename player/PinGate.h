#pragma once
// What the player asks before it plays an adult channel. The PIN dialog
// implements it; the player knows only this.

#include <QString>

class PinGate {
public:
    virtual ~PinGate() = default;
    // The PIN held; empty while none is.
    virtual QString heldPin() const = 0;
    // Asks for the PIN. The dialog plays the channel itself once the PIN is accepted.
    virtual void GetPin() = 0;
    // A channel starts while a PIN is held; adult tells whether it needs one.
    // The held PIN is forgotten a while after the adult channels are left.
    virtual void channelStarted(bool adult) = 0;
};
