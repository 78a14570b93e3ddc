// The channel-list exchange with the operator's service and the relay mode.

#include "app/Dialogs.h"
#include "app/TForm1.h"
#include "channels/PlaylistAnswer.h"
#include "channels/SendHTTP.h"
#include "channels/ServiceEndpoint.h"
#include "channels/TPLListBox.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QScopeGuard>

namespace {

// Lets pending events run during a long parse often enough to keep the
// window responsive, but not once per channel: with thousands of channels
// that alone would take seconds.
class ParsePump {
public:
    ParsePump() { sinceLastPump_.start(); }
    void maybePump()
    {
        if (sinceLastPump_.elapsed() < 15)
            return;
        QCoreApplication::processEvents();
        sinceLastPump_.restart();
    }

private:
    QElapsedTimer sinceLastPump_;
};

} // namespace

void TForm1::загр_плейлистClick()
{
    // A reload asked for while a list is still being read (its events run
    // between channels) would interleave two lists; it runs after this one.
    if (playlistLoading_) {
        playlistReloadPending_ = true;
        return;
    }
    playlistLoading_ = true;
    const auto done = qScopeGuard([this] { playlistLoading_ = false; });

    do {
        playlistReloadPending_ = false;
        status(QStringLiteral("Соединение с сервером"), QStringLiteral("..."), 0);
        SendHTTP(QString::fromLatin1(channelListRequestBody), serviceEndpointUrl(), set_playlist);
    } while (playlistReloadPending_);
}

void TForm1::проксиClick()
{
    прокси->setChecked(!прокси->isChecked());
    if (прокси->isChecked())
        прокси_ = dialogs::InputBox(QStringLiteral("Пожалуйста укажите"), QStringLiteral("proxy"),
                                    QString::fromLatin1(defaultRelayText));
    загр_плейлистClick();
}

bool set_playlist(const QString& answer)
{
    TForm1* form = Form1;
    const QString prefix = streamAddressPrefix(form->прокси->isChecked(), прокси_);
    status(QStringLiteral("Парсинг"), QStringLiteral("..."), 0);
    try {
        // Every answer replaces the old list, a bad one too.
        form->pl->Clear();
        form->ClientDataSet1.EmptyDataSet();

        const QJsonArray channels = channelArrayOf(answer.toUtf8());
        const int n = static_cast<int>(channels.size());
        ParsePump pump;
        for (int i = 0; i < n; ++i) {
            form->showProgress(n - 1);
            form->ProgressBar1->setValue(i);
            pump.maybePump();

            const ChannelMembers m = readChannelMembers(channels.at(i));
            form->ClientDataSet1.AppendRecord(m.no, m.id, m.icon, m.name,
                                              composeStreamAddress(prefix, m.host, m.port), m.pincode);
            form->pl_set();
        }
        status(QStringLiteral("Парсинг"), QStringLiteral("завершен"), 0);
    } catch (const std::exception&) {
        dialogs::ShowMessage(QStringLiteral("Error loading: playlist"));
    }
    return true;
}
