// SPDX-FileCopyrightText: 2026 Brindlex
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/controls/tapplication.h"

#include <QTest>

// Like QTEST_MAIN, but on the program's own application object, so the error box, the
// look and the title are those the program has.
#define PELLIMAR_TEST_MAIN(TestObject)                                                             \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        TApplication application(argc, argv);                                                      \
        application.setTitle(QStringLiteral("Pellimar"));                                          \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
