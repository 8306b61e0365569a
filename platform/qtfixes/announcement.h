// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

// Fault: Qt before 6.8 has no way to have a screen reader speak a text unasked; its
// announcement API (QAccessibleAnnouncementEvent) came with Qt 6.8.
// Shown by tests/platform/tst_announcement.cpp, whose canary fails to hold once the Qt it is
// built against has that API below the version guarded here.
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)

class QString;
class QWidget;

// Has a screen reader say the text once, wherever the focus is. On AT-SPI, a notification
// object shown out of the tree with the text in a label inside it, where Orca 43 builds its
// braille line from; on UI Automation, a value changed to the text, which Qt 6.4 gives as a
// notification.
void announceWithoutAnnouncementEvent(QWidget *window, const QString &text);

#endif
