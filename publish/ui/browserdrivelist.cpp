/*
 * Lists mounted volumes by root folder in a combo box, each item's data being the root path and
 * its text adding the volume's name when it has one. mountedRoots() gathers the roots, setDrives()
 * fills the items, showDriveOf() selects the deepest root holding a path without signalling, and
 * picked() reports only user choices that differ from the index kept in m_shown.
 */
#include "publish/ui/browserdrivelist.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

using namespace Qt::StringLiterals;

namespace {

// Root "/" holds every absolute path; any other root holds itself and the paths below it, so
// "/media/a" does not hold "/media/ab".
bool contains(const QString& root, const QString& path)
{
    if (root == u"/"_s)
        return path.startsWith(u'/');
    return path == root || path.startsWith(root + u'/');
}

} // namespace

DriveList::DriveList(QWidget* parent) : QComboBox(parent)
{
    // activated comes only from the user; showing a volume from code stays quiet.
    connect(this, &QComboBox::activated, this, &DriveList::picked);
}

QStringList DriveList::mountedRoots()
{
    QStringList roots{u"/"_s};
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    QStringList others;
    for (const QStorageInfo& volume : volumes) {
        const QString root = QDir::cleanPath(volume.rootPath());
        // Containers mount single files (resolv.conf, hosts) as volumes: only folders are drives.
        if (!volume.isValid() || root.isEmpty() || !QFileInfo(root).isDir())
            continue;
        if (!roots.contains(root) && !others.contains(root))
            others.append(root);
    }
    others.sort();
    return roots + others;
}

void DriveList::setDrives(const QStringList& roots)
{
    clear();
    for (const QString& root : roots) {
        const QString name = QStorageInfo(root).name();
        addItem(name.isEmpty() ? root : root + u" ["_s + name + u']', root);
    }
    // An empty list keeps -1, so no item is selected.
    m_shown = count() > 0 ? 0 : -1;
    setCurrentIndex(m_shown);
}

QStringList DriveList::drives() const
{
    QStringList roots;
    for (int i = 0; i < count(); ++i)
        roots.append(itemData(i).toString());
    return roots;
}

QString DriveList::drive() const
{
    return currentData().toString();
}

void DriveList::showDriveOf(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    int best = -1;
    for (int i = 0; i < count(); ++i) {
        const QString root = itemData(i).toString();
        // For "/home/u/x" with "/" and "/home" listed, both contain it and the longer "/home"
        // wins.
        if (contains(root, clean) && (best < 0 || root.size() > itemData(best).toString().size()))
            best = i;
    }
    if (best < 0)
        return;
    m_shown = best;
    setCurrentIndex(best);
}

void DriveList::picked(int index)
{
    // activated also fires when the user picks the item already shown; comparing with m_shown
    // keeps that quiet.
    if (index == m_shown)
        return;
    m_shown = index;
    emit changed();
}
