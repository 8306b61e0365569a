// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// What every test expects of the board, read from tests/board.json. That file is written from
// what the board must be, not from its definition, so a fault in the definition shows.
namespace boardtable {

struct Control
{
    QString name;
    QString kind;
    QString parent;
    QRect geometry; // in the parent's client area
    QString text; // a field's starting text, a button's or heading's caption
    QString accessibleName;
    QString colour;
    QString picture;
    QStringList lines; // a notes box's starting lines
    QString steps; // the field a counter button steps, and by how much
    int by = 0;
};

struct Counter
{
    const Control *field;
    const Control *plus;
    const Control *minus;
};

struct Board
{
    QString caption;
    QSize clientSize;
    QPoint position;
    int panelBorder = 0;
    // What the Dice field shows after each of the first clicks on the die's button.
    QList<int> rolls;
    QStringList tabOrder;
    QList<Control> controls;
    // Every field some button steps, with its "+" and "-", in the table's order.
    QList<Counter> counters;

    // Fails the test run for a name the table does not hold.
    const Control &control(const QString &name) const;
    QList<const Control *> ofKind(const QString &kind) const;
    const Counter &counter(const QString &field) const;
    // Where the control stands relative to its parent widget: inside a panel, its client area
    // begins within the border.
    QPoint positionInParent(const Control &control) const;
    // Where the control stands in the window's client area.
    QRect inClient(const QString &name) const;
};

const Board &board();

} // namespace boardtable
