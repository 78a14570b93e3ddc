// Quorvane: a TV client for the provider's channels.

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/TForm1.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char* argv[])
{
#if defined(__GLIBC__)
    // Each change of channel starts a dozen threads of the media library
    // afresh, and the allocator spreads them over up to eight areas a core; a
    // few small blocks the library keeps from each start then hold whole pages
    // in many areas, and memory grows change after change. Two areas keep
    // those blocks together. Set before any thread starts.
    mallopt(M_ARENA_MAX, 2);
#endif
    QCoreApplication::setApplicationName(QStringLiteral("Quorvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const CommandLineAnswer answer = commandLineAnswer(arguments); answer != CommandLineAnswer::Run) {
        // A window-less application object, so that --help answers without a display.
        const QCoreApplication core(argc, argv);
        std::fputs(commandLineText(answer).toLocal8Bit().constData(), stdout);
        return 0;
    }

#if defined(Q_OS_LINUX)
    // The media library draws into X11 windows.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
#endif
    QApplication app(argc, argv);
    // The desktop entry's name, so that a desktop shows the entry's icon for the windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("net.quorvane.Quorvane"));

    QuorvaneApplication program;
    QIcon icon = QIcon::fromTheme(QStringLiteral("quorvane"));
    if (icon.isNull()) {
        icon.addFile(QStringLiteral(":/styles/quorvane-48.png"));
        icon.addFile(QStringLiteral(":/styles/quorvane-128.png"));
    }
    QApplication::setWindowIcon(icon);
    program.form1().show();
    return QApplication::exec();
}
