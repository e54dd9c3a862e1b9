#include "csv/ui/importwriteprogress.h"

#include "csv/csvmessages.h"
#include "platform/ui/fonts.h"
#include "settings/ui/placedcontrol.h"
#include "settings/ui/plaindialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

using namespace Qt::StringLiterals;

namespace {

// Stays until the write is over: the window system's close button does nothing.
class WritingWindow : public PlainDialog
{
public:
    explicit WritingWindow(QWidget* owner) : PlainDialog(owner, QSize(360, 72)) {}

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

void handlePaintingEvents()
{
    // A stop request waits for the end of the write: the window is not closed under it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}

} // namespace

ImportWriteProgress::ImportWriteProgress(QWidget* owner, qint64 rows)
{
    if (rows < ShownFrom)
        return;
    // A few hundred steps at most, each a thousand rows at least.
    m_every = std::max<qint64>(1000, rows / 200);
    auto window = std::make_unique<WritingWindow>(owner);
    window->setObjectName(u"frmImportProgress"_s);
    window->setWindowTitle(u"たぬけい帳 for WEB - CSVから取り込み"_s);
    window->setWindowFlag(Qt::WindowCloseButtonHint, false);
    window->setWindowModality(Qt::ApplicationModal);
    window->setFont(Fonts::msGothic());
    auto* label = placedControl<QLabel>(window.get(), u"lblWriting"_s, 12 * 15, 12 * 15, 336 * 15, 18 * 15);
    label->setText(CsvMessages::writingRows(rows));
    m_bar = placedControl<QProgressBar>(window.get(), u"prgWriting"_s, 12 * 15, 40 * 15, 336 * 15, 20 * 15);
    m_bar->setRange(0, static_cast<int>(rows));
    m_bar->setValue(0);
    m_window = std::move(window);
    m_window->show();
    handlePaintingEvents();
}

ImportWriteProgress::~ImportWriteProgress() = default;

void ImportWriteProgress::rowWritten()
{
    ++m_written;
    if (!m_window || m_written % m_every != 0)
        return;
    m_bar->setValue(static_cast<int>(m_written));
    handlePaintingEvents();
}
