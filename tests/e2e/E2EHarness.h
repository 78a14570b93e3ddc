#pragma once
// End-to-end harness: the real program on a virtual X display with a window
// manager, the demo service and, when asked, ffmpeg test streams. It looks at
// the program the way a person does: screenshots, window titles, windows that
// appear, mouse clicks and key presses. Everything it starts is stopped by its
// destructor, and dies with the test process if that is killed.
//
// Its parts, one file each: processes (E2EHarness.cpp), screenshots and
// evidence (E2EScreen.cpp), pixel checks (E2EPixels.cpp), X11 windows
// (E2EWindows.cpp) and input (E2EInput.cpp).

#include <QColor>
#include <QImage>
#include <QList>
#include <QMargins>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

class QProcess;

struct E2EChannel {
    int no = 0;
    QString name;
    // The icon's colour and the stream picture's dominant colour.
    QColor colour;
    QString host = QStringLiteral("127.0.0.1");
    int port = 0;
    QString pincode = QStringLiteral("0");
    // The stream's video: "mpeg2video" or "h264", a key frame every gop pictures.
    QString codec = QStringLiteral("mpeg2video");
    int gop = 10;
    // When not 0, the stream is sent to this port instead, for something in
    // between (a relay that delays packets) to pass on to port.
    int feedPort = 0;
    // How far ahead of the stream's clock its pictures are muxed, when not
    // ffmpeg's default (0.7 s): a player shows them that much later.
    int muxDelayMs = -1;
};

class E2EHarness {
public:
    // Four channels on 127.0.0.1 in saturated colours, far from every skin's
    // row backgrounds and from each other.
    static QList<E2EChannel> fourChannels();

    // Writes the channel file and a solid-coloured icon per channel into a
    // fresh working folder (units/ico/<no>.gif).
    explicit E2EHarness(QList<E2EChannel> channels);
    ~E2EHarness();
    E2EHarness(const E2EHarness&) = delete;
    E2EHarness& operator=(const E2EHarness&) = delete;

    // Each start step returns false and sets error() when it fails.
    enum class WindowManager { Openbox, None };
    // Xvfb on a free display, then (unless told otherwise) openbox.
    bool startDisplay(WindowManager windowManager = WindowManager::Openbox);
    bool startService(); // the demo service on a free loopback port
    bool startStreams(); // one ffmpeg stream per channel address
    // ffmpeg's arguments for a channel's stream: its colour, a box sliding
    // along the bottom, a tone of its own, MPEG-TS over UDP to its address.
    static QStringList streamArguments(const E2EChannel& channel);
    bool startProgram(); // the program, in the working folder
    // More arguments for the demo service, before startService().
    void setServiceArguments(const QStringList& args) { serviceArgs_ = args; }
    // The service URL the program gets; startService() sets it.
    void setServiceUrl(const QString& url) { serviceUrl_ = url; }

    // Starts another program on the display (a peer player, for comparisons);
    // it is stopped with everything else. Returns an id for stopOnDisplay().
    int launchOnDisplay(const QString& name, const QString& program, const QStringList& args);
    void stopOnDisplay(int id);

    QString error() const { return error_; }
    QString serviceUrl() const { return serviceUrl_; }
    QString workDir() const { return work_.path(); }
    const QList<E2EChannel>& channels() const { return channels_; }
    bool programRunning() const;
    // The program's process id while it runs; 0 otherwise.
    qint64 programPid() const;
    // The program's exit code once it has ended normally; -1 otherwise.
    int programExitCode() const;
    // The demo service's log so far: one line per request.
    QString serviceLog() const;
    // The program's standard error so far, for failure reports.
    QString programLog() const;
    // The file it goes to, for following it as it grows.
    QString programLogPath() const;

    // The whole screen as it is now.
    QImage screenshot() const;
    // Saves a screenshot and the program's log beside the test binary's build
    // folder, named after the current test, so a failure can be looked at.
    void keepEvidence(const QString& tag) const;

