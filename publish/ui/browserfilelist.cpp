/*
 * Shows the plain files of one folder through a file-system model whose root setPath() moves; the
 * model fills its rows in the background, so fileNames() gives only the rows read so far.
 */
#include "publish/ui/browserfilelist.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>

FileList::FileList(QWidget* parent) : QListView(parent), m_model(new QFileSystemModel(this))
{
    m_model->setFilter(QDir::Files | QDir::NoDotAndDotDot);
    setModel(m_model);
    setEditTriggers(NoEditTriggers);
    setUniformItemSizes(true);
}

bool FileList::setPath(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return false;
    // Made absolute and cleaned, so relative paths and trailing slashes give one stored form for
    // path().
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QModelIndex root = m_model->setRootPath(clean);
    if (!root.isValid())
        return false;
    setRootIndex(root);
    m_path = clean;
    return true;
}

QString FileList::fileName() const
{
    const QModelIndex current = currentIndex();
    // Only a file directly inside the shown folder counts as selected.
    if (!current.isValid() || current.parent() != rootIndex())
        return {};
    return m_model->fileName(current);
}

QStringList FileList::fileNames() const
{
    QStringList names;
    const int rows = m_model->rowCount(rootIndex());
    for (int row = 0; row < rows; ++row)
        names.append(m_model->fileName(m_model->index(row, 0, rootIndex())));
    return names;
}
