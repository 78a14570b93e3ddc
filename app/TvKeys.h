#pragma once
// The keys and the mouse wheel that drive the program like a television, in
// whichever of its windows has the focus: the next and the previous channel,
// a channel by its number, back to the channel before, full screen, sound off
// and on, and the volume. Every channel is chosen through the list's
// selection, so the PIN gate asks as it does for a click.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class OverlayText;
class QKeyEvent;
class TForm1;
class TFvlc;

enum class TvKey {
    None,
    NextChannel,
    PreviousChannel,
    Digit,
    Enter,
    ChannelBefore,
    FullScreen,
    LeaveFullScreen,
    Sound,
    VolumeUp,
    VolumeDown,
};

// What a key does, given the key and the modifiers held. With Ctrl, Alt or
// Meta held a key does none of these: such combinations belong to others.
TvKey tvKeyFor(int key, Qt::KeyboardModifiers modifiers);

// The row step rows away from current in a list of count rows, round at the
// ends; from no row (-1), forward starts at the first and back at the last.
// -1 for an empty list.
int steppedRow(int current, int step, int count);

// The first row whose number reads as the number typed (leading zeros do
// not count); -1 when there is none.
int rowOfNumber(const QStringList& numbers, const QString& typed);

// The typed number with one more digit; the oldest goes when it is full.
QString withDigit(const QString& typed, QChar digit);

class TvKeys final : public QObject {
public:
    // The number waits this long after its last digit before it is chosen.
    static constexpr int numberWaitMs = 1500;
    // One key press or one notch of the wheel.
    static constexpr int volumeStep = 5;
    // Digits a number holds at most.
    static constexpr int numberDigits = 4;

    TvKeys(TForm1& form, TFvlc& player);
    ~TvKeys() override;

    // A key pressed in one of the windows. Accepted when it was one of ours.
    void keyPressed(QKeyEvent* event);
    // The number typed so far is chosen now, as when its wait is over.
    void chooseTypedNumber();
    QString typedNumber() const { return m_typed; }
    // The sound off, or on again.
    void toggleSound();
    // The volume up (steps > 0) or down by steps times volumeStep, through
    // the volume slider.
    void stepVolume(int steps);

    // The text over the picture; null or hidden while none is shown.
    OverlayText* overlay() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool act(TvKey what, const QKeyEvent& event);
    // Shows the number typed so far and waits for the next digit.
    void showTypedNumber();
    void chooseRow(int row);
    void backToChannelBefore();
    void forgetTypedNumber();
    // Shows text over the picture, or over the video area while no picture
    // is shown; hides it after forMs, or keeps it when forMs is 0.
    void showOverlay(const QString& text, int pixelSize, int forMs);
    void hideOverlay();
    int overlayPixelSize(int parts) const;

    TForm1& m_form;
    TFvlc& m_player;
    QString m_typed;
    QTimer m_numberWait{this};
    QTimer m_overlayWait{this};
    QPointer<OverlayText> m_overlay;
    // Channels chosen so far: going back needs one chosen before this one.
    int m_choices = 0;
    // What is left of the wheel's turning short of a whole notch.
    int m_wheelRest = 0;
};
