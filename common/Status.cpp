/*
 * Holds one unowned sink pointer that status() and statusProgress() forward to; with none
 * installed, both do nothing.
 */
#include "common/Status.h"

#include <QCoreApplication>

namespace {
StatusSink* current = nullptr;
}

void setStatusSink(StatusSink* sink)
{
    current = sink;
}

StatusSink* statusSink()
{
    return current;
}

void status(const QString& s1, const QString& s2, int i)
{
    if (!current)
        return;
    current->showProgress(i);
    current->showTexts(s1, s2);
    // Runs pending events once, so the texts can show during a long step.
    QCoreApplication::processEvents();
}

void statusProgress(int maximum, int value)
{
    if (!current)
        return;
    current->showProgress(maximum);
    current->setProgressValue(value);
}
