/*
 * Builds a fresh parser on each call, declaring only the help and version options, so the answer
 * and the help text come from the same option set. Help is tested before version, and anything
 * else means Run.
 */
#include "app/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// Two options of our own rather than Qt's help option, which would also
// offer --help-all and the toolkit's options.
struct Parser {
    QCommandLineParser parser;
    // The short and long names belong to one option, so -h and --help are one test.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Shows this help and exits.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Shows the version and exits.")};

    Parser()
    {
        parser.setApplicationDescription(QStringLiteral(
            "Watches the TV channels of an Internet provider: the channel list comes from the\n"
            "provider's service, the chosen channel plays in the window.\n"
            "\n"
            "Environment:\n"
            "  QUORVANE_SERVICE_URL    the channel-list service's URL, in place of the built-in one\n"
            "  QUORVANE_EPG_URL        the programme guide's URL (XMLTV, plain or gzip), in place of\n"
            "                          the built-in one, if any\n"
            "  QUORVANE_MEDIA_OPTIONS  the media library's options for each stream, separated by\n"
            "                          spaces (default :network-caching=300)\n"
            "\n"
            "Other arguments are ignored."));
        parser.addOption(help);
        parser.addOption(version);
    }
};

} // namespace

// The result of parse is dropped, so a malformed argument still gives Run unless help or version
// is also present.
CommandLineAnswer commandLineAnswer(const QStringList& arguments)
{
    Parser p;
    // An unknown option is no error here: it is ignored like any other argument.
    p.parser.parse(arguments);
    if (p.parser.isSet(p.help))
        return CommandLineAnswer::Help;
    if (p.parser.isSet(p.version))
        return CommandLineAnswer::Version;
    return CommandLineAnswer::Run;
}

QString commandLineText(CommandLineAnswer answer)
{
    switch (answer) {
    case CommandLineAnswer::Help:
        // A new parser declares the same options as the one that answered, so the help text lists
        // exactly what is recognised.
        return Parser().parser.helpText();
    case CommandLineAnswer::Version:
        // Name and version joined by one space, with a closing newline.
        return QCoreApplication::applicationName() + QLatin1Char(' ') +
               QCoreApplication::applicationVersion() + QLatin1Char('\n');
    case CommandLineAnswer::Run:
        break;
    }
    // Run gives an empty string, which prints nothing.
    return {};
}
