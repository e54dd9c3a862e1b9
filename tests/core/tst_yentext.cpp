/*
 * Runs each amount through YenText's three formats. yen puts the minus sign before the ¥, change
 * adds + for positive amounts but not for zero, and grouped must equal yen with the ¥ taken out.
 * The lowest 64-bit value has no positive qint64 counterpart, so negating it before grouping would
 * overflow.
 */
#include "totals/yentext.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

// Yen with thousands separators, whatever the locale, down to the lowest 64-bit value.
class TestYenText : public QObject
{
    Q_OBJECT

private slots:
    void amounts_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("yen");
        QTest::addColumn<QString>("change");
        QTest::newRow("zero") << qint64(0) << u"¥0"_s << u"¥0"_s;
        QTest::newRow("three digits") << qint64(999) << u"¥999"_s << u"+¥999"_s;
        QTest::newRow("four digits") << qint64(1000) << u"¥1,000"_s << u"+¥1,000"_s;
        QTest::newRow("negative") << qint64(-1234567) << u"-¥1,234,567"_s << u"-¥1,234,567"_s;
        QTest::newRow("largest stored")
            << qint64(999999999999) << u"¥999,999,999,999"_s << u"+¥999,999,999,999"_s;
        QTest::newRow("lowest 64-bit")
            << std::numeric_limits<qint64>::min() << u"-¥9,223,372,036,854,775,808"_s
            << u"-¥9,223,372,036,854,775,808"_s;
    }
    void amounts()
    {
        QFETCH(qint64, amount);
        QFETCH(QString, yen);
        QFETCH(QString, change);
        QCOMPARE(YenText::yen(amount), yen);
        QCOMPARE(YenText::change(amount), change);
        QCOMPARE(YenText::grouped(amount), QString(yen).remove(u'¥'));
    }
};

QTEST_GUILESS_MAIN(TestYenText)
#include "tst_yentext.moc"
