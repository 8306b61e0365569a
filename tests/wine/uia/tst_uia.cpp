// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

// The board as a screen reader meets it through UI Automation, from another process: the
// whole tree through a true-condition walker, every button's name and control type, every
// count and the last roll by name before and after a click at a button's rectangle, the
// About window and its text, and the focus event that Tab raises. After each walk the
// board must still answer clicks.
//
//   tst_uia.exe BOARD.exe EXPECTATIONS.txt [-o REPORT,txt]
//
// EXPECTATIONS.txt comes from tests/board.json (uia_expectations.py). Each UI Automation
// call runs under a watchdog, and an exception filter reports a fault: either ends the test
// with what it was doing, and the board with it, rather than leaving CTest to wait.
//
// What Wine 10's UI Automation has not got, and so is not read here:
//  - control patterns (Invoke, Value): UiaGetPatternProvider aborts the client there, so
//    buttons are pressed by a click at their rectangle, and values read as properties;
//  - property-changed events and the notification event a press raises (IUIAutomation5's
//    AddNotificationEventHandler does not exist there);
//  - the control-view walker (get_ControlViewWalker fails there; the test says when).

#include "uiaclient.h"

#include <oleauto.h>

#include <atomic>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace uia;

// Checks that wait for work another change brings, by name, with what they wait for: each
// is reported as an expected failure until it passes, and one that passes counts as a
// failure, so the entry must go then. None waits now: the counts and the last roll read as
// enabled text, and the pictures that carry nothing are out of the tree.
const std::map<std::string, std::string> pending = {};

FILE *report = stdout;
HANDLE board = nullptr;
int passed = 0, failed = 0, expectedFailures = 0, skipped = 0;

void say(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(report, format, arguments);
    va_end(arguments);
    std::fputc('\n', report);
    std::fflush(report);
}

// Ends everything at once: the board, then this process, without the orderly exit that a
// hung COM call on another thread would block.
[[noreturn]] void giveUp(int status)
{
    std::fflush(report);
    if (board)
        TerminateProcess(board, 1);
    TerminateProcess(GetCurrentProcess(), status);
    std::abort();
}

// --- the watchdog: one at a time, a deadline for the call in hand -----------------------
std::atomic<const char *> current {nullptr};
std::atomic<ULONGLONG> deadline {0};

DWORD WINAPI watch(void *)
{
    for (;;) {
        Sleep(250);
        const ULONGLONG until = deadline.load();
        if (until && GetTickCount64() > until) {
            say("FAIL!  : watchdog: \"%s\" did not return in time; the board and the test end",
                current.load());
            giveUp(3);
        }
    }
}

template<typename Call>
HRESULT guarded(const char *what, DWORD milliseconds, Call call)
{
    current = what;
    deadline = GetTickCount64() + milliseconds;
    const HRESULT result = call();
    deadline = 0;
    return result;
}

LONG WINAPI onFault(EXCEPTION_POINTERS *info)
{
    say("FAIL!  : exception 0x%08lx at %p during \"%s\"", info->ExceptionRecord->ExceptionCode,
        info->ExceptionRecord->ExceptionAddress, current.load() ? current.load() : "-");
    giveUp(4);
}

void onAbort(int)
{
    say("FAIL!  : abort() during \"%s\"", current.load() ? current.load() : "-");
    giveUp(4);
}

// --- results ----------------------------------------------------------------------------
void check(const std::string &name, bool ok, const std::string &detail = {})
{
    const auto expected = pending.find(name);
    if (expected != pending.end()) {
        if (ok) {
            ++failed;
            say("XPASS  : %s passes: take it out of the pending list (%s)", name.c_str(),
                expected->second.c_str());
        } else {
            ++expectedFailures;
            say("XFAIL  : %s: %s. Pending: %s", name.c_str(), detail.c_str(),
                expected->second.c_str());
        }
        return;
    }
    if (ok) {
        ++passed;
        say("PASS   : %s", name.c_str());
    } else {
        ++failed;
        say("FAIL!  : %s: %s", name.c_str(), detail.c_str());
    }
}

void skip(const std::string &name, const std::string &reason)
{
    ++skipped;
    say("SKIP   : %s: %s", name.c_str(), reason.c_str());
}

