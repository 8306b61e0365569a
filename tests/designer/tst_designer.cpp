// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

// The window definitions as Qt Designer, with our controls, reads and writes them: opened
// and saved without an edit, each comes back byte for byte, and an edit changes only what
// it edits. With PELLIMAR_DESIGNER_RESAVE=1 in the environment, each definition is instead
// written back as Designer saves it.

#include "platform/controls/tpanel.h"

#include <QtDesigner/QDesignerComponents>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormEditorPluginInterface>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerFormWindowManagerInterface>
#include <QtDesigner/QDesignerIntegration>

#include <QFile>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

namespace {

QStringList warnings;

void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings << message;
}

// What a definition says, independent of how a Designer spells it: each widget in order,
// then each property, attribute, connection, tab stop, slot and custom widget as one line
// of its path and content, sorted. Designers from Qt 6.6 on write enumeration values with
// their type (TPanel::Bevel::Lowered); that is read as what it names.
QStringList facts(const QString &xml)
{
    static const QRegularExpression typedEnum(QStringLiteral("\\b(\\w+)::\\w+::(\\w+)\\b"));
    QStringList widgets, lines;
    QStringList path;
    QXmlStreamReader reader(xml);
    QString item, content;
    int depth = 0;
    for (reader.readNext(); !reader.atEnd(); reader.readNext()) {
        if (reader.isStartElement()) {
            const QString tag = reader.name().toString();
            if (depth > 0) {
                content += QLatin1Char('<') + tag + QLatin1Char('>');
                ++depth;
            } else if (tag == QLatin1String("widget") || tag == QLatin1String("action")) {
                path << reader.attributes().value(QLatin1String("name")).toString();
                widgets << path.join(QLatin1Char('/')) + QLatin1Char(' ')
                        + reader.attributes().value(QLatin1String("class")).toString();
            } else if (tag == QLatin1String("property") || tag == QLatin1String("attribute")
                || tag == QLatin1String("connection") || tag == QLatin1String("tabstop")
                || tag == QLatin1String("slot") || tag == QLatin1String("customwidget")
                || tag == QLatin1String("addaction")) {
                item = path.join(QLatin1Char('/')) + QLatin1Char(' ') + tag + QLatin1Char(' ')
                    + reader.attributes().value(QLatin1String("name")).toString();
                content.clear();
                depth = 1;
                if (tag == QLatin1String("addaction")) {
                    lines << item;
                    depth = 0;
                }
            }
        } else if (reader.isEndElement()) {
            if (depth > 0 && --depth == 0) {
                lines << item + QLatin1String(": ")
                        + content.replace(typedEnum, QStringLiteral("\\1::\\2"));
            } else if (depth == 0
                && (reader.name() == QLatin1String("widget")
                    || reader.name() == QLatin1String("action"))) {
                path.removeLast();
            }
        } else if (reader.isCharacters() && depth > 0 && !reader.isWhitespace()) {
            content += reader.text().toString().trimmed();
        }
    }
    lines.sort();
    return widgets + lines;
}

// The files are kept as Debian 12's Designer, Qt 6.4, writes them; another writes the same
// definition in its own spelling.
bool designerOfTheFiles()
{
    return QLibraryInfo::version().majorVersion() == 6
        && QLibraryInfo::version().minorVersion() == 4;
}

QString readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

class tst_Designer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void savedUnchanged_data();
    void savedUnchanged();
    void editChangesOnlyItsProperty();

private:
    QDesignerFormWindowInterface *open(const QString &path);

    QDesignerFormEditorInterface *m_core = nullptr;
    QWidget m_host;
};

