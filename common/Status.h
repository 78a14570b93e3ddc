#pragma once
// The status line, through which every long step reports what it is doing.
// The main window's status bar implements the sink; code in any folder
// reports through status() without knowing the window.

#include <QString>

class StatusSink {
public:
    virtual ~StatusSink() = default;
    // Shows the progress bar with maximum i when i >= 1, hides it otherwise.
    virtual void showProgress(int i) = 0;
    // Sets the progress bar's position; its visibility is left as it is.
    virtual void setProgressValue(int value) = 0;
    virtual void showTexts(const QString& s1, const QString& s2) = 0;
};

// Installs sink (not owned); nullptr leaves the status line unconnected.
void setStatusSink(StatusSink* sink);
StatusSink* statusSink();

// Writes the status line: the progress bar with maximum i when i >= 1
// (hidden otherwise), then the two texts; then lets pending events run once.
void status(const QString& s1, const QString& s2, int i);

// Progress of a long step: the bar with maximum i at value, no event pumping.
void statusProgress(int maximum, int value);
