// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "startupguard.h"

#include "diagnostics.h"

#include <QByteArray>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <chrono>
#include <cmath>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#include <pthread.h>
#endif

namespace {

#ifdef Q_OS_UNIX
// What the board holds open once it runs is 14 files (the display, the session bus, Qt's
// and GLib's wake-ups); starting, it opens plugins, fonts and their caches beside them.
constexpr rlim_t filesNeeded = 24;
// FreeType's rasteriser overflowed a stack of 64 KB as the board started, and 80 KB were
// enough; this leaves room for other faces.
constexpr rlim_t stackNeeded = rlim_t {128} * 1024;
#endif
// No window of the board is less than this high at its own size.
constexpr qreal smallestWindow = 100;
// Text with fewer device pixels than this is no text anyone can read.
constexpr qreal smallestText = 6;

constexpr std::chrono::seconds patience {2};

[[noreturn]] void fail(const QString &message)
{
#ifdef Q_OS_WIN
    // A Windows program of the desktop has no console to say it in.
    if (QCoreApplication::instance())
        QMessageBox::critical(nullptr, QStringLiteral("Pellimar"), message + u'.');
#endif
    diagnostics::fail(("pellimar: " + message).toLocal8Bit().constData(), patience);
}

// The settings through which a user forces the board's size, as they are set.
QStringList forcedSizes()
{
    QStringList set;
    for (const char *name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"}) {
        if (!qEnvironmentVariableIsEmpty(name))
            set << QString::fromLatin1(name) + u'=' + qEnvironmentVariable(name);
    }
    return set;
}

#ifdef Q_OS_UNIX
// Raises a limit that is below what the board needs to start to that, where the hard limit
// lets it; where it does not, ends with a message giving both in the given unit.
void raiseLimit(
    decltype(RLIMIT_NOFILE) resource, rlim_t needed, const QString &message, rlim_t unit = 1)
{
    rlimit limit = {};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur >= needed)
        return;
    if (limit.rlim_max < needed)
        fail(message.arg(limit.rlim_max / unit).arg(needed / unit));
    limit.rlim_cur = needed;
    setrlimit(resource, &limit);
}
#endif

} // namespace

namespace startupguard {

void fitToLimits()
{
#ifdef __GLIBC__
    // A thread's stack is the shell's stack limit unless asked otherwise: 64 KB overflows in
    // fontconfig, on the thread that reads its configuration, and 8 MB apiece is much of an
    // address-space limit. Every thread gets 1 MB, as Windows gives its threads.
    pthread_attr_t attributes;
    if (pthread_getattr_default_np(&attributes) == 0) {
        pthread_attr_setstacksize(&attributes, std::size_t {1024} * 1024);
        pthread_setattr_default_np(&attributes);
        pthread_attr_destroy(&attributes);
    }
    // Each thread's first allocation sets a malloc arena up, which reserves 64 MB of address
    // space: under a limit of 100 MB, fontconfig then runs out of memory and crashes. The few
    // threads here share one arena.
    rlimit space = {};
    if (getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY)
        mallopt(M_ARENA_MAX, 1);
#endif
#ifdef Q_OS_UNIX
    // Short of files, Qt and GLib fail wherever the next one is refused: a plugin that does
    // not load, GLib's abort on its wake-up pipe, an event loop that waits for ever.
    raiseLimit(RLIMIT_STACK, stackNeeded,
        QStringLiteral("the stack limit (ulimit -s) is %1 KB, and the board needs %2 KB to start"),
        1024);
    raiseLimit(RLIMIT_NOFILE, filesNeeded,
        QStringLiteral("the open-files limit (ulimit -n) is %1, and the board needs %2 to start"));
#endif
}

void checkScaleSetting()
{
    const QByteArray value = qgetenv("QT_SCALE_FACTOR");
    bool number = false;
    const double factor = value.toDouble(&number);
    // Qt passes over what is no number at all.
    if (number && !(std::isfinite(factor) && factor > 0)) {
        const QString message
            = QStringLiteral("QT_SCALE_FACTOR=%1 gives the board no size; give a number above 0");
        fail(message.arg(QString::fromLocal8Bit(value)));
    }
}

void checkScreen()
{
    const QStringList forced = forcedSizes();
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (forced.isEmpty() || !screen)
        return;
    // At a size far beyond the screen, Qt takes minutes to make the board's text and
    // pictures, only for the board to be refused below.
    const qreal scale = screen->devicePixelRatio() * screen->logicalDotsPerInchY() / 96;
    const qreal text = QFontMetricsF(QGuiApplication::font()).height() * scale;
    if (!(text >= smallestText)) {
        const QString message
            = QStringLiteral("with %1 the board's text is %2 pixels high, too small to read");
        fail(message.arg(forced.join(QStringLiteral(", "))).arg(text, 0, 'g', 2));
    }
    const qreal height = screen->availableGeometry().height() * screen->devicePixelRatio();
    if (smallestWindow * scale > height) {
        const QString message
            = QStringLiteral("with %1 the board is %2 times its size, far larger than its screen");
        fail(message.arg(forced.join(QStringLiteral(", "))).arg(scale));
    }
}

void checkBoardSize(const QWidget &board)
{
    const QStringList forced = forcedSizes();
    const QScreen *screen = board.screen();
    if (forced.isEmpty() || !screen)
        return;
    const qreal ratio = board.devicePixelRatioF();
    const QSize size = board.sizeHint();
    const QSize device = (QSizeF(size) * ratio).toSize();
    const QString settings = forced.join(QStringLiteral(", "));
    const qreal text = QFontMetricsF(board.font()).height() * ratio;
    if (!(text >= smallestText)) {
        const QString message = QStringLiteral("with %1 the board is %2 x %3 pixels and its text "
                                               "%4 pixels high, too small to read");
        fail(message.arg(settings).arg(device.width()).arg(device.height()).arg(qRound(text)));
    }
    const QSize room = screen->availableGeometry().size();
    const bool enlarged = ratio > 1 || board.logicalDpiY() > 96;
    if (enlarged && (size.width() > room.width() || size.height() > room.height())) {
        const QSize screenSize = (QSizeF(room) * ratio).toSize();
        const QString message = QStringLiteral(
            "with %1 the board is %2 x %3 pixels, larger than its screen's %4 x %5");
        const QString width = QString::number(device.width());
        const QString height = QString::number(device.height());
        const QString screenWidth = QString::number(screenSize.width());
        const QString screenHeight = QString::number(screenSize.height());
        fail(message.arg(settings, width, height, screenWidth, screenHeight));
    }
}

} // namespace startupguard
