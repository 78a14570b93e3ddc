// Quorvane: a TV client for the provider's channels.

#include "app/Application.h"
#include "app/TForm1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
#if defined(Q_OS_LINUX)
    // The media library draws into X11 windows.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));

    QuorvaneApplication program;
    program.form1().show();
    return QApplication::exec();
}
