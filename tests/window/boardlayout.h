#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <array>

// Where the board's controls stand, in its client area's pixels, worked out by hand from
// ui/board/board.ui: a position counts from the client area of the containing control,
// and a panel's client area starts inside its 2-pixel border. Written out rather than read
// from the definition, so a fault in reading the definition cannot hide here too.
namespace board {

inline const QString caption = QStringLiteral("^Brindlex Pellimar 1\\.0$");
inline constexpr QSize clientSize(604, 417);

// The client area fills the window below the menu bar.
inline QPoint clientOrigin(const QRect &frame)
{
    return {frame.x(), frame.y() + frame.height() - clientSize.height()};
}

struct Counter
{
    const char *field;
    const char *plusName;
    const char *minusName;
    QRect box; // the display field

    // In every counter box the buttons stand 32 pixels below the field, "-" 40 to the right.
    QRect plus() const { return {box.x(), box.y() + 32, 25, 25}; }
    QRect minus() const { return {box.x() + 40, box.y() + 32, 25, 25}; }
};

// Field at 8,8 inside a box panel; the box's own position is inside its parent panel.
inline constexpr std::array<Counter, 7> counters {{
    // Panel8 at 16,56 in Panel1 at 0,0: 2 + 16 + 2 + 8, 2 + 56 + 2 + 8.
    {"RA", "RAPlus", "RAMinus", {28, 68, 65, 21}},
    // Panel6 at 144,56 in Panel1.
    {"HS", "HSPlus", "HSMinus", {156, 68, 65, 21}},
    // Panel7 at 16,160 in Panel1.
    {"Tags", "TagsPlus", "TagsMinus", {28, 172, 65, 21}},
    // Panel5 at 144,160 in Panel1.
    {"MU", "MUPlus", "MUMinus", {156, 172, 65, 21}},
    // Panel3 at 260,48 straight on the client area: 260 + 2 + 8, 48 + 2 + 8.
    {"RB", "Button1", "Button2", {270, 58, 65, 21}},
    // Panel9 at 16,56 in Panel2 at 352,0.
    {"CA", "Button13", "Button14", {380, 68, 65, 21}},
    // Panel4 at 260,248 straight on the client area.
    {"CB", "Button3", "Button4", {270, 258, 65, 21}},
}};

inline const Counter &counter(const char *field)
{
    for (const Counter &each : counters) {
        if (QLatin1String(each.field) == QLatin1String(field))
            return each;
    }
    qFatal("no counter %s on the board", field);
}

} // namespace board
