// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "fixedframe.h"

#include <QtGlobal>

#if defined(Q_OS_WIN) && QT_VERSION < QT_VERSION_CHECK(6, 9, 0)
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QMoveEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include <windows.h>

#define PELLIMAR_DROP_SIZING_FRAME
#endif

namespace platform {

#ifdef PELLIMAR_DROP_SIZING_FRAME
namespace {

const wchar_t droppedFrame[] = L"Pellimar.DroppedSizingFrame";

// Windows holds a window to the sizes Qt gives in WM_GETMINMAXINFO only while it has the
// sizing frame; without it, maximising would stretch the window over the screen.
class SizeKeeper : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const auto *msg = static_cast<const MSG *>(message);
        if (msg->message != WM_WINDOWPOSCHANGING || !GetPropW(msg->hwnd, droppedFrame))
            return false;
        auto *position = reinterpret_cast<WINDOWPOS *>(msg->lParam);
        if (position->flags & SWP_NOSIZE)
            return false;
        MINMAXINFO limits = {};
        SendMessageW(msg->hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        if (limits.ptMaxTrackSize.x > 0 && limits.ptMaxTrackSize.y > 0) {
            const auto within = [](int length, LONG least, LONG most) {
                return int(std::clamp(LONG(length), std::min(least, most), most));
            };
            position->cx = within(position->cx, limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x);
            position->cy = within(position->cy, limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y);
        }
        return false;
    }
};

} // namespace
#endif

void dropSizingFrame(QWidget *window)
{
#ifdef PELLIMAR_DROP_SIZING_FRAME
    const auto hwnd = reinterpret_cast<HWND>(window->winId());
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    if (!(style & WS_THICKFRAME))
        return;
    RECT frame = {};
    RECT client = {};
    GetWindowRect(hwnd, &frame);
    GetClientRect(hwnd, &client);
    SetWindowLongPtrW(hwnd, GWL_STYLE, style & ~WS_THICKFRAME);
    // Windows measures the thinner frame anew, and Qt takes its margins from that measure;
    // the outer edge stays, so the client area has grown by the difference.
    const UINT unmoved = SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE;
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, unmoved | SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);
    // The frame closes in on a client area of the size it was, its outer corner where it was.
    RECT grown = {};
    GetClientRect(hwnd, &grown);
    SetWindowPos(hwnd, nullptr, 0, 0, (frame.right - frame.left) - (grown.right - client.right),
        (frame.bottom - frame.top) - (grown.bottom - client.bottom), unmoved | SWP_NOMOVE);
    // Qt's window knows at once, its widget only from a move event: until then the widget
    // would count its place by the old frame, and be put back by it when it shows.
    if (QWindow *handle = window->windowHandle()) {
        QMoveEvent moved(handle->position(), handle->position());
        QCoreApplication::sendEvent(handle, &moved);
    }

    static SizeKeeper keeper;
    static const bool installed = [] {
        QCoreApplication::instance()->installNativeEventFilter(&keeper);
        return true;
    }();
    Q_UNUSED(installed)
    SetPropW(hwnd, droppedFrame, reinterpret_cast<HANDLE>(1));
#else
    Q_UNUSED(window)
#endif
}

} // namespace platform
