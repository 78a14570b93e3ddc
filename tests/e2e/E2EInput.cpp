// Input through the X server, as a user's: the mouse, keys and typing.

#include "E2EHarness.h"

#include <QThread>

bool E2EHarness::moveMouse(QPoint screenPos)
{
    return runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(screenPos.x()),
                                               QString::number(screenPos.y())});
}

bool E2EHarness::click(QPoint screenPos)
{
    // A short rest after the move, as a hand makes, so the press lands on
    // what is under the pointer.
    if (!moveMouse(screenPos))
        return false;
    QThread::msleep(50);
    return clickHere();
}

bool E2EHarness::clickHere()
{
    return runTool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
}

bool E2EHarness::clickHere(int button, int count)
{
    // A double-click's two clicks come well inside the toolkit's interval.
    return runTool(QStringLiteral("xdotool"),
                   {QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count),
                    QStringLiteral("--delay"), QStringLiteral("80"), QString::number(button)});
}

bool E2EHarness::pressHere()
{
    return runTool(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")});
}

bool E2EHarness::releaseHere()
{
    return runTool(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
}

bool E2EHarness::key(const QString& keysym, quint64 window)
{
    // Keys go to the focused window, as typed keys do; a window given is
    // activated first.
    QStringList args;
    if (window)
        args << QStringLiteral("windowactivate") << QStringLiteral("--sync") << QString::number(window);
    args << QStringLiteral("key") << keysym;
    return runTool(QStringLiteral("xdotool"), args);
}

bool E2EHarness::typeText(const QString& text)
{
    return runTool(QStringLiteral("xdotool"),
                   {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
}

bool E2EHarness::keepListOpen()
{
    // Inside the strip along the right edge that opens the list, halfway down.
    const QRect c = clientRect();
    return c.isValid() && moveMouse({c.right() - 30, c.top() + c.height() / 2});
}
