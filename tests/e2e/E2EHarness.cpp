// The end-to-end harness's processes: the display, the demo service, the
// streams, the program and whatever else runs on the display.

#include "E2EHarness.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Children die with the test process, also when it crashes or is killed on a
// time-out, so no Xvfb or ffmpeg outlives a run.
void dieWithParent()
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, the child has already been handed to pid 1 and
    // the death signal would never come, so it exits at once.
    if (::getppid() == 1)
        ::_exit(1);
}

// Nothing of a test may leave this machine: loopback, or multicast that stays
// inside the test's own network namespace.
bool allowedStreamHost(const QString& host, QString* why)
{
    // A host name that is not a literal address gives a null QHostAddress, which is neither
    // loopback nor multicast, so names are refused below.
    const QHostAddress address(host);
    if (address.isLoopback())
        return true;
    // IPv6 multicast is refused as well; only IPv4 multicast goes on to the namespace check.
    if (address.protocol() != QAbstractSocket::IPv4Protocol || !address.isMulticast()) {
        *why = QStringLiteral("%1 is neither loopback nor multicast").arg(host);
        return false;
    }
    // inTestNamespace fills why itself when it refuses.
    return E2EHarness::inTestNamespace(why);
}

} // namespace

// One launched process, owned by children_, with its standard output and error files under logs/;
// Xvfb's display number is read from outFile and the service's address from logFile.
struct E2EHarness::Child {
    QString name;
    std::unique_ptr<QProcess> process;
    QString outFile;
    QString logFile;
};

// Four loopback channels on ports 5001 to 5004; each colour gives both the stream's picture and
// the channel's icon.
QList<E2EChannel> E2EHarness::fourChannels()
{
    return {
        {1, QStringLiteral("Красный"), QColor(0xE0, 0x20, 0x20), QStringLiteral("127.0.0.1"), 5001},
        {2, QStringLiteral("Зелёный"), QColor(0x20, 0xC0, 0x40), QStringLiteral("127.0.0.1"), 5002},
        {3, QStringLiteral("Синий"), QColor(0x20, 0x40, 0xE0), QStringLiteral("127.0.0.1"), 5003},
        {4, QStringLiteral("Жёлтый"), QColor(0xE0, 0xC0, 0x20), QStringLiteral("127.0.0.1"), 5004},
    };
}

E2EHarness::E2EHarness(QList<E2EChannel> channels) : channels_(std::move(channels))
{
    // units/ico takes the icons, logs the children's output, fb the Xvfb framebuffer, and runtime
    // becomes XDG_RUNTIME_DIR.
    QDir(work_.path()).mkpath(QStringLiteral("units/ico"));
    QDir(work_.path()).mkpath(QStringLiteral("logs"));
    QDir(work_.path()).mkpath(QStringLiteral("fb"));
    QDir(work_.path()).mkpath(QStringLiteral("runtime"));
    // Owner-only access, which a runtime folder is expected to have.
    QFile::setPermissions(work_.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The failure is kept in error_ rather than returned: every start step returns false at once
    // while error_ is set, so the first message survives.
    if (!writeChannelFile() || !writeIcons())
        error_ = QStringLiteral("cannot prepare the working folder %1: %2").arg(work_.path(), error_);
}

E2EHarness::~E2EHarness()
{
    // Runs before stopAll, while the children are still in children_.
    if (QTest::currentTestFailed())
        keepEvidence(QStringLiteral("failed"));
    stopAll();
}

// Stores the message and returns false, so callers can write return fail(...).
bool E2EHarness::fail(const QString& message)
{
    error_ = message;
    return false;
}

bool E2EHarness::writeChannelFile()
{
    QJsonArray array;
    for (const E2EChannel& c : channels_) {
        // Channel 3 gets id 1003 and the icon address ending in /ico/3.gif, the same number
        // writeIcons uses for units/ico/3.gif; the .invalid host never resolves.
        array.append(QJsonObject{
            {QStringLiteral("no"), c.no},
            {QStringLiteral("id"), 1000 + c.no},
            {QStringLiteral("icon"), QStringLiteral("http://ico.e2e.invalid/ico/%1.gif").arg(c.no)},
            {QStringLiteral("name"), c.name},
            {QStringLiteral("host"), c.host},
            {QStringLiteral("port"), c.port},
            {QStringLiteral("pincode"), c.pincode},
        });
    }
    channelFile_ = work_.filePath(QStringLiteral("channels.json"));
    QFile file(channelFile_);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    file.write(QJsonDocument(array).toJson());
    return true;
}

bool E2EHarness::writeIcons()
{
    // Real GIF files, as the operator's icons are; ImageMagick writes them.
    for (const E2EChannel& c : channels_) {
        // A solid 26x26 image of the channel's colour; for channel 1 the argument is "xc:#e02020".
        const QString file = work_.filePath(QStringLiteral("units/ico/%1.gif").arg(c.no));
        const int code =
            QProcess::execute(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("26x26"),
                                                          QStringLiteral("xc:") + c.colour.name(), file});
        // Stops at the first failed icon; the ones already written stay.
        if (code != 0)
            return fail(QStringLiteral("convert failed for %1").arg(file));
    }
    return true;
}

