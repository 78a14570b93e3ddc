#pragma once

#include <QString>

// The text after the last "/" of url: the whole text when there is none, the
// empty text when url ends with "/".
QString ExtractUrlFileName(const QString& url);
