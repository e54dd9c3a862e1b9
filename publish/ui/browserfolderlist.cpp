#include "publish/ui/browserfolderlist.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QSortFilterProxyModel>

using namespace Qt::StringLiterals;

// Keeps of the whole folder tree only the chain from the root to the current folder and the
// current folder's own subfolders, the way a folder list shows where one stands. Hidden folders
// are left out, except on the chain itself (a program folder may lie under one).
class FolderChainModel final : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setCurrent(const QString& path)
    {
        m_current = path;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        auto* folders = static_cast<QFileSystemModel*>(sourceModel());
        const QModelIndex index = folders->index(row, 0, parent);
        const QString path = folders->filePath(index);
        if (path == m_current || onChain(path))
            return true;
        return parent.isValid() && folders->filePath(parent) == m_current &&
               !folders->fileName(index).startsWith(u'.');
    }

private:
    bool onChain(const QString& path) const
    {
        if (path == u"/"_s)
            return m_current.startsWith(u'/');
        return m_current.startsWith(path + u'/');
    }

    QString m_current;
};

FolderList::FolderList(QWidget* parent)
    : QTreeView(parent), m_folders(new QFileSystemModel(this)), m_chain(new FolderChainModel(this))
{
    m_folders->setFilter(QDir::AllDirs | QDir::Hidden | QDir::NoDotAndDotDot);
    m_folders->setRootPath(u"/"_s);
    m_chain->setSourceModel(m_folders);
    m_chain->setRecursiveFilteringEnabled(false);
    setModel(m_chain);
    for (int column = 1; column < m_chain->columnCount(); ++column)
        hideColumn(column);
    header()->hide();
    // A narrow list: the chain of folders gets a small indent, so deep folders keep their names.
    setIndentation(6);
    setRootIsDecorated(false);
    setExpandsOnDoubleClick(false);
    setEditTriggers(NoEditTriggers);
    setUniformRowHeights(true);
    connect(m_folders, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
        if (!m_path.isEmpty() && (m_path == loaded || m_path.startsWith(loaded)))
            revealCurrent();
    });
    connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        emit opened(m_folders->filePath(m_chain->mapToSource(index)));
    });
}

bool FolderList::isListable(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

QModelIndex FolderList::indexOf(const QString& path) const
{
    return m_chain->mapFromSource(m_folders->index(path));
}

bool FolderList::setPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!isListable(clean) || !m_folders->index(clean).isValid())
        return false;
    m_chain->setCurrent(clean);
    collapseAll();
    const bool moved = clean != m_path;
    m_path = clean;
    revealCurrent();
    if (moved)
        emit changed();
    return true;
}

void FolderList::revealCurrent()
{
    m_chain->invalidate();
    const QModelIndex index = indexOf(m_path);
    for (QModelIndex open = index; open.isValid(); open = open.parent())
        expand(open);
    setCurrentIndex(index);
    scrollTo(index, PositionAtCenter);
}
