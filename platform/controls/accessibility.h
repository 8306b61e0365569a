// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

class QString;
class QWidget;

// How the controls meet screen readers where Qt's own view of them falls short.

// Makes Qt describe our controls through the interfaces below; done once, by the application.
void installAccessibility();

// Tells a screen reader, unasked, something that changed away from the focus, as the value
// a press has put into a display field. Spoken once, whatever the user's place: where a
// screen reader speaks the focused button's new description, that is all.
void announce(QWidget *source, const QString &text);

// Tells screen readers that the button's description has changed: they keep one until told,
// and where-am-I would say the old one.
void describeAnew(QWidget *button);
