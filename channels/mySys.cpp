/*
 * Cuts a URL down to its last path segment; iconFileName also cuts at backslashes and turns names
 * unfit for a folder into the empty text.
 */
#include "channels/mySys.h"

#include <algorithm>

QString ExtractUrlFileName(const QString& url)
{
    return url.mid(url.lastIndexOf(QLatin1Char('/')) + 1);
}

QString iconFileName(const QString& url)
{
    // With no separator both searches give -1, so cut + 1 is 0 and the whole URL is the name.
    const qsizetype cut = std::max(url.lastIndexOf(QLatin1Char('/')), url.lastIndexOf(QLatin1Char('\\')));
    const QString name = url.mid(cut + 1);
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    const bool unsafe = std::any_of(name.cbegin(), name.cend(), [](QChar c) {
        return c == QLatin1Char(':') || c.category() == QChar::Other_Control;
    });
    return unsafe ? QString() : name;
}
