#pragma once

#include <QComboBox>
#include <QStringList>

// The drive list of the page browser: the mounted volumes by their root folders, the root "/"
// first. It always shows the volume that holds the folder list's path; a user's pick of another
// volume is announced by changed().
class DriveList : public QComboBox
{
    Q_OBJECT

public:
    explicit DriveList(QWidget* parent = nullptr);

    // The root folders of the mounted volumes that are folders, "/" first, each once.
    static QStringList mountedRoots();

    // Replaces the listed roots (the program lists mountedRoots()).
    void setDrives(const QStringList& roots);
    QStringList drives() const;

    // The root of the volume shown.
    QString drive() const;
    // Shows the listed volume that holds path (the deepest root that contains it), quietly.
    void showDriveOf(const QString& path);

signals:
    // The user picked a volume other than the one shown.
    void changed();

private:
    void picked(int index);

    int m_shown = -1;
};
