// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

// A private X display with the program under test on it, seen and driven only from the
// outside: window lookup, geometry and properties through the X command-line tools,
// screenshots through ImageMagick, the mouse through xdotool, keys as keycodes through
// XTEST. The server and the program end with this object, or with the test process if it
// is killed.
class XSession
{
public:
    // How long any single wait may take before it counts as a failure; generous, because
    // the machines running the tests are shared and may have two cores.
    static constexpr std::chrono::milliseconds patience {20000};

    XSession();
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // Starts a private session (tests/support/xsession): an X server on a display it picks
    // itself, so parallel tests never collide, a session bus and folders of its own. The
    // screen is xsession's WxHxD, its default when empty.
    bool startServer(const QString &screen = {});
    QString display() const { return m_display; }

    // Starts the program on the display. It must be stopped before the next one starts.
    bool startProgram(const QString &executable);
    // Kills the program if it is still running.
    void stopProgram();
    QProcess &program() { return *m_program; }
    bool programRunning() const;
    // Waits for the program to end by itself.
    bool waitForProgramExit();
    // Whether clicks, keys or close requests went to the display since the program
    // started: until then it is as fresh as a new one.
    bool inputSent() const { return m_inputSent; }

    // Ids of the viewable windows whose name matches the regular expression.
    QStringList visibleWindows(const QString &namePattern);
    // Polls until exactly one viewable window matches; empty when none turned up in time.
    QString waitForWindow(const QString &namePattern);
    // Polls until no viewable window matches.
    bool waitForNoWindow(const QString &namePattern);
    // Viewable popups such as open menus: the windows that bypass the window manager.
    // They are found that way because Qt names them only in _NET_WM_NAME, and gives them a
    // menu's window type only the first time one opens.
    QStringList visiblePopups();
    // Polls until exactly one popup is viewable.
    QString waitForPopup();

    // Outer geometry in screen coordinates; an invalid rectangle when the window is gone.
    QRect geometry(const QString &window);
    // The value part of `xprop -id window property`, e.g. "\"pellimar\", \"Pellimar\"";
    // empty when the property is not set.
    QString property(const QString &window, const QString &name);

    // The whole screen as it is now; a null image on failure.
    QImage screenshot();
    // Polls until the area shows a finished drawing: not a single colour, and the same in
    // two screenshots in a row. Returns that screenshot, or a null image.
    QImage waitForPaint(const QRect &area);
    // Polls screenshots until the condition holds for one; returns it, or a null image.
    QImage waitForScreen(const std::function<bool(const QImage &)> &condition);

    // A press and release of the button (1 left, 2 middle) at a screen position, `count`
    // times in a row at xdotool's own pace, as fast as a user clicking repeatedly.
    bool click(QPoint at, int count = 1, int button = 1);
    // Keys by name, e.g. "space", "shift+Tab", "Return", to the focused window, sent as the
    // keyboard's keycodes (tests/support/presskeys).
    bool key(const QString &keys);
    // Asks the window to close the way a window manager's close button does
    // (WM_DELETE_WINDOW); there is no window manager on the display to do it.
    bool requestClose(const QString &window);

    // Takes the X selection (PRIMARY or CLIPBOARD) and offers the text there, as a program
    // that copied it does, until dropSelections(), which ends every such owner. The options
    // are tests/support/selection's: the one target offered, and how late it answers.
    bool holdSelection(
        const QString &selection, const QString &text, const QStringList &options = {});
    void dropSelections();
    // Polls until the newest owner has printed the line ("asked TARGETS", "gone", ...).
    bool waitForOwner(const QByteArray &line);
    // What the newest owner printed since it took the selection.
    QByteArray ownerOutput();
    // A line to the newest owner's standard input: "answer" ends its wait.
    void tellOwner(const QByteArray &line);
    // The selection's text as its owner gives it; `ok` is false when no one holds it.
    QString selectionText(const QString &selection, bool *ok = nullptr);

    // Runs an X client on the display and returns what it printed; `ok` tells whether it
    // ran and exited with 0.
    QByteArray run(const QString &tool, const QStringList &arguments, bool *ok = nullptr);

    // What went wrong last, for failure messages.
    QString lastError() const { return m_lastError; }

private:
    void stopServer();
    QProcessEnvironment clientEnvironment() const;

    std::unique_ptr<QProcess> m_server; // tests/support/xsession --serve
    QProcessEnvironment m_environment; // the session's display, bus and folders
    std::unique_ptr<QProcess> m_program;
    std::vector<std::unique_ptr<QProcess>> m_owners; // of selections
    QByteArray m_ownerOutput; // the newest owner's
    QString m_display;
    QString m_lastError;
    bool m_inputSent = false;
};

// Polls the condition until it holds or the session's patience runs out.
bool waitUntil(const std::function<bool()> &condition,
    std::chrono::milliseconds deadline = XSession::patience);
