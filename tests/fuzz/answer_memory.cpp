// Peak memory of reading a long channel-list answer, from its bytes to the
// channels' members, with the whole-document reader (channelArrayOf) or the
// one that keeps only the elements' places (readChannelArray).
//
// bench_answermemory bytes|whole|framed [megabytes] [text]
//   bytes   makes the answer only: the floor the other two stand on
//   text    goes through the answer text first, as the program does (the
//           request routine decodes the bytes, the handler encodes them again)
// Prints the peak resident size (getrusage), the time taken and the count.

#include "channels/PlaylistAnswer.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

namespace {

QByteArray answerOf(qint64 megabytes)
{
    const qint64 target = megabytes * 1000 * 1000;
    QByteArray answer;
    answer.reserve(target + 256);
    answer += "{\"result\":[[";
    for (int i = 1; answer.size() < target; ++i) {
        if (i > 1)
            answer += ',';
        answer += "{\"no\":" + QByteArray::number(i) + ",\"id\":" + QByteArray::number(i) +
                  ",\"icon\":\"http://ico.example.net/STB/img/ico/" + QByteArray::number(i % 500) +
                  ".gif\",\"name\":\"Канал " + QByteArray::number(i) + "\",\"host\":\"233.252." +
                  QByteArray::number(i / 250 % 256) + "." + QByteArray::number(i % 250) +
                  "\",\"port\":1234,\"pincode\":\"\"}";
    }
    answer += "]]}";
    return answer;
}

long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

template <typename Channels> qint64 readAll(const Channels& channels)
{
    qint64 length = 0;
    const QString prefix = streamAddressPrefix(false, {});
    for (qsizetype i = 0; i < channels.size(); ++i) {
        const ChannelMembers m = readChannelMembers(channels.at(i));
        length += composeStreamAddress(prefix, m.host, m.port).size();
    }
    return length;
}

} // namespace

int main(int argc, char* argv[])
{
    const char* mode = argc > 1 ? argv[1] : "framed";
    const qint64 megabytes = argc > 2 ? std::atoll(argv[2]) : 100;
    const bool viaText = argc > 3 && std::strcmp(argv[3], "text") == 0;

    QByteArray answer = answerOf(megabytes);
    const qsizetype size = answer.size();
    QElapsedTimer clock;
    clock.start();
    if (viaText) {
        const QString text = QString::fromUtf8(answer);
        answer = QByteArray();
        answer = text.toUtf8();
    }
    qsizetype channels = 0;
    if (std::strcmp(mode, "whole") == 0) {
        const QJsonArray array = channelArrayOf(answer);
        channels = array.size();
        readAll(array);
    } else if (std::strcmp(mode, "framed") == 0) {
        const ChannelArray array = readChannelArray(answer);
        channels = array.size();
        readAll(array);
    }
    std::printf("%s%s: answer %.1f MB, %lld channels, %lld ms, peak RSS %.1f MiB\n", mode,
                viaText ? " via text" : "", size / 1e6, static_cast<long long>(channels),
                static_cast<long long>(clock.elapsed()), peakKiB() / 1024.0);
    return 0;
}
