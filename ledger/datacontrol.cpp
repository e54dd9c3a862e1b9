#include "ledger/datacontrol.h"

#include "ledger/recordsource.h"

using namespace Qt::StringLiterals;

LedgerDataControl::LedgerDataControl(QObject* parent) : QObject(parent), m_rows(this)
{
    setObjectName(u"Adodc1"_s);
}

LedgerDataControl::~LedgerDataControl()
{
    m_rows.clear();
}

void LedgerDataControl::setConnectionString(const QString& text)
{
    if (text == m_connectionString)
        return;
    m_connectionString = text;
    m_rows.clear();
    m_connection.reset();
}

bool LedgerDataControl::ensureConnection(QString* error)
{
    if (m_connection && m_connection->isOpen())
        return true;
    const auto path = RecordSourceText::databasePathOf(m_connectionString);
    if (!path) {
        if (error)
            *error = u"connection text not understood"_s;
        return false;
    }
    m_connection = std::make_unique<SqlConnection>(*path);
    if (!m_connection->isOpen()) {
        if (error)
            *error = m_connection->errorText();
        m_connection.reset();
        return false;
    }
    return true;
}

bool LedgerDataControl::Refresh(QString* error)
{
    const auto query = translateRecordSource(m_recordSource);
    if (!query) {
        if (error)
            *error = u"query not understood: "_s + m_recordSource;
        return false;
    }
    if (!ensureConnection(error))
        return false;
    return m_rows.refresh(m_connection->database(), *query, error);
}