// --- reading elements -------------------------------------------------------------------
std::string narrow(const wchar_t *text)
{
    if (!text || !*text)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size - 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

struct Element
{
    IUIAutomationElement *element = nullptr;
    int depth = 0;
    std::string name;
    int controlType = 0;
    bool enabled = false;
    bool hasEnabled = false;
    RECT box {};
    std::string className;
    std::string value;
};

bool property(IUIAutomationElement *element, PropertyId id, VARIANT &value, const char *what)
{
    VariantInit(&value);
    return SUCCEEDED(guarded(
               what, 10000, [&] { return element->GetCurrentPropertyValueEx(id, TRUE, &value); }))
        && value.vt != VT_EMPTY && value.vt != VT_UNKNOWN;
}

std::string textProperty(IUIAutomationElement *element, PropertyId id, const char *what)
{
    VARIANT value;
    std::string text;
    if (property(element, id, value, what) && value.vt == VT_BSTR)
        text = narrow(value.bstrVal);
    VariantClear(&value);
    return text;
}

Element read(IUIAutomationElement *element, int depth)
{
    Element e;
    e.element = element;
    e.depth = depth;
    BSTR name = nullptr;
    if (SUCCEEDED(
            guarded("get_CurrentName", 10000, [&] { return element->get_CurrentName(&name); })))
        e.name = narrow(name);
    SysFreeString(name);
    guarded("get_CurrentControlType", 10000,
        [&] { return element->get_CurrentControlType(&e.controlType); });
    VARIANT value;
    if (property(element, IsEnabled, value, "IsEnabled") && value.vt == VT_BOOL) {
        e.hasEnabled = true;
        e.enabled = value.boolVal != VARIANT_FALSE;
    }
    VariantClear(&value);
    if (property(element, BoundingRectangle, value, "BoundingRectangle")
        && value.vt == (VT_ARRAY | VT_R8) && value.parray->rgsabound[0].cElements == 4) {
        const auto *numbers = static_cast<const double *>(value.parray->pvData);
        e.box = {LONG(numbers[0]), LONG(numbers[1]), LONG(numbers[0] + numbers[2]),
            LONG(numbers[1] + numbers[3])};
    }
    VariantClear(&value);
    e.className = textProperty(element, ClassName, "ClassName");
    e.value = textProperty(element, ValueValue, "Value.Value");
    if (e.value.empty())
        e.value = textProperty(element, LegacyIAccessibleValue, "LegacyIAccessible.Value");
    return e;
}

const char *typeName(int type)
{
    switch (type) {
    case Button:
        return "Button";
    case Edit:
        return "Edit";
    case Image:
        return "Image";
    case Menu:
        return "Menu";
    case MenuBar:
        return "MenuBar";
    case MenuItem:
        return "MenuItem";
    case Text:
        return "Text";
    case Group:
        return "Group";
    case Window:
        return "Window";
    case Pane:
        return "Pane";
    default:
        return "other";
    }
}

struct Tree
{
    std::vector<Element> elements;
    ~Tree()
    {
        for (auto &e : elements)
            e.element->Release();
    }
    const Element *named(const std::string &name, int type = 0) const
    {
        for (const auto &e : elements)
            if (e.name == name && (!type || e.controlType == type))
                return &e;
        return nullptr;
    }
    // A count's element: its name is the count's name, or that name and then the count.
    const Element *count(const std::string &name) const
    {
        for (const auto &e : elements)
            if (e.controlType != Button && (e.name == name || e.name.rfind(name + " ", 0) == 0))
                return &e;
        return nullptr;
    }
};

// The count an element shows: its value, or what its name adds to the count's name.
std::string shown(const Element &e, const std::string &name)
{
    if (!e.value.empty())
        return e.value;
    return e.name.size() > name.size() ? e.name.substr(name.size() + 1) : std::string();
}

IUIAutomation *automation = nullptr;
IUIAutomationTreeWalker *walker = nullptr;

void walk(IUIAutomationElement *element, int depth, Tree &tree, int &calls)
{
    element->AddRef();
    tree.elements.push_back(read(element, depth));
    IUIAutomationElement *child = nullptr;
    ++calls;
    guarded("GetFirstChildElement", 20000,
        [&] { return walker->GetFirstChildElement(element, &child); });
    while (child) {
        walk(child, depth + 1, tree, calls);
        IUIAutomationElement *next = nullptr;
        ++calls;
        guarded("GetNextSiblingElement", 20000,
            [&] { return walker->GetNextSiblingElement(child, &next); });
        child->Release();
        child = next;
    }
}

bool walkWindow(HWND window, Tree &tree, const char *what)
{
    IUIAutomationElement *root = nullptr;
    if (FAILED(guarded("ElementFromHandle", 20000,
            [&] { return automation->ElementFromHandle(window, &root); }))
        || !root) {
        check(std::string(what) + "_element", false, "ElementFromHandle gave nothing");
        return false;
    }
    const ULONGLONG start = GetTickCount64();
    int calls = 0;
    walk(root, 0, tree, calls);
    root->Release();
    say("INFO   : %s: %zu elements, %d walker calls, in %llu ms", what, tree.elements.size(), calls,
        GetTickCount64() - start);
    return true;
}

void dump(const Tree &tree)
{
    for (const auto &e : tree.elements)
        say("INFO   : %*s%s \"%s\"%s%s [%ld,%ld %ldx%ld] %s%s", 2 * e.depth, "",
            typeName(e.controlType), e.name.c_str(),
            e.value.empty() ? "" : " value=", e.value.c_str(), e.box.left, e.box.top,
            e.box.right - e.box.left, e.box.bottom - e.box.top,
            e.hasEnabled ? (e.enabled ? "enabled" : "DISABLED") : "",
            e.className.empty() ? "" : (" " + e.className).c_str());
}

// --- input ------------------------------------------------------------------------------
// The pointer moves there first, and each button event carries the place again: Wine
// may deliver a press that follows a move at the pointer's previous place.
void clickAt(LONG x, LONG y)
{
    INPUT input[3] = {};
    for (auto &event : input) {
        event.type = INPUT_MOUSE;
        event.mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        event.mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
        event.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    }
    SendInput(1, input, sizeof(INPUT));
    POINT at {};
    for (int tries = 0; tries < 40 && (!GetCursorPos(&at) || at.x != x || at.y != y); ++tries)
        Sleep(50);
    Sleep(200);
    input[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    input[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    SendInput(1, input + 1, sizeof(INPUT));
    Sleep(50);
    SendInput(1, input + 2, sizeof(INPUT));
}

void click(const RECT &box)
{
    clickAt((box.left + box.right) / 2, (box.top + box.bottom) / 2);
}

void pressKey(WORD key)
{
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

// Waits until the condition holds or the time is up.
bool waitFor(const std::function<bool()> &condition, DWORD milliseconds)
{
    const ULONGLONG until = GetTickCount64() + milliseconds;
    do {
        if (condition())
            return true;
        Sleep(100);
    } while (GetTickCount64() < until);
    return condition();
}

bool answers(HWND window)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result) != 0;
}

struct Found
{
    DWORD process;
    std::wstring caption;
    HWND window;
};

BOOL CALLBACK visit(HWND window, LPARAM data)
{
    auto *found = reinterpret_cast<Found *>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t caption[256] = {};
    GetWindowTextW(window, caption, 256);
    if (process == found->process && IsWindowVisible(window) && found->caption == caption) {
        found->window = window;
        return FALSE;
    }
    return TRUE;
}

HWND windowOf(DWORD process, const std::wstring &caption)
{
    Found found {process, caption, nullptr};
    EnumWindows(visit, reinterpret_cast<LPARAM>(&found));
    return found.window;
}

struct Other
{
    DWORD process;
    HWND except;
    HWND window;
};

BOOL CALLBACK visitOther(HWND window, LPARAM data)
{
    auto *found = reinterpret_cast<Other *>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == found->process && window != found->except && IsWindowVisible(window)) {
        found->window = window;
        return FALSE;
    }
    return TRUE;
}

// A shown top-level window of the process other than the given one: an open menu.
HWND otherWindowOf(DWORD process, HWND except)
{
    Other found {process, except, nullptr};
    EnumWindows(visitOther, reinterpret_cast<LPARAM>(&found));
    return found.window;
}

std::wstring wide(const std::string &text)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(size - 1, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), size);
    return out;
}

