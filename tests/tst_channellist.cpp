// Loading the channel list from a service on loopback: the answer cases, the
// progress shown, relay mode, and what a failed request leaves behind.

#include "channels/TPLListBox.h"
#include "channels/TPLListBoxItem.h"
#include "support/AnswerServer.h"
#include "support/DialogRecorder.h"
#include "support/ProgramFixture.h"
#include "support/StatusRecorder.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QtTest>

namespace {

// Builds channel no with id 100 + no and host 233.252.0.no, adds a port field unless port is
// empty, and splices extra in before the closing brace; channel(3) gets id 103 and host
// 233.252.0.3.
QByteArray channel(int no, const QByteArray& extra = {}, const QByteArray& port = "1234")
{
    QByteArray c = "{\"no\":" + QByteArray::number(no) + ",\"id\":" + QByteArray::number(100 + no) +
                   ",\"icon\":\"http://ico/STB/img/ico/" + QByteArray::number(no) +
                   ".gif\",\"name\":\"Channel " + QByteArray::number(no) + "\",\"host\":\"233.252.0." +
                   QByteArray::number(no) + "\",\"pincode\":\"\"";
    if (!port.isEmpty())
        c += ",\"port\":" + port;
    return c + extra + "}";
}

// Collects each item's displayed text in list order, for comparing with the expected titles.
QStringList itemTexts(const TPLListBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->Count(); ++i)
        texts << list->ItemByIndex(i)->Text();
    return texts;
}

} // namespace

