#include "channels/mySys.h"

QString ExtractUrlFileName(const QString& url)
{
    return url.mid(url.lastIndexOf(QLatin1Char('/')) + 1);
}
