#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

#include <vector>

struct sqlite3_stmt;

// A statement prepared through SQLite's own interface and run with each value bound as it is held:
// for the writes of rows or keys by the hundred thousand, where a QVariant a value cost seconds on
// a million rows. Values are bound in placeholder order; run() starts the count again.
class BoundStatement
{
public:
    BoundStatement(const QSqlDatabase& db, const QString& sql);
    ~BoundStatement();
    BoundStatement(const BoundStatement&) = delete;
    BoundStatement& operator=(const BoundStatement&) = delete;

    // Whether the statement could be prepared, and why not.
    Result<void> prepared() const;

    // Null for a null text, the characters as they are otherwise; bound as UTF-8, the file's own
    // encoding, converted by Qt into room kept for the statement (SQLite's own conversion from
    // UTF-16 costs more than the rest of binding a row).
    BoundStatement& text(const QString& value);
    BoundStatement& number(qint64 value);

    // Runs it once with the values bound since the last run; whether the row it gives back holds
    // a true value in its first column (false for a statement that gives none).
    Result<bool> run();
    // The rowid of the row the last run added.
    qint64 addedRowid() const;

private:
    void failed();

    sqlite3_stmt* m_statement = nullptr;
    int m_bound = 0;
    QString m_unprepared; // why the statement could not be prepared
    QString m_error;      // why a value could not be bound or the run failed
    std::vector<QByteArray> m_room; // each text's UTF-8 while it is bound
};
