#pragma once
// The PIN dialog for adult channels.

#include "player/PinGate.h"

#include <QDialog>

class TFpin : public QDialog, public PinGate {
    Q_OBJECT
public:
    explicit TFpin(QWidget* parent = nullptr);

    QString heldPin() const override;
    void GetPin() override;
};

extern TFpin* Fpin;
