// Quorvane: a TV client for the provider's channels.

#include "app/TForm1.h"
#include "pin/TFpin.h"
#include "player/TFvlc.h"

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

    // Created in this order; only the main window is shown at start.
    TForm1 form1;
    Form1 = &form1;
    TFvlc fvlc;
    Fvlc = &fvlc;
    TFpin fpin;
    Fpin = &fpin;

    form1.show();
    const int code = QApplication::exec();
    // Stop the stream while the windows it draws into still exist.
    fvlc.PlayerDone();
    Fpin = nullptr;
    Fvlc = nullptr;
    Form1 = nullptr;
    return code;
}
