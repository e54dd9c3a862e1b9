/*
 * Runs ProgramFolderChoice::choose with all of its paths under a temporary root: bin is the
 * executable's folder, and home, XDG_DATA_HOME and share/tanukeiWEB with the installed templates
 * sit beside it. It also checks readCommandLine's parsing of the program's options. Each choose
 * row lays down files as "path=content", runs the choice, then checks the chosen folder or a piece
 * of the refusal, and the contents of listed files afterwards. The rows fix the order: a --folder
 * must hold a ledger. Without one, the executable folder is used when it has a ledger, else a data
 * folder that is filled from the templates without overwriting files already there. Writability
 * goes through the injected writeError hook, so refusals for read-only drives or missing rights
 * need no real permission changes.
 */
#include "app/commandline.h"
#include "app/programfolderchoice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace Qt::StringLiterals;

// Registers the action enum so it can be a QTest data column.
Q_DECLARE_METATYPE(CommandLine::Action)

namespace {

// The templates as the set-up step leaves them; the ledger's bytes stand for the empty ledger.
const QByteArray TemplateLedger = "empty ledger made by the set-up step";
const QByteArray TemplatePage = "<html>start page</html>";
const QByteArray TemplateStyle = "body { color: black; }";

// Creates any missing parent folders, then reports success only when the file opened and every
// byte went in.
bool write(const QString& path, const QByteArray& bytes)
{
    // The mkpath result is not checked; when a file blocks the path, the open below fails instead.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

} // namespace

// Which folder the program works in, and how a new one is laid out from the installed templates.
class TestProgramFolderChoice : public QObject
{
    Q_OBJECT

    QTemporaryDir root;
    // Resolves a root-relative path, so every data row can name paths without knowing the
    // temporary folder.
    QString at(const QString& relative) const { return QDir(root.path()).filePath(relative); }

private slots:
    void init() { QVERIFY(root.isValid()); }
    // Empties the root and recreates it, so each row starts from an empty root that QTemporaryDir
    // still removes at the end.
    void cleanup()
    {
        QDir(root.path()).removeRecursively();
        QDir().mkpath(root.path());
    }