    // Waits for the program's main window to be mapped and remembers it.
    bool waitForMainWindow(int timeoutMs = 15000);
    // The display with openbox, the service, the streams and the program,
    // until its main window shows; false at the first that fails (error()).
    bool startPlaying();
    // The main window's client area in screen coordinates.
    QRect clientRect() const;
    QString windowTitle() const;
    quint64 mainWindow() const { return mainWindow_; }
    // Visible top-level windows of the program other than the main window
    // (message boxes, dialogs, an undocked player).
    QList<quint64> otherWindows() const;
    QString windowTitleOf(quint64 window) const;
    // A window's client area in screen coordinates, and the frame that the
    // window manager draws around it.
    QRect clientRectOf(quint64 window) const;
    QMargins frameExtentsOf(quint64 window) const;
    // The program's visible window with this title, or 0.
    quint64 windowTitled(const QString& title) const;
    // The window manager's states of a window (_NET_WM_STATE), e.g.
    // "_NET_WM_STATE_MAXIMIZED_VERT, _NET_WM_STATE_MAXIMIZED_HORZ".
    QString windowStateOf(quint64 window) const;
    // A desktop panel along the screen's bottom edge: a small window that
    // reserves the bottom pixels for itself (_NET_WM_STRUT_PARTIAL), which a
    // maximised window keeps clear of. Returns its id for stopOnDisplay(),
    // or -1 once the window manager's work area has not shrunk.
    int startBottomPanel(int pixels);
    // The window manager's work area: the screen less the panels' struts.
    QRect workArea() const;
    // The program's popup menu on the screen (a window that no window
    // manager frames); an empty rectangle while none is open.
    QRect popupMenuRect() const;
    // Moves a window (its frame's top-left corner) as a user drags it.
    bool moveWindow(quint64 window, QPoint topLeft);

    // The user-visible regions of the main window, in screen coordinates,
    // with the list open. The video rectangle is the part of the video area
    // that stays video whether the control panel is open or collapsed.
    QRect listRect() const;
    QRect listItemRect(int row) const;
    // A point on a row's text, away from the number column: where a person
    // clicks to choose it.
    QPoint listItemPoint(int row) const;
    QRect videoRect() const;
    // Where the first status label is, whether the control panel is open or not.
    QRect statusLineRect() const;

    // Input through the X server, as a user's.
    bool click(QPoint screenPos);
    // Presses and releases the left button where the pointer is.
    bool clickHere();
    // Presses and releases a button count times where the pointer is:
    // button 3 is the right one; count 2 is a double-click.
    bool clickHere(int button, int count);
    bool moveMouse(QPoint screenPos);
    // Holds the left button down where the pointer is, and lets it go.
    bool pressHere();
    bool releaseHere();
    bool key(const QString& keysym, quint64 window = 0);
    // Types text into the focused window.
    bool typeText(const QString& text);
    // Rests the pointer at the list's right edge so that the list stays open.
    bool keepListOpen();

    // True when this process runs in the network namespace that
    // tests/e2e/in-netns.sh made for it; multicast is sent only then.
    static bool inTestNamespace(QString* why);

    // Polls predicate until it holds or timeoutMs has passed.
    static bool waitUntil(const std::function<bool()>& predicate, int timeoutMs, int intervalMs = 50);

    // Pixel checks, tolerant of scaling, compression and colour conversion.
    static int colourDistance(QColor a, QColor b);
    // Share (0..1) of the pixels in area within tolerance of colour.
    static double colourShare(const QImage& image, const QRect& area, QColor colour, int tolerance);

    // What screenshots as fast as they come showed of area for a while: the
    // longest time it stayed the same (a restarted stream freezes or blanks
    // the picture far longer than a frame), the lowest share of colour, and
    // the longest time that share stayed below shownShare.
    struct PictureWatch {
        qint64 longestStillMs = 0;
        double lowestShare = 1.0;
        int looks = 0;
        qint64 longestAbsentMs = 0;
    };
    PictureWatch watchPicture(const QRect& area, QColor colour, int tolerance, int durationMs,
                              double shownShare = 0.25) const;
    // Pixels in area within tolerance of colour.
    static int colourCount(const QImage& image, const QRect& area, QColor colour, int tolerance);
    // Pixels in area that differ clearly from the area's most common colour:
    // text or drawing on a plain background.
    static int inkCount(const QImage& image, const QRect& area);

private:
    struct Child;
    Child* launch(const QString& name, const QString& program, const QStringList& args,
                  const QProcessEnvironment& env, const QString& workDir = QString());
    bool runTool(const QString& program, const QStringList& args, QString* output = nullptr,
                 int timeoutMs = 5000) const;
    QString tool(const QString& program, const QStringList& args) const;
    // The ids of the program's visible X windows, native children included.
    QStringList programWindowIds() const;
    QProcessEnvironment displayEnvironment() const;
    // The program's visible windows that the window manager manages, with
    // their type and transient-for properties when asked.
    QList<quint64> managedWindows(QList<QString>* properties = nullptr) const;
    bool writeChannelFile();
    bool writeIcons();
    void stopAll();
    bool fail(const QString& message);

    QList<E2EChannel> channels_;
    QTemporaryDir work_;
    QString channelFile_;
    QString display_;
    QString fbFile_;
    QString serviceUrl_;
    QStringList serviceArgs_;
    QString error_;
    quint64 mainWindow_ = 0;
    std::vector<std::unique_ptr<Child>> children_;
    Child* program_ = nullptr;
};
