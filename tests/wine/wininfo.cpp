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
//   wininfo style CAPTION   the window's style (GWL_STYLE) in hexadecimal, then the names of
//                           its frame and caption-button bits
//   wininfo edges CAPTION   what the window says lies under the mouse (WM_NCHITTEST) on each
//                           of its four edges and four corners, a line each: where, code;
//                           asked while a window of wininfo's own is the active one
//   wininfo maximize CAPTION
//                           maximises the window as its maximise button does
//   wininfo manifest FILE   the manifest a program carries (its RT_MANIFEST resource 1)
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

HWND windowOrComplain(const char *caption)
{
    const std::vector<HWND> found = windowsCaptioned(caption);
    if (found.empty())
        std::fprintf(stderr, "wininfo: no window \"%s\"\n", caption);
    return found.empty() ? nullptr : found.front();
}

int printStyle(const char *caption)
{
    HWND window = windowOrComplain(caption);
    if (!window)
        return 1;
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    std::printf("0x%08llx\n", static_cast<unsigned long long>(style));
    const struct
    {
        LONG_PTR bit;
        const char *name;
    } bits[] = {{WS_THICKFRAME, "WS_THICKFRAME"}, {WS_DLGFRAME, "WS_DLGFRAME"},
        {WS_BORDER, "WS_BORDER"}, {WS_SYSMENU, "WS_SYSMENU"}, {WS_MINIMIZEBOX, "WS_MINIMIZEBOX"},
        {WS_MAXIMIZEBOX, "WS_MAXIMIZEBOX"}};
    for (const auto &[bit, name] : bits) {
        if (style & bit)
            std::printf("%s\n", name);
    }
    return 0;
}

int printEdges(const char *caption)
{
    HWND window = windowOrComplain(caption);
    if (!window)
        return 1;
    // Qt itself hides the sizing edges of an active window of fixed size, not of another.
    HWND other = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"wininfo", WS_POPUP | WS_VISIBLE, 0,
        0, 8, 8, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(other);
    for (int tenths = 0; tenths < 50 && GetForegroundWindow() != other; ++tenths) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        Sleep(100);
    }
    if (GetForegroundWindow() != other) {
        std::fprintf(stderr, "wininfo: no window of its own became the active one\n");
        DestroyWindow(other);
        return 1;
    }
    RECT frame = {};
    GetWindowRect(window, &frame);
    // A pixel inside the outer edge, where a sizing frame takes the mouse.
    const LONG left = frame.left + 1, right = frame.right - 2, top = frame.top + 1,
               bottom = frame.bottom - 2;
    const LONG middleX = (frame.left + frame.right) / 2, middleY = (frame.top + frame.bottom) / 2;
    const struct
    {
        const char *where;
        LONG x, y;
    } points[] = {{"left", left, middleY}, {"right", right, middleY}, {"top", middleX, top},
        {"bottom", middleX, bottom}, {"top-left", left, top}, {"top-right", right, top},
        {"bottom-left", left, bottom}, {"bottom-right", right, bottom}};
    for (const auto &[where, x, y] : points) {
        DWORD_PTR code = 0;
        SendMessageTimeoutW(
            window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 5000, &code);
        std::printf("%s %lld\n", where, static_cast<long long>(static_cast<LRESULT>(code)));
    }
    DestroyWindow(other);
    return 0;
}

int printManifest(const char *path)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, path, -1, nullptr, 0);
    std::wstring wide(size > 0 ? size - 1 : 0, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path, -1, wide.data(), size);
    HMODULE module = LoadLibraryExW(
        wide.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    HRSRC resource
        = module ? FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)) : nullptr;
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    if (!loaded) {
        std::fprintf(stderr, "wininfo: no manifest in %s\n", path);
        return 1;
    }
    std::fwrite(LockResource(loaded), 1, SizeofResource(module, resource), stdout);
    std::printf("\n");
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
    if (argc == 3 && std::strcmp(argv[1], "style") == 0)
        return printStyle(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "edges") == 0)
        return printEdges(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "maximize") == 0) {
        HWND window = windowOrComplain(argv[2]);
        if (window)
            PostMessageW(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        return window ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "manifest") == 0)
        return printManifest(argv[2]);
    std::fprintf(stderr,
        "usage: wininfo list | close CAPTION | version FILE | texts CAPTION | press CAPTION "
        "BUTTON | wait PROGRAM | owner CAPTION | style CAPTION | edges CAPTION | maximize "
        "CAPTION | manifest FILE\n");
    return 2;
}
