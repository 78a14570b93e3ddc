// Fuzz target: every input is read as the channel-list service's answer, by
// both readers of the channel array, which must agree on what they take and
// refuse and on each channel element; each element's members are read, the
// stream addresses composed and the icon file name cut, with their promises
// checked. Every input is also read as an XMLTV guide, plain and gzip-
// compressed. A failed promise aborts, and libFuzzer keeps the input.
//
// Built by scripts/fuzz (clang, libFuzzer, AddressSanitizer, UBSan).

#include "channels/Guide.h"
#include "channels/PlaylistAnswer.h"
#include "channels/mySys.h"

#include "demo/DemoGuide.h"
#include "pin/PinCheck.h"

#include <QByteArray>
#include <QJsonArray>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

[[noreturn]] void broken(const char* promise)
{
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

void readChannel(const QJsonValue& element)
{
    ChannelMembers m;
    try {
        m = readChannelMembers(element);
    } catch (const PlaylistError&) {
        return; // a bad record; the list stops there
    }
    for (const QString* text : {&m.host, &m.port, &m.icon})
        for (QChar c : *text)
            if (isControl(c))
                broken("no control character in host, port or icon");
    bool number = false;
    const int port = m.port.toInt(&number);
    if (!number || port < 1 || port > 65535 ||
        !std::all_of(m.port.cbegin(), m.port.cend(), [](QChar c) { return c >= '0' && c <= '9'; }))
        broken("a port from 1 to 65535, in digits");

    const QString direct = composeStreamAddress(streamAddressPrefix(false, {}), m.host, m.port);
    const QString relayed =
        composeStreamAddress(streamAddressPrefix(true, "198.51.100.7:8080"), m.host, m.port);
    if (!direct.startsWith("udp://@") || !direct.endsWith(':' + m.port) ||
        !relayed.startsWith("http://198.51.100.7:8080/udp/") || !relayed.endsWith(':' + m.port))
        broken("an address is the prefix, the host, ':' and the port");

    if (ExtractUrlFileName(m.icon).contains('/'))
        broken("ExtractUrlFileName holds no '/'");
    const QString icon = iconFileName(m.icon);
    if (icon == "." || icon == ".." || icon.contains('/') || icon.contains('\\') || icon.contains(':') ||
        std::any_of(icon.cbegin(), icon.cend(), isControl))
        broken("iconFileName names a file inside the icon folder");
}

void readChannelListAnswer(const QByteArray& answer)
{
    std::optional<QJsonArray> whole;
    try {
        whole = channelArrayOf(answer);
    } catch (const PlaylistError&) {
    }
    std::optional<ChannelArray> framed;
    try {
        framed = readChannelArray(answer);
    } catch (const PlaylistError&) {
    }
    if (whole.has_value() != framed.has_value())
        broken("both readers take and refuse the same answers");
    if (!whole)
        return;
    if (whole->size() != framed->size() || whole->isEmpty())
        broken("both readers find the same, non-empty channel array");
    for (qsizetype i = 0; i < whole->size(); ++i) {
        const QJsonValue element = framed->at(i);
        if (element != whole->at(i))
            broken("both readers give the same channel elements");
        readChannel(element);
    }
}

// ---- Hook: the PIN answer reader ------------------------------------------
// The PIN answer reader must not crash on any text, and accepts a PIN only
// where the answer says "false".
void readPinAnswerCase(const QByteArray& answer)
{
    const QString text = QString::fromUtf8(answer);
    const PinAnswer verdict = readPinAnswer(text);
    if (verdict == PinAnswer::Accepted && !text.contains(QLatin1String("false")))
        std::abort();
}

// ---- Hook: the guide reader ------------------------------------------------
// Whatever the input, what is kept stays within the limits, each channel's
// programmes follow one another without overlap, and the same bytes
// gzip-compressed read the same.

void readGuideCase(const QByteArray& bytes)
{
    constexpr qint64 now = 1797175800; // 2026-12-13 15:30 UTC
    GuideLimits limits;
    limits.keptBytes = 64 * 1024;
    limits.titleChars = 40;
    limits.descChars = 60;
    const Guide guide = readGuide(bytes, now, limits);
    if (guide.keptBytes > limits.keptBytes)
        broken("what is kept stays within its bound");
    if (guide.complete != guide.problem.isEmpty())
        broken("a guide is complete exactly when no problem is told");
    for (const GuideChannel& c : guide.channels) {
        if (c.id.isEmpty() || guide.find(c.id, {}) == nullptr)
            broken("every channel is found by its id");
        for (size_t i = 0; i < c.programmes.size(); ++i) {
            const Programme& p = c.programmes[i];
            if (p.stop <= p.start || p.stop <= now - limits.keepBeforeSecs ||
                p.start >= now + limits.keepAfterSecs)
                broken("a programme kept lies in the window and ends after it starts");
            if (i > 0 && c.programmes[i - 1].stop > p.start)
                broken("programmes follow one another without overlap");
            if (p.title.first.size() > limits.titleChars || p.desc.first.size() > limits.descChars)
                broken("texts are cut to their limits");
        }
    }
    if (bytes.startsWith("\x1f\x8b"))
        return;
    const Guide unpacked = readGuide(gzipped(bytes), now, limits);
    if (unpacked.programmeCount() != guide.programmeCount() || unpacked.complete != guide.complete ||
        unpacked.channels.size() != guide.channels.size())
        broken("the same guide gzip-compressed reads the same");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray answer =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    readChannelListAnswer(answer);
    readPinAnswerCase(answer);
    readGuideCase(answer);
    return 0;
}
