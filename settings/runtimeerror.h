#pragma once

#include <QString>

// A failure as the user is told of it: the familiar run-time error number and its description.
struct RuntimeError
{
    int number = 0;
    QString description;

    static RuntimeError overflow();     // 6
    static RuntimeError typeMismatch(); // 13
    static RuntimeError deviceIo();     // 57
    static RuntimeError badPath();      // 75
};
