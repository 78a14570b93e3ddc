#include "player/TFvlc.h"

#include "app/TForm1.h"

#include <QFrame>
#include <QVBoxLayout>

TFvlc* Fvlc = nullptr;

TFvlc::TFvlc(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Fvlc"));
    setWindowTitle(QStringLiteral("Fvlc"));
    resize(271, 521);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    layout->addWidget(Panel1);
}

void TFvlc::PlayerPlay(const QByteArray& fileName, const QString&)
{
    status(QStringLiteral("Открываем поток:"), QString::fromLocal8Bit(fileName), 0);
}
