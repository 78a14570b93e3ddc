#include "pin/TFpin.h"

TFpin* Fpin = nullptr;

TFpin::TFpin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Fpin"));
    setWindowTitle(QStringLiteral("Pin"));
    resize(219, 164);
}
