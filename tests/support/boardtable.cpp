// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "boardtable.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace boardtable {

namespace {

QList<int> numbers(const QJsonValue &value)
{
    QList<int> result;
    const QJsonArray array = value.toArray();
    for (const auto &each : array)
        result << each.toInt();
    return result;
}

QStringList strings(const QJsonValue &value)
{
    QStringList result;
    const QJsonArray array = value.toArray();
    for (const auto &each : array)
        result << each.toString();
    return result;
}

Board load()
{
    QFile file(QStringLiteral(PELLIMAR_BOARD_TABLE));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", PELLIMAR_BOARD_TABLE);
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll(), &error).object();
    if (error.error != QJsonParseError::NoError)
        qFatal("%s: %s", PELLIMAR_BOARD_TABLE, qPrintable(error.errorString()));

    Board board;
    board.caption = root["caption"].toString();
    const QList<int> size = numbers(root["clientSize"]), position = numbers(root["position"]);
    board.clientSize = QSize(size.value(0), size.value(1));
    board.position = QPoint(position.value(0), position.value(1));
    board.panelBorder = root["panelBorder"].toInt();
    board.rolls = numbers(root["rolls"]);
    board.tabOrder = strings(root["tabOrder"]);
    const QJsonArray controls = root["controls"].toArray();
    for (const auto &value : controls) {
        const QJsonObject entry = value.toObject();
        const QList<int> box = numbers(entry["geometry"]);
        if (box.size() != 4)
            qFatal("%s: %s has no geometry", PELLIMAR_BOARD_TABLE,
                qPrintable(entry["name"].toString()));
        board.controls.append({entry["name"].toString(), entry["kind"].toString(),
            entry["parent"].toString(), QRect(box[0], box[1], box[2], box[3]),
            entry["text"].toString(), entry["accessibleName"].toString(),
            entry["colour"].toString(), entry["picture"].toString(), strings(entry["lines"]),
            entry["steps"].toString(), entry["by"].toInt()});
    }
    for (const Control &field : board.controls) {
        Counter counter {&field, nullptr, nullptr};
        for (const Control &button : board.controls) {
            if (button.steps == field.name)
                (button.by > 0 ? counter.plus : counter.minus) = &button;
        }
        if (counter.plus || counter.minus) {
            if (!counter.plus || !counter.minus)
                qFatal("%s: %s lacks a button", PELLIMAR_BOARD_TABLE, qPrintable(field.name));
            board.counters << counter;
        }
    }
    return board;
}

} // namespace

const Board &board()
{
    static const Board table = load();
    return table;
}

const Control &Board::control(const QString &name) const
{
    for (const Control &each : controls) {
        if (each.name == name)
            return each;
    }
    qFatal("%s holds no control %s", PELLIMAR_BOARD_TABLE, qPrintable(name));
}

QList<const Control *> Board::ofKind(const QString &kind) const
{
    QList<const Control *> found;
    for (const Control &each : controls) {
        if (each.kind == kind)
            found << &each;
    }
    return found;
}

const Counter &Board::counter(const QString &field) const
{
    for (const Counter &each : counters) {
        if (each.field->name == field)
            return each;
    }
    qFatal("%s holds no counter %s", PELLIMAR_BOARD_TABLE, qPrintable(field));
}

QPoint Board::positionInParent(const Control &control) const
{
    const bool inPanel = control.parent != QLatin1String("centralwidget")
        && this->control(control.parent).kind == QLatin1String("TPanel");
    return control.geometry.topLeft() + (inPanel ? QPoint(panelBorder, panelBorder) : QPoint());
}

QRect Board::inClient(const QString &name) const
{
    const Control *each = &control(name);
    QRect box(positionInParent(*each), each->geometry.size());
    while (each->parent != QLatin1String("centralwidget")) {
        each = &control(each->parent);
        box.translate(positionInParent(*each));
    }
    return box;
}

} // namespace boardtable
