#pragma once
// Reading the channel-list service's answer and composing stream addresses.
// Pure rules over plain values; the main window's handler drives them.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonValue>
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

struct ChannelMembers {
    QString no, id, icon, name, host, port, pincode;
};

// Reads the seven required members of one channel element; throws
// PlaylistError when the element is not an object or lacks a member.
ChannelMembers readChannelMembers(const QJsonValue& element);