E2EHarness::Child* E2EHarness::launch(const QString& name, const QString& program, const QStringList& args,
                                      const QProcessEnvironment& env, const QString& workDir)
{
    // Standard input comes from the null device, output and errors go to logs/<name>.out and
    // logs/<name>.log, and dieWithParent runs in the child before the program starts.
    auto child = std::make_unique<Child>();
    child->name = name;
    child->outFile = work_.filePath(QStringLiteral("logs/%1.out").arg(name));
    child->logFile = work_.filePath(QStringLiteral("logs/%1.log").arg(name));
    child->process = std::make_unique<QProcess>();
    QProcess* p = child->process.get();
    p->setProgram(program);
    p->setArguments(args);
    p->setProcessEnvironment(env);
    // Without a workDir the child runs in the working folder.
    p->setWorkingDirectory(workDir.isEmpty() ? work_.path() : workDir);
    p->setStandardInputFile(QProcess::nullDevice());
    p->setStandardOutputFile(child->outFile);
    p->setStandardErrorFile(child->logFile);
    p->setChildProcessModifier(dieWithParent);
    p->start();
    // A child that does not start is not kept; the unique_ptr frees it when this returns.
    if (!p->waitForStarted(5000)) {
        error_ = QStringLiteral("%1 (%2) did not start: %3").arg(name, program, p->errorString());
        return nullptr;
    }
    // The pointer stays valid until stopAll clears children_.
    children_.push_back(std::move(child));
    return children_.back().get();
}

void E2EHarness::stopAll()
{
    // Newest first: the program before the service it talks to and the
    // display it draws on.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        QProcess* p = (*it)->process.get();
        if (p->state() == QProcess::NotRunning)
            continue;
        p->terminate();
        if (!p->waitForFinished(3000)) {
            p->kill();
            p->waitForFinished(3000);
        }
    }
    children_.clear();
    // program_ pointed into children_, so it is reset with it.
    program_ = nullptr;
}

QProcessEnvironment E2EHarness::displayEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Every child and tool on the display gets the DISPLAY found by startDisplay.
    env.insert(QStringLiteral("DISPLAY"), display_);
    // The program under test draws on the X server, never offscreen.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // The owner-only runtime folder made in the constructor.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), work_.filePath(QStringLiteral("runtime")));
    // Keeps the accessibility bridge off.
    env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    return env;
}

