// Quorvane: a TV client for the provider's channels.

#include "app/Application.h"
#include "app/TForm1.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
#if defined(Q_OS_LINUX)
    // The media library draws into X11 windows.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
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
