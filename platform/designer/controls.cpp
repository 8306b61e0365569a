// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

// Our controls for Qt Designer: each drawn by the control itself, with its properties and
// their values, so that a window definition opened there looks as the program shows it and
// is saved with everything it holds.

#include "platform/controls/tbutton.h"
#include "platform/controls/tedit.h"
#include "platform/controls/tform.h"
#include "platform/controls/timage.h"
#include "platform/controls/tlabel.h"
#include "platform/controls/tmemo.h"
#include "platform/controls/tpanel.h"

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QEvent>
#include <QIcon>

#include <functional>

// The windows, as Designer holds them: the form base of each window class under its class
// name, without the handlers, which Designer has no use for, and never laid out, so that
// Designer saves the definition as it was written.
class DesignedForm : public TForm
{
    Q_OBJECT

public:
    using TForm::TForm;

protected:
    bool event(QEvent *event) override
    {
        // Designer gives the form its client area after its colour; shown, the area takes it.
        if (event->type() == QEvent::Polish && color().isValid())
            setColor(color());
        return TForm::event(event);
    }
};

class TForm1 : public DesignedForm
{
    Q_OBJECT

public:
    using DesignedForm::DesignedForm;
};

class TAboutBox : public DesignedForm
{
    Q_OBJECT

public:
    using DesignedForm::DesignedForm;
};

namespace {

class Control : public QObject, public QDesignerCustomWidgetInterface
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    using Make = std::function<QWidget *(QWidget *)>;

    Control(QString name, QString header, bool container, Make make, QObject *parent)
        : QObject(parent)
        , m_name(std::move(name))
        , m_header(std::move(header))
        , m_container(container)
        , m_make(std::move(make))
    { }

    QString name() const override { return m_name; }
    QString group() const override { return QStringLiteral("Pellimar"); }
    QString toolTip() const override { return {}; }
    QString whatsThis() const override { return {}; }
    QString includeFile() const override { return m_header; }
    QIcon icon() const override { return {}; }
    bool isContainer() const override { return m_container; }
    QWidget *createWidget(QWidget *parent) override { return m_make(parent); }
    bool isInitialized() const override { return true; }
    QString domXml() const override
    {
        const QString xml
            = QStringLiteral("<ui language=\"c++\"><widget class=\"%1\" name=\"%2\"/></ui>");
        return xml.arg(m_name, m_name.mid(1));
    }

private:
    QString m_name;
    QString m_header;
    bool m_container;
    Make m_make;
};

template<class Kind>
Control::Make make()
{
    return [](QWidget *parent) { return new Kind(parent); };
}

} // namespace

class PellimarControls : public QObject, public QDesignerCustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

public:
    explicit PellimarControls(QObject *parent = nullptr)
        : QObject(parent)
    {
        const auto add
            = [this](const char *name, const char *header, bool container, Control::Make make) {
                  m_controls << new Control(
                      QLatin1String(name), QLatin1String(header), container, std::move(make), this);
              };
        add("TPanel", "platform/controls/tpanel.h", true, make<TPanel>());
        add("TEdit", "platform/controls/tedit.h", false, make<TEdit>());
        add("TButton", "platform/controls/tbutton.h", false, make<TButton>());
        add("TLabel", "platform/controls/tlabel.h", false, make<TLabel>());
        add("TMemo", "platform/controls/tmemo.h", false, make<TMemo>());
        add("TImage", "platform/controls/timage.h", false, make<TImage>());
        add("TForm1", "ui/board/tform1.h", true, make<TForm1>());
        add("TAboutBox", "ui/about/taboutbox.h", true, make<TAboutBox>());
    }

    QList<QDesignerCustomWidgetInterface *> customWidgets() const override { return m_controls; }

private:
    QList<QDesignerCustomWidgetInterface *> m_controls;
};

#include "controls.moc"
