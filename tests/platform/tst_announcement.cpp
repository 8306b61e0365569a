// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

// platform/qtfixes/announcement, what a screen reader is told on Qt releases without Qt's own
// announcement API: a notification object that holds its text in a label, for Orca 43's
// braille line. And its canary: the Qt release it is guarded by must be the one that brings
// the API. (What Qt's own announcement gives is heard by tests/accessibility.)

#include "platform/controls/tform.h"
#include "platform/qtfixes/announcement.h"
#include "support/testmain.h"

#include <QAccessible>
#include <QList>
#include <QPointer>

#include <type_traits>

namespace {

template<class T, class = void>
struct HasAnnouncementEvents : std::false_type
{ };

template<class T>
struct HasAnnouncementEvents<T, std::void_t<decltype(T::Announcement)>> : std::true_type
{ };

// The canary: fails to build once a Qt the workaround is still used with has the API, or
// once a Qt from the guard on has lost it.
static_assert(
    HasAnnouncementEvents<QAccessible>::value == (QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)),
    "platform/qtfixes/announcement is guarded by the wrong Qt release");

} // namespace

class TestAnnouncement : public QObject
{
    Q_OBJECT

private slots:
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0) && !defined(Q_OS_WIN)
    // Each announcement a notification out of the window's tree, without a name of its own,
    // holding one label with the text; the next replaces it.
    void notification_holds_its_text_in_a_label()
    {
        TForm window;
        const QObjectList before = window.children();
        const auto added = [&] {
            QObjectList added = window.children();
            for (QObject *child : before)
                added.removeAll(child);
            return added;
        };
        announceWithoutAnnouncementEvent(&window, QStringLiteral("Runner Tags 3"));
        QCOMPARE(added().size(), 1);
        QPointer<QObject> first = added().at(0);
        announceWithoutAnnouncementEvent(&window, QStringLiteral("Runner Tags 4"));
        QVERIFY(!first);
        const QObjectList holders = added();
        QCOMPARE(holders.size(), 1);

        QAccessibleInterface *notification = QAccessible::queryAccessibleInterface(holders.at(0));
        QVERIFY(notification);
        QCOMPARE(notification->role(), QAccessible::Notification);
        // Orca 43 leaves out of the braille line a label that repeats the notification's name.
        QVERIFY(notification->text(QAccessible::Name).isEmpty());
        QCOMPARE(notification->childCount(), 1);
        QAccessibleInterface *label = notification->child(0);
        QVERIFY(label);
        QCOMPARE(label->role(), QAccessible::StaticText);
        QCOMPARE(label->text(QAccessible::Name), QStringLiteral("Runner Tags 4"));
        QCOMPARE(label->parent(), notification);
        QCOMPARE(notification->indexOfChild(label), 0);
        QVERIFY(!notification->state().invisible);
        QVERIFY(!label->state().invisible);

        // Out of the tree: reached only through the event that shows it.
        QAccessibleInterface *frame = QAccessible::queryAccessibleInterface(&window);
        QCOMPARE(notification->parent(), frame);
        QCOMPARE(frame->indexOfChild(notification), -1);
    }
#endif
};

PELLIMAR_TEST_MAIN(TestAnnouncement)
#include "tst_announcement.moc"