bool E2EHarness::runTool(const QString& program, const QStringList& args, QString* output,
                         int timeoutMs) const
{
    QProcess p;
    p.setProcessEnvironment(displayEnvironment());
    p.setStandardInputFile(QProcess::nullDevice());
    p.setChildProcessModifier(dieWithParent);
    p.start(program, args);
    // A tool that overruns timeoutMs is killed and counts as failed; output is then left
    // untouched.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    // Output is filled even for a non-zero exit, though the result is then false.
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    // True only for a normal exit with code 0.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString E2EHarness::tool(const QString& program, const QStringList& args) const
{
    QString output;
    // An empty string means either failure or empty output; callers cannot tell them apart.
    return runTool(program, args, &output) ? output : QString();
}

bool E2EHarness::startDisplay(WindowManager windowManager)
{
    if (!error_.isEmpty())
        return false;
    // Xvfb picks a free display itself and writes its number once it accepts
    // clients; its framebuffer lives in a file, so screenshots are plain reads.
    const QString fbDir = work_.filePath(QStringLiteral("fb"));
    // -displayfd 1 makes Xvfb write the number to standard output, which is outFile; -noreset
    // keeps the server from resetting when its last client leaves.
    Child* xvfb = launch(QStringLiteral("xvfb"), QStringLiteral("Xvfb"),
                         {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                          QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-fbdir"), fbDir,
                          QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")},
                         QProcessEnvironment::systemEnvironment());
    if (!xvfb)
        return false;
    QString number;
    // Re-reads the file on every poll for up to 10 seconds and gives up early if Xvfb exits.
    const bool up = waitUntil(
        [&] {
            QFile out(xvfb->outFile);
            if (out.open(QIODevice::ReadOnly))
                number = QString::fromLatin1(out.readLine()).trimmed();
            return !number.isEmpty() || xvfb->process->state() == QProcess::NotRunning;
        },
        10000);
    // An empty number also covers Xvfb exiting without writing one.
    if (!up || number.isEmpty())
        return fail(QStringLiteral("Xvfb did not start"));
    // A number such as 0 becomes the display ":0".
    display_ = QLatin1Char(':') + number;
    // The framebuffer file of screen 0 inside fb.
    fbFile_ = fbDir + QStringLiteral("/Xvfb_screen0");
    if (windowManager == WindowManager::None)
        return true;

    // A window manager, so that windows are placed and activated as on a
    // desktop. Openbox runs its start-up command once it manages windows; a
    // window mapped before that would stay unmanaged in the screen's corner.
    const QString ready = work_.filePath(QStringLiteral("openbox-ready"));
    // --startup runs touch on the ready file once openbox manages windows; --sm-disable keeps it
    // away from a session manager.
    Child* openbox = launch(QStringLiteral("openbox"), QStringLiteral("openbox"),
                            {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                             QStringLiteral("touch '%1'").arg(ready)},
                            displayEnvironment());
    if (!openbox)
        return false;
    // The second exists check tells a ready openbox from one that exited within the wait.
    if (!waitUntil([&] { return QFile::exists(ready) || openbox->process->state() == QProcess::NotRunning; },
                   10000) ||
        !QFile::exists(ready))
        return fail(QStringLiteral("openbox did not come up on %1").arg(display_));
    return true;
}

bool E2EHarness::startService()
{
    if (!error_.isEmpty())
        return false;
    // Port 0: the service takes a free port and says which.
    Child* service = launch(QStringLiteral("service"), QStringLiteral(QUORVANE_DEMO_SERVICE),
                            QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                                        QStringLiteral("--channels"), channelFile_} +
                                serviceArgs_,
                            QProcessEnvironment::systemEnvironment());
    // The extra service arguments in serviceArgs_ come after the port and the channel file.
    if (!service)
        return false;
    // Captures everything after "listening on " up to the next whitespace.
    static const QRegularExpression listening(QStringLiteral("listening on (http://\\S+)"));
    QString url;
    // The result of the wait is not used; only whether a URL was found decides.
    waitUntil(
        [&] {
            QFile log(service->logFile);
            if (log.open(QIODevice::ReadOnly)) {
                const auto match = listening.match(QString::fromUtf8(log.readAll()));
                if (match.hasMatch())
                    url = match.captured(1);
            }
            return !url.isEmpty() || service->process->state() == QProcess::NotRunning;
        },
        10000);
    if (url.isEmpty())
        return fail(QStringLiteral("the demo service did not start"));
    serviceUrl_ = url;
    return true;
}

QStringList E2EHarness::streamArguments(const E2EChannel& c)
{
    // The channel's colour over the whole picture, a small box sliding
    // along the bottom, and a tone of its own.
    const QString picture = QStringLiteral("color=c=0x%1:s=480x270:r=25[bg];color=c=white:s=24x24:r=25[box];"
                                           "[bg][box]overlay=x='mod(t*160,W-w)':y=H-h-8[out0]")
                                .arg(c.colour.name().mid(1));
    // The tone is 300 + 40 * no hertz: 340 Hz for channel 1, 460 Hz for channel 4.
    const QString sound = QStringLiteral("sine=frequency=%1:sample_rate=48000").arg(300 + 40 * c.no);
    const QString target =
        QStringLiteral("udp://%1:%2?pkt_size=1316&ttl=1").arg(c.host).arg(c.feedPort ? c.feedPort : c.port);
    QStringList video;
    if (c.codec == QLatin1String("h264"))
        video = {QStringLiteral("-c:v"),      QStringLiteral("libx264"),       QStringLiteral("-preset"),
                 QStringLiteral("ultrafast"), QStringLiteral("-tune"),         QStringLiteral("zerolatency"),
                 QStringLiteral("-pix_fmt"),  QStringLiteral("yuv420p"),       QStringLiteral("-b:v"),
                 QStringLiteral("1000k"),     QStringLiteral("-sc_threshold"), QStringLiteral("0")};
    else
        video = {QStringLiteral("-c:v"), QStringLiteral("mpeg2video"), QStringLiteral("-q:v"),
                 QStringLiteral("4")};
    // -g sets the keyframe interval to the channel's gop; -bf 0 turns off B-frames for both
    // codecs.
    video << QStringLiteral("-g") << QString::number(c.gop) << QStringLiteral("-bf") << QStringLiteral("0");
    // A negative muxDelayMs leaves ffmpeg's own delays; 250 becomes "0.25" seconds for both
    // options.
    if (c.muxDelayMs >= 0) {
        const QString seconds = QString::number(c.muxDelayMs / 1000.0);
        video << QStringLiteral("-muxdelay") << seconds << QStringLiteral("-muxpreload") << seconds;
    }
    // -re reads both generated inputs at their own rate, so the stream goes out at live speed.
    return QStringList{QStringLiteral("-nostdin"),
                       QStringLiteral("-hide_banner"),
                       QStringLiteral("-loglevel"),
                       QStringLiteral("error"),
                       QStringLiteral("-re"),
                       QStringLiteral("-f"),
                       QStringLiteral("lavfi"),
                       QStringLiteral("-i"),
                       picture,
                       QStringLiteral("-f"),
                       QStringLiteral("lavfi"),
                       QStringLiteral("-i"),
                       sound} +
           video +
           QStringList{QStringLiteral("-c:a"),
                       QStringLiteral("mp2"),
                       QStringLiteral("-b:a"),
                       QStringLiteral("96k"),
                       QStringLiteral("-f"),
                       QStringLiteral("mpegts"),
                       target};
}

bool E2EHarness::startStreams()
{
    if (!error_.isEmpty())
        return false;
    QSet<QString> addresses;
    // Streams launched before a failure stay in children_ until stopAll.
    for (const E2EChannel& c : channels_) {
        // One stream per address; channels that share one show the first's picture.
        const QString address = QStringLiteral("%1:%2").arg(c.host).arg(c.port);
        if (addresses.contains(address))
            continue;
        addresses.insert(address);
        // The host check runs once per new address, before its ffmpeg starts.
        if (QString why; !allowedStreamHost(c.host, &why))
            return fail(QStringLiteral("refusing to stream to %1: %2").arg(c.host, why));
        if (!launch(QStringLiteral("ffmpeg-%1").arg(c.no), QStringLiteral("ffmpeg"), streamArguments(c),
                    QProcessEnvironment::systemEnvironment()))
            return false;
    }
    return true;
}

bool E2EHarness::startProgram()
{
    if (!error_.isEmpty())
        return false;
    if (display_.isEmpty())
        return fail(QStringLiteral("no display: call startDisplay() first"));
    QProcessEnvironment env = displayEnvironment();
    // Set even when startService was not run; the value is then empty.
    env.insert(QStringLiteral("QUORVANE_SERVICE_URL"), serviceUrl_);
#ifdef QUORVANE_PROGRAM_PRELOAD
    // Sanitized build: modules stay loaded, so leaks at exit name their module.
    // The sanitizer's run-time then no longer comes first among the libraries.
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QUORVANE_PROGRAM_PRELOAD));
    // Appended to any ASAN_OPTIONS already set, after a colon.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
