#pragma once
// The command line: --help and --version answer and end the program. Any
// other argument is ignored; the program takes its settings from the
// environment, not from its command line.

#include <QString>
#include <QStringList>

enum class CommandLineAnswer { Run, Help, Version };

// What the arguments (the program's name first) ask for; help wins over the
// version when both are given.
CommandLineAnswer commandLineAnswer(const QStringList& arguments);

// The text printed for Help or Version. Needs an application object.
QString commandLineText(CommandLineAnswer answer);
