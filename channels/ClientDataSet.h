#pragma once
// The in-memory channel table: six fields in append order, no key, a cursor.

#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

struct ChannelRecord {
    std::optional<qint32> chnN; // empty text leaves an integer field empty
    std::optional<qint32> id;
    QString image;
    QString title;
    QString location;
    QString pin;
};

// Raised when a field refuses a value; the record is then not appended.
class FieldValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ClientDataSet {
public:
    enum class Field { chnN, id, image, title, location, pin };

    static constexpr int imageWidth = 140;
    static constexpr int titleWidth = 140;
    static constexpr int locationWidth = 150;
    static constexpr int pinWidth = 140;

    // Values as text, in field order. Texts longer than their field are cut;
    // an integer field takes the empty text or a 32-bit integer, otherwise the
    // whole record is refused. The new record becomes the current one.
    void AppendRecord(const QString& chnN, const QString& id, const QString& image, const QString& title,
                      const QString& location, const QString& pin);
    void EmptyDataSet();

    // Moves to the first record whose field equals value exactly; false and
    // no move when there is none.
    bool Locate(Field field, const QString& value);

    void First();
    void Next();
    bool Eof() const { return m_eof; }
    int RecordCount() const { return static_cast<int>(m_records.size()); }
    bool IsEmpty() const { return m_records.empty(); }

    // The current record; nullptr only when the table is empty. Past the
    // last record (Eof) the last one is still current, as in a dataset.
    const ChannelRecord* Current() const;
    // A field of the current record as text; empty without a current record.
    QString FieldText(Field field) const;

    // Control notifications; nested pairs balance.
    void DisableControls() { ++m_disabledControls; }
    void EnableControls() { m_disabledControls = m_disabledControls > 0 ? m_disabledControls - 1 : 0; }
    bool ControlsDisabled() const { return m_disabledControls > 0; }

    static QString fieldText(const ChannelRecord& record, Field field);

private:
    std::vector<ChannelRecord> m_records;
    int m_cursor = 0;
    bool m_eof = true;
    int m_disabledControls = 0;
};

// Reads an integer field's text: empty gives no value, a 32-bit integer its
// value; anything else throws FieldValueError.
std::optional<qint32> readIntegerField(const QString& text, const char* fieldName);
