// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#include "baselinewindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    BaselineWindow window;
    window.show();
    return application.exec();
}
