#pragma once

#include <QSqlDatabase>
#include <QString>

// One named SQLite connection to the ledger file, removed again when the object goes. The file is
// opened read-write and never created, unless the Create mode asks for it (set-up and tests); a
// copy that must not change (a backup) is opened ReadOnly.
// Every connection writes through: each commit is in the write-ahead log on disk before it
// returns, and another process holding the file briefly makes a statement wait, not fail.
class SqlConnection
{
public:
    enum Mode
    {
        OpenExisting,
        Create,
        ReadOnly
    };

    SqlConnection(const QString& path, Mode mode = OpenExisting);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    bool isOpen() const { return m_open; }
    QString errorText() const { return m_error; }
    QSqlDatabase database() const;
    QString path() const { return m_path; }

    // Closing the last connection to a file checkpoints the write-ahead log into it and deletes the
    // log. For a file that is no longer the one at the path, this leaves both as they are.
    void keepLogOnClose();

    // How long a statement waits for a lock held by another process.
    static constexpr int BusyTimeoutMs = 2000;

private:
    QString m_name;
    QString m_path;
    QString m_error;
    bool m_open = false;
};
