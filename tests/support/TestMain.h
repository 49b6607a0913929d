// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include "board/form/Toolkit.h"

#include <QTest>

// Runs a QTest class inside the game's toolkit, which is the application object.
#define RIFLESSI_TEST_MAIN(TestClass)           \
    int main(int argc, char *argv[])            \
    {                                           \
        Toolkit toolkit(argc, argv);            \
        TestClass test;                         \
        return QTest::qExec(&test, argc, argv); \
    }
