#pragma once
// The program's three windows, built by the program's own composition root,
// pointed at a test service, with dialogs recorded instead of shown and the
// system-wide settings (where the media library's folder is named) kept in a
// temporary folder.

#include "app/Application.h"
#include "app/TForm1.h"
#include "pin/TFpin.h"
#include "player/TFvlc.h"
#include "support/DialogRecorder.h"

#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QtGlobal>

struct ProgramFixture {
    // The service and the settings are read when the windows first act (on
    // activation), not as they are made.
    explicit ProgramFixture(const QString& serviceUrl)
    {
        qputenv("QUORVANE_SERVICE_URL", serviceUrl.toUtf8());
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, settingsDir.path());
    }
    ProgramFixture(const ProgramFixture&) = delete;
    ProgramFixture& operator=(const ProgramFixture&) = delete;

    // Names the folder the media library is loaded from.
    void setLibraryFolder(const QString& folder)
    {
        QSettings(QSettings::NativeFormat, QSettings::SystemScope, "VideoLAN", "VLC")
            .setValue("InstallDir", folder);
    }

    // Keeps the list and the panel where they are: the auto-hide then moves
    // only when a test drives it (TForm1::Timer1Timer).
    void stopAutoHide() { form.ui.Timer1->stop(); }

    // Qt 6.4's offscreen platform crashes when a main window is destroyed
    // after a native child that it painted has been painted, and then
    // destroyed, as a top-level window of its own. Docked and painted once
    // more, the player and its native parts go as ordinary children.
    void dockForTeardown()
    {
        fvlc.dock(form.clientArea(), QRect(0, 0, 50, 50), BorderStyle::None);
        fvlc.show();
        for (QWidget* part : fvlc.findChildren<QWidget*>())
            if (part->internalWinId())
                part->show();
        fvlc.repaint();
    }

    QTemporaryDir settingsDir;
    DialogRecorder dialogs;
    QuorvaneApplication root;
    TForm1& form = root.form1();
    TFvlc& fvlc = root.fvlc();
    TFpin& fpin = root.fpin();
};
