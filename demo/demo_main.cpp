// quorvane-demo-service [--port N] [--channels FILE] [--pin PIN] [--icons FOLDER]

#include "demo/DemoService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

// Reads the options, loads the channel file and serves on loopback until the event loop ends. Any
// failure prints one line to stderr and returns 1.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Quorvane demo operator service"));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("port"), QStringLiteral("TCP port on 127.0.0.1."),
                      QStringLiteral("port"), QStringLiteral("8094")});
    parser.addOption({QStringLiteral("channels"), QStringLiteral("Channel file (JSON array)."),
                      QStringLiteral("file"), QStringLiteral(QUORVANE_DEMO_CHANNELS)});
    parser.addOption({QStringLiteral("pin"), QStringLiteral("The PIN that opens adult channels."),
                      QStringLiteral("pin"), QStringLiteral("1234")});
    parser.addOption(
        {QStringLiteral("icons"),
         QStringLiteral("Folder of channel icons to serve at /ico/, named like the icon URLs' files."),
         QStringLiteral("folder")});
    // Handles --help and bad options itself, exiting before the code below.
    parser.process(app);

    QTextStream err(stderr);
    try {
        DemoService service(readChannelFile(parser.value(QStringLiteral("channels"))),
                            parser.value(QStringLiteral("pin")));
        // Without --icons the folder is empty, and no icon route is made.
        service.setIconFolder(parser.value(QStringLiteral("icons")));
        // Text that is not a number from 0 to 65535 becomes 0.
        const quint16 port = service.listen(parser.value(QStringLiteral("port")).toUShort());
        if (port == 0) {
            err << "demo service: cannot listen on 127.0.0.1:" << parser.value(QStringLiteral("port"))
                << Qt::endl;
            return 1;
        }
        err << "demo service: listening on http://127.0.0.1:" << port << "/index.php" << Qt::endl;
        // service is local to this block, so it outlives the event loop.
        return QCoreApplication::exec();
    } catch (const std::exception& e) {
        err << "demo service: " << e.what() << Qt::endl;
        return 1;
    }
}
