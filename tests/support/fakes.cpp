#include "support/fakes.h"

#include <QDialog>
#include <QTest>
#include <QTimer>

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

void ScriptedDialogRunner::runModal(QDialog& dialog)
{
    opened.append(dialog.objectName());
    dialog.setModal(true);
    dialog.show();
    if (script)
        script(dialog);
    dialog.close();
}

FakeWebView::~FakeWebView()
{
    answerReads(QString());
}

void FakeWebView::readRootMarkup(std::function<void(const QString&)> done)
{
    m_reads.push_back(std::move(done));
    if (m_reads.size() == 1)
        QTimer::singleShot(0, this, [this] { answerReads(rootMarkup); });
}

void FakeWebView::answerReads(const QString& markup)
{
    // A reader may read again: that read waits for the next turn of the event loop.
    std::vector<std::function<void(const QString&)>> reads;
    reads.swap(m_reads);
    for (const auto& done : reads)
        done(markup);
}
