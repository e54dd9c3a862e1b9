#pragma once

#include "platform/result.h"

#include <QTest>

// Verifies that an operation of the core succeeded, and shows its message when it did not.
#define QVERIFY_OK(expression)                                                                               \
    do {                                                                                                     \
        const auto result_ = (expression);                                                                   \
        QVERIFY2(result_.ok(), qPrintable(result_.message()));                                               \
    } while (false)
