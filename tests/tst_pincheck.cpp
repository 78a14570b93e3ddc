// The PIN check's rules without a window: the request body for every kind of
// typed PIN, the reading of the service's answer, and where the dialog goes.

#include "pin/PinCheck.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// Qt Test runs each slot with a matching _data slot once per row, handing it that row's values
// through QFETCH.
class TestPinCheck : public QObject {
    Q_OBJECT
private slots:
    // Every row expects the same ident text. Only the pincode value changes, escaped by JSON
    // string rules.
    void requestBody_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("body");
        QTest::newRow("digits") << "1234"
                                << R"({"auth":{"ident":"+g_wqwa_scl+","pincode":"1234"}})";
        QTest::newRow("empty") << ""
                               << R"({"auth":{"ident":"+g_wqwa_scl+","pincode":""}})";
        QTest::newRow("Cyrillic") << "пин1"
                                  << R"({"auth":{"ident":"+g_wqwa_scl+","pincode":"пин1"}})";
        QTest::newRow("slash and braces stay") << "a/b{}"
                                               << R"({"auth":{"ident":"+g_wqwa_scl+","pincode":"a/b{}"}})";
        // An ordinary literal shows the escapes: the typed 12"34 must appear in the body as
        // 12\"34.
        QTest::newRow("quotation mark") << "12\"34"
                                        << "{\"auth\":{\"ident\":\"+g_wqwa_scl+\",\"pincode\":\"12\\\"34\"}}";
        // A PIN built to end the auth object and start a new key must stay inside the pincode
        // string, with a backslash before each of its quotes.
        QTest::newRow("closing the object early")
            << "\"}},\"x\":{\""
            << "{\"auth\":{\"ident\":\"+g_wqwa_scl+\",\"pincode\":\"\\\"}},\\\"x\\\":{\\\"\"}}";
        // In these raw literals the typed PIN holds one backslash and the body holds two.
        QTest::newRow("backslash") << R"(12\34)"
                                   << R"({"auth":{"ident":"+g_wqwa_scl+","pincode":"12\\34"}})";
        QTest::newRow("tab and newline") << "1\t2\n"
                                         << R"({"auth":{"ident":"+g_wqwa_scl+","pincode":"1\t2\n"}})";
        QTest::newRow("other control characters")
            << QStringLiteral("1\x01\x1f")
            << R"({"auth":{"ident":"+g_wqwa_scl+","pincode":"1\u0001\u001f"}})";
    }
    void requestBody()
    {
        QFETCH(QString, pin);
        QFETCH(QString, body);
        // Exact text fixes the key order and the escaping. The parse below then proves the PIN
        // comes back unchanged.
        const QString made = pinRequestBody(pin);
        QCOMPARE(made, body);
        // Always one valid JSON object that carries the PIN intact.
        QJsonParseError error{};
        // The body is parsed as UTF-8 bytes, so the Cyrillic row also checks that encoding keeps
        // the text intact.
        const QJsonDocument doc = QJsonDocument::fromJson(made.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(doc.object().value("auth").toObject().value("pincode").toString(), pin);
        QCOMPARE(doc.object().value("auth").toObject().value("ident").toString(),
                 QStringLiteral("+g_wqwa_scl+"));
    }

    void aPlainPinSitsBetweenFixedTexts()
    {
        QCOMPARE(qstrlen(pinRequestHead), 43u);
        QCOMPARE(qstrlen(pinRequestTail), 3u);
        const QString pin = QStringLiteral("0042Zz");
        // This sum holds only for PINs that need no escaping. For the six-character "0042Zz": 43 +
        // 6 + 3 = 52.
        QCOMPARE(pinRequestBody(pin).size(), 43 + pin.size() + 3);
    }

    // Taken together, the rows fix this rule. A valid JSON value that is not an object reads as
    // NotAnObject, even with spaces around it. Any other text is accepted only when a lowercase
    // "false" appears somewhere in it, even inside a word or in text that is not JSON.
    void answer_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("reading");
        // The enum is cast to int because the column is declared int, and answer() compares it the
        // same way.
        const int accepted = int(PinAnswer::Accepted);
        const int rejected = int(PinAnswer::Rejected);
        const int notAnObject = int(PinAnswer::NotAnObject);
        QTest::newRow("error false") << R"({"error":false})" << accepted;
        QTest::newRow("error true") << R"({"error":true})" << rejected;
        QTest::newRow("false inside a word") << R"({"status":"falsehood"})" << accepted;
        QTest::newRow("false deep inside") << R"({"a":[1,{"b":"x false y"}]})" << accepted;
        QTest::newRow("False") << R"({"error":"False"})" << rejected;
        QTest::newRow("FALSE") << R"({"error":"FALSE"})" << rejected;
        QTest::newRow("empty object") << "{}" << rejected;
        QTest::newRow("not JSON") << "<html>denied</html>" << rejected;
        QTest::newRow("not JSON with false") << "<html>false</html>" << accepted;
        QTest::newRow("two values with false") << "false,1" << accepted;
        QTest::newRow("empty") << "" << rejected;
        QTest::newRow("blank") << " \n" << rejected;
        QTest::newRow("bare false") << "false" << notAnObject;
        QTest::newRow("bare false with spaces") << " false \n" << notAnObject;
        QTest::newRow("array") << "[false]" << notAnObject;
        QTest::newRow("string") << R"("false")" << notAnObject;
        QTest::newRow("number") << "0" << notAnObject;
        QTest::newRow("null") << "null" << notAnObject;
    }
    void answer()
    {
        QFETCH(QString, answer);
        QFETCH(int, reading);
        QCOMPARE(int(readPinAnswer(answer)), reading);
    }

    // Expected top-left: the main frame corner plus the panel's lower right corner, minus half the
    // dialog frame.
    void placement_data()
    {
        QTest::addColumn<QPointF>("mainFrame");
        QTest::addColumn<QRectF>("panel");
        QTest::addColumn<QSizeF>("dialogFrame");
        QTest::addColumn<QPoint>("topLeft");
        // Centre on the panel's lower right corner: 100 + 378 - 110, 50 + 375 - 82.
        QTest::newRow("client-area size, even half up")
            << QPointF(100, 50) << QRectF(0, 0, 378, 375) << QSizeF(219, 164) << QPoint(368, 343);
        // Halves go to the even neighbour: 110.5 -> 110, 93.5 -> 94.
        QTest::newRow("framed dialog")
            << QPointF(10, 20) << QRectF(0, 0, 378, 375) << QSizeF(221, 187) << QPoint(278, 301);
        // Each term is rounded on its own, with halves going to the even neighbour: 10.5 to 10,
        // 2.5 to 2, 100.5 to 100, 3.5 to 4. Rounding the whole sum, 93.5, would give 94 instead of
        // 92.
        QTest::newRow("each term alone") << QPointF(10.5, 20.5) << QRectF(2.5, 3.5, 100.5, 50.5)
                                         << QSizeF(40, 20) << QPoint(10 + 2 + 100 - 20, 20 + 4 + 50 - 10);
        // Nothing is clamped to the screen: -300 + 100 - 110 = -310, and -20 + 100 - 82 = -2.
        QTest::newRow("off the screen's left edge")
            << QPointF(-300, -20) << QRectF(0, 0, 100, 100) << QSizeF(219, 164) << QPoint(-310, -2);
    }
    void placement()
    {
        QFETCH(QPointF, mainFrame);
        QFETCH(QRectF, panel);
        QFETCH(QSizeF, dialogFrame);
        QFETCH(QPoint, topLeft);
        QCOMPARE(pinDialogTopLeft(mainFrame, panel, dialogFrame), topLeft);
    }
};

// The GUI-less main makes a core application only, so these rules run without any window.
QTEST_GUILESS_MAIN(TestPinCheck)
#include "tst_pincheck.moc"
