// Screenshots of the end-to-end harness's display, and the evidence it keeps
// of a failed test.

#include "E2EHarness.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QtEndian>

namespace {

quint32 bigEndianAt(const QByteArray& bytes, int field)
{
    return qFromBigEndian<quint32>(bytes.constData() + 4 * field);
}

} // namespace

QImage E2EHarness::screenshot() const
{
    // The framebuffer file is an XWD image: a big-endian header, a colour
    // map, then the pixels.
    QFile file(fbFile_);
    if (fbFile_.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 100)
        return {};
    const quint32 headerSize = bigEndianAt(bytes, 0);
    const int width = static_cast<int>(bigEndianAt(bytes, 4));
    const int height = static_cast<int>(bigEndianAt(bytes, 5));
    const quint32 byteOrder = bigEndianAt(bytes, 7);
    const quint32 bitsPerPixel = bigEndianAt(bytes, 11);
    const int bytesPerLine = static_cast<int>(bigEndianAt(bytes, 12));
    const quint32 colours = bigEndianAt(bytes, 19);
    // The pixels follow the header and 12 bytes per colour-map entry: a 100-byte header with 256
    // entries puts them at byte 3172.
    const qsizetype offset = headerSize + colours * 12;
    // Any other pixel layout, or a file too short to hold every line, gives a null image, as a
    // missing file does.
    if (bitsPerPixel != 32 || byteOrder != 0 || offset + qsizetype(bytesPerLine) * height > bytes.size())
        return {};
    // The image is built over bytes, which is freed on return, so copy() gives it pixels of its
    // own.
    const auto* pixels = reinterpret_cast<const uchar*>(bytes.constData() + offset);
    // Least significant byte first, 32 bits a pixel: the layout of RGB32.
    return QImage(pixels, width, height, bytesPerLine, QImage::Format_RGB32).copy();
}

void E2EHarness::keepEvidence(const QString& tag) const
{
    const QString dir = QStringLiteral(QUORVANE_E2E_ARTIFACTS);
    QDir().mkpath(dir);
    // Each file is named folder/application-testfunction-tag with a .png, .log or .windows ending;
    // one that cannot be written is skipped without error.
    const QString base = QStringLiteral("%1/%2-%3-%4")
                             .arg(dir, QCoreApplication::applicationName(),
                                  QString::fromLatin1(QTest::currentTestFunction()), tag);
    const QImage shot = screenshot();
    if (!shot.isNull() && shot.save(base + QStringLiteral(".png")))
        qInfo("screenshot kept in %s.png", qPrintable(base));
    QFile log(base + QStringLiteral(".log"));
    if (log.open(QIODevice::WriteOnly)) {
        log.write(programLog().toUtf8());
        qInfo("program log kept in %s.log", qPrintable(base));
    }
    // Which windows were where: the player's and the media library's among them.
    QFile windows(base + QStringLiteral(".windows"));
    if (windows.open(QIODevice::WriteOnly))
        windows.write(
            tool(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}).toUtf8());
}

E2EHarness::PictureWatch E2EHarness::watchPicture(const QRect& area, QColor colour, int tolerance,
                                                  int durationMs, double shownShare) const
{
    PictureWatch seen;
    QElapsedTimer clock;
    clock.start();
    QImage previous;
    // lastChange is when the picture last differed; absentSince is when the share fell below
    // shownShare, or -1 while it is shown.
    qint64 lastChange = 0;
    qint64 absentSince = -1;
    while (clock.elapsed() < durationMs) {
        const QImage shot = screenshot();
        const qint64 now = clock.elapsed();
        const QImage picture = shot.copy(area);
        // The first look always differs from the null previous image, so the first still stretch
        // runs from the start to that look.
        if (picture != previous) {
            seen.longestStillMs = std::max(seen.longestStillMs, now - lastChange);
            lastChange = now;
            previous = picture;
        }
        const double share = colourShare(shot, area, colour, tolerance);
        seen.lowestShare = std::min(seen.lowestShare, share);
        // Away from the first look without the colour to the first look with
        // it again.
        if (share >= shownShare && absentSince >= 0) {
            seen.longestAbsentMs = std::max(seen.longestAbsentMs, now - absentSince);
            absentSince = -1;
        } else if (share < shownShare && absentSince < 0) {
            absentSince = now;
        }
        ++seen.looks;
        // Waits about a millisecond while handling events before the next screenshot.
        QTest::qWait(1);
    }
    // Stretches still open when time runs out count up to the end, so a picture frozen throughout
    // reports about durationMs.
    seen.longestStillMs = std::max(seen.longestStillMs, clock.elapsed() - lastChange);
    if (absentSince >= 0)
        seen.longestAbsentMs = std::max(seen.longestAbsentMs, clock.elapsed() - absentSince);
    return seen;
}