void tst_Designer::initTestCase()
{
    // What Designer itself sets up before it opens a form.
    QDesignerComponents::initializeResources();
    m_core = QDesignerComponents::createFormEditor(this);
    m_core->setTopLevel(&m_host);
    m_core->setWidgetBox(QDesignerComponents::createWidgetBox(m_core, &m_host));
    QDesignerComponents::createTaskMenu(m_core, this);
    QDesignerComponents::initializePlugins(m_core);
    // Its signal and slot, buddy and tab order editors, which keep a form's connections.
    for (QObject *plugin : QPluginLoader::staticInstances()) {
        auto *editor = qobject_cast<QDesignerFormEditorPluginInterface *>(plugin);
        if (editor && !editor->isInitialized())
            editor->initialize(m_core);
    }
    m_core->setPropertyEditor(QDesignerComponents::createPropertyEditor(m_core, &m_host));
    m_core->setObjectInspector(QDesignerComponents::createObjectInspector(m_core, &m_host));
    m_core->setActionEditor(QDesignerComponents::createActionEditor(m_core, &m_host));
    new QDesignerIntegration(m_core, this);
}

QDesignerFormWindowInterface *tst_Designer::open(const QString &path)
{
    QDesignerFormWindowInterface *form = m_core->formWindowManager()->createFormWindow(&m_host);
    form->setFileName(path);
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    const bool read = form->setContents(readFile(path));
    qInstallMessageHandler(previous);
    if (!read || !warnings.isEmpty()) {
        qWarning("%s: %s", qPrintable(path), qPrintable(warnings.join(QLatin1Char('\n'))));
        return nullptr;
    }
    return form;
}

void tst_Designer::savedUnchanged_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("borderStyle");
    QTest::newRow("board") << QStringLiteral(PELLIMAR_SOURCE_DIR "/ui/board/board.ui")
                           << QStringLiteral("Panel1") << int(TPanel::Single);
    QTest::newRow("about") << QStringLiteral(PELLIMAR_SOURCE_DIR "/ui/about/about.ui")
                           << QStringLiteral("Panel1") << int(TPanel::NoBorder);
}

void tst_Designer::savedUnchanged()
{
    QFETCH(QString, path);
    QFETCH(QString, panel);
    QFETCH(int, borderStyle);

    QDesignerFormWindowInterface *form = open(path);
    QVERIFY(form);
    // Designer holds our own controls, from the plugin's copy of them, with the values the
    // definition gives them.
    auto *shown = form->mainContainer()->findChild<QWidget *>(panel);
    QVERIFY(shown);
    QCOMPARE(shown->metaObject()->className(), "TPanel");
    QCOMPARE(shown->property("borderStyle").toInt(), borderStyle);

    const QString saved = form->contents();
    if (qEnvironmentVariableIntValue("PELLIMAR_DESIGNER_RESAVE")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(saved.toUtf8());
        QSKIP("written back as Designer saves it");
    }
    const QString original = readFile(path);
    QVERIFY(facts(original).size() > 50);
    QCOMPARE(facts(saved), facts(original));
    if (!designerOfTheFiles())
        return;
    const QStringList before = original.split(QLatin1Char('\n'));
    const QStringList after = saved.split(QLatin1Char('\n'));
    const QString differs = QStringLiteral("line %1 is saved as\n%2\ninstead of\n%3");
    for (qsizetype line = 0; line < qMin(before.size(), after.size()); ++line) {
        if (before[line] != after[line])
            QFAIL(qPrintable(differs.arg(line + 1).arg(after[line], before[line])));
    }
    QCOMPARE(after.size(), before.size());
}

void tst_Designer::editChangesOnlyItsProperty()
{
    const QString path = QStringLiteral(PELLIMAR_SOURCE_DIR "/ui/about/about.ui");
    QDesignerFormWindowInterface *form = open(path);
    QVERIFY(form);
    auto *label = form->mainContainer()->findChild<QWidget *>(QStringLiteral("ProductName"));
    QVERIFY(label);
    QCOMPARE(label->metaObject()->className(), "TLabel");
    const QString before = readFile(path);
    const QString text = label->property("text").toString();
    QVERIFY(before.contains(text));
    form->cursor()->setWidgetProperty(label, QStringLiteral("text"), QStringLiteral("Edited"));
    QString expected = before;
    expected.replace(
        QStringLiteral("<string>%1</string>").arg(text), QStringLiteral("<string>Edited</string>"));
    QCOMPARE(facts(form->contents()), facts(expected));
    QVERIFY(facts(form->contents()) != facts(before));
    if (designerOfTheFiles())
        QCOMPARE(form->contents(), expected);
}

QTEST_MAIN(tst_Designer)
#include "tst_designer.moc"