class TestChannelList : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the whole answer, the titles expected afterwards and whether the load reports
    // an error.
    void answers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<bool>("error");
        const QByteArray c1 = channel(1), c2 = channel(2), c3 = channel(3);
        QTest::newRow("three channels in order")
            << "{\"result\":[[" + c1 + "," + c2 + "," + c3 + "]]}"
            << QStringList{"Channel 1", "Channel 2", "Channel 3"} << false;
        // With two inner arrays only the last is read, so Channel 1 in the first array is dropped.
        QTest::newRow("only the last array counts") << "{\"result\":[[" + c1 + "],[" + c2 + "," + c3 + "]]}"
                                                    << QStringList{"Channel 2", "Channel 3"} << false;
        // Channels must sit in an inner array; objects placed straight in result are an error, and
        // the channel loaded before is gone too.
        QTest::newRow("channel objects directly")
            << "{\"result\":[" + c1 + "," + c2 + "]}" << QStringList{} << true;
        QTest::newRow("empty result") << QByteArray(R"({"result":[]})") << QStringList{} << true;
        QTest::newRow("not JSON") << QByteArray("Service Unavailable") << QStringList{} << true;
        // The load stops at the first bad entry: the channels before it stay, and it and
        // everything after it are dropped.
        QTest::newRow("third of five lacks port")
            << "{\"result\":[[" + c1 + "," + c2 + "," + channel(3, {}, {}) + "," + channel(4) + "," +
                   channel(5) + "]]}"
            << QStringList{"Channel 1", "Channel 2"} << true;
        QTest::newRow("number that is no integer")
            << "{\"result\":[[" + c1 +
                   R"(,{"no":"x","id":1,"icon":"","name":"Bad","host":"h","port":1,"pincode":""}]]})"
            << QStringList{"Channel 1"} << true;
        QTest::newRow("element not an object")
            << "{\"result\":[[" + c1 + ",7]]}" << QStringList{"Channel 1"} << true;
    }
    // Preloads Channel 9, then loads the row's answer and checks the list, the status texts, the
    // data set, the dialogs and the progress bar.
    void answers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, titles);
        QFETCH(bool, error);
        // Declared before the fixture, the server outlives it when the test ends.
        AnswerServer server;
        ProgramFixture program(server.url());
        DialogRecorder& dialogs = program.dialogs;

        // Start from a loaded list, so that replacing it is part of the case.
        server.answer("{\"result\":[[" + channel(9) + "]]}");
        program.form.загр_плейлистClick();
        QCOMPARE(program.form.ui.pl->Count(), 1);

        server.answer(answer);
        // Installed only now, so only the second load's status texts are recorded; it passes them
        // on to the labels checked below.
        StatusRecorder statusLine;
        program.form.загр_плейлистClick();
        QCOMPARE(itemTexts(program.form.ui.pl), titles);
        // What the status line says as the list loads; a bad answer never says "завершен".
        QStringList said{"Соединение с сервером|...", "Парсинг|..."};
        if (!error)
            said << "Парсинг|завершен";
        said << "Соединение с сервером|данные получены";
        QCOMPARE(statusLine.texts, said);
        // The data set holds exactly the channels that reached the list, partial loads included.
        QCOMPARE(program.form.ClientDataSet1.RecordCount(), titles.size());
        QCOMPARE(dialogs.messages, error ? QStringList{"Error loading: playlist"} : QStringList{});
        QVERIFY(dialogs.errors.isEmpty());
        // The labels end on the last pair written, even after a failed parse.
        QCOMPARE(program.form.ui.status1->text(), QStringLiteral("Соединение с сервером"));
        QCOMPARE(program.form.ui.status2->text(), QStringLiteral("данные получены"));
        QVERIFY(program.form.ui.ProgressBar1->isHidden());
    }

    // Values are read loosely: a number given as a string is taken, an empty one gives an empty
    // chN, a null pincode reads as empty, and none of these raises a message.
    void valuesReachTheItems()
    {
        AnswerServer server;
        ProgramFixture program(server.url());
        DialogRecorder& dialogs = program.dialogs;
        const QString longName(200, QLatin1Char('n'));
        server.answer(
            R"({"result":[[{"no":"7","id":7,"icon":"x/ico/","name":")" + longName.toUtf8() +
            R"(","host":"233.252.0.1","port":"1234","pincode":null},)" +
            R"({"no":"","id":"","icon":"x/ico/4.gif","name":"Б","host":"h","port":1,"pincode":"1"}]]})");
        program.form.загр_плейлистClick();
        QVERIFY(dialogs.messages.isEmpty());
        const TPLListBoxItem* first = program.form.ui.pl->ItemByIndex(0);
        // Names longer than 140 characters are cut to 140.
        QCOMPARE(first->Text(), longName.left(140));
        QCOMPARE(first->chN(), QStringLiteral("7"));
        QCOMPARE(first->chD(), QStringLiteral("udp://@233.252.0.1:1234"));
        QCOMPARE(first->chE(), QStringLiteral("Программа передач"));
        // The expected icon path swaps the leading x for units.
        QCOMPARE(first->chI(), QStringLiteral("units/ico/"));
        const TPLListBoxItem* second = program.form.ui.pl->ItemByIndex(1);
        QCOMPARE(second->chN(), QString());
        QCOMPARE(second->chI(), QStringLiteral("units/ico/4.gif"));
        // Locate moves to the matching record, and FieldText then reads that record's pin.
        QVERIFY(program.form.ClientDataSet1.Locate(ClientDataSet::Field::title, "Б"));
        QCOMPARE(program.form.ClientDataSet1.FieldText(ClientDataSet::Field::pin), QStringLiteral("1"));
        QVERIFY(program.form.ClientDataSet1.Locate(ClientDataSet::Field::title, longName.left(140)));
        QCOMPARE(program.form.ClientDataSet1.FieldText(ClientDataSet::Field::pin), QString());
    }

    // The maximum is the channel count minus one, so three channels give values 0, 1, 2 and
    // maximum 2; a single channel never shows the bar.
    void progressRunsThroughEveryChannel_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("maximum");
        QTest::newRow("three") << 3 << 2;
        QTest::newRow("one keeps the bar hidden") << 1 << -1;
    }
    void progressRunsThroughEveryChannel()
    {
        QFETCH(int, channels);
        QFETCH(int, maximum);
        AnswerServer server;
        ProgramFixture program(server.url());
        QByteArray list;
        for (int i = 1; i <= channels; ++i)
            list += (i > 1 ? "," : "") + channel(i);
        server.answer("{\"result\":[[" + list + "]]}");

        QList<int> values;
        int seenMaximum = -1;
        bool shown = false;
        connect(program.form.ui.ProgressBar1, &QProgressBar::valueChanged, this, [&](int v) {
            values << v;
            // isVisibleTo judges visibility relative to the form, whether or not the form itself
            // is on screen.
            shown = shown || program.form.ui.ProgressBar1->isVisibleTo(&program.form);
            seenMaximum = program.form.ui.ProgressBar1->maximum();
        });
        // valueChanged fires only on a change, so starting from 50 makes the reset to 0 at the
        // start of a load show up in values.
        program.form.ui.ProgressBar1->setValue(50);
        values.clear();
        program.form.загр_плейлистClick();
        if (maximum < 0) {
            QVERIFY(!shown);
        } else {
            QCOMPARE(values, QList<int>({0, 1, 2}));
            QCOMPARE(seenMaximum, maximum);
            QVERIFY(shown);
        }
    }

    // Each switch of relay mode reloads the list and rebuilds the addresses; the relay is asked
    // for only when switching on.
    void relayMode()
    {
        AnswerServer server;
        ProgramFixture program(server.url());
        DialogRecorder& dialogs = program.dialogs;
        server.answer("{\"result\":[[" + channel(1) + "]]}");
        auto address = [&] { return program.form.ui.pl->ItemByIndex(0)->chD(); };

        dialogs.inputReplies << "198.51.100.7:8080";
        program.form.проксиClick();
        QVERIFY(program.form.ui.прокси->isChecked());
        QCOMPARE(dialogs.inputs, QStringList{"Пожалуйста укажите|proxy|127.0.0.1:8080"});
        QCOMPARE(address(), QStringLiteral("http://198.51.100.7:8080/udp/233.252.0.1:1234"));

        program.form.проксиClick(); // off: no dialog, direct addresses, the relay text kept
        QVERIFY(!program.form.ui.прокси->isChecked());
        QCOMPARE(dialogs.inputs.size(), 1);
        QCOMPARE(address(), QStringLiteral("udp://@233.252.0.1:1234"));
        QCOMPARE(program.form.exchange().прокси_, QStringLiteral("198.51.100.7:8080"));

        // DialogRecorder turns a null reply into the default text, as Cancel would, so the default
        // relay is used.
        dialogs.inputReplies << QString(); // Cancel offers the default again
        program.form.проксиClick();
        QCOMPARE(address(), QStringLiteral("http://127.0.0.1:8080/udp/233.252.0.1:1234"));
        // Switched off again so that the next click switches on and asks once more.
        program.form.проксиClick();

        // An empty but non-null reply is returned as it is, leaving the relay part of the address
        // empty.
        dialogs.inputReplies << QStringLiteral(""); // OK with an empty box
        program.form.проксиClick();
        QCOMPARE(address(), QStringLiteral("http:///udp/233.252.0.1:1234"));
        // Every switch reloaded the list.
        QCOMPARE(server.requests.size(), 5);
    }

    void aReloadAskedForDuringTheParseComesAfterIt()
    {
        // The parse lets events run; a reload chosen meanwhile must not mix
        // its channels into the list being read.
        AnswerServer server;
        // 4000 channels give the poll room to fire partway through the parse.
        ProgramFixture program(server.url());
        constexpr int channels = 4000;
        QByteArray list;
        for (int i = 1; i <= channels; ++i)
            list += (i > 1 ? "," : "") + channel(i);
        server.answer("{\"result\":[[" + list + "]]}");
        bool reloaded = false;
        QTimer poll;
        // Fires on every event-loop turn; the first time items appear, it asks for one reload in
        // the middle of the parse.
        connect(&poll, &QTimer::timeout, this, [&] {
            if (!reloaded && program.form.ui.pl->Count() > 0) {
                reloaded = true;
                program.form.загр_плейлистClick();
            }
        });
        poll.start(0);
        program.form.загр_плейлистClick();
        QVERIFY(reloaded);
        // The reload is still sent, and the final list holds exactly 4000 channels, not a mix of
        // two loads.
        QCOMPARE(server.requests.size(), 2);
        QCOMPARE(program.form.ui.pl->Count(), channels);
        QCOMPARE(program.form.ClientDataSet1.RecordCount(), channels);
    }

    // A list shown stays when a reload fails, told once with the service's
    // URL; nothing is asked again by itself, since each request holds the
    // viewer's input while it waits.
    void aFailedReloadKeepsTheList()
    {
        AnswerServer server;
        ProgramFixture program(server.url());
        DialogRecorder& dialogs = program.dialogs;
        server.answer("{\"result\":[[" + channel(1) + "," + channel(2) + "]]}");
        program.form.загр_плейлистClick();

        // The same server now answers 503 with an empty object.
        server.answer("{}", 503);
        program.form.загр_плейлистClick();
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY2(dialogs.errors.first().contains("503"), qPrintable(dialogs.errors.first()));
        QVERIFY2(dialogs.errors.first().contains(server.url()), qPrintable(dialogs.errors.first()));
        QCOMPARE(itemTexts(program.form.ui.pl), QStringList({"Channel 1", "Channel 2"}));
        QCOMPARE(program.form.ClientDataSet1.RecordCount(), 2);
        QCOMPARE(program.form.ui.status1->text(), QStringLiteral("Список каналов не получен:"));
        QCOMPARE(program.form.ui.status2->text(), server.url());
        // With a list on show, no retry is scheduled.
        QVERIFY(!program.form.exchange().retryTimer().isActive());
    }

    // Without a list (a client started before the network is up), the list
    // is asked for again by itself, each wait twice as long up to 30 s, and
    // only the first failure is told.
    void withoutAListItIsAskedForAgainByItself()
    {
        // Held by pointer so the server can be destroyed partway through the test.
        auto server = std::make_unique<AnswerServer>();
        ProgramFixture program(server->url());
        DialogRecorder& dialogs = program.dialogs;
        QTimer& retry = program.form.exchange().retryTimer();
        server->answer("{}", 503);
        program.form.загр_плейлистClick();
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY2(dialogs.errors.first().contains(server->url()), qPrintable(dialogs.errors.first()));
        QCOMPARE(program.form.ui.status1->text(), QStringLiteral("Список каналов не получен:"));
        // With no list, the second label adds the wait before the next try.
        QCOMPARE(program.form.ui.status2->text(), server->url() + QStringLiteral(", новый запрос через 1 с"));

        // Each click stands in for the timer and the interval is read after it: 1000 doubles to
        // 2000, 4000, 8000 and 16000, and 32000 is capped at 30000.
        QList<int> waits{retry.interval()};
        for (int i = 0; i < 7; ++i) {
            QVERIFY(retry.isActive());
            program.form.загр_плейлистClick(); // what the timer runs
            waits << retry.interval();
        }
        server.reset();                    // nobody listens any more
        // With no server the next wait is still 30000, and errors stays at one.
        program.form.загр_плейлистClick(); // what the timer runs
        waits << retry.interval();
        // Nine waits: the first failure, seven retries against 503 and one with no server.
        QCOMPARE(waits, QList<int>({1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000, 30000}));
        QCOMPARE(dialogs.errors.size(), 1);
        QCOMPARE(program.form.ui.pl->Count(), 0);
        QVERIFY(dialogs.messages.isEmpty());
    }

    // Once the service answers, the retries end; a later failure is told again, and no retry
    // starts because a list is shown.
    void theListComesByItselfOnceTheServiceAnswers()
    {
        AnswerServer server;
        ProgramFixture program(server.url());
        DialogRecorder& dialogs = program.dialogs;
        QTimer& retry = program.form.exchange().retryTimer();
        server.answer("{}", 503);
        program.form.загр_плейлистClick();
        // This second failure is not told: errors is still one below.
        program.form.загр_плейлистClick(); // what the timer runs
        QCOMPARE(program.form.ui.pl->Count(), 0);

        server.answer("{\"result\":[[" + channel(1) + "]]}");
        program.form.загр_плейлистClick(); // what the timer runs
        QCOMPARE(itemTexts(program.form.ui.pl), QStringList({"Channel 1"}));
        // A successful load stops the retry timer.
        QVERIFY(!retry.isActive());
        QCOMPARE(program.form.ui.status2->text(), QStringLiteral("данные получены"));
        QCOMPARE(dialogs.errors.size(), 1);

        // A later failure, with the list shown: told, the list kept, no tries.
        server.answer("{}", 500);
        program.form.загр_плейлистClick();
        QCOMPARE(dialogs.errors.size(), 2);
        QVERIFY(!retry.isActive());
        QCOMPARE(itemTexts(program.form.ui.pl), QStringList({"Channel 1"}));
    }
};

// Widgets, timers and network replies need a full application object and event loop.
QTEST_MAIN(TestChannelList)
#include "tst_channellist.moc"
