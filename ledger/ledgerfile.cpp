#include "ledger/ledgerfile.h"

#include "ledger/ledgerschema.h"
#include "ledger/sqlconnection.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace LedgerFile {

bool looksLikeAccess(const QByteArray& head)
{
    static const QByteArray prefix("\x00\x01\x00\x00", 4);
    return head.startsWith(prefix) &&
           (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB");
}

std::optional<QString> prepare(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return u"家計簿のデータベースファイルが見つかりません。\n%1"_s.arg(path);
    if (info.isDir())
        return u"家計簿のデータベースファイルの場所にフォルダがあります。\n%1"_s.arg(path);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return u"家計簿のデータベースファイルを読み込めません。\n%1\n%2"_s.arg(path, file.errorString());
    const QByteArray head = file.read(32);
    file.close();
    if (looksLikeAccess(head))
        return u"家計簿のデータベースファイルは Microsoft Access 形式です。この版では開けません。"
               u"SQLite 形式に変換してから起動してください。\n%1"_s.arg(path);
    if (!head.isEmpty() && !head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return u"家計簿のデータベースファイルではありません(SQLite 形式ではありません)。\n%1"_s.arg(path);

    SqlConnection connection(path);
    if (!connection.isOpen())
        return u"家計簿のデータベースファイルを開けません。\n%1\n%2"_s.arg(path, connection.errorText());
    QSqlDatabase db = connection.database();
    QSqlQuery check(db);
    check.prepare(u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"_s);
    check.addBindValue(LedgerSchema::tableName());
    if (!check.exec())
        return u"家計簿のデータベースファイルを読み込めません。ファイルが壊れている可能性があります。\n%1\n%2"_s
            .arg(path, check.lastError().text());
    if (!check.next())
        return u"家計簿のデータベースファイルに表「家計簿」がありません。\n%1"_s.arg(path);
    check.finish();

    {
        QSqlQuery wal(db);
        wal.exec(u"PRAGMA journal_mode=WAL"_s);
    }
    // Helpers of the right name that are not what the program makes (a ledger from elsewhere) are
    // made anew from the rows before anything is written; one that cannot be put right is refused.
    if (const Result<int> repaired = LedgerSchema::repairHelpers(db); !repaired) {
        qWarning("ledger helpers could not be checked or made anew: %s", qPrintable(repaired.message()));
        return u"家計簿のデータベースファイルに、このプログラムが作ったものとは違う仕掛け(トリガーや補助の表)があり、"
               u"作り直せませんでした。このままでは記録が失われるおそれがあるため、開きません。\n"
               u"ファイルが書き込めるか、ディスクに空きがあるか確かめてください。\n%1"_s.arg(path);
    }
    // A ledger that cannot take the helpers (a read-only copy, say) still opens; it is only slower.
    QString helperError;
    if (!LedgerSchema::ensureHelpers(db, &helperError))
        qWarning("ledger helpers: %s", qPrintable(helperError));

    // A damaged file is refused here rather than found in the middle of the user's work. Reading
    // every page would make a large ledger slow to start; the newest row, the latest date and the
    // last category walk the table and its indexes from their roots to their last pages, where a
    // file cut short or written over usually shows. One max() a query: only then is it read off
    // the index instead of every row.
    for (const QString& sql : {u"SELECT * FROM 家計簿 WHERE rowid = (SELECT max(rowid) FROM 家計簿)"_s,
                               u"SELECT max(日付) FROM 家計簿"_s, u"SELECT max(カテゴリ) FROM 家計簿"_s}) {
        QSqlQuery probe(db);
        probe.setForwardOnly(true);
        const bool read = probe.exec(sql) && (probe.next() || !probe.lastError().isValid());
        if (!read || probe.lastError().isValid())
            return u"家計簿のデータベースファイルを読み込めません。ファイルが壊れている可能性があります。\n%1\n%2"_s
                .arg(path, probe.lastError().text());
    }
    return std::nullopt;
}

} // namespace LedgerFile
