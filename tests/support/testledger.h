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
    int rowCount() const;
    // The rows as "date|category|details|amount|notes", in rowid order.
    QStringList rows() const;

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};
