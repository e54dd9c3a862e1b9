#include "ledger/datacontrol.h"

#include "ledger/ledgermessages.h"
#include "ledger/recordsource.h"

using namespace Qt::StringLiterals;

LedgerDataControl::LedgerDataControl(QObject* parent) : QObject(parent), m_rows(this)
{
    setObjectName(u"Adodc1"_s);
    // The row set only asks: it may ask while the grid draws, where its rows cannot go.
    m_rows.setFileCheck([this] { return fileLost(); });
}

LedgerDataControl::~LedgerDataControl()
{
    closeConnection();
}

void LedgerDataControl::setConnectionString(const QString& text)
{
    if (text == m_connectionString)
        return;
    m_connectionString = text;
    closeConnection();
}

void LedgerDataControl::closeConnection()
{
    m_rows.clear();
    // Closing the last connection checkpoints the write-ahead log into the file it holds and
    // deletes the log. SQLite skips that for a file deleted or renamed over, but not for one cut
    // short or emptied in place: the log would be written into what is left of it.
    if (m_connection && fileLost())
        m_connection->keepLogOnClose();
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
    m_file.remember(*path);
    return true;
}

std::optional<QString> LedgerDataControl::fileLost()
{
    if (!m_connection)
        return std::nullopt;
    return m_file.check();
}

std::optional<QString> LedgerDataControl::checkLedgerFile()
{
    const auto lost = fileLost();
    if (lost)
        m_rows.clear(); // none of the rows shown is stored at the path any more
    return lost;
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
    if (const auto lost = checkLedgerFile()) {
        if (error)
            *error = *lost;
        return false;
    }
    return m_rows.refresh(m_connection->database(), *query, error);
}

QString LedgerDataControl::refreshFailedMessage(const QString& error) const
{
    if (m_file.isLost())
        return error;
    // A period text that is no date is the user's to correct; anything else is the file's.
    if (!translateRecordSource(m_recordSource))
        return LedgerMessages::periodInvalid();
    return LedgerMessages::readFailed(error);
}
