#include "app/programfolderchoice.h"

#include "platform/replacingfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace ProgramFolderChoice {

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

bool holdsLedger(const QString& folder)
{
    return QFileInfo(QDir(folder).filePath(ledgerName())).isFile();
}

// Makes the folder, with the folders above it that are missing. 0 when the folder is there,
// else errno.
int makeFolder(const QString& folder, mode_t mode)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return 0;
    if (info.exists() || info.isSymLink())
        return ENOTDIR;
    const QString parent = info.absolutePath();
    if (parent != info.absoluteFilePath()) {
        if (const int error = makeFolder(parent, 0755))
            return error;
    }
    if (::mkdir(QFile::encodeName(info.absoluteFilePath()).constData(), mode) != 0 && errno != EEXIST)
        return errno;
    return QFileInfo(folder).isDir() ? 0 : ENOTDIR;
}

QString cannotWrite(const QString& path, const QString& reason)
{
    return u"家計簿のフォルダに「%1」を書き込めません。\n(%2)"_s.arg(shown(path), reason);
}

// Copies the template to a new file beside the target, then gives it the target's name unless
// a file of that name has come in the meantime, which is then kept.
Result<void> copyTemplate(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return Failure{u"ひな形「%1」を読めません。\n(%2)"_s.arg(shown(from), source.errorString())};
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return Failure{u"ひな形「%1」を読めません。\n(%2)"_s.arg(shown(from), source.errorString())};

    QFile part(to + u".part"_s + QString::number(::getpid()));
    if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Failure{cannotWrite(part.fileName(), part.errorString())};
    const bool written = part.write(bytes) == bytes.size() && part.flush() && ::fsync(part.handle()) == 0;
    const QString writeError = written ? QString() : part.errorString();
    part.close();
    if (!written || !part.rename(to)) {
        const QString reason = written ? part.errorString() : writeError;
        QFile::remove(part.fileName());
        if (written && QFileInfo::exists(to))
            return Result<void>::done(); // laid out by another copy of the program at the same moment
        return Failure{cannotWrite(to, reason)};
    }
    return Result<void>::done();
}

} // namespace

QString ledgerName()
{
    return u"tanukei.mdb"_s;
}

QStringList templateNames()
{
    return {u"amazon.html"_s, u"tanukeiHTML.css"_s, ledgerName()};
}

QString dataFolder(const QString& dataHome, const QString& home)
{
    // A relative $XDG_DATA_HOME is to be ignored.
    const QString base = QDir::isAbsolutePath(dataHome) ? dataHome : QDir(home).filePath(u".local/share"_s);
    return QDir::cleanPath(QDir(base).filePath(u"tanukeiWEB"_s));
}

Result<void> layOut(const QString& folder, const QString& templates)
{
    const QDir target(folder);
    QStringList missing;
    for (const QString& name : templateNames()) {
        if (!QFileInfo::exists(target.filePath(name)))
            missing.append(name);
    }
    for (const QString& name : std::as_const(missing)) {
        const QString from = QDir(templates).filePath(name);
        if (!QFileInfo(from).isFile()) {
            return Failure{u"家計簿のフォルダを用意するためのひな形「%1」がありません。\n"
                           u"tanukeiWEB を入れ直してください。"_s.arg(shown(from))};
        }
    }
    // The folder of the household's accounts is for its owner's eyes only.
    if (const int error = makeFolder(folder, 0700))
        return Failure{
            u"家計簿のフォルダ「%1」を作れません。\n(%2)"_s.arg(shown(folder), qt_error_string(error))};
    for (const QString& name : std::as_const(missing)) {
        if (Result<void> copied = copyTemplate(QDir(templates).filePath(name), target.filePath(name));
            !copied)
            return copied;
    }
    if (const int error = syncFolder(folder))
        return Failure{cannotWrite(folder, qt_error_string(error))};
    return Result<void>::done();
}

namespace {

int systemWriteError(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0 ? 0 : errno;
}

// Why a path cannot be written, in the user's words.
QString unwritableReason(int error)
{
    if (error == EROFS)
        return u"読み取り専用のドライブです"_s;
    if (error == EACCES || error == EPERM)
        return u"書き込みの権限がありません"_s;
    return u"書き込めない状態です"_s;
}

// The program writes the ledger, its write-ahead log beside it, the settings, the backups and the
// pages into the folder: a folder or ledger it cannot write is refused before anything is opened.
Result<ProgramFolder> writable(const ProgramFolder& folder, const Inputs& inputs)
{
    const auto writeError = inputs.writeError ? inputs.writeError : systemWriteError;
    QString why;
    if (const int error = writeError(folder.path()))
        why = unwritableReason(error);
    else if (const int ledgerError = writeError(folder.file(ledgerName())))
        why = u"家計簿 %1：%2"_s.arg(ledgerName(), unwritableReason(ledgerError));
    if (!why.isEmpty()) {
        return Failure{
            u"家計簿のフォルダ「%1」に書き込めません（%2）。\n"
            u"家計簿を書き込めないフォルダでは起動できません。"
            u"書き込めるフォルダに家計簿を置いて、そのフォルダを --folder に指定してください。"_s.arg(
                shown(folder.path()), why)};
    }
    return folder;
}

} // namespace

Result<ProgramFolder> choose(const Inputs& inputs)
{
    if (!inputs.requested.isEmpty()) {
        const QString requested = QDir::cleanPath(QDir(inputs.requested).absolutePath());
        if (QFileInfo(requested).isFile()) {
            return Failure{u"--folder に指定された「%1」はフォルダではなくファイルです。\n"
                           u"家計簿 %2 のあるフォルダを --folder に指定してください。"_s.arg(shown(requested),
                                                                                             ledgerName())};
        }
        if (!holdsLedger(requested)) {
            return Failure{u"指定されたフォルダ「%1」に家計簿 %2 がありません。\n"
                           u"家計簿のあるフォルダを --folder に指定してください。"_s.arg(shown(requested),
                                                                                         ledgerName())};
        }
        return writable(ProgramFolder(requested), inputs);
    }
    if (holdsLedger(inputs.executableFolder))
        return writable(ProgramFolder(inputs.executableFolder), inputs);
    const QString data = dataFolder(inputs.dataHome, inputs.home);
    if (!holdsLedger(data)) {
        if (const Result<void> laidOut = layOut(data, inputs.templates); !laidOut)
            return Failure{laidOut.message()};
    }
    return writable(ProgramFolder(data), inputs);
}

} // namespace ProgramFolderChoice
