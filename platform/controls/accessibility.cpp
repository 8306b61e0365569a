// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "accessibility.h"

#include "tedit.h"
#include "tform.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace {

// A display field is read by its label and value in one ("Runner Tags 0"), as static text:
// screen readers' reviews read a field's text alone and leave its name out.
class DisplayField : public QAccessibleWidget
{
public:
    explicit DisplayField(TEdit *field)
        : QAccessibleWidget(field, QAccessible::StaticText)
    { }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const TEdit *>(widget())->displayName();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        // Greyed, it cannot take the focus whatever its focus policy says.
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = false;
        return state;
    }
};

// An announcement, out of the tree, that only says its text. Qt 6.4 reports a changed name
// or description to AT-SPI without the new text, which Orca then cannot speak; the one
// object Orca speaks on sight, wherever the focus is, is a notification being shown.
class Announcement : public QAccessibleObject
{
public:
    Announcement(QObject *holder, QWidget *window, const QString &text)
        : QAccessibleObject(holder)
        , m_window(window)
        , m_text(text)
    { }

    QAccessibleInterface *parent() const override
    {
        return m_window ? QAccessible::queryAccessibleInterface(m_window) : nullptr;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? m_text : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    QPointer<QWidget> m_window;
    QString m_text;
};

QAccessibleInterface *platformInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String("TEdit")) {
        auto *field = static_cast<TEdit *>(object);
        if (field->isDisplay())
            return new DisplayField(field);
    } else if (className == QLatin1String("TForm")) {
        // A dialog frame makes a dialog, whose texts screen readers read when it opens.
        auto *form = static_cast<TForm *>(object);
        if (form->borderStyle() == TForm::Dialog)
            return new QAccessibleWidget(form, QAccessible::Dialog);
    }
    return nullptr;
}

} // namespace

void installAccessibility()
{
    QAccessible::installFactory(platformInterface);
}

void announce(QWidget *source, const QString &text)
{
    if (!QAccessible::isActive() || !source || text.isEmpty())
        return;
    QWidget *window = source->window();
#ifdef Q_OS_WIN
    // Qt gives UI Automation a value changed to text as a notification, which Windows'
    // screen readers speak.
    QAccessibleValueChangeEvent event(window, text);
    QAccessible::updateAccessibility(&event);
#else
    // One announcement at a time: the last replaces the one before, as speech would.
    static QPointer<QObject> holder;
    delete holder;
    holder = new QObject(window);
    auto *announcement = new Announcement(holder, window, text);
    QAccessible::registerAccessibleInterface(announcement);
    QAccessibleEvent event(announcement, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
#endif
}
