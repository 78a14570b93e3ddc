// Pure rules: icon file names, member values, stream addresses, the shape of
// the service's answer, and placement arithmetic.

#include "app/ClientLayout.h"
#include "channels/PlaylistAnswer.h"
#include "channels/mySys.h"

#include <QJsonDocument>
#include <QtTest>

class TestRules : public QObject {
    Q_OBJECT
private slots:
    void extractUrlFileName_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::newRow("icon URL") << "http://ico.example.net/STB/img/ico/4.gif"
                                  << "4.gif";
        QTest::newRow("bare name") << "4.gif"
                                   << "4.gif";
        QTest::newRow("ends with slash") << "http://ico.example.net/ico/"
                                         << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("query kept") << "http://h/ico/4.gif?v=2"
                                    << "4.gif?v=2";
    }
    void extractUrlFileName()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        QCOMPARE(ExtractUrlFileName(url), name);
    }

    void memberValueText_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("string") << QByteArray(R"(["7"])") << "7";
        QTest::newRow("integer") << QByteArray("[7]") << "7";
        QTest::newRow("integral float") << QByteArray("[1234.0]") << "1234";
        QTest::newRow("fraction") << QByteArray("[7.5]") << "7.5";
        QTest::newRow("negative") << QByteArray("[-3]") << "-3";
        QTest::newRow("null") << QByteArray("[null]") << "";
        QTest::newRow("true") << QByteArray("[true]") << "";
        QTest::newRow("object") << QByteArray(R"([{"a":1}])") << "";
        QTest::newRow("array") << QByteArray("[[1]]") << "";
    }
    void memberValueText()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QCOMPARE(jsonValueText(QJsonDocument::fromJson(json).array().at(0)), text);
    }

    void streamAddresses_data()
    {
        QTest::addColumn<bool>("relay");
        QTest::addColumn<QString>("relayText");
        QTest::addColumn<QString>("address");
        QTest::newRow("direct") << false << "198.51.100.7:8080"
                                << "udp://@233.252.0.1:1234";
        QTest::newRow("relay") << true << "198.51.100.7:8080"
                               << "http://198.51.100.7:8080/udp/233.252.0.1:1234";
        QTest::newRow("empty relay") << true << ""
                                     << "http:///udp/233.252.0.1:1234";
    }
    void streamAddresses()
    {
        QFETCH(bool, relay);
        QFETCH(QString, relayText);
        QFETCH(QString, address);
        QCOMPARE(composeStreamAddress(streamAddressPrefix(relay, relayText), "233.252.0.1", "1234"), address);
    }

    void answerShapes_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("channels"); // -1: refused
        const QByteArray ch = R"({"no":1,"id":2,"icon":"i","name":"n","host":"h","port":1,"pincode":""})";
        QTest::newRow("one array") << "{\"result\":[[" + ch + "," + ch + "]]}" << 2;
        QTest::newRow("last array wins")
            << "{\"result\":[[" + ch + "],[" + ch + "," + ch + "," + ch + "]]}" << 3;
        QTest::newRow("objects directly") << "{\"result\":[" + ch + "]}" << -1;
        QTest::newRow("empty result") << QByteArray(R"({"result":[]})") << -1;
        QTest::newRow("empty channel array") << QByteArray(R"({"result":[[]]})") << -1;
        QTest::newRow("earlier element not an array") << "{\"result\":[5,[" + ch + "]]}" << -1;
        QTest::newRow("result not an array") << QByteArray(R"({"result":{}})") << -1;
        QTest::newRow("no result") << QByteArray(R"({"channels":[[]]})") << -1;
        QTest::newRow("not an object") << QByteArray("[1,2]") << -1;
        QTest::newRow("not JSON") << QByteArray("<html>502</html>") << -1;
        QTest::newRow("empty text") << QByteArray("") << -1;
    }
    void answerShapes()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, channels);
        try {
            QCOMPARE(channelArrayOf(answer).size(), channels);
        } catch (const PlaylistError&) {
            QCOMPARE(channels, -1);
        }
    }

    void channelMembers()
    {
        const auto doc = QJsonDocument::fromJson(
            R"([{"pincode":null,"port":1234,"host":"239.1.1.1","name":"Кино","icon":"u/3.gif","id":"9","no":7,"extra":1},
                {"no":1,"id":2,"icon":"i","name":"n","host":"h","pincode":"1"}, 5])");
        const ChannelMembers m = readChannelMembers(doc.array().at(0));
        QCOMPARE(m.no, QStringLiteral("7"));
        QCOMPARE(m.id, QStringLiteral("9"));
        QCOMPARE(m.name, QStringLiteral("Кино"));
        QCOMPARE(m.port, QStringLiteral("1234"));
        QCOMPARE(m.pincode, QString());
        QVERIFY_THROWS_EXCEPTION(PlaylistError, readChannelMembers(doc.array().at(1))); // no "port"
        QVERIFY_THROWS_EXCEPTION(PlaylistError, readChannelMembers(doc.array().at(2)));
    }

    void clientLayout()
    {
        const ClientLayout open = layoutClientArea({578, 445}, 200, 70);
        QCOMPARE(open.panelTV, QRect(0, 0, 378, 375));
        QCOMPARE(open.pl, QRect(378, 0, 200, 375));
        QCOMPARE(open.panelControl, QRect(0, 375, 578, 70));
        const ClientLayout closed = layoutClientArea({578, 445}, 1, 20);
        QCOMPARE(closed.panelTV, QRect(0, 0, 577, 425));
        QCOMPARE(closed.pl, QRect(577, 0, 1, 425));
        QCOMPARE(closed.panelControl, QRect(0, 425, 578, 20));
    }

    void dockedPlayerRoundsHalvesToEven()
    {
        QCOMPARE(dockedPlayerRect(QRectF(0, 0, 378, 375)), QRect(2, 2, 374, 371));
        // 0.5 + 2 = 2.5 -> 2; 1.5 + 2 = 3.5 -> 4; 100.5 - 4 = 96.5 -> 96; 101.5 - 4 = 97.5 -> 98
        QCOMPARE(dockedPlayerRect(QRectF(0.5, 1.5, 100.5, 101.5)), QRect(2, 4, 96, 98));
    }
};

QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
