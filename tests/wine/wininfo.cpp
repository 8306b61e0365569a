// What Windows knows of its top-level windows, for the tests under Wine: in Wine's virtual
// desktop a program's windows are no X windows of their own, so only Windows can tell their
// captions, places and client areas.
//   wininfo list            a line per visible top-level window: its frame and its client
//                           area on the screen (left, top, width, height each) and its caption
//   wininfo close CAPTION   closes the window with that caption as its close button does
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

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
    if (IsWindowVisible(window) && caption(window) == search->caption) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

int main(int argc, char *argv[])
{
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
    std::fprintf(stderr, "usage: wininfo list | wininfo close CAPTION\n");
    return 2;
}
