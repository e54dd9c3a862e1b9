/*
 * Records each message box, lets the test's onShow hook look at it, and answers with the front of
 * the scripted queue. When the queue is empty, an OK-only box answers Ok, and any other box fails
 * the running test (named with its data row) but still returns No or Cancel.
 */
#include "support/fakes.h"

#include <QTest>

int FakeMessageBoxes::show(const QString& text, int style, const std::optional<QString>& title)
{
    shown.append({text, style, title});
    if (onShow)
        onShow(shown.last());
    // A scripted answer is taken even for an OK-only box, so a script that answers boxes in order
    // must also cover the plain boxes shown in between.
    if (!answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    const int buttons = style & 7;
    if (buttons == MsgStyle::OkOnly)
        return MsgAnswer::Ok;
    // Reported without leaving the test, so that the rest of the run goes on.
    QString test = QString::fromLatin1(QTest::currentTestFunction());
    if (const char* row = QTest::currentDataTag())
        test += u'(' + QString::fromUtf8(row) + u')';
    const QString failure = QStringLiteral("%1 asked a question no answer was scripted for (style %2): %3")
                                .arg(test, QString::number(style), text);
    QTest::qFail(qPrintable(failure), __FILE__, __LINE__);
    return buttons == MsgStyle::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
}

QStringList FakeMessageBoxes::texts() const
{
    QStringList out;
    for (const Shown& s : shown)
        out.append(s.text);
    return out;
}
