// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "xsession.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace {

constexpr int pollInterval = 50;

// A child that outlives a killed test would keep a display or a window open for good.
void endWithParent(QProcess &process)
{
#ifdef Q_OS_LINUX
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
#else
    Q_UNUSED(process);
#endif
}

void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(int(XSession::patience.count()));
}

bool isSingleColour(const QImage &image, const QRect &area)
{
    const QRect box = area & image.rect();
    const QRgb first = image.pixel(box.topLeft());
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (image.pixel(x, y) != first)
                return false;
        }
    }
    return true;
}

} // namespace

bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds deadline)
{
    const QDeadlineTimer timer(deadline);
    for (;;) {
        if (condition())
            return true;
        if (timer.hasExpired())
            return false;
        QThread::msleep(pollInterval);
    }
}

XSession::XSession() = default;

XSession::~XSession()
{
    dropSelections();
    stopProgram();
    stopServer();
}

bool XSession::startServer(const QString &screen)
{
    // The session ends when its standard input closes, so also when this process is killed.
    m_server = std::make_unique<QProcess>();
    m_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments {QStringLiteral("--serve")};
    if (!screen.isEmpty())
        arguments << QStringLiteral("--screen") << screen;
    m_server->start(QStringLiteral(PELLIMAR_XSESSION), arguments);
    if (!m_server->waitForStarted(int(patience.count()))) {
        m_lastError = QStringLiteral("the session did not start: ") + m_server->errorString();
        return false;
    }
    // It prints its environment, then an empty line, once the server and the bus are up.
    QByteArray printed;
    const bool ready = waitUntil([&] {
        m_server->waitForReadyRead(pollInterval);
        printed += m_server->readAllStandardOutput();
        return printed.contains("\n\n") || m_server->state() == QProcess::NotRunning;
    });
    for (const QByteArray &line : printed.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            m_environment.insert(QString::fromLocal8Bit(line.left(equals)),
                QString::fromLocal8Bit(line.mid(equals + 1)));
    }
    m_display = m_environment.value(QStringLiteral("DISPLAY"));
    if (!ready || m_display.isEmpty()) {
        m_lastError = QStringLiteral("the session gave no display");
        stopServer();
        return false;
    }
    return true;
}

void XSession::stopServer()
{
    if (!m_server)
        return;
    m_server->closeWriteChannel();
    if (!m_server->waitForFinished(int(patience.count())))
        stop(*m_server);
    m_server.reset();
}

QProcessEnvironment XSession::clientEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(m_environment);
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

bool XSession::startProgram(const QString &executable)
{
    stopProgram();
    QProcessEnvironment environment = clientEnvironment();
    // The test itself runs offscreen; the program must not, nor be scaled by the caller's
    // desktop settings.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const char *name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI",
             "QT_ENABLE_HIGHDPI_SCALING", "QT_STYLE_OVERRIDE"})
        environment.remove(QString::fromLatin1(name));

    m_inputSent = false;
    m_program = std::make_unique<QProcess>();
    endWithParent(*m_program);
    m_program->setProcessEnvironment(environment);
    // Its messages land in the test's log, next to the failure they explain.
    m_program->setProcessChannelMode(QProcess::ForwardedChannels);
    m_program->start(executable, {});
    if (!m_program->waitForStarted(int(patience.count()))) {
        m_lastError = executable + QStringLiteral(" did not start: ") + m_program->errorString();
        return false;
    }
    return true;
}

void XSession::stopProgram()
{
    if (m_program)
        stop(*m_program);
    m_program.reset();
}

bool XSession::programRunning() const
{
    return m_program && m_program->state() == QProcess::Running;
}

bool XSession::waitForProgramExit()
{
    return m_program && m_program->waitForFinished(int(patience.count()));
}

QByteArray XSession::run(const QString &tool, const QStringList &arguments, bool *ok)
{
    QProcess process;
    endWithParent(process);
    process.setProcessEnvironment(clientEnvironment());
    process.start(tool, arguments);
    const bool finished = process.waitForFinished(int(patience.count()));
    const bool succeeded
        = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!succeeded) {
        m_lastError = tool + QLatin1Char(' ') + arguments.join(QLatin1Char(' '))
            + (finished ? QStringLiteral(" failed: ") : QStringLiteral(" hung: "))
            + process.errorString() + QLatin1Char(' ')
            + QString::fromLocal8Bit(process.readAllStandardError());
        stop(process);
    }
    if (ok)
        *ok = succeeded;
    return process.readAllStandardOutput();
}

QStringList XSession::visibleWindows(const QString &namePattern)
{
    // xdotool exits with 1 when nothing matches; that is an empty answer, not an error.
    const QByteArray ids = run(QStringLiteral("xdotool"),
        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
            namePattern});
    return QString::fromLatin1(ids).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString XSession::waitForWindow(const QString &namePattern)
{
    QStringList found;
    if (waitUntil([&] { return (found = visibleWindows(namePattern)).size() == 1; }))
        return found.first();
    m_lastError = QStringLiteral("no single viewable window named /%1/, found %2")
                      .arg(namePattern, found.join(QLatin1Char(' ')));
    return {};
}

bool XSession::waitForNoWindow(const QString &namePattern)
{
    return waitUntil([&] { return visibleWindows(namePattern).isEmpty(); });
}

