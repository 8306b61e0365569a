// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include "support/boardtable.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QRegularExpression>
#include <QSize>
#include <QString>

// Where the board's controls stand in its client area, taken from the tests' board table.
namespace board {

inline QString caption()
{
    return QLatin1Char('^') + QRegularExpression::escape(boardtable::board().caption)
        + QLatin1Char('$');
}

inline QSize clientSize()
{
    return boardtable::board().clientSize;
}

// The client area fills the window below the menu bar.
inline QPoint clientOrigin(const QRect &frame)
{
    return {frame.x(), frame.y() + frame.height() - clientSize().height()};
}

// Where a point or a box of the client area stands on the screen, for a board whose window
// stands at frame.
inline QPoint onScreen(const QRect &frame, QPoint client)
{
    return clientOrigin(frame) + client;
}

inline QRect onScreen(const QRect &frame, const QRect &client)
{
    return client.translated(clientOrigin(frame));
}

struct Counter
{
    QString field;
    QString plusName;
    QString minusName;
    QRect box; // the display field
    QRect plus;
    QRect minus;
};

inline const QList<Counter> &counters()
{
    static const QList<Counter> all = [] {
        const boardtable::Board &table = boardtable::board();
        QList<Counter> list;
        for (const boardtable::Counter &each : table.counters)
            list.append({each.field->name, each.plus->name, each.minus->name,
                table.inClient(each.field->name), table.inClient(each.plus->name),
                table.inClient(each.minus->name)});
        return list;
    }();
    return all;
}

// By value: GCC 13 and later take a reference returned for a temporary argument (the name)
// for one that may dangle, though this one points into a static list.
inline Counter counter(const QString &field)
{
    for (const Counter &each : counters()) {
        if (each.field == field)
            return each;
    }
    qFatal("no counter %s on the board", qPrintable(field));
}

} // namespace board
