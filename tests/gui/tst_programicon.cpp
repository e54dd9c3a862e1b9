/*
 * Checks that ProgramIcon::find builds one icon from PNG files under each given folder's
 * icons/hicolor/NxN/apps, taking every size found in any folder and, where two folders hold the
 * same size, the image from the folder listed first. Each data row installs red images in a user
 * folder and blue ones in a system folder inside a temporary directory. It then compares the
 * sorted widths of the icon's sizes with the row, and the centre colour at 32 shows which folder
 * won that size.
 */
#include "app/programicon.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The window's icon comes from the sizes installed into the hicolor theme, in the order of the data
// folders: the user's own before the system's, as the icon theme would choose.
class TestProgramIcon : public QObject
{
    Q_OBJECT

    // A PNG of the size, filled with the colour, under folder's hicolor theme.
    static void install(const QString& folder, int size, Qt::GlobalColor colour)
    {
        // Both %2 markers take the size, so size 32 gives icons/hicolor/32x32/apps under the
        // folder.
        const QString path = u"%1/icons/hicolor/%2x%2/apps"_s.arg(folder).arg(size);
        QVERIFY(QDir().mkpath(path));
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(colour);
        QVERIFY(image.save(path + u"/io.example.icon.png"_s));
    }

private slots:
    void findsTheInstalledSizes_data()
    {
        QTest::addColumn<QList<int>>("userSizes");
        QTest::addColumn<QList<int>>("systemSizes");
        QTest::addColumn<QList<int>>("expectedSizes");
        QTest::addColumn<bool>("userColourAt32");

        QTest::newRow("installed for the system")
            << QList<int>{} << QList<int>{16, 32, 256} << QList<int>{16, 32, 256} << false;
        QTest::newRow("the user's own size first")
            << QList<int>{32} << QList<int>{16, 32} << QList<int>{16, 32} << true;
        QTest::newRow("sizes from both folders")
            << QList<int>{48} << QList<int>{32} << QList<int>{32, 48} << false;
        QTest::newRow("nowhere") << QList<int>{} << QList<int>{} << QList<int>{} << false;
    }
    void findsTheInstalledSizes()
    {
        QFETCH(QList<int>, userSizes);
        QFETCH(QList<int>, systemSizes);
        QFETCH(QList<int>, expectedSizes);
        QFETCH(bool, userColourAt32);
        QTemporaryDir dir;
        const QString user = dir.filePath(u"user"_s);
        const QString system = dir.filePath(u"system"_s);
        for (int size : userSizes)
            install(user, size, Qt::red);
        for (int size : systemSizes)
            install(system, size, Qt::blue);

        const QIcon icon = ProgramIcon::find(u"io.example.icon"_s, {user, system});
        QList<int> sizes;
        for (const QSize& size : icon.availableSizes())
            sizes.append(size.width());
        // Sorting makes the comparison independent of the order in which availableSizes reports
        // the sizes.
        std::sort(sizes.begin(), sizes.end());
        QCOMPARE(sizes, expectedSizes);
        // With no size installed anywhere the icon must be null, which the "nowhere" row checks.
        QCOMPARE(icon.isNull(), expectedSizes.isEmpty());
        if (expectedSizes.contains(32)) {
            // The pixel at the centre of the 32 pixmap is red if the user folder's image was taken
            // and blue if the system folder's was.
            const QColor at32 = icon.pixmap(32, 32).toImage().pixelColor(16, 16);
            QCOMPARE(at32, userColourAt32 ? QColor(Qt::red) : QColor(Qt::blue));
        }
    }
};

QTEST_MAIN(TestProgramIcon)
#include "tst_programicon.moc"
