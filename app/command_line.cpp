// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>

namespace app {

namespace {

// Exit status of a command line the program does not understand, as for other Linux programs.
constexpr int usageError = 2;

const char *const helpText =
    "用法：doduvar [选项]\n"
    "Usage: doduvar [options]\n"
    "\n"
    "Doduvar 定时助手：在设定的时刻关机、重启、注销、休眠、冬眠，或者用 MP3 文件响起闹钟。\n"
    "At a time of day you set, Doduvar shuts the machine down, restarts it, logs you off,\n"
    "suspends or hibernates it, or rings an alarm from an MP3 file.\n"
    "\n"
    "选项 / Options:\n"
    "  -h, --help     显示本帮助并退出 / show this help and exit\n"
    "  -v, --version  显示版本并退出 / show the version and exit\n"
    "\n"
    "Qt 的标准选项（例如 -platform、-style）照常可用。\n"
    "Qt's standard options (e.g. -platform, -style) work as usual.\n"
    "详见 / See: man doduvar\n";

// Qt's own options, which the application object reads (and removes) itself.
void addQtOptions(QCommandLineParser &parser) {
    // An option listed here takes the argument after it as its value. Were "platform" not declared
    // so, the "xcb" in "-platform xcb" would be left over as a positional argument and refused as
    // unexpected.
    const char *const withValue[] = {
        "style",         "stylesheet", "platform",        "platformpluginpath",
        "platformtheme", "plugin",     "qwindowgeometry", "qwindowicon",
        "qwindowtitle",  "session",    "display",         "geometry",
        "qmljsdebugger", "dialogs",    "fontengine"};
    const char *const withoutValue[] = {"widgetcount", "reverse", "testability",
                                        "nograb",      "dograb",  "sync"};
    for (const char *name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : withoutValue) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// The argument that named the option `name`, as the user typed it ("--frob=1" for "frob").
QString asTyped(const QStringList &arguments, const QString &name) {
    // The first argument is the program's own name, so the search skips it.
    for (const QString &argument : arguments.mid(1)) {
        // For "--frob=1" the part before "=" is "--frob", and without its dashes "frob", which
        // matches. The leading dash is required below so that a plain argument "frob" is not
        // quoted in place of the option.
        QString bare = argument.section(QLatin1Char('='), 0, 0);
        while (bare.startsWith(QLatin1Char('-')))
            bare.remove(0, 1);
        if (bare == name && argument.startsWith(QLatin1Char('-')))
            return argument;
    }
    return name;
}

// Returns the status as well as printing the message, so that a caller can refuse and leave in one
// statement.
int refuse(const QString &what) {
    std::fprintf(stderr, "doduvar: %s（见 doduvar --help / see doduvar --help）\n",
                 what.toLocal8Bit().constData());
    return usageError;
}

} // namespace

// A status of 0 is still a value: main() tests whether the optional holds anything, so help and
// version end the program just as an error does, and only nullopt lets it start.
std::optional<int> answerCommandLine(int argc, const char *const *argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    QCommandLineParser parser;
    // Qt's options have one dash ("-platform"): one dash starts a long option here too.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    addQtOptions(parser);

    // Parsing fails for an unknown option, but also for one that lacks its value, such as a final
    // "-platform"; then no unknown name is listed and the parser's own text is shown. Since this
    // comes before the help check, "--help --frob" is refused with status 2.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return refuse(QStringLiteral("未知选项 / unknown option: ") +
                          asTyped(arguments, unknown.first()));
        return refuse(parser.errorText());
    }
    // Help wins over version, and both win over a stray argument: "--help extra" prints the help
    // and returns 0.
    if (parser.isSet(help)) {
        std::fputs(helpText, stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("doduvar %s\n", DODUVAR_VERSION);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("多余的参数 / unexpected argument: ") +
                      parser.positionalArguments().first());
    return std::nullopt;
}

} // namespace app
