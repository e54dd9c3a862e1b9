#include "support/uifakes.h"

#include <QDialog>
#include <QTest>
#include <QTimer>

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

std::optional<QString> FakeSaveFileDialog::askSavePath(QWidget*, const QString& caption,
                                                       const QString& suggestedPath, const QString& filter)
{
    asked.append({caption, suggestedPath, filter});
    if (!answers.empty()) {
        const std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // Reported without leaving the test, so that the rest of the run goes on.
    QTest::qFail(qPrintable(QStringLiteral("a save dialog asked with no answer scripted: %1").arg(caption)),
                 __FILE__, __LINE__);
    return std::nullopt;
}
