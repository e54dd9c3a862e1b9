#pragma once

#include <QSqlDatabase>
#include <QSqlError>

// One write of the ledger: begun at construction, rolled back when it goes out of scope
// uncommitted, so a failed write leaves the file as it was.
class WriteTransaction
{
public:
    explicit WriteTransaction(QSqlDatabase db) : m_db(std::move(db)) { m_begun = m_db.transaction(); }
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
    QString errorText() const { return m_db.lastError().text(); }

private:
    QSqlDatabase m_db;
    bool m_begun = false;
    bool m_committed = false;
};
