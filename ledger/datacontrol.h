#pragma once

#include "ledger/ledgerfileidentity.h"
#include "ledger/ledgerrowset.h"
#include "ledger/sqlconnection.h"

#include <QObject>
#include <memory>

// The invisible data control of the main window: a connection text, a query text, and the rows
// the last refresh produced, which the grid shows and the entry panel and publishing work on.
class LedgerDataControl : public QObject
{
    Q_OBJECT

public:
    explicit LedgerDataControl(QObject* parent = nullptr);
    ~LedgerDataControl() override;

    void setConnectionString(const QString& text);
    QString connectionString() const { return m_connectionString; }
    void setRecordSource(const QString& text) { m_recordSource = text; }
    QString recordSource() const { return m_recordSource; }

    // Runs the query text on the connection. A connection that cannot be opened, a query text the
    // ledger does not run, or a failing query leaves the previous rows and says why. A ledger file
    // that is no longer the one the connection opened drops every row.
    bool Refresh(QString* error);
    // The message for the user after Refresh failed with the given error.
    QString refreshFailedMessage(const QString& error) const;

    // Nothing while the ledger file at the connection's path is the one the connection opened (or
    // no connection is open yet); otherwise the message for the user, naming the file, and every
    // row is dropped.
    std::optional<QString> checkLedgerFile();

    LedgerRowSet* Recordset() { return &m_rows; }
    const LedgerRowSet* Recordset() const { return &m_rows; }

private:
    bool ensureConnection(QString* error);
    void closeConnection();
    std::optional<QString> fileLost();

    QString m_connectionString;
    QString m_recordSource;
    std::unique_ptr<SqlConnection> m_connection;
    LedgerFileIdentity m_file;
    LedgerRowSet m_rows;
};
