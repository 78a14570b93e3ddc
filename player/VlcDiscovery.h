#pragma once
// Finding and loading the media library, with the messages that tell the
// user what went wrong.

#include <QString>

class QWidget;

// The library's folder as the settings name it; tells the user when the
// settings exist but cannot be read.
QString GetVLCLibPath();

// The load with its messages: true when the library and all its entry points
// are there. owner owns the message boxes. After a failure the settings name
// the "units" folder beside the program, for the next attempt.
bool PlayerInitSteps(QWidget* owner);
