// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "tapplication.h"

#include "accessibility.h"
#include "classicstyle.h"
#include "platform/qtfixes/outlineface.h"
#include "tform.h"

#include <QMessageBox>
#include <QPalette>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QThreadPool>

#include <QSocketNotifier>

#include <exception>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// The classic desktop colours, so the board looks the same whatever the desktop's theme.
QPalette classicPalette()
{
    const QColor face(192, 192, 192);
    const QColor grey(128, 128, 128);
    QPalette palette(Qt::black, face, Qt::white, grey, face, Qt::black, Qt::white, Qt::white, face);
    palette.setColor(QPalette::Midlight, face);
    // The style draws greyed arrows in this colour; in the face colour only their white
    // etching would show.
    palette.setColor(QPalette::Mid, grey);
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    palette.setColor(QPalette::PlaceholderText, grey);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, grey);
    palette.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
    return palette;
}

#ifdef Q_OS_WIN
// The face Windows draws its dialogs in: Tahoma or Segoe UI on Windows; in a Wine prefix
// without Windows' own faces, Wine's choice among the machine's sans faces. Qt lists only
// real faces, so the dialog face's name alone means nothing to it.
QString dialogFace()
{
    LOGFONTW request = {};
    request.lfCharSet = DEFAULT_CHARSET;
    request.lfPitchAndFamily = FF_SWISS;
    wcscpy_s(request.lfFaceName, L"MS Shell Dlg 2");
    HFONT font = CreateFontIndirectW(&request);
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(screen, LF_FACESIZE, face);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    return QString::fromWCharArray(face);
}
#endif

} // namespace

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setStyle(new ClassicStyle(QStyleFactory::create(QStringLiteral("Windows"))));
    setPalette(classicPalette());
    installAccessibility();
    // Nothing may wake the program while it is left alone. Qt's raster engine fills tall
    // areas on pooled threads, the board's first paint among them; left to expire, they
    // would wake it half a minute later to end, and kept, they sleep until there is more to
    // fill. Qt's pixmap cache, once anything is in it, trims itself on a timer every 10 to
    // 30 s; kept empty, it has no timer. What it would cache, the style's small arrows and
    // icons, is drawn again instead.
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    QPixmapCache::setCacheLimit(0);
#ifdef Q_OS_WIN
    // Windows has the heading face only with extra software, and Wine has neither face; where
    // one is missing, Qt alone falls back to whatever face it lists first, often a serif one.
    // Each chain ends in the face of the system's dialogs, which every Windows and every Wine
    // has.
    const QString dialog = dialogFace();
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
        {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma"), dialog});
    QFont::insertSubstitutions(QStringLiteral("Copperplate Gothic Bold"),
        {QStringLiteral("Tahoma"), QStringLiteral("Arial"), dialog});
#endif
    QFont systemFont(QStringLiteral("MS Sans Serif"));
    systemFont.setPixelSize(11);
    // Windows ships "MS Sans Serif" as a bitmap face, which Qt does not draw at the sizes
    // the windows name.
    qtfixes::preferOutline(systemFont);
    setFont(systemFont);
}

// The windows, as members, go before the application object that their widgets need; the
// last made first, so that an owned window goes before its owner, which would take it along.
TApplication::~TApplication()
{
    while (!m_forms.empty())
        m_forms.pop_back();
}

void TApplication::setTitle(const QString &title)
{
    // On X11 this becomes the class of every window, which task bars group and label by.
    setApplicationName(title);
    for (const auto &form : m_forms)
        form->setWindowIconText(title);
}

void TApplication::adopt(std::unique_ptr<TForm> form, bool mayBeMain)
{
    form->setWindowIconText(title());
    if (m_mainForm || !mayBeMain)
        form->setAttribute(Qt::WA_QuitOnClose, false);
    else
        m_mainForm = form.get();
    // The other windows belong to the main one, as on the classic desktop: they stand above
    // it and go with it, and only it has a button on the task bar.
    if (m_mainForm && form.get() != m_mainForm)
        form->setParent(m_mainForm, form->windowFlags());
    m_forms.push_back(std::move(form));
}

namespace {

#ifdef Q_OS_UNIX
int terminationPipe[2] = {-1, -1};

void noteTermination(int)
{
    // A signal handler may do little more than write; the event loop takes it from there.
    const char byte = 0;
    [[maybe_unused]] const auto written = ::write(terminationPipe[1], &byte, 1);
}
#endif

// Session managers and service supervisors ask a program to end with SIGTERM, a terminal's
// user with SIGINT. The board then ends the way closing its window ends it, with status 0,
// instead of dying of the signal.
void quitOnTerminationRequest(QCoreApplication *application)
{
#ifdef Q_OS_UNIX
    if (terminationPipe[0] >= 0 || ::pipe(terminationPipe) != 0)
        return;
    for (int end : terminationPipe) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, O_NONBLOCK);
    }
    auto *notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, application);
    QObject::connect(notifier, &QSocketNotifier::activated, application, &QCoreApplication::quit);
    struct sigaction action = {};
    action.sa_handler = noteTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    // A shell without job control starts its background commands with SIGINT ignored, so that
    // the terminal's Ctrl+C stops only what runs in the foreground; that stays so.
    struct sigaction interrupt = {};
    if (::sigaction(SIGINT, nullptr, &interrupt) == 0 && interrupt.sa_handler != SIG_IGN)
        ::sigaction(SIGINT, &action, nullptr);
#else
    // Windows asks with WM_CLOSE (taskkill) or at log-off, both of which Qt turns into
    // closing the board.
    Q_UNUSED(application)
#endif
}

} // namespace

int TApplication::run()
{
    if (m_mainForm)
        m_mainForm->show();
    quitOnTerminationRequest(this);
    return exec();
}

void TApplication::showException(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, title(), message + QLatin1Char('.'), QMessageBox::Ok);
    box.exec();
}

void TApplication::showException(const std::exception &failure)
{
    showException(QString::fromUtf8(failure.what()));
}

void TApplication::showCurrentException()
{
    try {
        throw;
    } catch (const std::exception &failure) {
        showException(failure);
    } catch (...) {
        showException(tr("An unexpected failure occurred"));
    }
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ++m_lastResortCatches;
        showCurrentException();
    }
    return false;
}
