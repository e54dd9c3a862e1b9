#include "ledger/ledgerrowset.h"
#include "ledger/ledgerstore.h"
#include "support/testledger.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

// A read far from both ends of the rows starts at the right day, found from the per-day counts.
// Whatever the selection, order and writes since the refresh, the rows must be those a read that
// steps over every row finds.
class TestRowSetSeek : public QObject
{
    Q_OBJECT

    // Every row as the grid shows it, read in a scattered order.
    static QStringList shown(const LedgerRowSet& rows, quint32 seed)
    {
        QList<int> order;
        for (int r = 0; r < rows.rowCount(); ++r)
            order.append(r);
        QRandomGenerator random(seed);
        std::shuffle(order.begin(), order.end(), random);
        QStringList out(rows.rowCount());
        for (int r : order) {
            QStringList cells;
            for (int c = 0; c < rows.columnCount(); ++c)
                cells.append(rows.value(r, c).toString());
            out[r] = cells.join(u'|');
        }
        return out;
    }

    static EntryValues entry(const QString& date, const QString& details)
    {
        EntryValues v;
        v.storedDate = date;
        v.category = u"書"_s;
        v.details = details;
        v.amount = -1;
        return v;
    }

private slots:
    void readsTheSameRows_data()
    {
        QTest::addColumn<bool>("period");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<bool>("writes");
        for (const bool period : {false, true}) {
            for (const bool descending : {false, true}) {
                for (const bool writes : {false, true}) {
                    QTest::addRow("%s, %s%s", period ? "period" : "every row",
                                  descending ? "newest first" : "oldest first",
                                  writes ? ", after writes" : "")
                        << period << descending << writes;
                }
            }
        }
    }
    void readsTheSameRows()
    {
        QFETCH(bool, period);
        QFETCH(bool, descending);
        QFETCH(bool, writes);

        // Days with many rows, with none and with one; rows without a date and with odd dates;
        // entered out of order, so that row numbers do not follow the dates.
        TestLedger ledger;
        QList<QVariantList> rows;
        QRandomGenerator random(7);
        for (int i = 0; i < 600; ++i) {
            const int day = static_cast<int>(random.bounded(120)) * (i % 3 == 0 ? 1 : 2) % 150;
            rows.append({QDate(2008, 1, 1).addDays(day).toString(Qt::ISODate), u"c"_s, QString::number(i), -i,
                         QString()});
        }
        for (int i = 0; i < 15; ++i)
            rows.append({QVariant(), u"c"_s, u"undated %1"_s.arg(i), i, QString()});
        rows.append({u"2008/3/5"_s, u"c"_s, u"odd"_s, 1, QString()});
        rows.append({u"２００８-03-05"_s, u"c"_s, u"wide"_s, 1, QString()});
        std::shuffle(rows.begin(), rows.end(), random);
        ledger.addRows(rows);

        LedgerStore connection(ledger.databasePath());
        LedgerRowSet set;
        QVERIFY(set.refresh(connection, {period, u"2008-01-20"_s, u"2008-04-30"_s, descending}));
        if (writes) {
            QVERIFY(set.addNew(entry(u"2008-02-10"_s, u"added 1"_s)));
            QVERIFY(set.addNew(entry(u"2007-12-31"_s, u"added 2"_s)));
            for (const int at : {set.rowCount() / 3, set.rowCount() / 2, 40}) {
                set.setCurrentRow(at);
                QVERIFY(set.updateCurrent(entry(u"2008-03-01"_s, u"updated %1"_s.arg(at))));
            }
            for (const int at : {set.rowCount() / 4, set.rowCount() - 50, 100}) {
                set.setCurrentRow(at);
                QVERIFY(set.deleteCurrent());
            }
        }

        set.setSeekThreshold(std::numeric_limits<int>::max());
        set.setCacheLimits(16, 4);
        const QStringList stepped = shown(set, 1);
        QVERIFY(stepped.size() > 250);
        set.setSeekThreshold(0);
        for (const int block : {7, 64}) {
            set.setCacheLimits(block, 3);
            QCOMPARE(shown(set, static_cast<quint32>(block)), stepped);
        }
    }
};

QTEST_GUILESS_MAIN(TestRowSetSeek)
#include "tst_rowsetseek.moc"
