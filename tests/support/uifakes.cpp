/*
 * Answers file dialogs from the test's queues, runs the test's script on each modal window, and
 * lets the fake web view answer markup reads from the event loop. Each file question is recorded
 * in asked before an answer is taken, so a test sees it even when the queue has run dry.
 * readRootMarkup queues its callbacks and answers them all together on a later turn of the event
 * loop. The destructor answers any still waiting with empty markup.
 */
#include "support/uifakes.h"

#include <QDialog>
#include <QTest>
#include <QTimer>

namespace {

// Reported without leaving the test, so that the rest of the run goes on.
void failUnscripted(const QString& caption)
{
    QString test = QString::fromLatin1(QTest::currentTestFunction());
    if (const char* row = QTest::currentDataTag())
        test += u'(' + QString::fromUtf8(row) + u')';
    const QString failure =
        QStringLiteral("%1 opened a file dialog no answer was scripted for: %2").arg(test, caption);
    QTest::qFail(qPrintable(failure), __FILE__, __LINE__);
}

template <typename T>
std::optional<T> nextAnswer(std::deque<std::optional<T>>& answers, const QString& caption)
{
    if (answers.empty()) {
        failUnscripted(caption);
        return std::nullopt;
    }
    std::optional<T> answer;
    // swap moves the answer out before pop_front destroys the queued optional.
    answer.swap(answers.front());
    answers.pop_front();
    return answer;
}

} // namespace

std::optional<FileDialogs::SaveChoice> FakeFileDialogs::askSavePath(QWidget*, const QString& caption,
                                                                    const QString& suggestedPath,
                                                                    const QStringList& filters)
{
    asked.append({caption, suggestedPath, filters});
    return nextAnswer(saveAnswers, caption);
}

std::optional<QString> FakeFileDialogs::askOpenPath(QWidget*, const QString& caption, const QString& folder,
                                                    const QStringList& filters)
{
    asked.append({caption, folder, filters});
    return nextAnswer(openAnswers, caption);
}

void ScriptedDialogRunner::runModal(QDialog& dialog)
{
    opened.append(dialog.objectName());
    // The script runs while the window is shown and modal, and close follows even when the script
    // left the window open.
    dialog.setModal(true);
    dialog.show();
    if (script)
        script(dialog);
    dialog.close();
}

FakeWebView::~FakeWebView()
{
    // Every waiting caller gets its callback, so none is left waiting on a view that no longer
    // exists.
    answerReads(QString());
}

void FakeWebView::readRootMarkup(std::function<void(const QString&)> done)
{
    m_reads.push_back(std::move(done));
    // Only the first waiting read schedules the answer. Reads made before the timer fires join the
    // same batch and get rootMarkup as it stands when the timer fires.
    if (m_reads.size() == 1)
        QTimer::singleShot(0, this, [this] { answerReads(rootMarkup); });
}

void FakeWebView::answerReads(const QString& markup)
{
    // A reader may read again: that read waits for the next turn of the event loop.
    std::vector<std::function<void(const QString&)>> reads;
    // Swapping first means a callback that reads again lands in the emptied m_reads. Since m_reads
    // then holds one entry, that read schedules its own timer.
    reads.swap(m_reads);
    for (const auto& done : reads)
        done(markup);
}
