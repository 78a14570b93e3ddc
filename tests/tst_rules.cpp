// Pure rules: icon file names, member values, stream addresses, the shape of
// the service's answer, the records it may hold, and placement arithmetic.

#include "app/ClientLayout.h"
#include "channels/PlaylistAnswer.h"
#include "channels/mySys.h"
#include "player/Docking.h"
#include "player/PlayerFrame.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// Checks pure functions and static members, with no window shown, by comparing their results
// against literal expectations. Most checks come in pairs: a _data slot declares columns with
// QTest::addColumn and adds named rows, and QtTest then runs the slot of the same name once per
// row, which reads the columns back by name with QFETCH. No state is shared between slots, so the
// slots may run in any order. answerShapes runs two answer readers on the same bytes and requires
// them to agree on refusal, on count and on each element.
class TestRules : public QObject {
    Q_OBJECT
private slots:
    // The rows show that ExtractUrlFileName keeps the text after the last slash. A query stays
    // attached ("4.gif?v=2"), text with no slash comes back whole, and a trailing slash or empty
    // input yields an empty name.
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

    // The icon's file name stays inside the icon folder whatever the URL.
    void iconFileName_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::newRow("icon URL") << "http://ico.example.net/STB/img/ico/4.gif"
                                  << "4.gif";
        QTest::newRow("bare name") << "4.gif"
                                   << "4.gif";
        QTest::newRow("query kept") << "http://h/ico/4.gif?v=2"
                                    << "4.gif?v=2";
        // Unlike the rows above, these show that iconFileName also cuts at a backslash, so
        // "..\\..\\evil.gif" leaves only "evil.gif".
        QTest::newRow("cut at a backslash") << "http://h/ico/..\\..\\evil.gif"
                                            << "evil.gif";
        QTest::newRow("Windows path") << "C:\\Windows\\x.gif"
                                      << "x.gif";
        QTest::newRow("ends with slash") << "http://h/ico/"
                                         << "";
        QTest::newRow("ends with backslash") << "http://h/ico\\"
                                             << "";
        // A last part that is exactly ".." or "." is refused with an empty name, whether it
        // follows a slash or a backslash.
        QTest::newRow("parent folder") << "http://h/ico/.."
                                       << "";
        QTest::newRow("parent folder after a backslash") << "http://h/ico\\.."
                                                         << "";
        QTest::newRow("the folder itself") << "http://h/ico/."
                                           << "";
        // A zero character inside the name refuses the whole name, so the result is empty rather
        // than "4".
        QTest::newRow("control character") << QString("http://h/ico/4") + QChar(0) + ".gif"
                                           << "";
        // These two rows show that a colon anywhere in the last part refuses it: "C:x.gif" at the
        // start, and ":hidden" at the end.
        QTest::newRow("drive") << "C:x.gif"
                               << "";
        QTest::newRow("stream name") << "http://h/ico/x.gif:hidden"
                                     << "";
        // Only a part made entirely of dots is refused; ".." inside a longer name such as
        // "a..b.gif" passes unchanged.
        QTest::newRow("dots inside a name") << "http://h/ico/a..b.gif"
                                            << "a..b.gif";
    }
    void iconFileName()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        QCOMPARE(::iconFileName(url), name);
    }

    // Each value is wrapped in an array because QJsonDocument::fromJson needs an array or object
    // at the top level. The rows show that strings come back as they are, numbers come back as
    // text, and null, booleans, objects and arrays give an empty string.
    void memberValueText_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("string") << QByteArray(R"(["7"])") << "7";
        QTest::newRow("integer") << QByteArray("[7]") << "7";
        // QJsonValue keeps every number as a double, so 1234.0 and 1234 are the same value, and
        // the text has no fraction: "1234".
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
        // Host and port are the same in every row, so the rows differ only in the prefix, which
        // depends only on relay and relayText.
        QCOMPARE(composeStreamAddress(streamAddressPrefix(relay, relayText), "233.252.0.1", "1234"), address);
    }

    // Both readers of the answer take and refuse the same answers and give
    // the same channel elements; the frame reader is checked on what it cuts
    // apart: whitespace, strings holding brackets and quotes, equal keys, the
    // nesting limit, bad JSON in a part it only passes on.
    void answerShapes_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("channels"); // -1: refused
        // ch carries every member a channel record needs. Answers are built by joining copies of
        // it, so each expected count is the number of copies in the channel array that counts.
        const QByteArray ch = R"({"no":1,"id":2,"icon":"i","name":"n","host":"h","port":1,"pincode":""})";
        QTest::newRow("one array") << "{\"result\":[[" + ch + "," + ch + "]]}" << 2;
        // When result holds several arrays, the last one gives the channels: 3 here, not the first
        // array's 1.
        QTest::newRow("last array wins")
            << "{\"result\":[[" + ch + "],[" + ch + "," + ch + "," + ch + "]]}" << 3;
        // result must hold arrays of channels. Objects placed directly in it are refused, as are
        // an empty result, an empty channel array, and any earlier element that is not an array.
        QTest::newRow("objects directly") << "{\"result\":[" + ch + "]}" << -1;
        QTest::newRow("empty result") << QByteArray(R"({"result":[]})") << -1;
        QTest::newRow("empty channel array") << QByteArray(R"({"result":[[]]})") << -1;
        QTest::newRow("earlier element not an array") << "{\"result\":[5,[" + ch + "]]}" << -1;
        QTest::newRow("result not an array") << QByteArray(R"({"result":{}})") << -1;
        QTest::newRow("no result") << QByteArray(R"({"channels":[[]]})") << -1;
        QTest::newRow("not an object") << QByteArray("[1,2]") << -1;
        QTest::newRow("not JSON") << QByteArray("<html>502</html>") << -1;
        QTest::newRow("empty text") << QByteArray("") << -1;

        QTest::newRow("whitespace everywhere") << " \r\n{ \"result\" :\t[ [ " + ch + " ,\n" + ch + " ] ] } \n"
                                               << 2;
        // A UTF-8 byte order mark before the opening brace is accepted.
        QTest::newRow("byte order mark") << "\xEF\xBB\xBF{\"result\":[[" + ch + "]]}" << 1;
        // The "]" inside a string of another member must not close anything for the frame reader,
        // which is why this answer still gives 1 channel.
        QTest::newRow("other members") << "{\"a\":[{\"b\":\"]\"}],\"result\":[[" + ch + "]],\"c\":null}" << 1;
        // With "result" given twice, only the later value counts, both for the count (2) and for
        // refusal when that later value is not an array.
        QTest::newRow("equal keys, the last counts")
            << "{\"result\":[[" + ch + "]],\"result\":[[" + ch + "," + ch + "]]}" << 2;
        QTest::newRow("equal keys, the last not an array")
            << "{\"result\":[[" + ch + "]],\"result\":5}" << -1;
        // Found by the fuzzer: a key that decodes to "result" (a byte order
        // mark before it is dropped) but is not "result" to QJsonObject's lookup.
        QTest::newRow("key starting with a byte order mark")
            << "{\"\xEF\xBB\xBFresult\":[[" + ch + "]]}" << -1;
        // With both keys present, only the plain "result" counts: 1 channel, not the 2 under the
        // key that starts with the byte order mark.
        QTest::newRow("that key and \"result\"")
            << "{\"result\":[[" + ch + "]],\"\xEF\xBB\xBFresult\":[[" + ch + "," + ch + "]]}" << 1;
        QTest::newRow("escaped key") << "{\"res\\u0075lt\":[[" + ch + "]]}" << 1;
        QTest::newRow("brackets and quotes in strings")
            << QByteArray(
                   "{\"result\":[[{\"no\":1,\"id\":2,\"icon\":\"[{\",\"name\":\"]}\\\"\\\\\",\"host\":\"h\","
                   "\"port\":1,\"pincode\":\"\\\"\"}]]}")
            << 1;
        // A raw byte 0x01 inside a string value is taken by both readers, and the record counts as
        // 1 channel.
        QTest::newRow("raw control character in a name")
            << QByteArray(
                   "{\"result\":[[{\"no\":1,\"id\":2,\"icon\":\"i\",\"name\":\"a\x01z\",\"host\":\"h\","
                   "\"port\":1,\"pincode\":\"\"}]]}")
            << 1;
        QTest::newRow("garbage after the object") << "{\"result\":[[" + ch + "]]} x" << -1;
        QTest::newRow("unterminated") << "{\"result\":[[" + ch + "]]" << -1;
        // These rows are refused even though the "result" member itself is well formed. Bad JSON
        // anywhere in the text refuses the whole answer, including in parts the frame reader only
        // passes over.
        QTest::newRow("bad JSON in another member") << "{\"x\":[1,],\"result\":[[" + ch + "]]}" << -1;
        QTest::newRow("bad JSON in an earlier result")
            << "{\"result\":[[" + ch + "]],\"result\":[[" + ch + "]}" << -1;
        QTest::newRow("bad JSON in an earlier channel array") << "{\"result\":[[1,],[" + ch + "]]}" << -1;
        // "01" is a number with a leading zero, which JSON does not allow, so the otherwise valid
        // answer is refused.
        QTest::newRow("bad JSON in a channel") << "{\"result\":[[" + ch + ",{\"no\":01}]]}" << -1;
        QTest::newRow("trailing comma") << "{\"result\":[[" + ch + ",]]}" << -1;
        QTest::newRow("missing comma") << "{\"result\":[[" + ch + " " + ch + "]]}" << -1;
        QTest::newRow("a bracket of the other kind") << "{\"result\":[[" + ch + "}]}" << -1;
        QTest::newRow("invalid UTF-8") << "{\"result\":[[" + ch + ",\"\xC3\"]]}" << -1;
        // A zero byte after the closing brace counts as garbage after the object.
        QTest::newRow("zero byte outside a string")
            << "{\"result\":[[" + ch + "]]}" + QByteArray(1, '\0') << -1;
        // The channel object is the 4th container; QJsonDocument takes 1024.
        QTest::newRow("nesting at the limit")
            << "{\"result\":[[" + ch + ",{\"x\":" + QByteArray(1020, '[') + QByteArray(1020, ']') + "}]]}"
            << 2;
        // The object, the result array, the channel array and the channel object make 4
        // containers. 4 + 1020 = 1024 is still taken, while 4 + 1021 = 1025 is refused. The row at
        // the limit counts 2, so the extra object with no channel members is still counted as an
        // element here.
        QTest::newRow("nesting past the limit")
            << "{\"result\":[[" + ch + ",{\"x\":" + QByteArray(1021, '[') + QByteArray(1021, ']') + "}]]}"
            << -1;
    }
    void answerShapes()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, channels);
        // whole is declared outside the try so the second block can compare against it. If
        // channelArrayOf refuses, readChannelArray must refuse too, because framed.size() can
        // never equal -1.
        QJsonArray whole;
        try {
            whole = channelArrayOf(answer);
            QCOMPARE(whole.size(), channels);
        } catch (const PlaylistError&) {
            QCOMPARE(channels, -1);
        }
        try {
            const ChannelArray framed = readChannelArray(answer);
            QCOMPARE(framed.size(), channels);
            // Each element of the frame reader must equal the first reader's element at the same
            // index, not just match it in count.
            for (qsizetype i = 0; i < framed.size(); ++i)
                QCOMPARE(framed.at(i), whole.at(i));
        } catch (const PlaylistError&) {
            QCOMPARE(channels, -1);
        }
    }

    // A record whose address or icon file name would not be the service's is
    // refused, as one that lacks a member.
    void channelRecordsRefused_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("refused");
        // nul is a string of the single character U+0000. Appending it to an otherwise valid value
        // shows that a zero anywhere in that value refuses the record.
        const QString nul(QChar(0));
        QTest::newRow("host") << "host" << QJsonValue("239.1.1.1") << false;
        QTest::newRow("host with a zero") << "host" << QJsonValue("239.1.1.1" + nul) << true;
        QTest::newRow("host with a line feed") << "host" << QJsonValue("239.1.1.1\n/evil") << true;
        // Refusal is not limited to controls below 0x20: DEL (0x7F) and a C1 control (U+0085) in
        // the host are refused as well.
        QTest::newRow("host with DEL") << "host" << QJsonValue("h\x7f") << true;
        QTest::newRow("host with a C1 control") << "host" << QJsonValue(QString("h") + QChar(0x85)) << true;
        // A port passes as an integer or as all-digit text from 1 to 65535. Zero, 65536, negative
        // numbers, fractions, empty text, null, letters, a leading space and a trailing zero are
        // all refused.
        QTest::newRow("port 1") << "port" << QJsonValue(1) << false;
        QTest::newRow("port 65535") << "port" << QJsonValue(65535) << false;
        QTest::newRow("port as text") << "port" << QJsonValue("8080") << false;
        QTest::newRow("port 0") << "port" << QJsonValue(0) << true;
        QTest::newRow("port 65536") << "port" << QJsonValue(65536) << true;
        QTest::newRow("port negative") << "port" << QJsonValue(-1) << true;
        QTest::newRow("port fraction") << "port" << QJsonValue(1.5) << true;
        QTest::newRow("port empty") << "port" << QJsonValue("") << true;
        QTest::newRow("port null") << "port" << QJsonValue(QJsonValue::Null) << true;
        QTest::newRow("port with letters") << "port" << QJsonValue("12a") << true;
        QTest::newRow("port with a space") << "port" << QJsonValue(" 80") << true;
        QTest::newRow("port with a zero") << "port" << QJsonValue("80" + nul) << true;
        QTest::newRow("icon") << "icon" << QJsonValue("http://h/ico/3.gif") << false;
        QTest::newRow("icon with a zero") << "icon" << QJsonValue("http://h/ico/3" + nul + ".gif") << true;
        QTest::newRow("icon with a tab") << "icon" << QJsonValue("http://h/ico/\t.gif") << true;
        // Unlike host and icon, a name holding a control character is accepted.
        QTest::newRow("name with a control character") << "name" << QJsonValue("a\x01z") << false;
    }
    void channelRecordsRefused()
    {
        QFETCH(QString, member);
        QFETCH(QJsonValue, value);
        QFETCH(bool, refused);
        // The base record is valid, and insert replaces only the member under test. Any refusal
        // therefore comes from that one value.
        QJsonObject channel{{"no", 1},     {"id", 2},   {"icon", "i"},  {"name", "n"},
                            {"host", "h"}, {"port", 1}, {"pincode", ""}};
        channel.insert(member, value);
        bool threw = false;
        try {
            readChannelMembers(channel);
        } catch (const PlaylistError&) {
            threw = true;
        }
        QCOMPARE(threw, refused);
    }

    // The first record has its members in another order, an extra member, id given as text and no
    // given as a number, and it still reads. Numbers come back as text, and a null pincode becomes
    // a null QString. The second record lacks "port", and the third element is not an object, so
    // both throw.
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

    // From 578x445 with a list 200 wide and a control panel 70 high, the video area is 578-200 =
    // 378 wide and 445-70 = 375 high. The list starts at x 378, and the control panel spans the
    // full width at y 375. With a list 1 wide and a panel 20 high, the video area grows to
    // 577x425.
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

    // The docked player is the video area shrunk by 2 on every side: 0,0 378x375 becomes 2,2
    // 374x371.
    void dockedPlayerRoundsHalvesToEven()
    {
        QCOMPARE(dockedPlayerRect(QRectF(0, 0, 378, 375)), QRect(2, 2, 374, 371));
        // 0.5 + 2 = 2.5 -> 2; 1.5 + 2 = 3.5 -> 4; 100.5 - 4 = 96.5 -> 96; 101.5 - 4 = 97.5 -> 98
        QCOMPARE(dockedPlayerRect(QRectF(0.5, 1.5, 100.5, 101.5)), QRect(2, 4, 96, 98));
    }

    // Docked and following the video area, from its fractional position and
    // size; each value rounded, halves to even.
    void playerPlacement_data()
    {
        QTest::addColumn<QRectF>("panelTV");
        QTest::addColumn<QRect>("docked");
        QTest::addColumn<QRect>("following");
        // In every row the following rect sits at 0,0 whatever the area's position, and only its
        // size is rounded.
        QTest::newRow("designed area")
            << QRectF(0, 0, 378, 375) << QRect(2, 2, 374, 371) << QRect(0, 0, 378, 375);
        QTest::newRow("list closed") << QRectF(0, 0, 577, 425) << QRect(2, 2, 573, 421)
                                     << QRect(0, 0, 577, 425);
        // 2.5 -> 2, 3.5 -> 4, 4.5 -> 4, 5.5 -> 6
        QTest::newRow("halves") << QRectF(0.5, 1.5, 8.5, 9.5) << QRect(2, 4, 4, 6) << QRect(0, 0, 8, 10);
        QTest::newRow("halves upward")
            << QRectF(1.5, 2.5, 10.5, 11.5) << QRect(4, 4, 6, 8) << QRect(0, 0, 10, 12);
        // Values just off a half round to the nearest whole number. 0.49+2 = 2.49 gives 2, and
        // 0.51+2 = 2.51 gives 3. 100.49-4 = 96.49 gives 96, and 100.51-4 = 96.51 gives 97. The
        // following sizes round 100.49 to 100 and 100.51 to 101.
        QTest::newRow("below and above halves")
            << QRectF(0.49, 0.51, 100.49, 100.51) << QRect(2, 3, 96, 97) << QRect(0, 0, 100, 101);
        QTest::newRow("an area away from the corner")
            << QRectF(10, 20, 300, 200) << QRect(12, 22, 296, 196) << QRect(0, 0, 300, 200);
    }
    void playerPlacement()
    {
        QFETCH(QRectF, panelTV);
        QFETCH(QRect, docked);
        QFETCH(QRect, following);
        QCOMPARE(dockedPlayerRect(panelTV), docked);
        QCOMPARE(followingPlayerRect(panelTV), following);
    }

    // The docked frame moves and resizes only inside its parent, and never
    // below its minimum size.
    void frameDrag_data()
    {
        QTest::addColumn<QRect>("start");
        QTest::addColumn<int>("edges");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QRect>("result");
        const int none = 0;
        const int left = Qt::LeftEdge;
        const int right = Qt::RightEdge;
        const int top = Qt::TopEdge;
        const int bottom = Qt::BottomEdge;
        // Parent 0,0 400x300; minimum 120x80.
        QTest::newRow("move") << QRect(50, 50, 200, 100) << none << QPoint(30, -20)
                              << QRect(80, 30, 200, 100);
        QTest::newRow("move past the left and top")
            << QRect(50, 50, 200, 100) << none << QPoint(-80, -90) << QRect(0, 0, 200, 100);
        // The move is clamped so the frame stays inside: x at most 400-200 = 200, and y at most
        // 300-100 = 200.
        QTest::newRow("move past the right and bottom")
            << QRect(50, 50, 200, 100) << none << QPoint(500, 500) << QRect(200, 200, 200, 100);
        // A frame larger than its 400x300 parent cannot move anywhere inside it, so it stays at
        // 0,0 unchanged.
        QTest::newRow("move a frame larger than the parent")
            << QRect(0, 0, 500, 400) << none << QPoint(30, 30) << QRect(0, 0, 500, 400);
        // Only the right edge is grabbed, so the width grows by 40 to 240 and the vertical 99 is
        // ignored.
        QTest::newRow("right edge") << QRect(50, 50, 200, 100) << right << QPoint(40, 99)
                                    << QRect(50, 50, 240, 100);
        // The right edge stops at the parent's right side, 400, so the width is 400-50 = 350.
        QTest::newRow("right edge stops at the parent")
            << QRect(50, 50, 200, 100) << right << QPoint(400, 0) << QRect(50, 50, 350, 100);
        // Moving the left edge by 150 would leave a width of 50. The minimum of 120 holds, so the
        // left edge stops at 250-120 = 130 while the right edge stays at 250.
        QTest::newRow("left edge keeps the minimum")
            << QRect(50, 50, 200, 100) << left << QPoint(150, 0) << QRect(130, 50, 120, 100);
        // The left edge would reach -40 but stops at 0, and the right edge stays at 250, so the
        // width is 250.
        QTest::newRow("left edge stops at the parent")
            << QRect(50, 50, 200, 100) << left << QPoint(-90, 0) << QRect(0, 50, 250, 100);
        // Both edges move: x 50-10 = 40, y 50-20 = 30, width 200+10 = 210, height 100+20 = 120.
        QTest::newRow("top-left corner")
            << QRect(50, 50, 200, 100) << (top | left) << QPoint(-10, -20) << QRect(40, 30, 210, 120);
        // Shrinking the bottom by 60 would leave a height of 40, which is raised to the minimum of
        // 80.
        QTest::newRow("bottom edge keeps the minimum")
            << QRect(50, 50, 200, 100) << bottom << QPoint(0, -60) << QRect(50, 50, 200, 80);
        // The width is clamped to 400-50 = 350, and the height to 300-50 = 250.
        QTest::newRow("bottom-right corner stops at the parent")
            << QRect(50, 50, 200, 100) << (bottom | right) << QPoint(300, 300) << QRect(50, 50, 350, 250);
    }
    void frameDrag()
    {
        QFETCH(QRect, start);
        QFETCH(int, edges);
        QFETCH(QPoint, delta);
        QFETCH(QRect, result);
        // The parent rect and the minimum size are passed in, so the rule is checked as a static
        // function with no widget.
        QCOMPARE(PlayerFrame::draggedGeometry(start, Qt::Edges(edges), delta, QRect(0, 0, 400, 300),
                                              QSize(120, 80)),
                 result);
    }

    // What a press on the frame takes: edges and corners of the borders;
    // nothing in the caption bar, which moves the frame.
    void frameEdges_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("edges");
        // A frame of 200x100: borders 4 wide, corner grips 14 long.
        QTest::newRow("caption") << QPoint(100, 10) << 0;
        QTest::newRow("left border") << QPoint(1, 50) << int(Qt::LeftEdge);
        // Border pixels run from 200-4 = 196 to 199, so x 198 is on the right border. In the same
        // way, y 97 falls within 96 to 99 on the bottom.
        QTest::newRow("right border") << QPoint(198, 50) << int(Qt::RightEdge);
        QTest::newRow("top border") << QPoint(100, 0) << int(Qt::TopEdge);
        QTest::newRow("bottom border") << QPoint(100, 97) << int(Qt::BottomEdge);
        QTest::newRow("top-left corner") << QPoint(2, 2) << int(Qt::TopEdge | Qt::LeftEdge);
        // On the top border, x 190 lies within the last 14 pixels (186 and up), so the press also
        // takes the right edge.
        QTest::newRow("top border near the right corner")
            << QPoint(190, 1) << int(Qt::TopEdge | Qt::RightEdge);
        // On the left border, y 90 lies within 100-14 = 86 and below, so the press also takes the
        // bottom edge.
        QTest::newRow("left border near the bottom corner")
            << QPoint(0, 90) << int(Qt::LeftEdge | Qt::BottomEdge);
        // Columns 0 to 3 form the left border, so x 4 is the first column inside it and takes no
        // edge.
        QTest::newRow("just inside the borders") << QPoint(4, 50) << 0;
    }
    void frameEdges()
    {
        QFETCH(QPoint, point);
        QFETCH(int, edges);
        QCOMPARE(int(PlayerFrame::edgesAt(point, QSize(200, 100))), edges);
    }
};

// QTEST_GUILESS_MAIN runs the slots with a QCoreApplication and no windowing, which is enough
// because every check here calls a pure function.
QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
