// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "diagnostics.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>
#endif

#ifdef Q_OS_UNIX
namespace {

using Clock = std::chrono::steady_clock;

// Room for what waits to be written: as much as a pipe's buffer holds.
constexpr std::size_t capacity = std::size_t {64} * 1024;
// How long a run of one message goes uncounted before its count is written anyway.
constexpr auto runReport = std::chrono::seconds(1);

struct Writer
{
    std::mutex mutex;
    std::condition_variable wake; // for the writer: something to write or to count
    std::condition_variable written; // for finish(): all that waited went out
    std::string queued;
    std::uint64_t lost = 0; // dropped since the writer last took the queue
    std::string runShape; // the last message, its numbers taken out
    std::uint64_t runRepeats = 0; // messages of that shape not yet counted in a line
    Clock::time_point runSince;
    bool busy = false; // writing, outside the lock
    bool running = false;
};

// Never destroyed: the writer may still wait in write() as the process ends.
Writer &writer()
{
    static auto *const instance = new Writer;
    return *instance;
}

// The message with every number in it (decimal, or hexadecimal after "0x") as '#', so that
// "bad atom 17" and "bad atom 18" are one message.
std::string shapeOf(const QByteArray &line)
{
    std::string shape;
    shape.reserve(line.size());
    for (qsizetype at = 0; at < line.size();) {
        const auto isDigit = [&](qsizetype i) { return line[i] >= '0' && line[i] <= '9'; };
        if (!isDigit(at)) {
            shape += line[at++];
            continue;
        }
        const bool hex = line[at] == '0' && at + 1 < line.size() && (line[at + 1] | 0x20) == 'x';
        at += hex ? 2 : 1;
        while (at < line.size()
            && (isDigit(at) || (hex && (line[at] | 0x20) >= 'a' && (line[at] | 0x20) <= 'f')))
            ++at;
        shape += '#';
    }
    return shape;
}

void enqueue(Writer &w, const std::string &line, bool always = false)
{
    if (!always && w.queued.size() + line.size() > capacity) {
        ++w.lost;
        return;
    }
    w.queued += line;
    w.wake.notify_one();
}

// Writes the count of the run so far, if there is one.
void countRun(Writer &w)
{
    if (w.runRepeats == 0)
        return;
    enqueue(w, "pellimar: " + std::to_string(w.runRepeats) + " more like the message above\n");
    w.runRepeats = 0;
}

void writeAll(const std::string &text)
{
    const char *at = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t done = ::write(STDERR_FILENO, at, left);
        if (done >= 0) {
            at += done;
            left -= static_cast<std::size_t>(done);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Someone else made the shared description non-blocking; wait here instead.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } else if (errno != EINTR) {
            // Closed, or a terminal that hung up: nothing more will get there.
            return;
        }
    }
}

void *writeOut(void *)
{
    Writer &w = writer();
    std::unique_lock lock(w.mutex);
    for (;;) {
        if (w.queued.empty() && w.lost == 0) {
            if (w.runRepeats == 0) {
                w.wake.wait(lock);
            } else if (w.wake.wait_until(lock, w.runSince + runReport) == std::cv_status::timeout
                && w.runRepeats > 0) {
                // The run may go on; its shape stays, so what follows is counted on.
                countRun(w);
            }
            continue;
        }
        std::string batch;
        batch.swap(w.queued);
        if (w.lost > 0) {
            batch += "pellimar: " + std::to_string(w.lost)
                + (w.lost == 1 ? " message" : " messages")
                + " lost while standard error took no more\n";
            w.lost = 0;
        }
        w.busy = true;
        lock.unlock();
        writeAll(batch);
        lock.lock();
        w.busy = false;
        if (w.queued.empty())
            w.written.notify_all();
    }
}

void waitWritten(Writer &w, std::unique_lock<std::mutex> &lock, std::chrono::milliseconds patience)
{
    w.written.wait_for(lock, patience, [&] { return w.queued.empty() && w.lost == 0 && !w.busy; });
}

void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit() + '\n';
    std::string shape = shapeOf(line);
    Writer &w = writer();
    std::unique_lock lock(w.mutex);
    if (type == QtFatalMsg) {
        countRun(w);
        enqueue(w, line.toStdString(), true);
        waitWritten(w, lock, std::chrono::seconds(2));
        // Asked for by a developer who wants the core.
        if (qEnvironmentVariableIsSet("QT_FATAL_WARNINGS")
            || qEnvironmentVariableIsSet("QT_FATAL_CRITICALS"))
            return;
        std::_Exit(EXIT_FAILURE);
    }
    if (shape == w.runShape) {
        if (w.runRepeats++ == 0) {
            w.runSince = Clock::now();
            w.wake.notify_one();
        }
        return;
    }
    countRun(w);
    w.runShape = std::move(shape);
    enqueue(w, line.toStdString());
}

} // namespace
#endif

namespace diagnostics {

void start()
{
#ifdef Q_OS_UNIX
    Writer &w = writer();
    if (w.running)
        return;
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return;
    // It only writes; a small stack leaves the address space to the rest, under a tight limit.
    pthread_attr_setstacksize(&attributes, std::size_t {128} * 1024);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    // Signals go to the threads that handle them, never to one waiting in write().
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    pthread_t thread;
    w.running = pthread_create(&thread, &attributes, writeOut, nullptr) == 0;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    pthread_attr_destroy(&attributes);
    if (w.running) {
        qInstallMessageHandler(handle);
        // The last words of a run, unless standard error has stopped taking them.
        std::atexit([] { finish(std::chrono::seconds(1)); });
    }
#endif
}

void finish(std::chrono::milliseconds patience)
{
#ifdef Q_OS_UNIX
    Writer &w = writer();
    if (!w.running)
        return;
    std::unique_lock lock(w.mutex);
    countRun(w);
    waitWritten(w, lock, patience);
#else
    Q_UNUSED(patience)
#endif
}

void fail(const char *message, std::chrono::milliseconds patience)
{
#ifdef Q_OS_UNIX
    Writer &w = writer();
    if (w.running) {
        std::unique_lock lock(w.mutex);
        countRun(w);
        enqueue(w, std::string(message) + '\n', true);
        waitWritten(w, lock, patience);
        std::_Exit(EXIT_FAILURE);
    }
#else
    Q_UNUSED(patience)
#endif
    std::fputs(message, stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

} // namespace diagnostics
