#include "channels/PlaylistAnswer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <algorithm>
#include <cmath>

QString jsonValueText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double d = value.toDouble();
        double whole = 0;
        if (std::modf(d, &whole) == 0.0 && std::fabs(d) < 9.2e18)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    return {};
}

QString streamAddressPrefix(bool relayOn, const QString& relayText)
{
    return relayOn ? QStringLiteral("http://") + relayText + QStringLiteral("/udp/")
                   : QStringLiteral("udp://@");
}

QString composeStreamAddress(const QString& prefix, const QString& host, const QString& port)
{
    return prefix + host + QLatin1Char(':') + port;
}

QJsonArray channelArrayOf(const QByteArray& answer)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(answer, &error);
    if (error.error != QJsonParseError::NoError)
        throw PlaylistError("the answer is not JSON: " + error.errorString().toStdString());
    if (!doc.isObject())
        throw PlaylistError("the answer is not a JSON object");
    const QJsonValue result = doc.object().value(QLatin1String("result"));
    if (!result.isArray())
        throw PlaylistError("\"result\" is missing or not an array");

    const QJsonArray outer = result.toArray();
    QJsonArray channels = outer;
    for (const QJsonValue& element : outer) {
        if (!element.isArray())
            throw PlaylistError("an element of \"result\" is not an array");
        channels = element.toArray();
    }
    if (channels.isEmpty())
        throw PlaylistError("the channel array is empty");
    return channels;
}

namespace {

using ChannelArraySpan = ChannelArray::Span;

bool hasControlCharacter(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

bool isPortNumber(const QString& text)
{
    if (text.isEmpty() || text.size() > 5)
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const int port = text.toInt();
    return port >= 1 && port <= 65535;
}

// Finds where the values of an answer begin and end, so that each can be
// handed to QJsonDocument on its own. It checks only the frame between the
// values: every value it cuts out is checked by QJsonDocument, wrapped in as
// many arrays as it had containers around it in the answer, so that nesting
// counts the same. An answer passes both only if QJsonDocument would take it
// whole.
class AnswerFrame {
public:
    explicit AnswerFrame(const QByteArray& text) : text_(text), end_(text.size())
    {
        // QJsonDocument skips a UTF-8 byte order mark before a longer text.
        if (end_ > 3 && text.startsWith("\xEF\xBB\xBF"))
            pos_ = 3;
    }

    // Skips the whitespace QJsonDocument skips; false at the end of the text.
    bool space()
    {
        while (pos_ < end_) {
            const char c = text_[pos_];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return true;
            ++pos_;
        }
        return false;
    }
    // The next character after whitespace, taken; 0 at the end.
    char token() { return space() ? text_[pos_++] : 0; }
    char peek() { return space() ? text_[pos_] : 0; }
    bool atEnd() { return !space(); }
    void moveTo(qsizetype pos) { pos_ = pos; }
    qsizetype pos() const { return pos_; }

    // Cuts out the value that starts here, or refuses.
    ChannelArraySpan value()
    {
        if (!space())
            refuse();
        const qsizetype begin = pos_;
        const char first = text_[pos_];
        deepest_ = 0;
        if (first == '"') {
            skipString();
        } else if (first == '[' || first == '{') {
            qsizetype depth = 0;
            deepest_ = 0;
            do {
                if (pos_ >= end_)
                    refuse();
                const char c = text_[pos_];
                if (c == '"') {
                    skipString();
                    continue;
                }
                if (c == '[' || c == '{')
                    deepest_ = std::max(deepest_, ++depth);
                else if (c == ']' || c == '}')
                    --depth;
                ++pos_;
            } while (depth > 0);
        } else {
            while (pos_ < end_) {
                const char c = text_[pos_];
                if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == ']' || c == '}')
                    break;
                ++pos_;
            }
            if (pos_ == begin)
                refuse();
        }
        return {begin, pos_};
    }

    // The value of a span, checked by QJsonDocument at the given depth (the
    // containers around it in the answer).
    QJsonValue parse(ChannelArraySpan span, int depth) const
    {
        QByteArray wrapped;
        wrapped.reserve(span.end - span.begin + 2 * depth);
        wrapped.append(depth, '[');
        wrapped.append(text_.constData() + span.begin, span.end - span.begin);
        wrapped.append(depth, ']');
        QJsonParseError error{};
        QJsonValue value = QJsonDocument::fromJson(wrapped, &error).array();
        if (error.error != QJsonParseError::NoError)
            throw PlaylistError("the answer is not JSON: " + error.errorString().toStdString());
        for (int i = 0; i < depth; ++i)
            value = value.toArray().at(0);
        return value;
    }

    // The same for the value just cut out by value(). An object or an array
    // whose nesting cannot reach the limit is parsed where it stands, without
    // a copy: QJsonDocument takes it alone as it takes it in the answer.
    QJsonValue parseLast(ChannelArraySpan span, int depth) const
    {
        if (deepest_ == 0 || deepest_ + depth > nestingLimit)
            return parse(span, depth);
        return parseContainer(span);
    }

    // A value known to be a well-formed object or array.
    QJsonValue parseContainer(ChannelArraySpan span) const
    {
        const QByteArray bytes =
            QByteArray::fromRawData(text_.constData() + span.begin, span.end - span.begin);
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError)
            throw PlaylistError("the answer is not JSON: " + error.errorString().toStdString());
        return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    }

    [[noreturn]] static void refuse() { throw PlaylistError("the answer is not JSON"); }

private:
    void skipString()
    {
        ++pos_; // the opening quote
        while (pos_ < end_) {
            const char c = text_[pos_];
            if (c == '"') {
                ++pos_;
                return;
            }
            pos_ += c == '\\' ? 2 : 1;
        }
        refuse();
    }

