#include "ledger/datacontrol.h"

#include "ledger/ledgermessages.h"

using namespace Qt::StringLiterals;

LedgerDataControl::LedgerDataControl(QObject* parent) : QObject(parent), m_rows(this)
{
    setObjectName(u"Adodc1"_s);
}

LedgerDataControl::~LedgerDataControl()
{
    m_rows.clear();
}

void LedgerDataControl::setDatabasePath(const QString& path)
{
    if (path == m_databasePath)
        return;
    m_databasePath = path;
    m_rows.clear();
    m_connection.reset();
}

Result<void> LedgerDataControl::ensureConnection()
{
    if (m_connection && m_connection->isOpen())
        return Result<void>::done();
    m_connection = std::make_unique<SqlConnection>(m_databasePath);
    if (!m_connection->isOpen()) {
        const QString error = m_connection->errorText();
        m_connection.reset();
        return Failure{error};
    }
    return Result<void>::done();
}

Result<void> LedgerDataControl::Refresh()
{
    const auto query = translateRecordSource(m_recordSource);
    if (!query)
        return Failure{LedgerMessages::periodInvalid()};
    if (const Result<void> connected = ensureConnection(); !connected)
        return Failure{LedgerMessages::readFailed(connected.message())};
    QString error;
    if (!m_rows.refresh(m_connection->database(), *query, &error))
        return Failure{LedgerMessages::readFailed(error)};
    emit refreshed();
    return Result<void>::done();
}
