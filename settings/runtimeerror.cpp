/*
 * Builds each fixed error as its run-time error number paired with the description shown to the
 * user.
 */
#include "settings/runtimeerror.h"

using namespace Qt::StringLiterals;

RuntimeError RuntimeError::overflow()
{
    return {6, u"オーバーフローしました。"_s};
}

RuntimeError RuntimeError::typeMismatch()
{
    return {13, u"型が一致しません。"_s};
}

RuntimeError RuntimeError::deviceIo()
{
    return {57, u"デバイス I/O エラーです。"_s};
}

RuntimeError RuntimeError::badPath()
{
    return {75, u"パス名が無効です。"_s};
}
