/*
 * Loads the sample channel records stored as a resource with the program into a table, registering
 * that resource once on first use and appending one row per JSON record.
 */
#include "channels/SampleChannels.h"

#include "channels/ClientDataSet.h"
#include "channels/PlaylistAnswer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

static void registerSampleChannels()
{
    Q_INIT_RESOURCE(channels);
}

void loadSampleChannels(ClientDataSet& table)
{
    // The comma expression runs the registration on the first call only.
    static const bool registered = (registerSampleChannels(), true);
    (void)registered;
    QFile file(QStringLiteral(":/channels/sample_channels.json"));
    // A missing resource leaves the table unchanged.
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Text that is not a JSON array yields an empty array, so nothing is appended.
    const QJsonArray records = QJsonDocument::fromJson(file.readAll()).array();
    for (const QJsonValue& value : records) {
        const QJsonObject r = value.toObject();
        // "chnN" and "id" may be numbers, turned to decimal text; the other four are read only as
        // strings, empty otherwise.
        table.AppendRecord(
            jsonValueText(r.value(QLatin1String("chnN"))), jsonValueText(r.value(QLatin1String("id"))),
            r.value(QLatin1String("image")).toString(), r.value(QLatin1String("title")).toString(),
            r.value(QLatin1String("location")).toString(), r.value(QLatin1String("pin")).toString());
    }
    table.First();
}
