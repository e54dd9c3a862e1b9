#include "support/uifakes.h"

#include <QDialog>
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
