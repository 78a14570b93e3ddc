// The channel table: field widths, integer fields, append order, cursor, and
// the sample records it starts with.

#include "channels/ClientDataSet.h"
#include "channels/SampleChannels.h"
#include "common/Resources.h"

#include <QtTest>

using Field = ClientDataSet::Field;

// Each row is checked twice, once for chnN and once for id, since the loop below uses the same
// text for both integer fields. The limits are those of a signed 32-bit integer: "2147483647" and
// "-2147483648" are kept, one past the top is refused. An empty text is accepted and reads back
// empty.
class TestChannelTable : public QObject {
    Q_OBJECT
private slots:
    void integerFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("empty stays empty") << "" << true << "";
        QTest::newRow("digits") << "7" << true << "7";
        QTest::newRow("negative") << "-12" << true << "-12";
        QTest::newRow("lowest 32-bit") << "-2147483648" << true << "-2147483648";
        QTest::newRow("highest 32-bit") << "2147483647" << true << "2147483647";
        QTest::newRow("past 32 bits") << "2147483648" << false << "";
        QTest::newRow("fraction") << "7.5" << false << "";
        QTest::newRow("word") << "seven" << false << "";
        QTest::newRow("digits then letters") << "7a" << false << "";
    }
    void integerFields()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QString, readBack);
        // The field not under test gets "2", which is always accepted, so only the text from the
        // row can cause a refusal.
        for (const Field field : {Field::chnN, Field::id}) {
            // A fresh table for each field, holding one record, so the count below is 2 on success
            // and stays 1 on refusal.
            ClientDataSet table;
            table.AppendRecord("1", "1", "i", "first", "loc", "");
            const QString chnN = field == Field::chnN ? text : QStringLiteral("2");
            const QString id = field == Field::id ? text : QStringLiteral("2");
            bool threw = false;
            try {
                table.AppendRecord(chnN, id, "i", "second", "loc", "");
            } catch (const FieldValueError&) {
                threw = true;
            }
            QCOMPARE(threw, !accepted);
            // All or nothing: a refused record adds nothing.
            QCOMPARE(table.RecordCount(), accepted ? 2 : 1);
            if (accepted) {
                // A title of "second" shows that the cursor sits on the record just appended, so
                // FieldText reads that record.
                QCOMPARE(table.FieldText(Field::title), QStringLiteral("second"));
                QCOMPARE(table.FieldText(field), readBack);
            }
        }
    }

    void textsAreCutToTheirWidth()
    {
        ClientDataSet table;
        // Two hundred copies of one non-ASCII character. The six arguments are chnN, id, image,
        // title, location and pin, in that order. Image, title and pin are cut to 140 characters
        // and location to 150.
        const QString longText(200, QChar(0x416)); // Cyrillic, to count characters, not bytes
        table.AppendRecord("1", "2", longText, longText, longText, longText);
        QCOMPARE(table.FieldText(Field::image), longText.left(140));
        QCOMPARE(table.FieldText(Field::title), longText.left(140));
        QCOMPARE(table.FieldText(Field::location), longText.left(150));
        QCOMPARE(table.FieldText(Field::pin), longText.left(140));
    }

    void locateFindsTheFirstExactTitle()
    {
        ClientDataSet table;
        // "News" appears twice, and Locate stops at the first one, whose location is "a", not "c".
        table.AppendRecord("1", "", "", "News", "a", "");
        table.AppendRecord("2", "", "", "Sport", "b", "1");
        table.AppendRecord("3", "", "", "News", "c", "");
        QVERIFY(table.Locate(Field::title, "News"));
        QCOMPARE(table.FieldText(Field::location), QStringLiteral("a"));
        QVERIFY(table.Locate(Field::title, "Sport"));
        QCOMPARE(table.FieldText(Field::pin), QStringLiteral("1"));
        // Letter case counts, and no match leaves the cursor where it was.
        QVERIFY(!table.Locate(Field::title, "news"));
        QCOMPARE(table.FieldText(Field::title), QStringLiteral("Sport"));
    }

    void walkingTheTable()
    {
        ClientDataSet table;
        // An empty table is at Eof from the start, with no current record, and First does not
        // change that.
        QVERIFY(table.Eof());
        QVERIFY(table.Current() == nullptr);
        table.First();
        QVERIFY(table.Eof());
        for (const char* title : {"a", "b", "c"})
            table.AppendRecord("", "", "", title, "", "");
        QStringList seen;
        // First, Eof and Next visit the records in the order they were appended.
        for (table.First(); !table.Eof(); table.Next())
            seen << table.FieldText(Field::title);
        QCOMPARE(seen, QStringList({"a", "b", "c"}));
        table.EmptyDataSet();
        QCOMPARE(table.RecordCount(), 0);
        // With no records left, FieldText gives an empty text.
        QVERIFY(table.FieldText(Field::pin).isEmpty());
    }

    void sampleRecords()
    {
        // The resources are set up before loadSampleChannels fills the table.
        initQuorvaneResources();
        ClientDataSet table;
        loadSampleChannels(table);
        // Since chnN must strictly increase from above 0 and ends at 163, these 153 numbers leave
        // ten gaps in 1..163.
        QCOMPARE(table.RecordCount(), 153);
        int previous = 0;
        int yes = 0;
        QSet<QString> titles;
        int repeatedTitles = 0;
        for (table.First(); !table.Eof(); table.Next()) {
            const ChannelRecord& r = *table.Current();
            // chnN is tested for a value before it is dereferenced. Each number must be larger
            // than the one before it.
            QVERIFY(r.chnN && *r.chnN > previous);
            previous = *r.chnN;
            QVERIFY(r.id && *r.id >= 255 && *r.id <= 848);
            QVERIFY(r.image.contains("/STB/img/ico/") && r.image.endsWith(".gif"));
            QVERIFY(r.location.startsWith("udp://@") && r.location.endsWith(":1234"));
            QVERIFY(r.pin == "no" || r.pin == "yes");
            // The comparison adds 1 for a "yes" and 0 otherwise.
            yes += r.pin == "yes";
            // This counts the records whose title has appeared before. A total of 2 means either
            // two titles appear twice each or one title appears three times.
            repeatedTitles += titles.contains(r.title);
            titles.insert(r.title);
        }
        QCOMPARE(previous, 163);
        QCOMPARE(yes, 1);
        QCOMPARE(repeatedTitles, 2);
    }
};

QTEST_GUILESS_MAIN(TestChannelTable)
#include "tst_channeltable.moc"
