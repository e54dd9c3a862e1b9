#include "ledger/backupcopy.h"
#include "ledger/backupfolder.h"
#include "ledger/backupjob.h"
#include "ledger/sqlconnection.h"
#include "support/resultcheck.h"
#include "support/testledger.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QDateTime kAt(QDate(2008, 3, 21), QTime(14, 30, 5));

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QString answer(const QString& path, const QString& sql)
{
    SqlConnection connection(path, SqlConnection::ReadOnly);
    QSqlQuery q(connection.database());
    QStringList out;
    if (!q.exec(sql))
        return u"<error>"_s;
    while (q.next())
        out.append(q.value(0).toString());
    return out.join(u';');
}

} // namespace

// Backups: whole, checked copies of the ledger and the settings file under names of date and
// time, the newest 14 kept, and nothing under a backup's name that is not a whole copy.
class TestBackups : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestLedger> m_ledger;

    QString folder() const { return m_ledger->folder() + u"/backup"_s; }
    QString settings() const { return m_ledger->folder() + u"/tanukei.ini"_s; }
    BackupCopy::Request request(const QDateTime& at = kAt) const
    {
        return {m_ledger->databasePath(), settings(), folder(), at};
    }
    QStringList files() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

private slots:
    void init()
    {
        m_ledger = std::make_unique<TestLedger>();
        QList<QVariantList> rows;
        for (int i = 0; i < 500; ++i)
            rows.append({u"2008-03-%1"_s.arg(1 + i % 28, 2, 10, QChar(u'0')), u"食費"_s, u"r%1"_s.arg(i), -i,
                         QString(200, u'x')});
        m_ledger->addRows(rows);
        QFile ini(settings());
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[OUTPUT]\r\nTITLE=\x82\xbd\x82\xca\r\n");
    }
    void cleanup() { m_ledger.reset(); }

    void makesAWholeCheckedCopy()
    {
        const Result<QString> made = BackupCopy::make(request(), [] {});
        QVERIFY_OK(made);
        QCOMPARE(*made, folder() + u"/tanukei-20080321-143005.mdb"_s);
        QCOMPARE(files(), (QStringList{u"tanukei-20080321-143005.ini"_s, u"tanukei-20080321-143005.mdb"_s}));
        QCOMPARE(bytesOf(folder() + u"/tanukei-20080321-143005.ini"_s), bytesOf(settings()));
        const QString rows =
            u"SELECT group_concat(rowid || 日付 || カテゴリ || 詳細 || 金額 || 備考) FROM 家計簿"_s;
        QCOMPARE(answer(*made, rows), answer(m_ledger->databasePath(), rows));
        QCOMPARE(answer(*made, u"PRAGMA quick_check"_s), u"ok"_s);
        // One plain file: no write-ahead log to go with it.
        QCOMPARE(answer(*made, u"PRAGMA journal_mode"_s), u"delete"_s);

        const QList<BackupFolder::Entry> entries = BackupFolder::list(folder());
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries[0].madeAt, kAt);
        QVERIFY(BackupFolder::hasBackupOf(folder(), kAt.date()));
        QVERIFY(!BackupFolder::hasBackupOf(folder(), kAt.date().addDays(1)));
        const Result<BackupFolder::Summary> summary = BackupFolder::summarize(*made);
        QVERIFY_OK(summary);
        QCOMPARE(summary->entries, 500);
        QCOMPARE(summary->newestDate, u"2008-03-28"_s);
    }

    // What is written once the copy holds its snapshot is not in the copy.
    void copiesTheLedgerAsItWasWhenItBegan()
    {
        const Result<QString> made = BackupCopy::make(
            request(), [this] { QVERIFY(m_ledger->addRow(u"2008-03-30"_s, u"後"_s, u"後から"_s, 1) > 0); });
        QVERIFY_OK(made);
        QCOMPARE(answer(*made, u"SELECT count(*) FROM 家計簿"_s), u"500"_s);
        QCOMPARE(m_ledger->rowCount(), 501);
    }

    void noSettingsFileNoSettingsCopy()
    {
        QVERIFY(QFile::remove(settings()));
        QVERIFY_OK(BackupCopy::make(request(), [] {}));
        QCOMPARE(files(), QStringList{u"tanukei-20080321-143005.mdb"_s});
        QCOMPARE(BackupFolder::list(folder()).value(0).settingsCopy, QString());
    }

    // Two backups in one second get names of their own, and the list is newest first.
    void namesAndOrder()
    {
        QVERIFY_OK(BackupCopy::make(request(kAt.addSecs(-60)), [] {}));
        QVERIFY_OK(BackupCopy::make(request(), [] {}));
        QVERIFY_OK(BackupCopy::make(request(), [] {}));
        QStringList names;
        for (const BackupFolder::Entry& entry : BackupFolder::list(folder()))
            names.append(QFileInfo(entry.ledgerCopy).fileName());
        QCOMPARE(names, (QStringList{u"tanukei-20080321-143005-2.mdb"_s, u"tanukei-20080321-143005.mdb"_s,
                                     u"tanukei-20080321-142905.mdb"_s}));
    }

    // The newest 14 stay; what an interrupted backup left, and settings copies without their
    // ledger copy, go. Files that are no backup stay.
    void keepsTheNewestFourteen()
    {
        QVERIFY(QDir().mkpath(folder()));
        for (const QString& name :
             {u"tanukei-20080101-000000.mdb.part"_s, u"tanukei-20080101-000000.ini"_s, u"memo.txt"_s}) {
            QFile file(folder() + u'/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        for (int day = 1; day <= 16; ++day)
            QVERIFY_OK(BackupCopy::make(request(QDateTime(QDate(2008, 3, day), QTime(9, 0))), [] {}));
        const QList<BackupFolder::Entry> entries = BackupFolder::list(folder());
        QCOMPARE(entries.size(), BackupFolder::Kept);
        QCOMPARE(entries.first().madeAt.date(), QDate(2008, 3, 16));
        QCOMPARE(entries.last().madeAt.date(), QDate(2008, 3, 3));
        QStringList expected{u"memo.txt"_s};
        for (int day = 3; day <= 16; ++day)
            expected << u"tanukei-200803%1-090000.ini"_s.arg(day, 2, 10, QChar(u'0'))
                     << u"tanukei-200803%1-090000.mdb"_s.arg(day, 2, 10, QChar(u'0'));
        expected.sort();
        QCOMPARE(files(), expected);
    }

    // A backup killed half-way left its temporary files under the name the next backup takes
    // (both in the same second): the next one is whole all the same.
    void aKilledBackupsLeftoversUnderTheSameName()
    {
        QVERIFY(QDir().mkpath(folder()));
        for (const QString& name :
             {u"tanukei-20080321-143005.mdb.part"_s, u"tanukei-20080321-143005.ini.part"_s}) {
            QFile file(folder() + u'/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("SQLite format 3\0", 16) + QByteArray(8192, '\x5a'));
        }
        const Result<QString> made = BackupCopy::make(request(), [] {});
        QVERIFY_OK(made);
        QCOMPARE(*made, folder() + u"/tanukei-20080321-143005.mdb"_s);
        QCOMPARE(answer(*made, u"SELECT count(*) FROM 家計簿"_s), u"500"_s);
        QCOMPARE(bytesOf(folder() + u"/tanukei-20080321-143005.ini"_s), bytesOf(settings()));
        QCOMPARE(files(), (QStringList{u"tanukei-20080321-143005.ini"_s, u"tanukei-20080321-143005.mdb"_s}));
    }

    // A file where the folder belongs: the backup fails with the reason, and the snapshot's
    // caller hears of it all the same.
    void aFileInTheWayOfTheFolder()
    {
        QFile file(folder());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        bool told = false;
        const Result<QString> made = BackupCopy::make(request(), [&told] { told = true; });
        QVERIFY(!made.ok());
        QVERIFY2(made.message().contains(u"はフォルダではありません"_s), qPrintable(made.message()));
        QVERIFY(told);
        QVERIFY(QFileInfo(folder()).isFile());
    }

    // A ledger that cannot be read: no copy, and the caller is told at once.
    void aLedgerThatCannotBeRead()
    {
        bool told = false;
        const Result<QString> made = BackupCopy::make(
            {m_ledger->folder() + u"/missing.mdb"_s, settings(), folder(), kAt}, [&told] { told = true; });
        QVERIFY(!made.ok());
        QVERIFY(told);
        QCOMPARE(files(), QStringList());
    }

    // The job returns from start() with the snapshot held and reports through the event loop;
    // one runs at a time.
    void jobRunsOnAThreadOfItsOwn()
    {
        BackupJob job;
        QList<Result<QString>> finished;
        connect(&job, &BackupJob::finished, this,
                [&finished](const Result<QString>& made) { finished.append(made); });
        QVERIFY(job.start(request()));
        QVERIFY(m_ledger->addRow(u"2008-03-30"_s, u"後"_s, u"後から"_s, 1) > 0);
        QVERIFY(!job.start(request()));
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(!job.isRunning());
        const Result<QString> made = finished.at(0);
        QVERIFY_OK(made);
        QCOMPARE(answer(*made, u"SELECT count(*) FROM 家計簿"_s), u"500"_s);
        QVERIFY(job.start(request()));
        QTRY_COMPARE(finished.size(), 2);
    }

    // Copies named after today (planted, or made while the clock was set ahead) are neither
    // counted nor removed, and never push out a real backup or the one just made; the list shows
    // them after the real ones.
    void backupsDatedAheadPushOutNothing_data()
    {
        QTest::addColumn<int>("aheadCount");
        QTest::addColumn<int>("realBefore");
        QTest::newRow("14 planted in 2099, none real") << 14 << 0;
        QTest::newRow("14 planted in 2099, 13 real") << 14 << 13;
        QTest::newRow("clock set ahead for 3 days") << 3 << 14;
    }
    void backupsDatedAheadPushOutNothing()
    {
        QFETCH(int, aheadCount);
        QFETCH(int, realBefore);
        QVERIFY(QDir().mkpath(folder()));
        const bool planted = aheadCount == 14;
        for (int i = 0; i < aheadCount; ++i) {
            const QDateTime ahead =
                planted ? QDateTime(QDate(2099, 1, 1 + i), QTime(0, 0)) : kAt.addDays(1 + i);
            if (planted) {
                QFile file(folder() + u"/tanukei-"_s + ahead.toString(u"yyyyMMdd-HHmmss"_s) + u".mdb"_s);
                QVERIFY(file.open(QIODevice::WriteOnly));
            } else {
                QVERIFY_OK(BackupCopy::make(request(ahead), [] {}));
            }
        }
        for (int i = realBefore; i > 0; --i)
            QVERIFY_OK(BackupCopy::make(request(kAt.addDays(-i)), [] {}));
        const Result<QString> made = BackupCopy::make(request(), [] {});
        QVERIFY_OK(made);
        QVERIFY(QFileInfo::exists(*made));

        const QList<BackupFolder::Entry> entries = BackupFolder::list(folder(), kAt);
        QCOMPARE(entries.size(), aheadCount + std::min(realBefore + 1, BackupFolder::Kept));
        QCOMPARE(entries.first().ledgerCopy, *made);
        QVERIFY(!entries.first().datedAhead);
        for (qsizetype i = 0; i < entries.size(); ++i)
            QCOMPARE(entries[i].datedAhead, i >= entries.size() - aheadCount);
    }

    // A clock set back: the copy just made is the oldest by its name, and stays all the same.
    void theCopyJustMadeIsNeverRemoved()
    {
        for (int day = 1; day <= BackupFolder::Kept; ++day)
            QVERIFY_OK(BackupCopy::make(request(kAt.addDays(-day)), [] {}));
        const Result<QString> made = BackupCopy::make(request(kAt.addDays(-30)), [] {});
        QVERIFY_OK(made);
        QVERIFY(QFileInfo::exists(*made));
    }

    // A backup folder that is a link to somewhere else is refused: nothing is written there and
    // nothing of what is there is removed.
    void aLinkedBackupFolderIsRefused()
    {
        QTemporaryDir elsewhere;
        for (int day = 1; day <= 20; ++day) {
            QFile file(elsewhere.filePath(u"tanukei-200801%1-000000.mdb"_s.arg(day, 2, 10, QChar(u'0'))));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(::symlink(QFile::encodeName(elsewhere.path()).constData(), QFile::encodeName(folder()).constData()), 0);
        const Result<QString> made = BackupCopy::make(request(), [] {});
        QVERIFY(!made.ok());
        QVERIFY2(made.message().contains(u"リンクです"_s), qPrintable(made.message()));
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files).size(), 20);
    }

    // Links inside the folder are no backups: not listed, not pruned, not followed.
    void linksInsideTheFolderAreNoBackups()
    {
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(u"precious.db"_s);
        {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("precious");
        }
        QVERIFY(QDir().mkpath(folder()));
        QCOMPARE(::symlink(QFile::encodeName(target).constData(),
                           QFile::encodeName(folder() + u"/tanukei-20000101-000000.mdb"_s).constData()),
                 0);
        for (int day = 1; day <= 16; ++day)
            QVERIFY_OK(BackupCopy::make(request(QDateTime(QDate(2008, 3, day), QTime(9, 0))), [] {}));
        for (const BackupFolder::Entry& entry : BackupFolder::list(folder(), kAt))
            QVERIFY(!QFileInfo(entry.ledgerCopy).isSymLink());
        QCOMPARE(bytesOf(target), QByteArray("precious"));
    }

    // Whatever the program's folder allows, the backup folder and the copies are their owner's only.
    void backupsAreTheirOwnersOnly()
    {
        const mode_t before = ::umask(022);
        const Result<QString> made = BackupCopy::make(request(), [] {});
        ::umask(before);
        QVERIFY_OK(made);
        const auto modeOf = [](const QString& path) {
            struct stat status {};
            return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 0777 : 07777u;
        };
        QCOMPARE(modeOf(folder()), 0700u);
        QCOMPARE(modeOf(*made), 0600u);
        QCOMPARE(modeOf(folder() + u"/tanukei-20080321-143005.ini"_s), 0600u);
    }
};

QTEST_GUILESS_MAIN(TestBackups)
#include "tst_backups.moc"
