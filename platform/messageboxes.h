#pragma once

#include <QString>
#include <optional>

// Message boxes as the program uses them: a text, a style value and a title. The styles are
// combinations of a button set and an icon; the answers are the numbers of the pressed button.
namespace MsgStyle {
constexpr int OkOnly = 0;
constexpr int OkCancel = 1;
constexpr int YesNo = 4;
constexpr int Critical = 16;
} // namespace MsgStyle

namespace MsgAnswer {
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace MsgAnswer

class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    // Shows a box and returns the pressed button. Without a title the box carries the
    // application's title; an empty title is a box with an empty caption.
    virtual int show(const QString& text, int style, const std::optional<QString>& title = std::nullopt) = 0;
};

// The application's title on every box that does not name its own.
inline QString applicationTitle()
{
    return QStringLiteral("tanukeiWEB");
}
