// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

// Starts a program and watches it from outside, the way a person waits for a window:
// the time until a top-level window with the given caption is mapped, the time until a
// given screen pixel shows the given colour, the process's peak memory at that moment,
// and optionally how often its threads wake up while left alone afterwards.
//
//   startwatch --caption TEXT --at X,Y --rgb R,G,B [--idle SECONDS] [--on-paint COMMAND]
//              -- PROGRAM [ARGS...]
//
// --on-paint runs COMMAND with the program's process id appended once the pixel shows,
// before the program is asked to end (e.g. "callgrind_control -d" to profile up to there).
//
// Prints one line of key=value pairs; exits non-zero if the window never appears.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct Options
{
    std::string caption;
    int x = 0, y = 0;
    unsigned long rgb = 0;
    double idleSeconds = 0;
    std::string onPaint;
    char **program = nullptr;
};

[[noreturn]] void usage()
{
    std::fprintf(stderr,
        "usage: startwatch --caption TEXT --at X,Y --rgb R,G,B [--idle SECONDS] "
        "[--on-paint COMMAND] -- PROGRAM [ARGS...]\n");
    std::exit(2);
}

Options parse(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            if (i + 1 >= argc)
                usage();
            options.program = argv + i + 1;
            return options;
        }
        if (i + 1 >= argc)
            usage();
        const char *value = argv[++i];
        if (arg == "--caption") {
            options.caption = value;
        } else if (arg == "--at") {
            if (std::sscanf(value, "%d,%d", &options.x, &options.y) != 2)
                usage();
        } else if (arg == "--rgb") {
            unsigned r, g, b;
            if (std::sscanf(value, "%u,%u,%u", &r, &g, &b) != 3)
                usage();
            options.rgb = (r << 16) | (g << 8) | b;
        } else if (arg == "--idle") {
            options.idleSeconds = std::atof(value);
        } else if (arg == "--on-paint") {
            options.onPaint = value;
        } else {
            usage();
        }
    }
    usage();
}

unsigned long pixelAt(Display *display, Window root, int x, int y)
{
    XImage *image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return ~0ul;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
    XDestroyImage(image);
    return pixel;
}

bool hasCaption(Display *display, Window window, const std::string &caption)
{
    // Any type: Qt writes WM_NAME as UTF8_STRING, which XFetchName does not return.
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char *name = nullptr;
    if (XGetWindowProperty(display, window, XA_WM_NAME, 0, 1024, False, AnyPropertyType, &type,
            &format, &count, &remaining, &name)
            != Success
        || !name)
        return false;
    const bool same = format == 8 && caption == std::string(reinterpret_cast<char *>(name), count);
    XFree(name);
    return same;
}

// A /proc status field in KiB or as a plain count; -1 if absent.
long statusField(const std::string &path, const char *key)
{
    std::ifstream in(path);
    std::string line;
    const std::size_t length = std::strlen(key);
    while (std::getline(in, line)) {
        if (line.compare(0, length, key) == 0 && line.size() > length && line[length] == ':')
            return std::atol(line.c_str() + length + 1);
    }
    return -1;
}

// Voluntary context switches of each thread of the process, each a time it went to sleep.
std::map<std::string, long> voluntarySwitches(pid_t pid)
{
    std::map<std::string, long> threads;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (!dir)
        return threads;
    while (const dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const long count
            = statusField(tasks + "/" + entry->d_name + "/status", "voluntary_ctxt_switches");
        if (count >= 0)
            threads[entry->d_name] = count;
    }
    closedir(dir);
    return threads;
}

// How often the process's threads wake up in the given time, looked at every 100 ms: a
// thread that ends was woken to end, and one that starts counts all its switches. The time
// starts once no thread has switched for 100 ms (at most 2 s after the call): the threads
// that drew the first paint may only then go to sleep, which is no wake-up.
long wakeUps(pid_t pid, double seconds)
{
    auto first = voluntarySwitches(pid);
    for (int settling = 0; settling < 20; ++settling) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        auto now = voluntarySwitches(pid);
        if (now == first)
            break;
        first = std::move(now);
    }
    auto last = first;
    std::map<std::string, long> started;
    const Clock::time_point end = Clock::now()
        + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (const auto &[thread, count] : voluntarySwitches(pid))
            (first.count(thread) ? last : started)[thread] = count;
    }
    const auto now = voluntarySwitches(pid);
    long total = 0;
    for (const auto &[thread, count] : first)
        total += now.count(thread) ? now.at(thread) - count : last.at(thread) - count + 1;
    for (const auto &[thread, count] : started)
        total += now.count(thread) ? now.at(thread) : count + 1;
    return total;
}

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv)
{
    const Options options = parse(argc, argv);
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startwatch: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);

    // The previous run's window must be gone, or its pixel would be taken for this one's.
    for (int i = 0; pixelAt(display, root, options.x, options.y) == options.rgb; ++i) {
        if (i == 2000) {
            std::fprintf(stderr, "startwatch: the pixel already shows the colour\n");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // Its own process group, so that whatever it starts ends with it.
        setpgid(0, 0);
        execvp(options.program[0], options.program);
        std::perror("startwatch: exec");
        _exit(127);
    }
    setpgid(pid, pid);

    const int connection = ConnectionNumber(display);
    double mappedAt = -1, paintedAt = -1;
    while (paintedAt < 0 && millisecondsSince(start) < 60000) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && mappedAt < 0
                && hasCaption(display, event.xmap.window, options.caption))
                mappedAt = millisecondsSince(start);
        }
        if (mappedAt >= 0 && pixelAt(display, root, options.x, options.y) == options.rgb) {
            paintedAt = millisecondsSince(start);
            break;
        }
        // Wake on the next event, or after half a millisecond to look at the pixel again.
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(connection, &readable);
        timeval wait {0, mappedAt >= 0 ? 500 : 20000};
        select(connection + 1, &readable, nullptr, nullptr, &wait);
    }

    const std::string status = "/proc/" + std::to_string(pid) + "/status";
    const long hwm = statusField(status, "VmHWM");
    const long rss = statusField(status, "VmRSS");
    long idleSwitches = -1;
    if (paintedAt >= 0 && options.idleSeconds > 0) {
        idleSwitches = wakeUps(pid, options.idleSeconds);
    }

    if (paintedAt >= 0 && !options.onPaint.empty()) {
        const std::string command = options.onPaint + " " + std::to_string(pid) + " >/dev/null";
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "startwatch: '%s' failed\n", command.c_str());
    }

    kill(-pid, SIGTERM);
    int exitStatus = 0;
    waitpid(pid, &exitStatus, 0);
    XCloseDisplay(display);

    if (paintedAt < 0) {
        std::fprintf(
            stderr, "startwatch: no painted window \"%s\" within 60 s\n", options.caption.c_str());
        return 1;
    }
    std::printf("pid=%d mapped_ms=%.1f painted_ms=%.1f hwm_kib=%ld rss_kib=%ld", int(pid), mappedAt,
        paintedAt, hwm, rss);
    if (idleSwitches >= 0)
        std::printf(" idle_voluntary_switches=%ld", idleSwitches);
    std::printf("\n");
    return 0;
}
