#pragma once
// The demo service's programme guide: half-hour programmes for each channel
// from two hours before a time to a day after it, as XMLTV.

#include <QByteArray>
#include <QJsonArray>
#include <QString>

struct DemoProgramme {
    qint64 start = 0; // seconds since the epoch
    qint64 stop = 0;
    QString title; // Russian
    QString titleEn;
};

// The programme on at time on the channel at position index of the channel file.
DemoProgramme demoProgrammeAt(int index, qint64 time);

// The guide for these channels around time, in XMLTV.
QByteArray demoGuide(const QJsonArray& channels, qint64 time);

// gzip-compressed bytes.
QByteArray gzipped(const QByteArray& plain);