// --- the focus handler ------------------------------------------------------------------
struct FocusHandler final : IUIAutomationFocusChangedEventHandler
{
    std::atomic<ULONG> references {1};
    CRITICAL_SECTION lock;
    std::vector<std::string> names;
    FocusHandler() { InitializeCriticalSection(&lock); }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override
    {
        if (riid == IID_IUnknown || riid == IID_IUIAutomationFocusChangedEventHandler) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(IUIAutomationElement *sender) override
    {
        BSTR name = nullptr;
        if (sender && SUCCEEDED(sender->get_CurrentName(&name))) {
            EnterCriticalSection(&lock);
            names.push_back(narrow(name));
            LeaveCriticalSection(&lock);
        }
        SysFreeString(name);
        return S_OK;
    }
    std::vector<std::string> seen()
    {
        EnterCriticalSection(&lock);
        auto copy = names;
        LeaveCriticalSection(&lock);
        return copy;
    }
};

// --- what the board should show ---------------------------------------------------------
struct Expectations
{
    std::string caption;
    int width = 0, height = 0;
    std::string version;
    std::vector<std::string> buttons;
    std::vector<std::pair<std::string, std::string>> counts; // name, first value
    struct Step
    {
        std::string button, count;
        int by;
    };
    std::vector<Step> steps;
    std::vector<RECT> pictures; // in the client area
    std::vector<std::string> tabOrder;
    std::string rollButton, rollField;
};

std::vector<std::string> fields(const std::string &line)
{
    std::vector<std::string> out;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, '\t'))
        out.push_back(field);
    return out;
}

