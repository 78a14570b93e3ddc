// The end-to-end harness's view of X11 windows: the program's windows, their
// titles, states and geometry, the main window's regions, desktop panels and
// popup menus.

#include "E2EHarness.h"

#include <QRegularExpression>

namespace {

constexpr int listWidth = 200;
constexpr int controlPanelHeight = 70;
constexpr int itemHeight = 64;

} // namespace

QStringList E2EHarness::programWindowIds() const
{
    return tool(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                 QStringLiteral("--pid"), QString::number(programPid())})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Returns the ids in xdotool's order. When properties is given, it receives each kept window's
// xprop text at the same index, which waitForMainWindow relies on to pair them. With no program
// started the list is empty.
QList<quint64> E2EHarness::managedWindows(QList<QString>* properties) const
{
    QList<quint64> windows;
    if (!program_)
        return windows;
    // Native child widgets carry the program's PID too; only the windows that
    // the window manager manages (they have a WM_STATE) are windows to a user.
    const QStringList ids = programWindowIds();
    for (const QString& id : ids) {
        const QString props =
            tool(QStringLiteral("xprop"),
                 {QStringLiteral("-id"), id, QStringLiteral("WM_STATE"),
                  QStringLiteral("_NET_WM_WINDOW_TYPE"), QStringLiteral("WM_TRANSIENT_FOR")});
        // Windows without WM_STATE, or in any other state such as Iconic, are skipped.
        if (!props.contains(QLatin1String("window state: Normal")))
            continue;
        windows.append(id.toULongLong());
        if (properties)
            properties->append(props);
    }
    return windows;
}

bool E2EHarness::waitForMainWindow(int timeoutMs)
{
    if (!program_)
        return fail(QStringLiteral("the program is not running"));
    // At start the main window is the program's only normal window; a message
    // box that may already be up is a dialog, transient for it.
    const bool found = waitUntil(
        [&] {
            QList<QString> properties;
            const QList<quint64> windows = managedWindows(&properties);
            for (int i = 0; i < windows.size(); ++i) {
                const QString& props = properties.at(i);
                // The main window has normal type, is not a dialog, and has no WM_TRANSIENT_FOR
                // property. xprop reports a missing property as "not found" after two spaces.
                if (props.contains(QLatin1String("_NET_WM_WINDOW_TYPE_NORMAL")) &&
                    !props.contains(QLatin1String("_NET_WM_WINDOW_TYPE_DIALOG")) &&
                    props.contains(QLatin1String("WM_TRANSIENT_FOR:  not found"))) {
                    mainWindow_ = windows.at(i);
                    return true;
                }
            }
            // Ending the wait when the program has died lets the failure below show the program's
            // log instead of a plain timeout.
            return !programRunning();
        },
        timeoutMs, 100);
    // found is also true when the program ended, so a zero mainWindow_ tells that case apart from
    // a found window.
    if (!found || mainWindow_ == 0)
        return fail(programRunning() ? QStringLiteral("no main window within %1 ms").arg(timeoutMs)
                                     : QStringLiteral("the program ended:\n") + programLog());
    return true;
}

QRect E2EHarness::clientRect() const
{
    return mainWindow_ == 0 ? QRect() : clientRectOf(mainWindow_);
}

QRect E2EHarness::clientRectOf(quint64 window) const
{
    const QString info = tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    // Reads the signed integer after "name:" in xwininfo's text, or -1 when the field is absent;
    // "Width: 800" gives 800.
    auto field = [&info](const char* name) {
        const QRegularExpression re(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(name)));
        const auto match = re.match(info);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    const int w = field("Width");
    const int h = field("Height");
    // When xwininfo fails for an unknown or destroyed window, both sizes are -1 and an empty QRect
    // comes back. The position is read only for a valid size.
    if (w <= 0 || h <= 0)
        return {};
    return {field("Absolute upper-left X"), field("Absolute upper-left Y"), w, h};
}

QString E2EHarness::windowTitleOf(quint64 window) const
{
    return tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(window)});
}

QMargins E2EHarness::frameExtentsOf(quint64 window) const
{
    // _NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom
    const QString props = tool(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window),
                                                         QStringLiteral("_NET_FRAME_EXTENTS")});
    // Static, so the pattern is compiled once and shared by every call.
    static const QRegularExpression re(QStringLiteral("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)"));
    const auto match = re.match(props);
    if (!match.hasMatch())
        return {};
    // xprop lists left, right, top, bottom, while QMargins takes left, top, right, bottom, so
    // groups 2 and 3 swap. "= 4, 4, 24, 4" gives left 4, top 24, right 4, bottom 4.
    return {match.captured(1).toInt(), match.captured(3).toInt(), match.captured(2).toInt(),
            match.captured(4).toInt()};
}

// Returns the first managed window whose title matches exactly, or 0 when none does; callers use 0
// to see that a window is gone.
quint64 E2EHarness::windowTitled(const QString& title) const
{
    for (quint64 window : managedWindows())
        if (windowTitleOf(window) == title)
            return window;
    return 0;
}