#endif
    // No arguments, with the working folder as working directory.
    program_ = launch(QStringLiteral("quorvane"), QStringLiteral(QUORVANE_PROGRAM), {}, env, work_.path());
    return program_ != nullptr;
}

bool E2EHarness::programRunning() const
{
    // A program still starting does not count as running.
    return program_ && program_->process->state() == QProcess::Running;
}

qint64 E2EHarness::programPid() const
{
    // 0 when the program is not running.
    return programRunning() ? program_->process->processId() : 0;
}

int E2EHarness::launchOnDisplay(const QString& name, const QString& program, const QStringList& args)
{
    if (!launch(name, program, args, displayEnvironment(), work_.path()))
        return -1;
    // launch appends, so the new child's index is the last one; it is the id stopOnDisplay takes,
    // valid until stopAll clears the list.
    return static_cast<int>(children_.size()) - 1;
}

void E2EHarness::stopOnDisplay(int id)
{
    // Ids out of range are ignored.
    if (id < 0 || id >= static_cast<int>(children_.size()))
        return;
    QProcess* process = children_[static_cast<size_t>(id)]->process.get();
    // Killed without a terminate first; the child stays in children_.
    process->kill();
    process->waitForFinished(5000);
}

QString E2EHarness::serviceLog() const
{
    // Read by its fixed path, the name launch gives the child called "service".
    QFile log(work_.filePath(QStringLiteral("logs/service.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

int E2EHarness::programExitCode() const
{
    // -1 while the program runs, when it was never started, or when it crashed; otherwise its exit
    // code.
    if (!program_ || program_->process->state() != QProcess::NotRunning ||
        program_->process->exitStatus() != QProcess::NormalExit)
        return -1;
    return program_->process->exitCode();
}

QString E2EHarness::programLog() const
{
    if (!program_)
        return {};
    QFile log(program_->logFile);
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

QString E2EHarness::programLogPath() const
{
    return program_ ? program_->logFile : QString();
}

bool E2EHarness::startPlaying()
{
    // Each step in order, stopping at the first that returns false.
    return startDisplay() && startService() && startStreams() && startProgram() && waitForMainWindow();
}

bool E2EHarness::inTestNamespace(QString* why)
{
    const QString ns = qEnvironmentVariable("QUORVANE_E2E_NETNS");
    if (ns.isEmpty()) {
        *why = QStringLiteral("not run through tests/e2e/in-netns.sh");
        return false;
    }
    QProcess ip;
    // Asks ip which named namespace this process is in; QUORVANE_E2E_NETNS must name exactly that
    // one.
    ip.start(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("identify"),
                                    QString::number(QCoreApplication::applicationPid())});
    const QString current =
        ip.waitForFinished(5000) ? QString::fromUtf8(ip.readAllStandardOutput()).trimmed() : QString();
    if (current != ns) {
        *why = QStringLiteral("not inside the network namespace %1").arg(ns);
        return false;
    }
    return true;
}

bool E2EHarness::waitUntil(const std::function<bool()>& predicate, int timeoutMs, int intervalMs)
{
    QElapsedTimer timer;
    timer.start();
    while (true) {
        // The predicate is checked before any wait, so one already true returns at once.
        if (predicate())
            return true;
        // The wait can run past timeoutMs by one interval and one predicate call.
        if (timer.elapsed() >= timeoutMs)
            return false;
        // Events are handled between polls, so the test's own objects keep working while it waits.
        QCoreApplication::processEvents();
        QThread::msleep(static_cast<unsigned long>(intervalMs));
    }
}
