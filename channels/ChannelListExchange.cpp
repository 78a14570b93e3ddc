#include "channels/ChannelListExchange.h"

#include "channels/ClientDataSet.h"
#include "channels/PlaylistAnswer.h"
#include "channels/SendHTTP.h"
#include "channels/ServiceEndpoint.h"
#include "channels/TPLListBox.h"
#include "channels/TPLListBoxItem.h"
#include "channels/mySys.h"
#include "common/Dialogs.h"
#include "common/Status.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScopeGuard>

namespace {

// Lets pending events run during a long parse often enough to keep the
// window responsive, but not once per channel: with thousands of channels
// that alone would take seconds.
class ParsePump {
public:
    ParsePump() { m_sinceLastPump.start(); }
    void maybePump()
    {
        if (m_sinceLastPump.elapsed() < 15)
            return;
        QCoreApplication::processEvents();
        m_sinceLastPump.restart();
    }

private:
    QElapsedTimer m_sinceLastPump;
};

} // namespace

void pl_set(TPLListBox& pl, const ClientDataSet& table)
{
    const ChannelRecord* record = table.Current();
    if (!record)
        return;
    TPLListBoxItem* item = pl.AddObject(std::make_unique<TPLListBoxItem>());
    item->SetText(record->title);
    item->channelId = ClientDataSet::fieldText(*record, ClientDataSet::Field::id);
    item->iconUrl = record->image;
    item->FchN_set(ClientDataSet::fieldText(*record, ClientDataSet::Field::chnN));
    item->FchD_set(record->location);
    item->FchE_set(QStringLiteral("Программа передач"));
    item->FchI_set(QStringLiteral("units/ico/") + iconFileName(record->image));
}

ChannelListExchange::ChannelListExchange(TPLListBox& pl, ClientDataSet& table, std::function<bool()> relayOn)
    : m_pl(pl), m_table(table), m_relayOn(std::move(relayOn))
{
    m_retryTimer.setSingleShot(true);
    QObject::connect(&m_retryTimer, &QTimer::timeout, [this] { загр_плейлистClick(); });
}

void ChannelListExchange::загр_плейлистClick()
{
    // A reload asked for while a list is still being read (its events run
    // between channels) would interleave two lists; it runs after this one.
    if (m_loading) {
        m_reloadPending = true;
        return;
    }
    m_retryTimer.stop();
    QString message;
    {
        m_loading = true;
        const auto done = qScopeGuard([this] { m_loading = false; });
        do {
            m_reloadPending = false;
            status(QStringLiteral("Соединение с сервером"), QStringLiteral("..."), 0);
            try {
                SendHTTP(QString::fromLatin1(channelListRequestBody), serviceEndpointUrl(),
                         [this](const QString& answer) { return set_playlist(answer); });
                // An answer came, a bad one too: the service is there.
                m_retryTimer.stop();
                m_backoff.reset();
                m_failureTold = false;
            } catch (const RequestInterrupted&) {
                m_retryTimer.stop();
                throw; // the program is quitting
            } catch (const TransportError& error) {
                listDidNotCome(error, &message);
            }
        } while (m_reloadPending);
    }
    // Told once the request is over, so that the next try can run while the
    // message is still up and fill the list behind it.
    if (!message.isEmpty())
        dialogs::reportError(TransportError(message.toStdString()));
}

void ChannelListExchange::listDidNotCome(const std::exception& error, QString* message)
{
    const QString url = serviceEndpointUrl();
    if (m_pl.Count() > 0) {
        // The list shown stays, and nothing is asked again by itself: each try
        // waits for its answer with the viewer's input held.
        m_backoff.reset();
        m_failureTold = false;
        status(QStringLiteral("Список каналов не получен:"), url, 0);
        *message = QStringLiteral("Не удалось получить список каналов с %1:\n%2")
                       .arg(url, QString::fromUtf8(error.what()));
        return;
    }
    const int wait = m_backoff.next();
    status(QStringLiteral("Список каналов не получен:"),
           QStringLiteral("%1, новый запрос через %2 с").arg(url).arg(wait / 1000), 0);
    m_retryTimer.start(wait);
    if (m_failureTold)
        return;
    m_failureTold = true;
    *message =
        QStringLiteral("Не удалось получить список каналов с %1:\n%2\n\nПрограмма повторит запрос сама.")
            .arg(url, QString::fromUtf8(error.what()));
}

bool ChannelListExchange::set_playlist(const QString& answer)
{
    const QString prefix = streamAddressPrefix(m_relayOn(), прокси_);
    status(QStringLiteral("Парсинг"), QStringLiteral("..."), 0);
    try {
        // Every answer replaces the old list, a bad one too.
        m_pl.Clear();
        m_table.EmptyDataSet();

        const ChannelArray channels = readChannelArray(answer.toUtf8());
        const int n = static_cast<int>(channels.size());
        ParsePump pump;
        for (int i = 0; i < n; ++i) {
            statusProgress(n - 1, i);
            pump.maybePump();

            const ChannelMembers m = readChannelMembers(channels.at(i));
            m_table.AppendRecord(m.no, m.id, m.icon, m.name, composeStreamAddress(prefix, m.host, m.port),
                                 m.pincode);
            pl_set(m_pl, m_table);
        }
        status(QStringLiteral("Парсинг"), QStringLiteral("завершен"), 0);
    } catch (const std::exception&) {
        dialogs::ShowMessage(QStringLiteral("Error loading: playlist"));
    }
    return true;
}
