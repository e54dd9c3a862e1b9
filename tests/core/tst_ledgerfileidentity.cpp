#include "ledger/ledgerfileidentity.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;

// Whether the file at the ledger's path is still the one the program opened: sync tools and
// backups delete, replace and cut files under running programs.
class TestLedgerFileIdentity : public QObject
{
    Q_OBJECT

    static bool writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

private slots:
    void findsTheFileLost_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("found");
        QTest::newRow("grown") << u"grow"_s << QString();
        QTest::newRow("written over in place") << u"rewrite"_s << QString();
        QTest::newRow("cut short") << u"cut"_s << u"短く切り詰められました"_s;
        QTest::newRow("emptied") << u"empty"_s << u"短く切り詰められました"_s;
        QTest::newRow("deleted") << u"delete"_s << u"見つかりません"_s;
        QTest::newRow("replaced by a copy") << u"replace"_s << u"別のファイルに置き換えられました"_s;
    }
    void findsTheFileLost()
    {
        QFETCH(QString, change);
        QFETCH(QString, found);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"tanukei.mdb"_s);
        const QByteArray bytes(8192, 'x');
        QVERIFY(writeFile(path, bytes));
        LedgerFileIdentity identity;
        identity.remember(path);
        QVERIFY(!identity.check());

        if (change == u"grow") {
            QVERIFY(QFile::resize(path, 3 * 4096));
        } else if (change == u"rewrite") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.write(QByteArray(100, 'y')) == 100);
        } else if (change == u"cut") {
            QVERIFY(QFile::resize(path, 4096));
        } else if (change == u"empty") {
            QVERIFY(QFile::resize(path, 0));
        } else if (change == u"delete") {
            QVERIFY(QFile::remove(path));
        } else {
            // As sync tools do: the new file is written beside the old one and renamed over it.
            QVERIFY(writeFile(path + u".new"_s, bytes));
            QCOMPARE(std::rename(QFile::encodeName(path + u".new"_s).constData(),
                                 QFile::encodeName(path).constData()),
                     0);
        }

        const auto lost = identity.check();
        QCOMPARE(lost.has_value(), !found.isEmpty());
        QCOMPARE(identity.isLost(), !found.isEmpty());
        if (!lost)
            return;
        QVERIFY2(lost->contains(found), qPrintable(*lost));
        QVERIFY2(lost->contains(path), qPrintable(*lost));

        // A file put back at the path is still not the one that was opened.
        QVERIFY(writeFile(path, bytes + bytes));
        QCOMPARE(identity.check().value_or(QString()), *lost);
    }

    void growthIsSeen()
    {
        // Once the file was seen larger (the program's own checkpoints grow it), a cut back to the
        // old size is a cut.
        QTemporaryDir dir;
        const QString path = dir.filePath(u"tanukei.mdb"_s);
        QVERIFY(writeFile(path, QByteArray(4096, 'x')));
        LedgerFileIdentity identity;
        identity.remember(path);
        QVERIFY(QFile::resize(path, 3 * 4096));
        QVERIFY(!identity.check());
        QVERIFY(QFile::resize(path, 2 * 4096));
        QVERIFY(identity.check().has_value());
    }

    void missingWhenRemembered()
    {
        QTemporaryDir dir;
        LedgerFileIdentity identity;
        identity.remember(dir.filePath(u"tanukei.mdb"_s));
        QVERIFY(identity.check().has_value());
    }
};

QTEST_GUILESS_MAIN(TestLedgerFileIdentity)
#include "tst_ledgerfileidentity.moc"