Expectations load(const char *path)
{
    Expectations e;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const auto f = fields(line);
        if (f.empty())
            continue;
        if (f[0] == "caption" && f.size() == 2)
            e.caption = f[1];
        else if (f[0] == "client" && f.size() == 3)
            e.width = std::atoi(f[1].c_str()), e.height = std::atoi(f[2].c_str());
        else if (f[0] == "version" && f.size() == 2)
            e.version = f[1];
        else if (f[0] == "button" && f.size() == 2)
            e.buttons.push_back(f[1]);
        else if (f[0] == "count" && f.size() >= 2)
            e.counts.emplace_back(f[1], f.size() > 2 ? f[2] : std::string());
        else if (f[0] == "step" && f.size() == 4)
            e.steps.push_back({f[1], f[2], std::atoi(f[3].c_str())});
        else if (f[0] == "picture" && f.size() == 5)
            e.pictures.push_back({std::atoi(f[1].c_str()), std::atoi(f[2].c_str()),
                std::atoi(f[1].c_str()) + std::atoi(f[3].c_str()),
                std::atoi(f[2].c_str()) + std::atoi(f[4].c_str())});
        else if (f[0] == "roll" && f.size() == 3)
            e.rollButton = f[1], e.rollField = f[2];
        else if (f[0] == "tab" && f.size() == 2)
            e.tabOrder.push_back(f[1]);
    }
    return e;
}

std::string joined(const std::vector<std::string> &names)
{
    std::string out;
    for (const auto &name : names)
        out += (out.empty() ? "\"" : ", \"") + name + "\"";
    return out;
}

// A path as Wine's Windows side names it: a Unix path is on drive Z:.
std::wstring windowsPath(std::string path)
{
    if (!path.empty() && path[0] == '/')
        path = "Z:" + path;
    for (auto &character : path)
        if (character == '/')
            character = '\\';
    return wide(path);
}

