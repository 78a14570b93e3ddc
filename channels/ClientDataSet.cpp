/*
 * Keeps the channel table as a vector of records with a cursor and an end flag, in the manner of a
 * dataset. Appending parses and cuts the field texts, and every cursor move keeps the cursor on a
 * valid index whenever the table is non-empty.
 */
#include "channels/ClientDataSet.h"

std::optional<qint32> readIntegerField(const QString& text, const char* fieldName)
{
    // Emptiness is tested before trimming, so a text of only spaces is not empty. It trims to
    // nothing, fails toInt and throws.
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    // toInt with base 10 fails on text beyond the qint32 range, so an overflowing number is
    // refused like any other bad text.
    const qint32 value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw FieldValueError(QStringLiteral("'%1' is not a valid integer value for field '%2'")
                                  .arg(text, QLatin1String(fieldName))
                                  .toStdString());
    return value;
}

void ClientDataSet::AppendRecord(const QString& chnN, const QString& id, const QString& image,
                                 const QString& title, const QString& location, const QString& pin)
{
    ChannelRecord record;
    // Both integer fields are parsed before anything is stored, so a FieldValueError leaves the
    // table and cursor untouched.
    record.chnN = readIntegerField(chnN, "chnN");
    record.id = readIntegerField(id, "id");
    // left counts UTF-16 code units, so a 140-wide field keeps the first 140 of them.
    record.image = image.left(imageWidth);
    record.title = title.left(titleWidth);
    record.location = location.left(locationWidth);
    record.pin = pin.left(pinWidth);
    m_records.push_back(std::move(record));
    m_cursor = RecordCount() - 1;
    m_eof = false;
}

void ClientDataSet::EmptyDataSet()
{
    m_records.clear();
    m_cursor = 0;
    m_eof = true;
}

bool ClientDataSet::Locate(Field field, const QString& value)
{
    for (int i = 0; i < RecordCount(); ++i) {
        // Comparison is on the text form, so for an integer field "007" does not match a stored 7,
        // whose text is "7".
        if (fieldText(m_records[i], field) == value) {
            m_cursor = i;
            m_eof = false;
            return true;
        }
    }
    return false;
}

void ClientDataSet::First()
{
    m_cursor = 0;
    // On an empty table Eof is true at once, so a First/Eof/Next loop runs zero times.
    m_eof = m_records.empty();
}

void ClientDataSet::Next()
{
    if (m_eof)
        return;
    if (m_cursor + 1 < RecordCount())
        ++m_cursor;
    else
        m_eof = true; // past the last record; the last one stays readable
}

const ChannelRecord* ClientDataSet::Current() const
{
    if (m_records.empty())
        return nullptr;
    // Every assignment to m_cursor is a valid index or zero, so indexing is in range whenever the
    // table is non-empty.
    return &m_records[m_cursor];
}

QString ClientDataSet::FieldText(Field field) const
{
    const ChannelRecord* record = Current();
    return record ? fieldText(*record, field) : QString();
}

QString ClientDataSet::fieldText(const ChannelRecord& record, Field field)
{
    switch (field) {
    case Field::chnN:
        // An empty integer field reads as the empty text, the same text AppendRecord accepted for
        // it.
        return record.chnN ? QString::number(*record.chnN) : QString();
    case Field::id:
        return record.id ? QString::number(*record.id) : QString();
    case Field::image:
        return record.image;
    case Field::title:
        return record.title;
    case Field::location:
        return record.location;
    case Field::pin:
        return record.pin;
    }
    return {};
}
