// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/controls/tapplication.h"
#include "platform/controls/tpanel.h"
#include "support/click.h"
#include "ui/about/taboutbox.h"
#include "ui/board/tform1.h"

#include <QLineEdit>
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

template<class T = QWidget>
T *control(const char *name)
{
    T *found = Form1->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control named %s", name);
    return found;
}

inline QString fieldText(const char *name)
{
    return control<QLineEdit>(name)->text();
}
