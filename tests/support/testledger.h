#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

// A temporary program folder holding an empty ledger, and rows put into it directly.
class TestLedger
{
public:
    TestLedger();

    QString folder() const { return m_dir.path(); }
    QString databasePath() const;
    bool isValid() const { return m_valid; }

    // Adds a row; a null QVariant writes Null. The date is given as yyyy-MM-dd.
    qint64 addRow(const QVariant& date, const QVariant& category, const QVariant& details, const QVariant& amount,
                  const QVariant& notes = QString());
    // Adds many rows in one transaction: each list holds date, category, details, amount, notes.
    void addRows(const QList<QVariantList>& rows);
    // Runs one statement on the ledger (tests use it to make writes fail, for example).
    bool exec(const QString& sql);
    int rowCount() const;
    // The rows as "date|category|details|amount|notes", in rowid order.
    QStringList rows() const;

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};
