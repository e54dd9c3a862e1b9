#pragma once

#include <QTreeView>

class QFileSystemModel;
class FolderChainModel;

// The folder list of the page browser: the folders from the root down to the current one, opened,
// with the current folder's subfolders beneath it. Opening a folder (double click or Enter) is
// announced by opened(); setPath() moves the list and announces a new path by changed().
class FolderList : public QTreeView
{
    Q_OBJECT

public:
    explicit FolderList(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    // Moves to a folder. False, leaving everything as it was, when path is not a folder that can
    // be listed.
    bool setPath(const QString& path);
    // The row of a folder in the list, invalid when the list does not show it.
    QModelIndex indexOf(const QString& path) const;

    // Whether path is a folder whose entries can be read.
    static bool isListable(const QString& path);

signals:
    void changed();
    void opened(const QString& path);

private:
    // Opens the chain down to the current folder and brings it into view. The folders are read in
    // the background, so this runs again whenever a folder on the chain has been read.
    void revealCurrent();

    QFileSystemModel* m_folders;
    FolderChainModel* m_chain;
    QString m_path;
};
