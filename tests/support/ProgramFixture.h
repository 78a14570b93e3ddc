#pragma once
// The program's three windows, created as the program entry creates them,
// pointed at a test service, with dialogs recorded instead of shown and the
// system-wide settings (where the media library's folder is named) kept in a
// temporary folder.

#include "app/TForm1.h"
#include "pin/TFpin.h"
#include "player/TFvlc.h"
#include "support/DialogRecorder.h"

#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

struct ProgramFixture {
    explicit ProgramFixture(const QString& serviceUrl)
    {
        qputenv("QUORVANE_SERVICE_URL", serviceUrl.toUtf8());
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, settingsDir.path());
        pl_desctop_ = pl_control_ = plBack = plBack_ = 0;
        прокси_.clear();
        Form1 = &form;
        Fvlc = &fvlc;
        Fpin = &fpin;
    }
    ~ProgramFixture()
    {
        Fpin = nullptr;
        Fvlc = nullptr;
        Form1 = nullptr;
    }
    ProgramFixture(const ProgramFixture&) = delete;
    ProgramFixture& operator=(const ProgramFixture&) = delete;

    // Names the folder the media library is loaded from.
    void setLibraryFolder(const QString& folder)
    {
        QSettings(QSettings::NativeFormat, QSettings::SystemScope, "VideoLAN", "VLC")
            .setValue("InstallDir", folder);
    }

    QTemporaryDir settingsDir;
    DialogRecorder dialogs;
    TForm1 form;
    TFvlc fvlc;
    TFpin fpin;
};
