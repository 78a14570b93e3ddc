#pragma once
// Reading the channel-list service's answer and composing stream addresses.
// Pure rules over plain values; the main window's handler drives them.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <stdexcept>

class PlaylistError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one body the channel-list request sends.
inline constexpr char channelListRequestBody[] = R"({"auth":{"ident":"Quorvane"},"req":{"channel":""}})";

// A member value as text: a string's characters, a number's decimal text
// (integers without a decimal point), the empty text for anything else.
QString jsonValueText(const QJsonValue& value);

// "udp://@" without a relay; "http://" + relay + "/udp/" with one.
QString streamAddressPrefix(bool relayOn, const QString& relayText);
QString composeStreamAddress(const QString& prefix, const QString& host, const QString& port);

// The channel array of an answer: the last element of "result" (which must
// hold only arrays), or "result" itself when it is empty. Throws PlaylistError
// when the answer is not of that shape or the channel array is empty.
QJsonArray channelArrayOf(const QByteArray& answer);

// The same channel array, read without building the whole document: the
// answer is checked whole, as channelArrayOf checks it, but only the places of
// the channel elements are kept, and each element is parsed when it is asked
// for. A long list then costs little more than its own bytes.
class ChannelArray {
public:
    qsizetype size() const { return spans_.size(); }
    bool isEmpty() const { return spans_.isEmpty(); }
    // Element i, as channelArrayOf(answer).at(i) gives it.
    QJsonValue at(qsizetype i) const;

    struct Span { // of one element in the answer's bytes
        qsizetype begin = 0;
        qsizetype end = 0;
    };

private:
    friend ChannelArray readChannelArray(const QByteArray& answer);
    QByteArray answer_; // shared with the caller's bytes, not copied
    QList<Span> spans_;
};

// Reads as channelArrayOf does and throws PlaylistError for the same answers.
ChannelArray readChannelArray(const QByteArray& answer);

struct ChannelMembers {
    QString no, id, icon, name, host, port, pincode;
};

// Reads the seven required members of one channel element; throws
// PlaylistError when the element is not an object, lacks a member, has a
// control character in "host", "port" or "icon", or a "port" that is not a
// number from 1 to 65535: such a record would make an address or a file name
// that is not the service's.
ChannelMembers readChannelMembers(const QJsonValue& element);