    // QJsonDocument's limit of containers within containers.
    static constexpr qsizetype nestingLimit = 1024;

    const QByteArray& text_;
    qsizetype pos_ = 0;
    qsizetype end_;
    qsizetype deepest_ = 0; // containers within the last value cut out, itself included
};

// The elements of the array that starts at the frame's position, with depth
// containers around that array; each is checked when check is set.
QList<ChannelArraySpan> arrayElements(AnswerFrame& frame, int depth, bool check)
{
    QList<ChannelArraySpan> spans;
    if (frame.token() != '[')
        AnswerFrame::refuse();
    if (frame.peek() == ']') {
        frame.token();
        return spans;
    }
    for (;;) {
        const ChannelArraySpan span = frame.value();
        if (check)
            frame.parseLast(span, depth + 1);
        spans.append(span);
        const char next = frame.token();
        if (next == ']')
            return spans;
        if (next != ',')
            AnswerFrame::refuse();
    }
}

} // namespace

QJsonValue ChannelArray::at(qsizetype i) const
{
    // Parsed again on its own; it was checked where it stands in the answer.
    const AnswerFrame frame(answer_);
    const Span span = spans_.at(i);
    const char first = answer_.at(span.begin);
    return first == '{' || first == '[' ? frame.parseContainer(span) : frame.parse(span, 1);
}

ChannelArray readChannelArray(const QByteArray& answer)
{
    AnswerFrame frame(answer);
    if (frame.token() != '{')
        throw PlaylistError("the answer is not a JSON object");

    // The members of the answer object. Which of them is "result" is left to
    // QJsonObject, given the keys with each value replaced by its place: it
    // keeps the last of equal keys, and its lookup has quirks of its own (a
    // key that decodes to "result" after a byte order mark is not found).
    struct Member {
        ChannelArraySpan key, value;
    };
    QList<Member> members;
    QByteArray keys = "{";
    if (frame.peek() == '}') {
        frame.token();
    } else {
        for (;;) {
            if (frame.peek() != '"')
                AnswerFrame::refuse();
            Member member;
            member.key = frame.value();
            if (frame.token() != ':')
                AnswerFrame::refuse();
            member.value = frame.value();
            keys += QByteArrayView(answer.constData() + member.key.begin, member.key.end - member.key.begin);
            keys += ':' + QByteArray::number(members.size()) + ',';
            members.append(member);
            const char next = frame.token();
            if (next == '}')
                break;
            if (next != ',')
                AnswerFrame::refuse();
        }
    }
    if (!frame.atEnd())
        AnswerFrame::refuse();
    if (keys.endsWith(','))
        keys.chop(1);
    keys += '}';
    QJsonParseError keysError{};
    const QJsonValue chosen =
        QJsonDocument::fromJson(keys, &keysError).object().value(QLatin1String("result"));
    if (keysError.error != QJsonParseError::NoError)
        AnswerFrame::refuse();
    for (qsizetype i = 0; i < members.size(); ++i)
        if (chosen.isUndefined() || i != chosen.toInteger())
            frame.parse(members.at(i).value, 1);
    if (chosen.isUndefined())
        throw PlaylistError("\"result\" is missing or not an array");
    const ChannelArraySpan* result = &members.at(chosen.toInteger()).value;
    if (answer.at(result->begin) != '[')
        throw PlaylistError("\"result\" is missing or not an array");

    // "result": arrays, the last of which holds the channels.
    AnswerFrame inResult(answer);
    inResult.moveTo(result->begin);
    const QList<ChannelArraySpan> outer = arrayElements(inResult, 1, false);
    if (inResult.pos() != result->end)
        AnswerFrame::refuse();
    if (outer.isEmpty())
        throw PlaylistError("the channel array is empty");
    for (const ChannelArraySpan& element : outer)
        if (answer.at(element.begin) != '[')
            throw PlaylistError("an element of \"result\" is not an array");
    for (qsizetype i = 0; i + 1 < outer.size(); ++i)
        frame.parse(outer.at(i), 2);

    AnswerFrame inChannels(answer);
    inChannels.moveTo(outer.last().begin);
    ChannelArray channels;
    channels.answer_ = answer;
    channels.spans_ = arrayElements(inChannels, 2, true);
    if (inChannels.pos() != outer.last().end)
        AnswerFrame::refuse();
    if (channels.spans_.isEmpty())
        throw PlaylistError("the channel array is empty");
    return channels;
}

ChannelMembers readChannelMembers(const QJsonValue& element)
{
    if (!element.isObject())
        throw PlaylistError("a channel is not a JSON object");
    const QJsonObject object = element.toObject();
    auto member = [&object](const char* name) {
        const auto it = object.constFind(QLatin1String(name));
        if (it == object.constEnd())
            throw PlaylistError(std::string("a channel lacks \"") + name + "\"");
        return jsonValueText(*it);
    };
    ChannelMembers m;
    // Read in this order so that the first missing member is the one reported.
    m.no = member("no");
    m.id = member("id");
    m.icon = member("icon");
    m.name = member("name");
    m.host = member("host");
    m.port = member("port");
    m.pincode = member("pincode");
    if (hasControlCharacter(m.host) || hasControlCharacter(m.port) || hasControlCharacter(m.icon))
        throw PlaylistError("a channel's host, port or icon holds a control character");
    if (!isPortNumber(m.port))
        throw PlaylistError("a channel's port is not a number from 1 to 65535");
    return m;
}
