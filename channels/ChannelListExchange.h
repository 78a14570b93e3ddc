#pragma once
// The channel-list exchange with the operator's service: the request, the
// relay mode the stream addresses are composed for, and the answer handler
// that fills the channel table and the list.

#include "common/Backoff.h"

#include <QString>
#include <QTimer>
#include <functional>

class ClientDataSet;
class TPLListBox;

// Adds a list item for the table's current record.
void pl_set(TPLListBox& pl, const ClientDataSet& table);

class ChannelListExchange {
public:
    // relayOn tells whether the streams go through the relay; the relay mode
    // lives in the menu's check mark, not here.
    ChannelListExchange(TPLListBox& pl, ClientDataSet& table, std::function<bool()> relayOn);

    // Requests the channel list and fills the table and the list from the
    // answer. A reload asked for while a list is being read runs after it.
    // When the service cannot be reached, the user is told once, the list
    // shown stays, and the request is made again by itself, after 1 s, then
    // twice as long each time up to 30 s, until a list comes.
    void загр_плейлистClick();
    // Runs the next request of a list that did not come; its handler is
    // загр_плейлистClick.
    QTimer& retryTimer() { return m_retryTimer; }

    // The answer handler: fills the table and the list from the answer.
    bool set_playlist(const QString& answer);

    // The relay, as the user typed it ("address:port").
    QString прокси_;

private:
    TPLListBox& m_pl;
    ClientDataSet& m_table;
    std::function<bool()> m_relayOn;
    // The list did not come: says so, and asks again later.
    void listDidNotCome(const std::exception& error, QString* message);

    bool m_loading = false;
    bool m_reloadPending = false;
    QTimer m_retryTimer;
    Backoff m_backoff;
    // The user has been told that the list did not come, since it last came.
    bool m_failureTold = false;
};

// The default relay offered when relay mode is switched on.
inline constexpr char defaultRelayText[] = "127.0.0.1:8080";
