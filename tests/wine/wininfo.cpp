// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

// What Windows knows of its top-level windows, for the tests under Wine: in Wine's virtual
// desktop a program's windows are no X windows of their own, so only Windows can tell their
// captions, places and client areas.
//   wininfo list            a line per visible top-level window: its frame and its client
//                           area on the screen (left, top, width, height each) and its caption
//   wininfo close CAPTION   closes the window with that caption as its close button does
//   wininfo version FILE    the product name, file description and version that Explorer
//                           shows in the file's properties, a line each
//   wininfo texts CAPTION   the texts inside every window with that caption, a line each
//   wininfo press CAPTION BUTTON
//                           clicks the button of that text (without its "&") in a window
//                           with that caption, as a mouse click does
//   wininfo wait PROGRAM    waits until no process of that file name runs (60 s at most)
//   wininfo owner CAPTION   the caption of the window that owns the one with that caption,
//                           and "app-window" if it asks for a task-bar button all the same
#include <windows.h>

#include <tlhelp32.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string utf8(const wchar_t *text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::string caption(HWND window)
{
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return utf8(text);
}

// NSIS ends some captions with a space, on some pages only; a caption is looked for without.
bool captioned(HWND window, const char *wanted)
{
    std::string text = caption(window);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text == wanted;
}

BOOL CALLBACK printWindow(HWND window, LPARAM)
{
    if (!IsWindowVisible(window))
        return TRUE;
    RECT frame = {};
    RECT client = {};
    POINT origin = {0, 0};
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    ClientToScreen(window, &origin);
    std::printf("%ld %ld %ld %ld %ld %ld %ld %ld %s\n", frame.left, frame.top,
        frame.right - frame.left, frame.bottom - frame.top, origin.x, origin.y, client.right,
        client.bottom, caption(window).c_str());
    return TRUE;
}

struct Search
{
    const char *caption;
    HWND found;
};

BOOL CALLBACK findWindow(HWND window, LPARAM data)
{
    auto *search = reinterpret_cast<Search *>(data);
    if (IsWindowVisible(window) && captioned(window, search->caption)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

std::vector<HWND> windowsCaptioned(const char *caption)
{
    struct Found
    {
        const char *caption;
        std::vector<HWND> windows;
    } found = {caption, {}};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto *found = reinterpret_cast<Found *>(data);
            if (IsWindowVisible(window) && captioned(window, found->caption))
                found->windows.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.windows;
}

std::vector<HWND> children(HWND window)
{
    std::vector<HWND> found;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            reinterpret_cast<std::vector<HWND> *>(data)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

std::string withoutAccessKey(std::string text)
{
    std::erase(text, '&');
    return text;
}

int printTexts(const char *caption)
{
    for (HWND window : windowsCaptioned(caption)) {
        for (HWND child : children(window)) {
            if (IsWindowVisible(child) && !::caption(child).empty())
                std::printf("%s\n", ::caption(child).c_str());
        }
    }
    return 0;
}

int press(const char *caption, const char *button)
{
    for (HWND window : windowsCaptioned(caption)) {
        for (HWND child : children(window)) {
            if (IsWindowVisible(child) && IsWindowEnabled(child)
                && withoutAccessKey(::caption(child)) == button) {
                PostMessageW(child, BM_CLICK, 0, 0);
                return 0;
            }
        }
    }
    std::fprintf(stderr, "wininfo: no button \"%s\" in \"%s\"\n", button, caption);
    return 1;
}

bool running(const char *program)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    bool found = false;
    BOOL more = Process32FirstW(snapshot, &entry);
    while (more && !found) {
        found = _stricmp(utf8(entry.szExeFile).c_str(), program) == 0;
        more = Process32NextW(snapshot, &entry);
    }
    CloseHandle(snapshot);
    return found;
}

int waitUntilGone(const char *program)
{
    for (int tenths = 0; tenths < 600; ++tenths) {
        if (!running(program))
            return 0;
        Sleep(100);
    }
    std::fprintf(stderr, "wininfo: %s still runs\n", program);
    return 1;
}

int printOwner(const char *caption)
{
    const std::vector<HWND> found = windowsCaptioned(caption);
    if (found.empty()) {
        std::fprintf(stderr, "wininfo: no window \"%s\"\n", caption);
        return 1;
    }
    // Windows gives a task-bar button to a window that no other owns, or that asks for one.
    HWND owner = GetWindow(found.front(), GW_OWNER);
    std::printf("%s\n", owner ? ::caption(owner).c_str() : "");
    if (GetWindowLongPtrW(found.front(), GWL_EXSTYLE) & WS_EX_APPWINDOW)
        std::printf("app-window\n");
    return 0;
}

int printVersion(const char *path)
{
    const DWORD size = GetFileVersionInfoSizeA(path, nullptr);
    std::string data(size, '\0');
    if (size == 0 || !GetFileVersionInfoA(path, 0, size, data.data())) {
        std::fprintf(stderr, "wininfo: no version information in %s\n", path);
        return 1;
    }
    for (const wchar_t *key : {L"ProductName", L"FileDescription", L"FileVersion"}) {
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + key;
        wchar_t *value = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void **>(&value), &length))
            value = const_cast<wchar_t *>(L"");
        std::printf("%s\n", utf8(value).c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Places in the screen's own pixels: Wine 10, like Windows, gives a program that does
    // not say it is DPI-aware every place scaled to 96 dpi.
    SetProcessDPIAware();
    if (argc == 2 && std::strcmp(argv[1], "list") == 0) {
        EnumWindows(printWindow, 0);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "close") == 0) {
        Search search = {argv[2], nullptr};
        EnumWindows(findWindow, reinterpret_cast<LPARAM>(&search));
        if (!search.found) {
            std::fprintf(stderr, "wininfo: no window \"%s\"\n", argv[2]);
            return 1;
        }
        PostMessageW(search.found, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "version") == 0)
        return printVersion(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "texts") == 0)
        return printTexts(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "press") == 0)
        return press(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "wait") == 0)
        return waitUntilGone(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "owner") == 0)
        return printOwner(argv[2]);
    std::fprintf(stderr,
        "usage: wininfo list | close CAPTION | version FILE | texts CAPTION | press CAPTION "
        "BUTTON | wait PROGRAM | owner CAPTION\n");
    return 2;
}