    void choose_data()
    {
        QTest::addColumn<QStringList>("files");   // "path=content" laid down before the choice
        QTest::addColumn<QString>("requested");   // --folder, relative to the root
        QTest::addColumn<QString>("dataHome");    // $XDG_DATA_HOME as set
        QTest::addColumn<QString>("expected");    // the folder chosen, relative to the root
        QTest::addColumn<QString>("refusal");     // or a piece of the refusal
        QTest::addColumn<QStringList>("results"); // "path=content" afterwards ("path=<none>": absent)

        // Each template is a "path=content" entry; its bytes are decoded here and encoded back to
        // UTF-8 in choose, so they arrive unchanged.
        const QStringList templates = {u"share/tanukeiWEB/tanukei.mdb="_s + QString::fromUtf8(TemplateLedger),
                                       u"share/tanukeiWEB/amazon.html="_s + QString::fromUtf8(TemplatePage),
                                       u"share/tanukeiWEB/tanukeiHTML.css="_s +
                                           QString::fromUtf8(TemplateStyle)};
        // The data folder under the home folder, used when there is no --folder, the executable's
        // folder has no ledger and XDG_DATA_HOME is empty or relative.
        const QString laidOut = u"home/.local/share/tanukeiWEB"_s;
        const QStringList laidOutFiles = {laidOut + u"/tanukei.mdb="_s + QString::fromUtf8(TemplateLedger),
                                          laidOut + u"/amazon.html="_s + QString::fromUtf8(TemplatePage),
                                          laidOut + u"/tanukeiHTML.css="_s +
                                              QString::fromUtf8(TemplateStyle)};

        // The executable's ledger wins, and the data folder is not laid out at all.
        QTest::newRow("executable folder with a ledger")
            << templates + QStringList{u"bin/tanukei.mdb=accounts"_s} << QString() << QString() << u"bin"_s
            << QString() << QStringList{u"bin/tanukei.mdb=accounts"_s, laidOut + u"/tanukei.mdb=<none>"_s};
        QTest::newRow("executable folder without one: the data folder is laid out")
            << templates << QString() << QString() << laidOut << QString() << laidOutFiles;
        // "<root>" is replaced with the real root in choose; the data folder becomes
        // xdg/tanukeiWEB, and the home's data folder stays empty.
        QTest::newRow("XDG_DATA_HOME")
            << templates << QString() << u"<root>/xdg"_s << u"xdg/tanukeiWEB"_s << QString()
            << QStringList{u"xdg/tanukeiWEB/tanukei.mdb="_s + QString::fromUtf8(TemplateLedger),
                           laidOut + u"/tanukei.mdb=<none>"_s};
        // A relative XDG_DATA_HOME is treated as unset, so the home's data folder is laid out as
        // in the row above.
        QTest::newRow("a relative XDG_DATA_HOME is ignored")
            << templates << QString() << u"xdg"_s << laidOut << QString() << laidOutFiles;
        QTest::newRow("the data folder's ledger is kept")
            << templates + QStringList{laidOut + u"/tanukei.mdb=accounts"_s} << QString() << QString()
            << laidOut << QString() << QStringList{laidOut + u"/tanukei.mdb=accounts"_s};
        // The existing start page is kept, and only the two missing templates are copied in.
        QTest::newRow("a half laid-out data folder is completed, keeping what is there")
            << templates + QStringList{laidOut + u"/amazon.html=my start page"_s} << QString() << QString()
            << laidOut << QString()
            << QStringList{laidOut + u"/amazon.html=my start page"_s, laidOutFiles.at(0), laidOutFiles.at(2)};
        QTest::newRow("--folder with a ledger")
            << templates + QStringList{u"bin/tanukei.mdb=build"_s, u"shared/tanukei.mdb=shared"_s}
            << u"shared"_s << QString() << u"shared"_s << QString()
            << QStringList{u"shared/tanukei.mdb=shared"_s};
        // A --folder without a ledger is refused even though bin holds one, and no ledger is
        // created in either place.
        QTest::newRow("--folder without a ledger")
            << templates + QStringList{u"shared/notes.txt=x"_s, u"bin/tanukei.mdb=build"_s} << u"shared"_s
            << QString() << QString() << u"<root>/shared」に家計簿 tanukei.mdb がありません"_s
            << QStringList{u"shared/tanukei.mdb=<none>"_s, laidOut + u"/tanukei.mdb=<none>"_s};
        QTest::newRow("--folder given the ledger file itself")
            << templates + QStringList{u"shared/tanukei.mdb=shared"_s} << u"shared/tanukei.mdb"_s << QString()
            << QString() << u"「<root>/shared/tanukei.mdb」はフォルダではなくファイルです"_s
            << QStringList{u"shared/tanukei.mdb=shared"_s};
        QTest::newRow("--folder that does not exist")
            << templates << u"nowhere"_s << QString() << QString() << u"<root>/nowhere」に家計簿"_s
            << QStringList{u"nowhere/tanukei.mdb=<none>"_s};
        // The refusal names the missing template, and the results show that neither template
        // present was copied into the data folder.
        QTest::newRow("a missing template")
            << QStringList{templates.at(0), templates.at(2)} << QString() << QString() << QString()
            << u"ひな形「<root>/share/tanukeiWEB/amazon.html」がありません"_s
            << QStringList{laidOut + u"/tanukei.mdb=<none>"_s, laidOut + u"/tanukeiHTML.css=<none>"_s};
        QTest::newRow("a missing ledger template")
            << QStringList{templates.at(1), templates.at(2)} << QString() << QString() << QString()
            << u"ひな形「<root>/share/tanukeiWEB/tanukei.mdb」がありません"_s
            << QStringList{laidOut + u"/amazon.html=<none>"_s};
        // A plain file named home stands where the data folder's parents must go, so creating the
        // folder fails.
        QTest::newRow("an unwritable home")
            << templates + QStringList{u"home=a file where the home folder should be"_s} << QString()
            << QString() << QString()
            << u"家計簿のフォルダ「<root>/home/.local/share/tanukeiWEB」を作れません"_s
            << QStringList{u"home=a file where the home folder should be"_s};
    }
    void choose()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, requested);
        QFETCH(QString, dataHome);
        QFETCH(QString, expected);
        QFETCH(QString, refusal);
        QFETCH(QStringList, results);
        // Each entry splits at its first '=': "bin/tanukei.mdb=accounts" writes "accounts" to
        // root/bin/tanukei.mdb.
        for (const QString& file : files) {
            const qsizetype equals = file.indexOf(u'=');
            QVERIFY(write(at(file.left(equals)), file.mid(equals + 1).toUtf8()));
        }
        // The executable's folder exists in every row, even when no file is laid there.
        QDir().mkpath(at(u"bin"_s));
        dataHome.replace(u"<root>"_s, root.path());
        // An empty --folder stays empty rather than becoming the root itself; the inputs are
        // passed by position.
        const ProgramFolderChoice::Inputs inputs{requested.isEmpty() ? QString() : at(requested),
                                                 at(u"bin"_s), dataHome, at(u"home"_s),
                                                 at(u"share/tanukeiWEB"_s)};

