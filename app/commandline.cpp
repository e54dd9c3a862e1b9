/*
 * Turns the program's argument list into a single CommandLine decision: run with an optional
 * folder, show help, show the version, or refuse with a reason. Arguments from --webEngineArgs
 * onward are cut off first. A QCommandLineParser that knows only --folder, -h/--help and
 * -v/--version then reads the rest. Help and version take precedence over any error. After them,
 * parse failures, stray positional arguments and an empty folder are each refused with a message
 * built by refusal.
 */
#include "app/commandline.h"

#include <QCommandLineParser>

using namespace Qt::StringLiterals;

namespace {

QString helpText()
{
    return u"使い方: tanukeiWEB [--folder フォルダ]\n"
           "たぬけい帳 for WEB: 家計簿をつけ、期間の明細を Web ページに書き出します。\n"
           "\n"
           "  --folder フォルダ  このフォルダの家計簿 tanukei.mdb を使う\n"
           "  -h, --help         この説明を表示して終わる\n"
           "  -v, --version      版を表示して終わる\n"
           "\n"
           "家計簿、設定 tanukei.ini と書き出したページを置くフォルダは、--folder で指定したフォルダ、\n"
           "なければ tanukeiWEB の実行ファイルのフォルダ (家計簿 tanukei.mdb があるとき)、\n"
           "なければ $XDG_DATA_HOME/tanukeiWEB (既定は ~/.local/share/tanukeiWEB) です。\n"
           "最後のフォルダは、初めての起動のときに空の家計簿とページのひな形から作られます。\n"_s;
}

// Wraps the reason in a two-line message that starts with the program's name and points to --help.
QString refusal(const QString& reason)
{
    return u"tanukeiWEB: %1\n使い方は tanukeiWEB --help で表示されます。\n"_s.arg(reason);
}

} // namespace

CommandLine readCommandLine(const QStringList& arguments)
{
    QStringList own = arguments;
    // Everything from --webEngineArgs on, the marker included, is dropped: {prog, --folder, d,
    // --webEngineArgs, --x} becomes {prog, --folder, d}.
    if (const qsizetype engine = own.indexOf(u"--webEngineArgs"_s); engine >= 0)
        own.resize(engine);

    QCommandLineParser parser;
    const QCommandLineOption folder(u"folder"_s, QString(), u"folder"_s);
    const QCommandLineOption help(QStringList{u"h"_s, u"help"_s});
    const QCommandLineOption version(QStringList{u"v"_s, u"version"_s});
    parser.addOptions({folder, help, version});
    // parse only reports failure as false, so the messages below are chosen here and the parser
    // never ends the program itself.
    const bool parsed = parser.parse(own);

    // Help and version are checked before the parse result, so "--help --bogus" still shows the
    // help.
    if (parser.isSet(help))
        return {CommandLine::Action::ShowHelp, {}, helpText()};
    if (parser.isSet(version))
        return {
            CommandLine::Action::ShowVersion, {}, u"tanukeiWEB %1\n"_s.arg(QStringLiteral(TANUKEI_VERSION))};
    if (!parsed) {
        const QStringList unknown = parser.unknownOptionNames();
        // With no unknown option, the failure is taken to be --folder given without a value.
        if (unknown.isEmpty())
            return {CommandLine::Action::Refuse, {}, refusal(u"--folder にはフォルダを続けてください。"_s)};
        // A one-letter name gets one dash and a longer one two: "x" is shown as -x, "foo" as
        // --foo.
        const QString shown = (unknown.first().size() == 1 ? u"-"_s : u"--"_s) + unknown.first();
        return {CommandLine::Action::Refuse, {}, refusal(u"%1 というオプションはありません。"_s.arg(shown))};
    }
    if (!parser.positionalArguments().isEmpty()) {
        return {CommandLine::Action::Refuse,
                {},
                refusal(u"余分な引数「%1」があります。"_s.arg(parser.positionalArguments().first()))};
    }
    // "--folder=" sets the option with an empty value; it is refused like a missing one.
    if (parser.isSet(folder) && parser.value(folder).isEmpty())
        return {CommandLine::Action::Refuse, {}, refusal(u"--folder にはフォルダを続けてください。"_s)};
    // folder stays empty when --folder was not given.
    return {CommandLine::Action::Run, parser.value(folder), {}};
}
