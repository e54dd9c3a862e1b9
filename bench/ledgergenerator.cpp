/*
 * Writes generated rows into an existing ledger inside one transaction, walking day by day through
 * the twenty years that end on lastDay. Each day gets its share of expenses, and the 25th of each
 * month also gets a salary. All randomness comes from one mt19937_64 seeded by the caller and
 * drawn in a fixed order, so one seed and row count give the same rows.
 */
#include "ledgergenerator.h"

#include "ledger/sqlconnection.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <random>

using namespace Qt::StringLiterals;

namespace LedgerGenerator {

namespace {

const QStringList kCategories = {
    u"食費"_s,   u"外食"_s,   u"日用品"_s, u"交通費"_s, u"ガソリン"_s, u"電気代"_s, u"ガス代"_s, u"水道代"_s,
    u"通信費"_s, u"家賃"_s,   u"保険"_s,   u"医療費"_s, u"衣服"_s,     u"美容"_s,   u"趣味"_s,   u"書籍"_s,
    u"教育"_s,   u"交際費"_s, u"旅行"_s,   u"家具"_s,   u"家電"_s,     u"税金"_s,   u"雑費"_s,   u"ペット"_s,
    u"子供"_s,   u"贈答"_s,   u"車両"_s,   u"娯楽"_s,   u"コンビニ"_s, u"カフェ"_s};
const QStringList kDetails = {u"スーパー"_s, u"昼食"_s, u"電車"_s,       u"ドラッグストア"_s,
                              u"本屋"_s,     u"月額"_s, u"ネット通販"_s, u"病院"_s,
                              u"美容院"_s,   u"映画"_s, u"お土産"_s,     u"定期"_s};

// Associate-link markup around one of four codes, padded with a repeated phrase and cut to exactly
// 200 characters.
QString snippet(std::mt19937_64& random)
{
    static const QString asins[] = {u"4774142042"_s, u"4873115655"_s, u"B00005LB8W"_s, u"4061596047"_s};
    const QString& asin = asins[random() % 4];
    QString s = u"<a href=\"http://www.amazon.co.jp/exec/obidos/ASIN/"_s + asin +
                u"/tanukei-22/ref=nosim\"><img src=\"http://images-jp.amazon.com/images/P/"_s + asin +
                u".09.MZZZZZZZ.jpg\" border=\"0\"></a><br>\r\n買った本のメモ。"_s;
    while (s.size() < 200)
        s += u"とても良かった。"_s;
    return s.left(200);
}

} // namespace

bool fill(const QString& databasePath, qint64 rows, quint64 seed, QString* error, QDate lastDay)
{
    SqlConnection connection(databasePath);
    if (!connection.isOpen()) {
        *error = connection.errorText();
        return false;
    }
    QSqlDatabase db = connection.database();
    // SQLite stops waiting for writes to reach the disk, which speeds up generation without
    // changing the rows.
    QSqlQuery(db).exec(u"PRAGMA synchronous=OFF"_s);
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    std::mt19937_64 random(seed);
    // first is the day after the same date twenty years earlier. For 2025-12-31 that gives
    // 2006-01-01 and 7,305 days. Of the rows, 240 go to salaries, and the rest, never negative,
    // are expenses.
    const QDate first = lastDay.addYears(-20).addDays(1);
    const qint64 days = first.daysTo(lastDay) + 1;
    const qint64 months = 20 * 12;
    const qint64 expenses = std::max<qint64>(0, rows - months);

    QSqlQuery insert(db);
    insert.prepare(u"INSERT INTO 家計簿 (日付, カテゴリ, 詳細, 金額, 備考) VALUES (?, ?, ?, ?, ?)"_s);
    qint64 written = 0;
    qint64 expense = 0;
    for (qint64 day = 0; day < days && written < rows; ++day) {
        const QDate date = first.addDays(day);
        const QString stored = date.toString(u"yyyy-MM-dd");
        // Expenses are spread evenly over the days; the salary comes on the 25th.
        const qint64 due = expenses * (day + 1) / days;
        auto add = [&](const QVariant& category, const QVariant& details, const QVariant& amount,
                       const QVariant& notes) {
            insert.addBindValue(stored);
            insert.addBindValue(category);
            insert.addBindValue(details);
            insert.addBindValue(amount);
            insert.addBindValue(notes);
            if (!insert.exec()) {
                *error = insert.lastError().text();
                return false;
            }
            ++written;
            return true;
        };
        // Tops the count up to due. With 10,000 rows, 9,760 expenses and 7,305 days, day 0 has due
        // 1 and the last day has due 9,760, so the expenses end exactly on their total.
        for (; expense < due && written < rows; ++expense) {
            // roll 0 empties the category, 1 the details and 2 the notes, each in about one row of
            // a thousand; otherwise one note in twenty is a snippet.
            const auto roll = random() % 1000;
            const QVariant category =
                roll == 0 ? QVariant() : QVariant(kCategories[random() % kCategories.size()]);
            const QVariant details = roll == 1 ? QVariant() : QVariant(kDetails[random() % kDetails.size()]);
            // Expenses run from -50 to -30,000, because the remainder is at most 29,950.
            const qint64 amount = -static_cast<qint64>(50 + (random() % 29951));
            QVariant notes = QString();
            if (roll == 2)
                notes = QVariant();
            else if (random() % 20 == 0)
                notes = snippet(random);
            if (!add(category, details, amount, notes))
                return false;
        }
        // With fewer than 240 rows there are no expenses, and the salaries stop once rows are
        // written.
        if (date.day() == 25 && written < rows) {
            if (!add(u"給与"_s, u"給料"_s, 250000 + static_cast<qint64>(random() % 50000), QString()))
                return false;
        }
    }
    if (!db.commit()) {
        *error = db.lastError().text();
        return false;
    }
    return true;
}

} // namespace LedgerGenerator
