#pragma once
// The PIN dialog for adult channels. The PIN held is the text of its edit;
// the dialog lives for the whole run, hidden between uses, so the edit and
// the timer that forgets the PIN keep their state.

#include "player/PinGate.h"
#include "player/TFvlc.h"

#include <QDialog>
#include <QPointer>
#include <QSize>

class ClientDataSet;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

class TFpin : public QDialog, public PinGate {
    Q_OBJECT
public:
    static constexpr int forgetIntervalMs = 10000;

    explicit TFpin(QWidget* parent = nullptr);
    ~TFpin() override;

    // The channel table whose current record is the chosen channel.
    void setChannelTable(const ClientDataSet* table) { m_table = table; }
    // The player that starts the channel once its PIN is accepted.
    void setPlayer(TFvlc* player) { m_player = player; }
    // The dialog opens centred on the video panel's lower right corner.
    void setPlacementReference(QWidget* mainWindow, QWidget* videoPanel);

    QString heldPin() const override;
    // Opens the dialog modally; returns once it has closed.
    void GetPin() override;
    void channelStarted(bool adult) override;

    // "ок": asks the service whether the typed PIN opens adult channels.
    void Button1Click();
    // The service's answer to the PIN check; keeps the PIN when it accepts it.
    bool set_playlist_pin(const QString& answer);
    // Forgets the PIN once the chosen channel is no adult one.
    void Timer1Timer();

    QLabel* Label1 = nullptr;
    QLineEdit* pincode = nullptr;
    QToolButton* PasswordEditButton1 = nullptr;
    QToolButton* ClearEditButton1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QTimer* Timer1 = nullptr;

signals:
    // Closed without an accepted PIN: the channel chosen before is to be
    // chosen again.
    void cancelled();
    // The channel chosen again after a cancel needs a PIN too. Asking once
    // more would send the user back and forth between two adult channels for
    // as long as they cancel; the list's choice is withdrawn instead.
    void choiceWithdrawn();

public slots:
    // Every way the dialog closes comes here: ок after acceptance, отмена,
    // the close box, Escape.
    void done(int result) override;

protected:
    bool event(QEvent* event) override;

private:
    void FormClose();
    void placeOverVideoPanel();
    void showModal();

    const ClientDataSet* m_table = nullptr;
    QPointer<TFvlc> m_player;
    QPointer<QWidget> m_mainWindow;
    QPointer<QWidget> m_videoPanel;
    // The dialog's frame size the placement counted with; the window manager
    // tells the real one only after the first showing.
    QSize m_placedFrame;
    // The channel the dialog asks for, as it was chosen when the dialog opened.
    QString m_askedPin;
    QByteArray m_askedLocation;
    bool m_modal = false;
    bool m_checking = false;
    bool m_cancelling = false;
};

extern TFpin* Fpin;

// True only between an accepted PIN and the close it causes: the dialog
// closes because the channel has started, not because it was cancelled.
extern bool close_;
