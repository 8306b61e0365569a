// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

// The board's widgets for tests that run it in their own process: its controls found by the
// names the board table gives them, whether on the program's own board or on one a test
// makes for itself.

#include "platform/controls/tapplication.h"
#include "support/boardtable.h"
#include "support/click.h"
#include "ui/about/taboutbox.h"
#include "ui/board/tform1.h"

#include <QLineEdit>
#include <QList>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// The program's start-up, minus the event loop: the board, owned by the application
// object. About is made later, by Help > About.
inline void createWindows()
{
    if (!Form1)
        TApplication::instance()->createForm(Form1);
}

// The About window, once Help > About has made it; null before.
inline TAboutBox *aboutBox()
{
    TAboutBox *found = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *about = qobject_cast<TAboutBox *>(window)) {
            if (found)
                qFatal("two About windows");
            found = about;
        }
    }
    return found;
}

// A control of the window; a missing one ends the run, naming it, as no test can go on
// without it.
template<class T = QWidget>
T *control(const QWidget *window, const QString &name)
{
    T *found = window->findChild<T *>(name);
    if (!found)
        qFatal("%s has no %s named %s", qPrintable(window->objectName()),
            T::staticMetaObject.className(), qPrintable(name));
    return found;
}

// A control of the program's own board.
template<class T = QWidget>
T *control(const QString &name)
{
    return control<T>(Form1, name);
}

inline QString fieldText(const QWidget *window, const QString &name)
{
    return control<QLineEdit>(window, name)->text();
}

inline QString fieldText(const QString &name)
{
    return fieldText(Form1, name);
}

// Every counter's text by its field's name, for what a click may or may not change.
inline QMap<QString, QString> counterTexts(const QWidget *window = Form1)
{
    QMap<QString, QString> texts;
    for (const boardtable::Counter &counter : boardtable::board().counters)
        texts[counter.field->name] = fieldText(window, counter.field->name);
    return texts;
}

// The board's notes boxes, in the table's order.
inline QList<QPlainTextEdit *> notesBoxes(const QWidget *window = Form1)
{
    QList<QPlainTextEdit *> boxes;
    for (const boardtable::Control *memo : boardtable::board().ofKind(QStringLiteral("TMemo")))
        boxes << control<QPlainTextEdit>(window, memo->name);
    return boxes;
}
