#pragma once
// The options each stream's media gets, chosen for a quick change of channel
// that stays smooth, and the hooks through which benchmarks try others.

#include <QByteArray>
#include <QList>

// The options handed to libvlc_media_add_option, in order. The environment
// variable QUORVANE_MEDIA_OPTIONS, when set, replaces them (options separated
// by spaces; empty for none): benchmarks compare sets without a rebuild.
QList<QByteArray> streamOptions();
// The options the program uses unless told otherwise.
QList<QByteArray> defaultStreamOptions();
// Parses a space-separated list of options; blanks between them are ignored.
QList<QByteArray> parseStreamOptions(const QByteArray& text);
// True when QUORVANE_INSTANCE_PER_START is set to 1: benchmarks compare the
// library instance made at each start with the one kept for the run.
bool instancePerStartAsked();
