// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "x11paste.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QTimer>

#if QT_CONFIG(xcb) && QT_VERSION < QT_VERSION_CHECK(7, 0, 0)
#define PELLIMAR_X11PASTE 1
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
// Last: Xlib defines macros that clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

namespace qtfixes {

#ifdef PELLIMAR_X11PASTE

namespace {

struct X11
{
    xcb_connection_t *connection;
    Display *display;
};

std::optional<X11> x11()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    auto *native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!native || !native->connection())
        return std::nullopt;
    return X11 {native->connection(), native->display()};
}

enum Atom {
    Clipboard,
    Targets,
    Utf8String,
    Utf8Plain,
    CompoundText,
    Text,
    Incr,
    Property,
    AtomCount
};

// Interned once, all in one round trip.
const std::array<xcb_atom_t, AtomCount> &atoms(xcb_connection_t *connection)
{
    static const std::array<xcb_atom_t, AtomCount> interned = [connection] {
        static constexpr std::array<const char *, AtomCount> names {"CLIPBOARD", "TARGETS",
            "UTF8_STRING", "text/plain;charset=utf-8", "COMPOUND_TEXT", "TEXT", "INCR",
            "PELLIMAR_PASTE"};
        std::array<xcb_intern_atom_cookie_t, AtomCount> cookies {};
        for (int i = 0; i < AtomCount; ++i)
            cookies[i] = xcb_intern_atom(connection, 0, uint16_t(strlen(names[i])), names[i]);
        std::array<xcb_atom_t, AtomCount> result {};
        for (int i = 0; i < AtomCount; ++i) {
            xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
            result[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            free(reply);
        }
        return result;
    }();
    return interned;
}

xcb_atom_t selectionAtom(xcb_connection_t *connection, QClipboard::Mode mode)
{
    return mode == QClipboard::Selection ? xcb_atom_t(XCB_ATOM_PRIMARY)
                                         : atoms(connection)[Clipboard];
}

xcb_window_t ownerOf(xcb_connection_t *connection, xcb_atom_t selection)
{
    xcb_get_selection_owner_reply_t *reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const xcb_window_t owner = reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
    free(reply);
    return owner;
}

// A property's whole value, read and then deleted, as the owner expects of a requestor.
struct Value
{
    xcb_atom_t type = XCB_ATOM_NONE;
    int format = 0;
    QByteArray bytes;
};

std::optional<Value> take(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property)
{
    Value value;
    uint32_t offset = 0; // in 32-bit units, as the protocol counts
    for (;;) {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(connection,
            xcb_get_property(
                connection, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, offset, 1 << 22),
            nullptr);
        if (!reply)
            return std::nullopt;
        value.type = reply->type;
        value.format = reply->format;
        const int length = xcb_get_property_value_length(reply);
        value.bytes.append(static_cast<const char *>(xcb_get_property_value(reply)), length);
        const uint32_t after = reply->bytes_after;
        free(reply);
        if (after == 0 || length == 0)
            return value;
        offset += uint32_t(length) / 4;
    }
}

// COMPOUND_TEXT as Xlib itself reads it, in any locale, to UTF-8.
QString fromCompoundText(Display *display, xcb_atom_t type, const QByteArray &bytes)
{
    if (!display)
        return {};
    XTextProperty property;
    property.value = reinterpret_cast<unsigned char *>(const_cast<char *>(bytes.constData()));
    property.encoding = type;
    property.format = 8;
    property.nitems = static_cast<unsigned long>(bytes.size());
    char **list = nullptr;
    int count = 0;
    // A positive result counts the characters that had no equivalent, each given as a
    // default character; the rest is still the text.
    if (Xutf8TextPropertyToTextList(display, &property, &list, &count) < Success || !list)
        return {};
    QString text;
    for (int i = 0; i < count; ++i)
        text += QString::fromUtf8(list[i]);
    XFreeStringList(list);
    return text;
}

class Filter : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override;
};

} // namespace

