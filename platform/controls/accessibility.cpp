// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "accessibility.h"

#include "platform/qtfixes/announcement.h"
#include "tbutton.h"
#include "tedit.h"
#include "tform.h"
#include "timage.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QMenu>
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
        // Closed to the user, yet text to be read: greyed text is "unavailable" to Windows'
        // screen readers, which then skip it. It cannot take the focus whatever its focus
        // policy says.
        QAccessible::State state = QAccessibleWidget::state();
        state.disabled = false;
        state.readOnly = true;
        state.editable = false;
        state.focusable = false;
        return state;
    }
};

// A button that reports a field carries that field's value as its description, which screen
// readers say on focus and when asked where they are, so a count is heard without changing
// it. Read at each asking: the press that changes it is announced, and a description change
// would be spoken too.
class ReportingButton : public QAccessibleWidget
{
public:
    explicit ReportingButton(TButton *button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    TButton *button() const { return static_cast<TButton *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description) {
            if (const TEdit *field = button()->reportedField())
                return description(field);
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled())
            names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &name) override
    {
        if (!widget()->isEnabled())
            return;
        if (name == pressAction())
            button()->animateClick();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    // "Last roll 4" beside "Roll the die". A button named after its count ("Runner Tags, add
    // one") says only the value, "Count 3": Orca 48 leaves out a description much like the
    // name as said already, and "Runner Tags 3" is.
    QString description(const TEdit *field) const
    {
        if (!field->text().isEmpty()
            && widget()->accessibleName().startsWith(field->accessibleName()))
            return QCoreApplication::translate("TButton", "Count %1").arg(field->text());
        return field->displayName();
    }
};

bool isDecorative(const QWidget *widget)
{
    return qobject_cast<const TImage *>(widget) && widget->accessibleName().isEmpty();
}

// A surface whose pictures that carry nothing (those with no name) are left out of the
// tree, where screen readers and UI Automation clients would meet them as empty objects.
class Surface : public QAccessibleWidget
{
public:
    explicit Surface(QWidget *surface)
        : QAccessibleWidget(surface)
    { }

    int childCount() const override { return int(children().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QWidgetList shown = children();
        if (index < 0 || index >= shown.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(shown.at(index));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return int(children().indexOf(static_cast<QWidget *>(child->object())));
    }

private:
    // As Qt's own widgets list theirs, in creation order, less the pictures.
    QWidgetList children() const
    {
        QWidgetList shown;
        for (QObject *object : widget()->children()) {
            auto *child = qobject_cast<QWidget *>(object);
            if (child && !child->isWindow() && !qobject_cast<QMenu *>(child)
                && !isDecorative(child))
                shown << child;
        }
        return shown;
    }
};

QAccessibleInterface *platformInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String("TEdit")) {
        auto *field = static_cast<TEdit *>(object);
        if (field->isDisplay())
            return new DisplayField(field);
    } else if (className == QLatin1String("TButton")) {
        // Described before its properties are read in, so whether it reports is asked late.
        return new ReportingButton(static_cast<TButton *>(object));
    } else if (className == QLatin1String("TForm")) {
        // A dialog frame makes a dialog, whose texts screen readers read when it opens.
        auto *form = static_cast<TForm *>(object);
        if (form->borderStyle() == TForm::Dialog)
            return new QAccessibleWidget(form, QAccessible::Dialog);
    } else if (className == QLatin1String("TPanel")
        || (className == QLatin1String("QWidget")
            && object->metaObject() == &QWidget::staticMetaObject)) {
        return new Surface(static_cast<QWidget *>(object));
    }
    return nullptr;
}

} // namespace

void installAccessibility()
{
    QAccessible::installFactory(platformInterface);
}

namespace {
// The focused button whose new description has been told since the last announcement.
QPointer<QWidget> describedFocus;
} // namespace

void describeAnew(QWidget *button)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(button, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
    if (button->hasFocus())
        describedFocus = button;
}

void announce(QWidget *source, const QString &text)
{
    [[maybe_unused]] const bool describedAlready
        = source && source == describedFocus && source->hasFocus();
    describedFocus = nullptr;
    if (!QAccessible::isActive() || !source || text.isEmpty())
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#ifndef Q_OS_WIN
    // From Qt 6.8 on AT-SPI hears a description change with its new text, and Orca 48 speaks
    // one of the focus: a focused button whose value has changed has been heard already. One
    // that leaves it as it was, as two equal rolls do, has not.
    if (describedAlready)
        return;
#endif
    // An AT-SPI announcement, a UI Automation notification: spoken as the text alone.
    QAccessibleAnnouncementEvent event(source, text);
    QAccessible::updateAccessibility(&event);
#else
    announceWithoutAnnouncementEvent(source->window(), text);
#endif
}
