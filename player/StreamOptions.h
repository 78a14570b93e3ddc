#pragma once
// The options each stream's media gets, chosen for a quick change of channel,
// and the hook through which an operator or a benchmark tries others.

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
