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

// A counter of the board table, placed in the client area.
inline Counter placed(const boardtable::Counter &counter)
{
    const boardtable::Board &table = boardtable::board();
    return {counter.field->name, counter.plus->name, counter.minus->name,
        table.inClient(counter.field->name), table.inClient(counter.plus->name),
        table.inClient(counter.minus->name)};
}

inline const QList<Counter> &counters()
{
    static const QList<Counter> all = [] {
        QList<Counter> list;
        for (const boardtable::Counter &each : boardtable::board().counters)
            list << placed(each);
        return list;
    }();
    return all;
}

// Fails the run for a field that no button steps.
inline Counter counter(const QString &field)
{
    return placed(boardtable::board().counter(field));
}

} // namespace board
