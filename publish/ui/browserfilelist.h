#pragma once

#include <QListView>

class QFileSystemModel;

// The file list of the page browser: every file of one folder, by name. A click on a file is
// QAbstractItemView::clicked.
class FileList : public QListView
{
    Q_OBJECT

public:
    explicit FileList(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    // Lists the files of a folder. False, leaving the list as it was, when path is not a folder.
    bool setPath(const QString& path);
    // The name of the selected file, empty when none is selected.
    QString fileName() const;
    // The listed file names in their order (they arrive shortly after setPath()).
    QStringList fileNames() const;

private:
    QFileSystemModel* m_model;
    QString m_path;
};