        const Result<ProgramFolder> chosen = ProgramFolderChoice::choose(inputs);

        // An empty refusal column means the row expects a chosen folder.
        if (refusal.isEmpty()) {
            QVERIFY2(chosen.ok(), qPrintable(chosen.message()));
            QCOMPARE(chosen->path(), at(expected));
        } else {
            QVERIFY(!chosen.ok());
            // replace works on the fetched copy in place, so the message is searched for the
            // refusal with the real root path.
            QVERIFY2(chosen.message().contains(refusal.replace(u"<root>"_s, root.path())),
                     qPrintable(chosen.message()));
        }
        for (const QString& result : std::as_const(results)) {
            const qsizetype equals = result.indexOf(u'=');
            QCOMPARE(read(at(result.left(equals))), result.mid(equals + 1).toUtf8());
        }
        // A new data folder holds the household's accounts: its owner's eyes only.
        if (expected == u"home/.local/share/tanukeiWEB"_s && !files.join(u' ').contains(expected))
            QCOMPARE(QFileInfo(at(expected)).permissions() & 0x0077, QFileDevice::Permissions());
        // After a success or a refusal, no file matching *.part* may remain in the chosen folder,
        // or in home when no folder was chosen.
        QCOMPARE(QDir(at(expected.isEmpty() ? u"home"_s : expected)).entryList({u"*.part*"_s}),
                 QStringList());
    }

    // The program writes its ledger and settings into the folder: a folder or ledger it cannot
    // write is refused at start, the message naming the folder and saying why in the user's words.
    void anUnwritableFolderIsRefused_data()
    {
        QTest::addColumn<QString>("requested");  // --folder, relative to the root; empty: none
        QTest::addColumn<QString>("unwritable"); // the path that cannot be written, relative to the root
        // The errno value the hook reports for the unwritable path.
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("--folder on a read-only drive")
            << u"shared"_s << u"shared"_s << EROFS << u"（読み取り専用のドライブです）。"_s;
        QTest::newRow("--folder without the right to write")
            << u"shared"_s << u"shared"_s << EACCES << u"（書き込みの権限がありません）。"_s;
        QTest::newRow("a read-only ledger in a writable folder")
            << u"shared"_s << u"shared/tanukei.mdb"_s << EACCES
            << u"（家計簿 tanukei.mdb：書き込みの権限がありません）。"_s;
        QTest::newRow("the executable's folder")
            << QString() << u"bin"_s << EROFS << u"（読み取り専用のドライブです）。"_s;
    }
    void anUnwritableFolderIsRefused()
    {
        QFETCH(QString, requested);
        QFETCH(QString, unwritable);
        QFETCH(int, error);
        QFETCH(QString, reason);
        // Both folders hold a ledger, so each row gets past the ledger check and fails only on
        // writability.
        QVERIFY(write(at(u"shared/tanukei.mdb"_s), "shared"));
        QVERIFY(write(at(u"bin/tanukei.mdb"_s), "build"));
        ProgramFolderChoice::Inputs inputs{requested.isEmpty() ? QString() : at(requested), at(u"bin"_s),
                                           QString(), at(u"home"_s), at(u"share/tanukeiWEB"_s)};
        // The hook returns the row's errno for the one unwritable path and 0, meaning writable,
        // for every other path.
        inputs.writeError = [&](const QString& path) { return path == at(unwritable) ? error : 0; };
        const Result<ProgramFolder> chosen = ProgramFolderChoice::choose(inputs);
        QVERIFY(!chosen.ok());
        const QString folder = requested.isEmpty() ? at(u"bin"_s) : at(requested);
        // The message opens with the folder, the reason and a newline; the rest must point the
        // user to --folder.
        QVERIFY2(
            chosen.message().startsWith(u"家計簿のフォルダ「%1」に書き込めません%2\n"_s.arg(folder, reason)),
            qPrintable(chosen.message()));
        QVERIFY(chosen.message().contains(u"--folder"_s));

        // Writable, the same folder is chosen.
        inputs.writeError = [](const QString&) { return 0; };
        // With every path writable the same inputs succeed, so the refusal above came from the
        // hook alone.
        QVERIFY(ProgramFolderChoice::choose(inputs).ok());
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Action>("action");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("message"); // a piece of it
        using A = CommandLine::Action;
        // No arguments run the program with no folder and no message.
        QTest::newRow("nothing") << QStringList{} << A::Run << QString() << QString();
        QTest::newRow("--folder DIR")
            << QStringList{u"--folder"_s, u"/mnt/家計"_s} << A::Run << u"/mnt/家計"_s << QString();
        QTest::newRow("--folder=DIR")
            << QStringList{u"--folder=/mnt/a"_s} << A::Run << u"/mnt/a"_s << QString();
        QTest::newRow("--help") << QStringList{u"--help"_s} << A::ShowHelp << QString()
                                << u"--folder フォルダ"_s;
        // -h shows help even after an unknown option that would otherwise be refused.
        QTest::newRow("-h before a wrong option")
            << QStringList{u"--nonsense"_s, u"-h"_s} << A::ShowHelp << QString() << u"使い方"_s;
        // The version text comes from the TANUKEI_VERSION macro given at build time.
        QTest::newRow("--version") << QStringList{u"--version"_s} << A::ShowVersion << QString()
                                   << u"tanukeiWEB "_s + QStringLiteral(TANUKEI_VERSION);
        QTest::newRow("an unknown option") << QStringList{u"--nonsense"_s} << A::Refuse << QString()
                                           << u"--nonsense というオプションはありません"_s;
        QTest::newRow("--folder without a folder") << QStringList{u"--folder"_s} << A::Refuse << QString()
                                                   << u"--folder にはフォルダを続けてください"_s;
        // "--folder=" with nothing after it is refused like a --folder with no argument.
        QTest::newRow("--folder with an empty folder")
            << QStringList{u"--folder="_s} << A::Refuse << QString()
            << u"--folder にはフォルダを続けてください"_s;
        // Any positional argument is refused, even one that names a ledger.
        QTest::newRow("an argument too many")
            << QStringList{u"tanukei.mdb"_s} << A::Refuse << QString() << u"余分な引数「tanukei.mdb」"_s;
        // Everything from --webEngineArgs onward is left out of the program's own parsing.
        QTest::newRow("the web engine's arguments are its own")
            << QStringList{u"--folder"_s, u"/a"_s, u"--webEngineArgs"_s, u"--remote-debugging-port=9222"_s}
            << A::Run << u"/a"_s << QString();
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Action, action);
        QFETCH(QString, folder);
        QFETCH(QString, message);
        // The program name is put in front, as the first argument of a real command line.
        const CommandLine read = readCommandLine(QStringList{u"tanukeiWEB"_s} + arguments);
        QCOMPARE(read.action, action);
        QCOMPARE(read.folder, folder);
        QVERIFY2(read.message.contains(message), qPrintable(read.message));
    }
};

QTEST_GUILESS_MAIN(TestProgramFolderChoice)
#include "tst_programfolderchoice.moc"
