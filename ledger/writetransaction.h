#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

// One write of the ledger: begun at construction, rolled back when it goes out of scope
// uncommitted, so a failed write leaves the file as it was. It takes the write lock at once
// (waiting as long as the busy timeout allows): what the write reads inside it, such as the row it
// is about to change, cannot be changed by another program before it commits.
class WriteTransaction
{
public:
    explicit WriteTransaction(QSqlDatabase db) : m_db(std::move(db))
    {
        QSqlQuery begin(m_db);
        m_begun = begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!m_begun)
            m_beginError = begin.lastError().text();
    }
    ~WriteTransaction()
    {
        if (m_begun && !m_committed)
            m_db.rollback();
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    bool isBegun() const { return m_begun; }
    bool commit()
    {
        m_committed = m_begun && m_db.commit();
        return m_committed;
    }
    QString errorText() const { return m_begun ? m_db.lastError().text() : m_beginError; }

private:
    QSqlDatabase m_db;
    bool m_begun = false;
    bool m_committed = false;
    QString m_beginError;
};