QStringList XSession::visiblePopups()
{
    const QByteArray ids = run(QStringLiteral("xdotool"),
        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
            QStringLiteral(".")});
    QStringList popups;
    for (const QString &id :
        QString::fromLatin1(ids).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QByteArray info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        if (info.contains("Override Redirect State: yes"))
            popups << id;
    }
    return popups;
}

QString XSession::waitForPopup()
{
    QStringList popups;
    if (waitUntil([&] { return (popups = visiblePopups()).size() == 1; }))
        return popups.first();
    m_lastError
        = QStringLiteral("no single viewable popup, found %1").arg(popups.join(QLatin1Char(' ')));
    return {};
}

QRect XSession::geometry(const QString &window)
{
    bool ok = false;
    const QString info = QString::fromLatin1(
        run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}, &ok));
    if (!ok)
        return {};
    const auto field = [&](const char *label) {
        const QRegularExpression line(
            QStringLiteral("^\\s*%1:\\s*(-?\\d+)$").arg(QLatin1String(label)),
            QRegularExpression::MultilineOption);
        // One pattern per label, four in all: nothing to keep.
        const QRegularExpressionMatch match
            = line.match(info); // clazy:exclude=use-static-qregularexpression
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    return {field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
        field("Height")};
}

QString XSession::property(const QString &window, const QString &name)
{
    const QString line = QString::fromUtf8(
        run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, name}).trimmed());
    // "NAME(TYPE) = VALUE", or for a window "NAME(WINDOW): window id # 0x...".
    qsizetype at = line.indexOf(QStringLiteral(" = "));
    if (at < 0 && (at = line.indexOf(QStringLiteral(" # "))) < 0)
        return {};
    return line.mid(at + 3);
}

QImage XSession::screenshot()
{
    bool ok = false;
    const QByteArray png = run(QStringLiteral("import"),
        {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")}, &ok);
    if (!ok)
        return {};
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
}

QImage XSession::waitForScreen(const std::function<bool(const QImage &)> &condition)
{
    QImage shot;
    if (waitUntil([&] {
            shot = screenshot();
            return !shot.isNull() && condition(shot);
        }))
        return shot;
    return {};
}

QImage XSession::waitForPaint(const QRect &area)
{
    QImage previous;
    return waitForScreen([&](const QImage &shot) {
        const QImage now = shot.copy(area);
        const bool settled = now == previous && !isSingleColour(shot, area);
        previous = now;
        return settled;
    });
}

bool XSession::click(QPoint at, int count, int button)
{
    m_inputSent = true;
    // No --sync on the move: it hangs when the pointer is already there. The server
    // handles the move before the click all the same.
    bool ok = false;
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
            QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count),
            QString::number(button)},
        &ok);
    return ok;
}

bool XSession::key(const QString &keys)
{
    m_inputSent = true;
    bool ok = false;
    run(QStringLiteral(PELLIMAR_PRESS_KEYS), {keys}, &ok);
    return ok;
}

bool XSession::requestClose(const QString &window)
{
    m_inputSent = true;
    bool ok = false;
    run(QStringLiteral(PELLIMAR_CLOSE_WINDOW), {window}, &ok);
    return ok;
}

bool XSession::holdSelection(
    const QString &selection, const QString &text, const QStringList &options)
{
    auto owner = std::make_unique<QProcess>();
    endWithParent(*owner);
    owner->setProcessEnvironment(clientEnvironment());
    owner->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // It holds the selection until its standard input closes.
    owner->start(QStringLiteral(PELLIMAR_SELECTION),
        QStringList {QStringLiteral("own"), selection, text} + options);
    QByteArray printed;
    const bool owned = owner->waitForStarted(int(patience.count())) && waitUntil([&] {
        owner->waitForReadyRead(pollInterval);
        printed += owner->readAllStandardOutput();
        return printed.contains("owned\n") || owner->state() == QProcess::NotRunning;
    }) && owner->state() == QProcess::Running;
    if (!owned) {
        m_lastError = QStringLiteral("could not take the selection ") + selection;
        stop(*owner);
        return false;
    }
    m_owners.push_back(std::move(owner));
    m_ownerOutput = printed.mid(printed.indexOf("owned\n") + 6);
    return true;
}

QByteArray XSession::ownerOutput()
{
    if (!m_owners.empty())
        m_ownerOutput += m_owners.back()->readAllStandardOutput();
    return m_ownerOutput;
}

bool XSession::waitForOwner(const QByteArray &line)
{
    if (m_owners.empty())
        return false;
    return waitUntil([&] {
        m_owners.back()->waitForReadyRead(pollInterval);
        return ownerOutput().split('\n').contains(line);
    });
}

void XSession::tellOwner(const QByteArray &line)
{
    if (!m_owners.empty()) {
        m_owners.back()->write(line + '\n');
        m_owners.back()->waitForBytesWritten(int(patience.count()));
    }
}

void XSession::dropSelections()
{
    for (const std::unique_ptr<QProcess> &owner : m_owners) {
        owner->closeWriteChannel();
        if (!owner->waitForFinished(int(patience.count())))
            stop(*owner);
    }
    m_owners.clear();
}

QString XSession::selectionText(const QString &selection, bool *ok)
{
    return QString::fromUtf8(
        run(QStringLiteral(PELLIMAR_SELECTION), {QStringLiteral("read"), selection}, ok));
}