// One request for the selection's text: its own window, so that an answer that comes after
// the request was given up can never be taken for the answer to another.
class X11Paste::Transfer
{
public:
    Transfer(X11Paste *owner, const X11 &x11, QClipboard::Mode mode)
        : m_owner(owner)
        , m_x11(x11)
        , m_selection(selectionAtom(x11.connection, mode))
    {
        xcb_connection_t *c = m_x11.connection;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        m_window = xcb_generate_id(c);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, m_window, screen->root, -1, -1, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        live().insert(m_window, this);
        static Filter filter;
        static const bool installed = (qApp->installNativeEventFilter(&filter), true);
        Q_UNUSED(installed);
        ask(atoms(c)[Targets]);
    }

    ~Transfer()
    {
        live().remove(m_window);
        xcb_destroy_window(m_x11.connection, m_window);
        xcb_flush(m_x11.connection);
    }

    static QHash<xcb_window_t, Transfer *> &live()
    {
        static QHash<xcb_window_t, Transfer *> transfers;
        return transfers;
    }

    // The events for this request's window.
    void selectionNotified(const xcb_selection_notify_event_t *event)
    {
        if (m_incremental)
            return;
        if (event->property == XCB_ATOM_NONE)
            return finish(std::nullopt);
        const std::optional<Value> value = take(m_x11.connection, m_window, event->property);
        if (!value)
            return finish(std::nullopt);
        if (m_target == atoms(m_x11.connection)[Targets])
            return chooseFrom(*value);
        if (value->type == atoms(m_x11.connection)[Incr]) {
            // The owner sends it in pieces, each once the last is taken.
            m_incremental = true;
            m_type = XCB_ATOM_NONE;
            m_owner->m_patience.start(patience);
            return;
        }
        finish(*value);
    }

    void propertyNotified(const xcb_property_notify_event_t *event)
    {
        const xcb_atom_t property = atoms(m_x11.connection)[Property];
        if (!m_incremental || event->atom != property || event->state != XCB_PROPERTY_NEW_VALUE)
            return;
        const std::optional<Value> piece = take(m_x11.connection, m_window, property);
        if (!piece)
            return finish(std::nullopt);
        if (piece->bytes.isEmpty()) {
            m_incremental = false;
            return finish(Value {m_type, 8, m_pieces});
        }
        m_type = piece->type;
        m_pieces += piece->bytes;
        m_owner->m_patience.start(patience);
    }

private:
    void ask(xcb_atom_t target)
    {
        m_target = target;
        xcb_convert_selection(m_x11.connection, m_window, m_selection, target,
            atoms(m_x11.connection)[Property], XCB_CURRENT_TIME);
        xcb_flush(m_x11.connection);
        m_owner->m_patience.start(patience);
    }

    // The text target the owner offers that keeps the most: UTF-8, then COMPOUND_TEXT, which
    // reaches every script, then Latin-1 STRING and TEXT, in which the owner picks.
    void chooseFrom(const Value &targets)
    {
        if (targets.format != 32)
            return finish(std::nullopt);
        const auto *offered = reinterpret_cast<const xcb_atom_t *>(targets.bytes.constData());
        const auto *end = offered + targets.bytes.size() / qsizetype(sizeof(xcb_atom_t));
        const std::array<xcb_atom_t, AtomCount> &a = atoms(m_x11.connection);
        for (xcb_atom_t wanted :
            {a[Utf8String], a[Utf8Plain], a[CompoundText], xcb_atom_t(XCB_ATOM_STRING), a[Text]}) {
            if (std::find(offered, end, wanted) != end)
                return ask(wanted);
        }
        finish(std::nullopt);
    }

