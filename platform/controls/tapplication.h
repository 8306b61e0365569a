// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include <QApplication>

#include <exception>
#include <memory>
#include <utility>
#include <vector>

class TForm;

// The one application object: it holds the title, owns every window for the whole run,
// and catches failures that escape an event handler so the loop can go on.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    static TApplication *instance()
    {
        return static_cast<TApplication *>(QCoreApplication::instance());
    }

    // The name the desktop lists the running program under; window captions stay their own.
    void setTitle(const QString &title);
    QString title() const { return applicationName(); }

    // Creates a window owned by the application; the first one created is the main window,
    // and closing it ends the program.
    template<class Form>
    void createForm(Form *&reference)
    {
        auto form = std::make_unique<Form>();
        reference = form.get();
        adopt(std::move(form));
    }
    TForm *mainForm() const { return m_mainForm; }

    // The application's window of that class. When it has none, one is created hidden and
    // owned by the application, and, made on demand, it is never the main window.
    template<class Form>
    Form &form()
    {
        for (const auto &each : m_forms) {
            if (auto *found = dynamic_cast<Form *>(each.get()))
                return *found;
        }
        auto form = std::make_unique<Form>();
        Form &made = *form;
        adopt(std::move(form), false);
        return made;
    }

    // Shows the main window and dispatches events until the program is told to end.
    int run();

    // The error box: the failure's message and a full stop, captioned with the title. Event
    // handlers catch their own failures and show them here: Qt's widget libraries are built
    // without exceptions, so a failure left to travel through their frames to notify() would
    // skip their destructors and leak on every error box.
    void showException(const QString &message);
    void showException(const std::exception &failure);

    // The last resort for a failure that escapes everything else, shown in the error box.
    bool notify(QObject *receiver, QEvent *event) override;
    // How many failures reached notify() rather than a handler's own catch.
    int lastResortCatches() const { return m_lastResortCatches; }

private:
    // The error box for the exception being handled.
    void showCurrentException();
    void adopt(std::unique_ptr<TForm> form, bool mayBeMain = true);

    std::vector<std::unique_ptr<TForm>> m_forms;
    TForm *m_mainForm = nullptr;
    int m_lastResortCatches = 0;
};
