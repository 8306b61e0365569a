// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "announcement.h"

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)

#include <QAccessible>
#include <QAccessibleObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace {

// An object out of the tree that only says its text: the notification, and the label inside
// it that holds the text. Qt 6.4 reports a changed name or description to AT-SPI without the new
// text, which Orca then cannot speak; the one object Orca speaks on sight, wherever the focus is,
// is a notification being shown.
class Said : public QAccessibleObject
{
public:
    Said(QObject *holder, QAccessible::Role role, const QString &text)
        : QAccessibleObject(holder)
        , m_role(role)
        , m_text(text)
    { }

    void adopt(QAccessibleInterface *parent, QAccessibleInterface *child)
    {
        m_parent = parent;
        m_child = child;
    }

    QAccessibleInterface *parent() const override { return m_parent; }
    int childCount() const override { return m_child ? 1 : 0; }
    QAccessibleInterface *child(int index) const override { return index == 0 ? m_child : nullptr; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child == m_child ? 0 : -1;
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? m_text : QString();
    }
    QAccessible::Role role() const override { return m_role; }
    QAccessible::State state() const override { return {}; }

private:
    QAccessible::Role m_role;
    QString m_text;
    QAccessibleInterface *m_parent = nullptr;
    QAccessibleInterface *m_child = nullptr;
};

} // namespace

void announceWithoutAnnouncementEvent(QWidget *window, const QString &text)
{
#ifdef Q_OS_WIN
    QAccessibleValueChangeEvent event(window, text);
    QAccessible::updateAccessibility(&event);
#else
    // One announcement at a time: the last replaces the one before, as speech would. The
    // holder owns both objects' lifetimes; Qt drops their interfaces when it goes.
    static QPointer<QObject> holder;
    delete holder;
    holder = new QObject(window);
    auto *label = new QObject(holder);
    // The text only in the label: Orca leaves out of the braille line a label that repeats
    // the notification's own name.
    auto *notification = new Said(holder, QAccessible::Notification, QString());
    auto *line = new Said(label, QAccessible::StaticText, text);
    notification->adopt(QAccessible::queryAccessibleInterface(window), line);
    line->adopt(notification, nullptr);
    QAccessible::registerAccessibleInterface(notification);
    QAccessible::registerAccessibleInterface(line);
    QAccessibleEvent event(notification, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
#endif
}

#endif
