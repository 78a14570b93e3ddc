#pragma once
// The programme guide as the list uses it: per guide channel, the programmes
// of a window around the time it was read, sorted, without overlaps, each
// with its title and the first lines of its description in the languages the
// interface can ask for.

#include <QHash>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>
#include <vector>

class QIODevice;

// A text in the first language the guide gave it, and in Russian and English
// when it gave those.
struct GuideText {
    QString first, ru, en;
    // The interface's language ("ru" or "en") when the guide has it, else the first.
    const QString& pick(const QString& language) const;
    bool isEmpty() const { return first.isEmpty(); }
};

struct Programme {
    qint64 start = 0; // seconds since the epoch, UTC
    qint64 stop = 0;
    GuideText title;
    GuideText desc; // its first lines only
};

struct GuideChannel {
    QString id;
    QStringList names;                 // display-names as given
    std::vector<Programme> programmes; // by start, none overlapping
};

struct GuideLimits {
    // Programmes kept: from this long before the reading time to this long after.
    qint64 keepBeforeSecs = 3600;
    qint64 keepAfterSecs = 24 * 3600;
    // A programme without a stop time ends with the next one, or after this.
    qint64 openEndSecs = 2 * 3600;
    int titleChars = 200;
    int descLines = 3;
    int descChars = 300;
    int namesPerChannel = 8;
    int idChars = 200;
    // What is kept (texts and records) stays under this; a guide that would
    // need more is kept up to here, as a partial guide.
    qint64 keptBytes = 64ll << 20;
    // Decompressed input read at most; the rest of a longer one is not read.
    qint64 inputBytes = 4ll << 30;
};

class Guide {
public:
    std::vector<GuideChannel> channels;
    // False when the input ended early, was malformed or hit a limit; what
    // was read before that is kept.
    bool complete = true;
    QString problem;
    qint64 keptBytes = 0;

    // The guide channel of a list channel: by id, else by a display-name
    // equal to name ignoring case and surrounding spaces; nullptr if none.
    const GuideChannel* find(const QString& id, const QString& name) const;
    int programmeCount() const;

    // Builds the lookups; the reader calls it once the channels are final.
    void index();

private:
    QHash<QString, int> m_byId;
    QHash<QString, int> m_byName;
};

// The programme on at now, and the one after it (either may be missing).
struct NowNext {
    const Programme* now = nullptr;
    const Programme* next = nullptr;
};
NowNext nowNext(const GuideChannel& channel, qint64 now);
// When what nowNext gives next changes after now; nullopt when never.
std::optional<qint64> nextBoundary(const GuideChannel& channel, qint64 now);

// An XMLTV time, "20261213183000 +0300" (seconds, minutes or hours may be
// left off; no zone means UTC), as seconds since the epoch; nullopt when it
// is not one.
std::optional<qint64> parseXmltvTime(QStringView text);

// Reads an XMLTV guide, plain or gzip-compressed (told by its first bytes),
// keeping the programmes around now (seconds since the epoch). Bad input
// gives what was read before the fault. cancel, when set, stops the reading.
Guide readGuide(QIODevice& in, qint64 now, const GuideLimits& limits = {},
                const std::atomic<bool>* cancel = nullptr);
Guide readGuide(const QByteArray& bytes, qint64 now, const GuideLimits& limits = {});

// What the list shows: "HH:MM Title" for the programme on now, in local time.
QString programmeLine(const Programme& programme, const QString& language);
// The tooltip: now and next with their times and first description lines (rich text).
QString programmeToolTip(const NowNext& programmes, const QString& language);
