#pragma once

#include <QString>

// The advertisement label and the associates programme's disclosure a page carries when the
// settings ask for them.
struct PageDisclosure
{
    QString adLabel;
    QString text;
};