    QString decode(const Value &value) const
    {
        const std::array<xcb_atom_t, AtomCount> &a = atoms(m_x11.connection);
        QByteArray bytes = value.bytes;
        if (value.type == a[CompoundText])
            return fromCompoundText(m_x11.display, value.type, bytes);
        // Some owners end their text with a zero byte; none belongs to the text.
        if (bytes.endsWith('\0'))
            bytes.chop(1);
        if (value.type == XCB_ATOM_STRING)
            return QString::fromLatin1(bytes);
        return QString::fromUtf8(bytes);
    }

public:
    // Ends the request: with the owner's text, or with nothing.
    void finish(const std::optional<Value> &value)
    {
        m_owner->m_patience.stop();
        X11Paste *owner = m_owner;
        const QString text = value ? decode(*value) : QString();
        // Gone before the owner hears of the end, which may delete the owner.
        owner->m_transfer = nullptr;
        delete this;
        if (value)
            emit owner->arrived(text);
        else
            emit owner->abandoned();
    }

private:
    X11Paste *m_owner;
    X11 m_x11;
    xcb_atom_t m_selection;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_atom_t m_target = XCB_ATOM_NONE;
    bool m_incremental = false;
    xcb_atom_t m_type = XCB_ATOM_NONE;
    QByteArray m_pieces;
};

bool Filter::nativeEventFilter(const QByteArray &type, void *message, qintptr *)
{
    if (type != "xcb_generic_event_t")
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    QHash<xcb_window_t, X11Paste::Transfer *> &transfers = X11Paste::Transfer::live();
    switch (event->response_type & ~0x80) {
    case XCB_SELECTION_NOTIFY: {
        auto *notify = reinterpret_cast<xcb_selection_notify_event_t *>(event);
        if (X11Paste::Transfer *transfer = transfers.value(notify->requestor)) {
            transfer->selectionNotified(notify);
            return true;
        }
        return false;
    }
    case XCB_PROPERTY_NOTIFY: {
        auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event);
        if (X11Paste::Transfer *transfer = transfers.value(notify->window)) {
            transfer->propertyNotified(notify);
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

std::optional<QClipboard::Mode> X11Paste::foreignSelection(const QMimeData *source)
{
    const std::optional<X11> display = x11();
    if (!display || !source)
        return std::nullopt;
    QClipboard *clipboard = QGuiApplication::clipboard();
    for (QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
        // Qt offers its own copy while the program owns the selection, read without waiting.
        if (source == clipboard->mimeData(mode)) {
            const bool ours = mode == QClipboard::Clipboard ? clipboard->ownsClipboard()
                                                            : clipboard->ownsSelection();
            if (ours)
                return std::nullopt;
            return mode;
        }
    }
    return std::nullopt;
}

bool X11Paste::hasOwner(QClipboard::Mode mode)
{
    const std::optional<X11> display = x11();
    return display
        && ownerOf(display->connection, selectionAtom(display->connection, mode))
        != XCB_WINDOW_NONE;
}

X11Paste::X11Paste(QClipboard::Mode mode, QObject *parent)
    : QObject(parent)
{
    const std::optional<X11> display = x11();
    if (!display || !hasOwner(mode)) {
        QTimer::singleShot(0, this, &X11Paste::abandoned);
        return;
    }
    // The timer outlives each request, which may end in its signal.
    m_patience.setSingleShot(true);
    connect(&m_patience, &QTimer::timeout, this, [this] {
        if (m_transfer)
            m_transfer->finish(std::nullopt);
    });
    m_transfer = new Transfer(this, *display, mode);
}

X11Paste::~X11Paste()
{
    delete m_transfer;
}

#else // no X11

std::optional<QClipboard::Mode> X11Paste::foreignSelection(const QMimeData *)
{
    return std::nullopt;
}

bool X11Paste::hasOwner(QClipboard::Mode)
{
    return false;
}

X11Paste::X11Paste(QClipboard::Mode, QObject *parent)
    : QObject(parent)
{
    QTimer::singleShot(0, this, &X11Paste::abandoned);
}

X11Paste::~X11Paste() = default;

class X11Paste::Transfer
{ };

#endif

} // namespace qtfixes
