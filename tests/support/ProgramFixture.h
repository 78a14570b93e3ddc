#pragma once
// The program's three windows, created as the program entry creates them,
// pointed at a test service, with dialogs recorded instead of shown.

#include "app/TForm1.h"
#include "pin/TFpin.h"
#include "support/DialogRecorder.h"
#include "player/TFvlc.h"

#include <QString>
#include <QtGlobal>

struct ProgramFixture {
    explicit ProgramFixture(const QString& serviceUrl)
    {
        qputenv("QUORVANE_SERVICE_URL", serviceUrl.toUtf8());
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

    DialogRecorder dialogs;
    TForm1 form;
    TFvlc fvlc;
    TFpin fpin;
};