// Returns xprop's raw text; callers search it for atom names.
QString E2EHarness::windowStateOf(quint64 window) const
{
    return tool(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_STATE")});
}

int E2EHarness::startBottomPanel(int pixels)
{
    // The screen's size is taken from a screenshot's dimensions.
    const QRect screen = screenshot().rect();
    // An xmessage window 120 px wide and pixels high sits on the bottom edge, 130 px in from the
    // right. For 40 on a 1024x768 screen this gives "120x40+894+728".
    const int id = launchOnDisplay(QStringLiteral("panel"), QStringLiteral("xmessage"),
                                   {QStringLiteral("-geometry"),
                                    QStringLiteral("120x%1+%2+%3")
                                        .arg(pixels)
                                        .arg(screen.width() - 130)
                                        .arg(screen.height() - pixels),
                                    QStringLiteral("panel")});
    if (id < 0)
        return -1;
    QString window;
    if (!waitUntil(
            [&] {
                window = tool(QStringLiteral("xdotool"),
                              {QStringLiteral("search"), QStringLiteral("--classname"), QStringLiteral("xmessage")})
                             .section(QLatin1Char('\n'), 0, 0);
                return !window.isEmpty();
            },
            5000, 100))
        return -1;
    // left, right, top, bottom, then where each strut starts and ends.
    const QString strut =
        QStringLiteral("0,0,0,%1,0,0,0,0,0,0,0,%2").arg(pixels).arg(screen.width() - 1);
    if (!runTool(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("-f"),
                                           QStringLiteral("_NET_WM_STRUT_PARTIAL"), QStringLiteral("32c"),
                                           QStringLiteral("-set"), QStringLiteral("_NET_WM_STRUT_PARTIAL"),
                                           strut}))
        return -1;
    // The id comes back only once the work area has shrunk by the strut (768 to 728 in the
    // example), so callers start after the reservation is in effect. Any failed step returns -1.
    if (!waitUntil([&] { return workArea().height() == screen.height() - pixels; }, 5000, 100))
        return -1;
    return id;
}

QRect E2EHarness::workArea() const
{
    // "_NET_WORKAREA(CARDINAL) = 0, 0, 1024, 744" (one such group a desktop).
    const QString line = tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
    // Only the first desktop's group of four values is used. Fewer than four values, as when the
    // property is missing, gives an empty rect.
    const QStringList values = line.section(QLatin1Char('='), 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (values.size() < 4)
        return {};
    return {values.at(0).trimmed().toInt(), values.at(1).trimmed().toInt(), values.at(2).trimmed().toInt(),
            values.at(3).trimmed().toInt()};
}

QRect E2EHarness::popupMenuRect() const
{
    if (!program_)
        return {};
    // Popups carry the program's PID and are mapped without the window
    // manager: override-redirect.
    const QStringList ids = programWindowIds();
    for (const QString& id : ids) {
        const QString info = tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        // Returns the first popup that is both override-redirect and viewable; unmapped ones are
        // passed over.
        if (info.contains(QLatin1String("Override Redirect State: yes")) &&
            info.contains(QLatin1String("Map State: IsViewable")))
            return clientRectOf(id.toULongLong());
    }
    return {};
}

bool E2EHarness::moveWindow(quint64 window, QPoint topLeft)
{
    return runTool(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QString::number(window),
                                               QString::number(topLeft.x()), QString::number(topLeft.y())});
}

QString E2EHarness::windowTitle() const
{
    return mainWindow_ ? windowTitleOf(mainWindow_) : QString();
}

QList<quint64> E2EHarness::otherWindows() const
{
    QList<quint64> windows = managedWindows();
    // Before waitForMainWindow, mainWindow_ is 0, which matches no window id, so every managed
    // window is returned.
    windows.removeAll(mainWindow_);
    return windows;
}

QRect E2EHarness::listRect() const
{
    const QRect c = clientRect();
    // For a client of 800x600 at (100,50), right() is 899, so the list is (700,50,200,530).
    return {c.right() - listWidth + 1, c.top(), listWidth, c.height() - controlPanelHeight};
}

QRect E2EHarness::listItemRect(int row) const
{
    const QRect list = listRect();
    // Rows count from 0 with no scroll offset; row 2 starts 128 px below the list's top.
    return {list.left(), list.top() + row * itemHeight, list.width(), itemHeight};
}

QPoint E2EHarness::listItemPoint(int row) const
{
    const QRect item = listItemRect(row);
    // The point lies 120 px right of the row's left edge, at the row's vertical centre.
    return {item.left() + 120, item.center().y()};
}

QRect E2EHarness::videoRect() const
{
    const QRect c = clientRect();
    // The video area is what remains left of the list and above the control panel; the same client
    // gives (100,50,600,530).
    return {c.left(), c.top(), c.width() - listWidth, c.height() - controlPanelHeight};
}

QRect E2EHarness::statusLineRect() const
{
    // The status bar keeps to the panel's bottom; its first label sits 12 px
    // in and ends 3 px above the window's bottom edge.
    const QRect c = clientRect();
    // bottom() is top + height - 1, so the rect spans rows bottom-16 through bottom-2 and is 189
    // px wide.
    return {c.left() + 12, c.bottom() - 16, 189, 15};
}
