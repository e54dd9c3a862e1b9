#pragma once

#include <QString>

#include <optional>

// Which file a connection opened: its device, its inode and how large it has been seen. Sync tools
// and backups delete, replace or cut files under running programs. SQLite goes on reading and
// writing the file it opened, even after it has been deleted or replaced at its path, and would
// checkpoint into it on closing: the program compares the file at the path with the one opened
// before it reads or writes, in one stat of the path.
class LedgerFileIdentity
{
public:
    // Remembers the file now at the path (right after the connection opened it). With no file
    // there, it is lost at once.
    void remember(const QString& path);

    // Nothing while the file at the path is the one remembered and no shorter than last seen;
    // otherwise the message for the user, naming the file. Once lost, the file stays lost: a file
    // that comes back at the path is not the one the connection holds.
    std::optional<QString> check();
    bool isLost() const { return m_lost.has_value(); }

private:
    QString m_path;
    bool m_remembered = false;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    qint64 m_sizeSeen = 0;
    std::optional<QString> m_lost;
};
