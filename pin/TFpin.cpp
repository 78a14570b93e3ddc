#include "pin/TFpin.h"

#include "common/Status.h"

TFpin* Fpin = nullptr;

TFpin::TFpin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Fpin"));
    setWindowTitle(QStringLiteral("Pin"));
    resize(219, 164);
}

QString TFpin::heldPin() const
{
    return {};
}

void TFpin::GetPin()
{
    // Without a way to ask for the PIN, an adult channel stays closed.
    status(QStringLiteral("Канал 18+"), QStringLiteral("Требуется указать PIN код"), 0);
}
