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
    m_store.reset();
}

Result<void> LedgerDataControl::ensureConnection()
{
    if (m_store && m_store->isOpen())
        return Result<void>::done();
    m_store = std::make_unique<LedgerStore>(m_databasePath);
    if (!m_store->isOpen()) {
        const QString error = m_store->errorText();
        m_store.reset();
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
    if (const Result<void> same = checkLedgerFile(); !same)
        return same;
    if (const Result<void> refreshed = m_rows.refresh(*m_store, *query); !refreshed)
        return Failure{LedgerMessages::readFailed(refreshed.message())};
    emit refreshed();
    return Result<void>::done();
}

Result<QSqlDatabase> LedgerDataControl::database()
{
    if (const Result<void> same = checkLedgerFile(); !same)
        return Failure{same.message()};
    if (const Result<void> connected = ensureConnection(); !connected)
        return Failure{LedgerMessages::readFailed(connected.message())};
    return m_store->database();
}

Result<QStringList> LedgerDataControl::categories()
{
    if (const Result<void> same = checkLedgerFile(); !same)
        return Failure{same.message()};
    if (const Result<void> connected = ensureConnection(); !connected)
        return Failure{connected.message()};
    return m_store->categories();
}

Result<void> LedgerDataControl::checkLedgerFile()
{
    if (!m_store)
        return Result<void>::done();
    if (const auto lost = m_store->fileLost()) {
        m_rows.dropRows(); // none of the rows shown is stored at the path any more
        return Failure{*lost};
    }
    return Result<void>::done();
}
