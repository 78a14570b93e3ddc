#pragma once
// The PIN dialog for adult channels.

#include <QDialog>

class TFpin : public QDialog {
    Q_OBJECT
public:
    explicit TFpin(QWidget* parent = nullptr);
};

extern TFpin* Fpin;