int run(const std::wstring &program, const Expectations &expected)
{
    if (FAILED(guarded("CoCreateInstance(CUIAutomation)", 30000, [&] {
            return CoCreateInstance(CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER,
                IID_IUIAutomation, reinterpret_cast<void **>(&automation));
        }))) {
        check("automation_object", false, "no CUIAutomation object");
        return 1;
    }
    IUIAutomationCondition *everything = nullptr;
    guarded(
        "CreateTrueCondition", 10000, [&] { return automation->CreateTrueCondition(&everything); });
    guarded("CreateTreeWalker", 10000,
        [&] { return automation->CreateTreeWalker(everything, &walker); });
    check("true_condition_walker", everything && walker, "no walker over the true condition");
    if (!walker)
        return 1;

    IUIAutomationTreeWalker *controlView = nullptr;
    const HRESULT controlViewResult = guarded("get_ControlViewWalker", 10000,
        [&] { return automation->get_ControlViewWalker(&controlView); });
    if (FAILED(controlViewResult) || !controlView)
        skip(
            "control_view_walker", "this Wine gives no control-view walker (0x" + [&] {
                char hex[16];
                std::snprintf(hex, sizeof hex, "%08lx", controlViewResult);
                return std::string(hex);
            }() + "); the true-condition walker reads the same elements and more");
    else
        controlView->Release();
    skip("invoke_and_value_patterns",
        "UiaGetPatternProvider aborts the client under Wine 10: buttons are clicked at "
        "their rectangle, values read as properties");
    skip("notification_event",
        "Wine 10 has no notification events (IUIAutomation5), so "
        "what a press announces is not heard here");

    // The board, started as a user starts it.
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started {};
    std::wstring command = L"\"" + program + L"\"";
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
            nullptr, &startup, &started)) {
        check("board_starts", false, "CreateProcess failed: " + std::to_string(GetLastError()));
        return 1;
    }
    board = started.hProcess;
    CloseHandle(started.hThread);
    const std::wstring caption = wide(expected.caption);
    HWND window = nullptr;
    waitFor([&] { return (window = windowOf(started.dwProcessId, caption)) != nullptr; }, 60000);
    check("board_starts", window != nullptr, "no window \"" + expected.caption + "\" in 60 s");
    if (!window)
        return 1;
    waitFor([&] { return answers(window); }, 10000);
    SetForegroundWindow(window);
    POINT origin {0, 0};
    ClientToScreen(window, &origin);
    RECT client {};
    GetClientRect(window, &client);
    // The board scales with its font; the definitions are at 96 dpi.
    const double scale = expected.width ? double(client.right) / expected.width : 1;
    say("INFO   : board client area %ldx%ld at %ld,%ld", client.right, client.bottom, origin.x,
        origin.y);

    Tree before;
    if (!walkWindow(window, before, "board"))
        return 1;
    dump(before);
    check("board_answers_after_walk", answers(window), "the board stopped answering");
    check("tree_is_whole",
        before.elements.size() > expected.buttons.size() + expected.counts.size(),
        "only " + std::to_string(before.elements.size()) + " elements");

    // Every button by its name, as a button.
    std::vector<std::string> missing, notButtons;
    for (const auto &name : expected.buttons) {
        const Element *e = before.named(name);
        if (!e)
            missing.push_back(name);
        else if (e->controlType != Button)
            notButtons.push_back(name + " (" + typeName(e->controlType) + ")");
    }
    check("buttons_named", missing.empty(), "no element named " + joined(missing));
    check("buttons_are_buttons", notButtons.empty(), "not buttons: " + joined(notButtons));
    int buttonCount = 0;
    for (const auto &e : before.elements)
        buttonCount += e.controlType == Button;
    check("no_other_buttons", buttonCount == int(expected.buttons.size()),
        std::to_string(buttonCount) + " buttons instead of "
            + std::to_string(expected.buttons.size()));

    // Every count, and the last roll, by name, with its value, as enabled text.
    std::vector<std::string> countsMissing, wrongValues, notText, disabled;
    for (const auto &[name, first] : expected.counts) {
        const Element *e = before.count(name);
        if (!e) {
            countsMissing.push_back(name);
            continue;
        }
        if (shown(*e, name) != first)
            wrongValues.push_back(
                name + " shows \"" + shown(*e, name) + "\", not \"" + first + "\"");
        if (e->controlType != Text)
            notText.push_back(name + " (" + typeName(e->controlType) + ")");
        if (!e->hasEnabled || !e->enabled)
            disabled.push_back(name);
    }
    check("counts_named", countsMissing.empty(), "no element named " + joined(countsMissing));
    check("counts_show_values", wrongValues.empty(), joined(wrongValues));
    check("counts_are_text", notText.empty(), "not text: " + joined(notText));
    check("counts_enabled", disabled.empty(), "read as unavailable: " + joined(disabled));

    // Pictures that carry nothing: no unnamed element where one lies. The board's client
    // area holds the menu bar above what the definitions place.
    const LONG top = origin.y + client.bottom - LONG(expected.height * scale);
    std::vector<std::string> pictures;
    for (const auto &picture : expected.pictures) {
        const RECT want {origin.x + LONG(picture.left * scale), top + LONG(picture.top * scale),
            origin.x + LONG(picture.right * scale), top + LONG(picture.bottom * scale)};
        for (const auto &e : before.elements)
            if (e.name.empty() && std::labs(e.box.left - want.left) <= 2
                && std::labs(e.box.top - want.top) <= 2 && std::labs(e.box.right - want.right) <= 2
                && std::labs(e.box.bottom - want.bottom) <= 2)
                pictures.push_back(std::string(typeName(e.controlType)) + " at "
                    + std::to_string(e.box.left) + "," + std::to_string(e.box.top));
    }
    check("pictures_out_of_tree", pictures.empty(),
        std::to_string(pictures.size())
            + " unnamed elements where pictures are: " + joined(pictures));

    // A click at each step's button changes its count by its step, and nothing else; the
    // counts are read again through the elements the walk gave.
    auto values = [&] {
        std::map<std::string, std::string> now;
        for (const auto &[name, first] : expected.counts)
            if (const Element *e = before.count(name))
                now[name] = shown(read(e->element, 0), name);
        return now;
    };
    for (const auto &step : expected.steps) {
        const Element *button = before.named(step.button, Button);
        if (!button || !before.count(step.count)) {
            check("click " + step.button, false, "button or count not in the tree");
            continue;
        }
        const auto was = values();
        const std::string want = std::to_string(std::atoi(was.at(step.count).c_str()) + step.by);
        click(button->box);
        std::map<std::string, std::string> now;
        waitFor([&] { return (now = values())[step.count] == want; }, 15000);
        check("click " + step.button, now[step.count] == want,
            step.count + " shows \"" + now[step.count] + "\" after the click, not " + want);
        std::vector<std::string> changed;
        for (const auto &[name, old] : was)
            if (name != step.count && now[name] != old)
                changed.push_back(name);
        check("click " + step.button + " changes nothing else", changed.empty(),
            "also changed: " + joined(changed));
    }
    check("board_answers_after_clicks", answers(window), "the board stopped answering");

    // The die: a click gives a roll of 1 to 6 where there was none.
    if (const Element *roll = before.named(expected.rollButton, Button)) {
        const std::string &name = expected.rollField;
        const auto was = values();
        click(roll->box);
        std::map<std::string, std::string> now;
        waitFor([&] { return (now = values())[name] != was.at(name); }, 15000);
        const int rolled = std::atoi(now[name].c_str());
        check("roll", now[name].size() == 1 && rolled >= 1 && rolled <= 6,
            name + " shows \"" + now[name] + "\" after a roll, was \"" + was.at(name) + "\"");
    } else {
        check("roll", false, "no button \"" + expected.rollButton + "\"");
    }

    // Tab moves the focus, and UI Automation says so.
    auto *focus = new FocusHandler;
    HRESULT added = guarded("AddFocusChangedEventHandler", 20000,
        [&] { return automation->AddFocusChangedEventHandler(nullptr, focus); });
    check("focus_handler_added", SUCCEEDED(added), "AddFocusChangedEventHandler failed");
    if (SUCCEEDED(added)) {
        SetForegroundWindow(window);
        pressKey(VK_TAB);
        std::vector<std::string> names;
        waitFor(
            [&] {
                names = focus->seen();
                for (const auto &name : names)
                    for (const auto &control : expected.tabOrder)
                        if (name == control)
                            return true;
                return false;
            },
            15000);
        std::string first;
        for (const auto &name : names)
            for (const auto &control : expected.tabOrder)
                if (first.empty() && name == control)
                    first = name;
        check("focus_event_on_tab", !first.empty(),
            "focus events named " + joined(names) + ", none a control of the tab order");
        if (!first.empty()) {
            // The next Tab goes to the next control in the tab order.
            size_t at = 0;
            while (expected.tabOrder[at] != first)
                ++at;
            const std::string next = expected.tabOrder[(at + 1) % expected.tabOrder.size()];
            const size_t seenBefore = focus->seen().size();
            pressKey(VK_TAB);
            waitFor(
                [&] {
                    const auto all = focus->seen();
                    return all.size() > seenBefore && all.back() == next;
                },
                15000);
            const auto all = focus->seen();
            check("focus_follows_tab_order", all.size() > seenBefore && all.back() == next,
                "after \"" + first + "\" came "
                    + joined(std::vector<std::string>(all.begin() + seenBefore, all.end()))
                    + ", not \"" + next + "\"");
        }
        guarded("RemoveFocusChangedEventHandler", 20000,
            [&] { return automation->RemoveFocusChangedEventHandler(focus); });
    }
    focus->Release();

    // Help > About, by the menu's rectangles, and its text.
    const Element *help = nullptr;
    for (const auto &e : before.elements)
        if (e.controlType == MenuItem && e.name.find("Help") != std::string::npos)
            help = &e;
    check("help_menu", help != nullptr, "no menu item named Help");
    HWND about = nullptr;
    if (help) {
        click(help->box);
        // The open menu is a window of its own, read through its handle.
        const Element *item = nullptr;
        Tree popup;
        HWND menu = nullptr;
        waitFor(
            [&] { return (menu = otherWindowOf(started.dwProcessId, window)) != nullptr; }, 15000);
        if (menu) {
            waitFor(
                [&] {
                    popup.elements.clear();
                    walkWindow(menu, popup, "the open menu");
                    for (const auto &e : popup.elements)
                        if (e.controlType == MenuItem && e.name.find("About") != std::string::npos)
                            item = &e;
                    return item != nullptr;
                },
                15000);
            if (!item)
                dump(popup);
        }
        check("about_menu_item", item != nullptr, "no menu item named About in the open menu");
        if (item) {
            Sleep(300); // a click while the menu opens would only close it
            click(item->box);
            waitFor([&] { return (about = windowOf(started.dwProcessId, L"About")) != nullptr; },
                15000);
        }
    }
    check("about_window", about != nullptr, "no About window");
    // A menu left open would take the next click.
    if (!about && otherWindowOf(started.dwProcessId, window)) {
        pressKey(VK_ESCAPE);
        Sleep(500);
    }
    if (about) {
        Tree box;
        walkWindow(about, box, "About");
        dump(box);
        std::vector<std::string> texts;
        bool product = false;
        for (const auto &e : box.elements)
            if (e.controlType == Text) {
                texts.push_back(e.name);
                product
                    = product || e.name.find("Pellimar " + expected.version) != std::string::npos;
            }
        check("about_text", product && texts.size() >= 3,
            "texts " + joined(texts) + " name no \"Pellimar " + expected.version + "\"");
        const Element *ok = box.named("OK", Button);
        check("about_ok_button", ok != nullptr, "no OK button");
        if (ok) {
            click(ok->box);
            check("about_closes",
                waitFor([&] { return windowOf(started.dwProcessId, L"About") == nullptr; }, 15000),
                "About is still open after OK");
        }
    }

    // After all that walking, the board still counts a click: read through a new walk.
    {
        Tree now;
        walkWindow(window, now, "last");
        const auto &step = expected.steps.front();
        const Element *button = now.named(step.button, Button);
        const Element *count = now.count(step.count);
        if (button && count) {
            const std::string want
                = std::to_string(std::atoi(shown(*count, step.count).c_str()) + step.by);
            click(button->box);
            std::string value;
            waitFor([&] { return (value = shown(read(count->element, 0), step.count)) == want; },
                15000);
            check("board_answers_clicks_at_the_end", value == want,
                step.count + " shows \"" + value + "\", not " + want);
        } else {
            check("board_answers_clicks_at_the_end", false, "button or count gone");
        }
    }

    walker->Release();
    everything->Release();
    automation->Release();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(onFault);
    std::signal(SIGABRT, onAbort);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    for (size_t i = 0; i + 1 < arguments.size(); ++i)
        if (arguments[i] == "-o") {
            const std::string file = arguments[i + 1].substr(0, arguments[i + 1].rfind(','));
            if (FILE *out = std::fopen(file.c_str(), "w"))
                report = out;
            arguments.erase(arguments.begin() + long(i), arguments.begin() + long(i) + 2);
            break;
        }
    if (arguments.size() != 2) {
        say("usage: tst_uia.exe BOARD.exe EXPECTATIONS.txt [-o REPORT,txt]");
        return 2;
    }
    CreateThread(nullptr, 0, watch, nullptr, 0, nullptr);
    const Expectations expected = load(arguments[1].c_str());
    if (expected.buttons.empty() || expected.counts.empty() || expected.steps.empty()
        || expected.rollButton.empty()) {
        say("FAIL!  : %s holds no buttons, counts or steps", arguments[1].c_str());
        return 2;
    }
    say("********* Start testing of tst_uia *********");
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    const int status = run(windowsPath(arguments[0]), expected);
    say("Totals: %d passed, %d failed, %d skipped, %d expected failures", passed, failed, skipped,
        expectedFailures);
    say("********* Finished testing of tst_uia *********");
    if (board)
        TerminateProcess(board, 0);
    std::fflush(report);
    // Wine's COM may hold this thread on the way out; the report is written.
    TerminateProcess(GetCurrentProcess(), status || failed ? 1 : 0);
    return 0;
}
