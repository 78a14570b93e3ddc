#include "player/StreamOptions.h"

#include <QtGlobal>

QList<QByteArray> defaultStreamOptions()
{
    return {
        // The library waits this long for data before it starts the clock;
        // its default of a second is most of what a change of channel costs.
        QByteArrayLiteral(":network-caching=300"),
    };
}

QList<QByteArray> parseStreamOptions(const QByteArray& text)
{
    QList<QByteArray> options;
    for (const QByteArray& part : text.simplified().split(' ')) {
        if (!part.isEmpty())
            options << part;
    }
    return options;
}

QList<QByteArray> streamOptions()
{
    if (qEnvironmentVariableIsSet("QUORVANE_MEDIA_OPTIONS"))
        return parseStreamOptions(qgetenv("QUORVANE_MEDIA_OPTIONS"));
    return defaultStreamOptions();
}
