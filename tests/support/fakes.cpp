#include "support/fakes.h"

int FakeMessageBoxes::show(const QString& text, int style, const std::optional<QString>& title)
{
    shown.append({text, style, title});
    if (onShow)
        onShow(shown.last());
    if (!answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return (style & 7) == MsgStyle::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
}

QStringList FakeMessageBoxes::texts() const
{
    QStringList out;
    for (const Shown& s : shown)
        out.append(s.text);
    return out;
}
