#pragma once

#include "support/boardtable.h"
#include "support/click.h"
#include "ui/board/tform1.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <fstream>
#include <string>

#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#endif

namespace reliability {

template<class Widget>
Widget *part(QWidget *board, const QString &name)
{
    return board->findChild<Widget *>(name, Qt::FindChildrenRecursively);
}

// Resident memory of this process in KiB, as the kernel counts it.
inline long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

// Under a memory checker the process's memory says nothing about the program's own.
inline bool memoryIsInstrumented()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(RUNNING_ON_VALGRIND)
    return RUNNING_ON_VALGRIND != 0;
#else
    return false;
#endif
}

} // namespace reliability
