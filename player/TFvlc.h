#pragma once
// The player window: a borderless window docked over the main window's video
// area, into which the media library draws the chosen channel.

#include <QByteArray>
#include <QString>
#include <QWidget>

class QFrame;

class TFvlc : public QWidget {
    Q_OBJECT
public:
    explicit TFvlc(QWidget* parent = nullptr);

    // Plays the stream at fileName, or asks for the PIN first for a channel
    // whose needpin is "1".
    void PlayerPlay(const QByteArray& fileName, const QString& needpin);

    QFrame* Panel1 = nullptr;
};

extern TFvlc* Fvlc;
