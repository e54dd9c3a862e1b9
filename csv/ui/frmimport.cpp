/*
 * Builds the import dialog, fills its controls from the inspection it is given, and keeps a
 * background reading of the file in step with them. A change to the encoding, separator or header
 * line inspects the file again and refills the column choices before reading. A change to the sign
 * or to a column box only starts a new reading. The job's finished signal stores its result in
 * m_outcome, and a 100 ms timer shows progress while the reading lasts. showOutcome redraws
 * everything from m_outcome alone, with an empty m_outcome meaning the reading is still under way.
 */
#include "csv/ui/frmimport.h"

#include "csv/csvmessages.h"
#include "csv/ui/importtables.h"
#include "platform/ui/fonts.h"
#include "settings/ui/placedcontrol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The window is laid out in pixels; its controls are placed in twips, 15 to a pixel.
template <typename W>
W* placed(QWidget* parent, const QString& name, int left, int top, int width, int height)
{
    // Every value is scaled, sizes included, so a width of 644 pixels becomes 9660 twips.
    return placedControl<W>(parent, name, left * 15, top * 15, width * 15, height * 15);
}

QLabel* caption(QWidget* parent, const QString& text, int left, int top, int width)
{
    // The text is set 3 pixels below the given top and given a height of 16, so it sits beside a
    // 22-pixel box placed at the same top.
    auto* label = placed<QLabel>(parent, QString(), left, top + 3, width, 16);
    label->setText(text);
    return label;
}

// The names are looked up by int(field), so their order must follow the values of CsvField.
const char* const FieldControlNames[CsvFieldCount] = {"cmbDate",    "cmbCategory", "cmbDetails", "cmbAmount",
                                                      "cmbExpense", "cmbIncome",   "cmbNotes"};

} // namespace

// The order matters. The controls must exist before showSettings fills them. finished is connected
// before the first reading starts so its outcome is not missed. m_poll exists before startReading
// starts it.
frmImport::frmImport(const QString& path, const QString& ledgerPath, const CsvImport::Inspection& inspection,
                     QWidget* owner)
    : PlainDialog(owner, QSize(660, 542)), m_path(path), m_ledgerPath(ledgerPath), m_inspection(inspection)
{
    setObjectName(u"frmImport"_s);
    setWindowTitle(u"たぬけい帳 for WEB - CSVから取り込み"_s);
    setFont(Fonts::msGothic());
    buildControls();
    // showSettings blocks the controls' signals, so filling them starts no reading; the single
    // reading comes from startReading at the end.
    showSettings(m_inspection.settings);
    connect(&m_job, &CsvImportJob::finished, this, &frmImport::readingFinished);
    m_poll = new QTimer(this);
    m_poll->setInterval(100);
    connect(m_poll, &QTimer::timeout, this, &frmImport::pollProgress);
    startReading();
}

void frmImport::buildControls()
{
    lblFile = placed<QLabel>(this, u"lblFile"_s, 8, 8, 644, 18);
    // Only the file name is shown; the full path is in the tool tip.
    lblFile->setText(u"ファイル: "_s + QFileInfo(m_path).fileName());
    lblFile->setToolTip(m_path);
    buildReadingControls();
    buildMappingControls();
    buildResultControls();
}

void frmImport::buildReadingControls()
{
    caption(this, u"文字コード"_s, 8, 32, 64);
    cmbEncoding = placed<QComboBox>(this, u"cmbEncoding"_s, 72, 32, 100, 22);
    // Each item carries int(encoding), which showSettings finds with findData and settingsShown
    // turns back with toInt.
    for (const CsvEncoding encoding :
         {CsvEncoding::Utf8, CsvEncoding::Cp932, CsvEncoding::Utf16LE, CsvEncoding::Utf16BE})
        cmbEncoding->addItem(CsvEncodingName::of(encoding), int(encoding));
    caption(this, u"区切り"_s, 184, 32, 44);
    cmbSeparator = placed<QComboBox>(this, u"cmbSeparator"_s, 228, 32, 110, 22);
    // The item data is the separator's character code, ',' being 44, which settingsShown casts
    // back to char.
    cmbSeparator->addItem(u"カンマ (,)"_s, int(','));
    cmbSeparator->addItem(u"タブ"_s, int('\t'));
    cmbSeparator->addItem(u"セミコロン (;)"_s, int(';'));
    chkHeader = placed<QCheckBox>(this, u"chkHeader"_s, 352, 33, 160, 20);
    chkHeader->setText(u"1行目は見出し"_s);
    caption(this, u"金額の符号"_s, 8, 60, 64);
    cmbSign = placed<QComboBox>(this, u"cmbSign"_s, 72, 60, 266, 22);
    // The data is positiveIsExpense. showSettings selects index 1 for true, so these two items
    // must stay in this order.
    cmbSign->addItem(u"マイナスが支出 (家計簿と同じ)"_s, false);
    cmbSign->addItem(u"プラスが支出 (カードの明細など)"_s, true);
    // Why the sign was guessed so, when it was guessed from the file.
    lblSign = placed<QLabel>(this, u"lblSign"_s, 346, 56, 306, 30);
    lblSign->setWordWrap(true);

    // These three change how the columns are split, so they go through fileFormChanged. The sign
    // only changes the values, so its handler just starts a new reading.
    connect(cmbEncoding, &QComboBox::currentIndexChanged, this, &frmImport::fileFormChanged);
    connect(cmbSeparator, &QComboBox::currentIndexChanged, this, &frmImport::fileFormChanged);
    connect(chkHeader, &QCheckBox::toggled, this, &frmImport::fileFormChanged);
    connect(cmbSign, &QComboBox::currentIndexChanged, this, [this] {
        lblSign->clear(); // the user's choice now, not the guess
        startReading();
    });
}

void frmImport::buildMappingControls()
{
    caption(this, u"列の割り当て"_s, 8, 86, 200);
    // 日付, カテゴリ, 詳細 and 備考 on the first line; the amount, or the pair, on the second.
    const std::array<std::pair<CsvField, QPoint>, CsvFieldCount> places = {{
        {CsvField::Date, {8, 106}},
        {CsvField::Category, {168, 106}},
        {CsvField::Details, {328, 106}},
        {CsvField::Notes, {488, 106}},
        {CsvField::Amount, {8, 132}},
        {CsvField::Expense, {168, 132}},
        {CsvField::Income, {328, 132}},
    }};
    // Each field gets a 54-pixel caption and a 102-pixel box to its right, 156 pixels in all, in
    // slots 160 apart. Category, for example, has its caption at 168 and its box at 222 to 324.
    for (const auto& [field, at] : places) {
        caption(this, ColumnGuess::fieldName(field), at.x(), at.y(), 54);
        auto* combo = placed<QComboBox>(this, QString::fromLatin1(FieldControlNames[int(field)]), at.x() + 54,
                                        at.y(), 102, 22);
        // The box is stored at the field's value, the same index that showSettings and
        // settingsShown use for mapping.
        cmbFields[static_cast<size_t>(field)] = combo;
        // The whole choice where the box cuts it.
        connect(combo, &QComboBox::currentIndexChanged, combo, [combo] { combo->setToolTip(combo->currentText()); });
        // Any change of column starts a new reading built from settingsShown, with no new
        // inspection.
        connect(combo, &QComboBox::currentIndexChanged, this, &frmImport::startReading);
    }
}

void frmImport::buildResultControls()
{
    // With PreviewRows at 100, the caption reads "(先頭100行)".
    caption(this, u"取り込む行 (先頭%1行)"_s.arg(PreviewRows), 8, 160, 400);
    lstPreview = placed<QTableWidget>(this, u"lstPreview"_s, 8, 180, 644, 160);
    ImportTables::preparePreview(*lstPreview);
    caption(this, u"読めない行"_s, 8, 342, 200);
    lstProblems = placed<QTableWidget>(this, u"lstProblems"_s, 8, 362, 644, 68);
    ImportTables::prepareProblems(*lstProblems);
    lblSummary = placed<QLabel>(this, u"lblSummary"_s, 8, 436, 644, 18);
    chkDuplicates = placed<QCheckBox>(this, u"chkDuplicates"_s, 8, 456, 400, 20);
    chkDuplicates->setText(u"家計簿にすでにある行も取り込む"_s);
    connect(chkDuplicates, &QCheckBox::toggled, this, &frmImport::showOutcome);
    lblMessage = placed<QLabel>(this, u"lblMessage"_s, 8, 478, 644, 30);
    lblMessage->setWordWrap(true);
    prgReading = placed<QProgressBar>(this, u"prgReading"_s, 8, 512, 300, 20);
    // The range of 0 to 1000 matches the job's progressPermille.
    prgReading->setRange(0, 1000);
    prgReading->setVisible(false);
    cmdStop = placed<QPushButton>(this, u"cmdStop"_s, 316, 510, 70, 24);
    cmdStop->setText(u"中止"_s);
    cmdStop->setVisible(false);
    cmdImport = placed<QPushButton>(this, u"cmdImport"_s, 490, 510, 76, 24);
    cmdImport->setText(u"取り込む"_s);
    cmdCancel = placed<QPushButton>(this, u"cmdCancel"_s, 576, 510, 76, 24);
    cmdCancel->setText(u"キャンセル"_s);
    // None of these buttons takes the default role on focus, so pressing Enter in the window does
    // not press them on its own.
    for (QPushButton* button : {cmdStop, cmdImport, cmdCancel})
        button->setAutoDefault(false);
    connect(cmdStop, &QPushButton::clicked, this, &frmImport::cmdStop_Click);
    connect(cmdImport, &QPushButton::clicked, this, &frmImport::cmdImport_Click);
    // Cancel rejects the dialog and leaves m_confirmed false.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmImport::fillColumnChoices(const QList<QStringList>& records, bool header)
{
    // Each box gets "(なし)" with data -1, then one item for each column with its 0-based index as
    // data, so item i + 1 stands for column i. The signal blocker keeps clearing and refilling
    // from starting a reading for every box.
    const QStringList choices = ImportTables::columnChoices(records, header);
    for (QComboBox* combo : cmbFields) {
        const QSignalBlocker quiet(combo);
        combo->clear();
        combo->addItem(u"(なし)"_s, -1);
        for (int column = 0; column < choices.size(); ++column)
            combo->addItem(choices[column], column);
    }
}

void frmImport::showSettings(const ImportSettings& settings)
{
    const QSignalBlocker quietEncoding(cmbEncoding);
    const QSignalBlocker quietSeparator(cmbSeparator);
    const QSignalBlocker quietHeader(chkHeader);
    const QSignalBlocker quietSign(cmbSign);
    cmbEncoding->setCurrentIndex(cmbEncoding->findData(int(settings.encoding)));
    cmbSeparator->setCurrentIndex(cmbSeparator->findData(int(settings.separator)));
    chkHeader->setChecked(settings.header);
    // Index 1 is the "plus is expense" item.
    cmbSign->setCurrentIndex(settings.positiveIsExpense ? 1 : 0);
    // A reason is shown only when plus counts as expense. Minus-as-expense settings take AsWritten
    // and leave the label empty.
    const ColumnGuess::SignGuess sign = settings.positiveIsExpense ? m_inspection.sign : ColumnGuess::SignGuess::AsWritten;
    lblSign->setText(sign == ColumnGuess::SignGuess::Heading         ? CsvMessages::signFromHeading()
                     : sign == ColumnGuess::SignGuess::CardStatement ? CsvMessages::signFromCardStatement()
                                                                     : QString());
    // The choices are rebuilt from the inspection's records with the header setting shown, so the
    // names follow the header line.
    fillColumnChoices(m_inspection.records, settings.header);
    for (int f = 0; f < CsvFieldCount; ++f) {
        QComboBox* combo = cmbFields[static_cast<size_t>(f)];
        const QSignalBlocker quiet(combo);
        // findData(-1) finds "(なし)" at index 0. A mapped column beyond the choices gives -1, which
        // std::max turns into 0, also "(なし)".
        combo->setCurrentIndex(std::max(0, combo->findData(settings.mapping[CsvField(f)])));
        // The tool tip is set here by hand because the blocker keeps back the currentIndexChanged
        // signal that would otherwise set it.
        combo->setToolTip(combo->currentText());
    }
}

ImportSettings frmImport::settingsShown() const
{
    ImportSettings settings;
    settings.encoding = CsvEncoding(cmbEncoding->currentData().toInt());
    settings.separator = static_cast<char>(cmbSeparator->currentData().toInt());
    settings.header = chkHeader->isChecked();
    settings.positiveIsExpense = cmbSign->currentData().toBool();
    for (int f = 0; f < CsvFieldCount; ++f)
        settings.mapping[CsvField(f)] = cmbFields[static_cast<size_t>(f)]->currentData().toInt();
    return settings;
}

// The encoding, the separator or the header line changed: the columns are looked at again and the
// mapping guessed anew.
void frmImport::fileFormChanged()
{
    // The sign is not among the overrides, and the mapping is guessed again by inspect. Only the
    // sign shown is carried over to the new inspection.
    const ImportSettings shown = settingsShown();
    CsvImport::Overrides overrides;
    overrides.encoding = shown.encoding;
    overrides.separator = shown.separator;
    overrides.header = shown.header;
    const Result<CsvImport::Inspection> inspection = CsvImport::inspect(m_path, overrides);
    // When the file cannot be inspected, the job and the timer stop, and a failure outcome is
    // stored. showOutcome then shows its message in red, and import stays disabled.
    if (!inspection) {
        m_job.stop();
        m_poll->stop();
        m_outcome = std::make_shared<const Result<CsvImport::Reading>>(Failure{inspection.message()});
        showOutcome();
        return;
    }
    // This also replaces m_inspection.sign, which showSettings uses to explain the sign.
    m_inspection = *inspection;
    m_inspection.settings.positiveIsExpense = shown.positiveIsExpense;
    showSettings(m_inspection.settings);
    startReading();
}

void frmImport::startReading()
{
    // Clearing the outcome marks a reading in progress. The counter reset makes the progress bar
    // wait three ticks again. The call to showOutcome at once empties the tables and shows the
    // reading message.
    m_outcome.reset();
    m_pollsWhileReading = 0;
    m_job.start(m_path, m_ledgerPath, settingsShown());
    m_poll->start();
    showOutcome();
}

void frmImport::pollProgress()
{
    // A file read within a moment shows no progress bar.
    if (++m_pollsWhileReading >= 3 && m_job.isRunning()) {
        prgReading->setVisible(true);
        cmdStop->setVisible(true);
        prgReading->setValue(m_job.progressPermille());
    }
}

void frmImport::readingFinished(const CsvImportJob::Outcome& outcome)
{
    // The timer stops so that pollProgress cannot show the bar again after the outcome is in.
    m_poll->stop();
    m_outcome = outcome;
    showOutcome();
}

void frmImport::cmdStop_Click()
{
    // If the outcome that comes back is marked cancelled, reading() treats it as no reading, and
    // showOutcome reports the reading as stopped.
    m_job.cancel();
}

void frmImport::showOutcome()
{
    // While reading, the bar and the stop button keep whatever visibility pollProgress gave them;
    // once an outcome is in, both are hidden.
    const bool reading = !m_outcome;
    prgReading->setVisible(reading && prgReading->isVisible());
    cmdStop->setVisible(reading && cmdStop->isVisible());
    const bool includeDuplicates = chkDuplicates->isChecked();
    const CsvImport::Reading* read = this->reading();
    // read is null while reading, after a failure and after a stop; both tables are then emptied.
    ImportTables::fillPreview(*lstPreview, read, includeDuplicates, PreviewRows);
    ImportTables::fillProblems(*lstProblems, read);
    lblSummary->setText(read ? CsvMessages::importSummary(rowsToImport(), read->duplicates, includeDuplicates,
                                                          read->problemCount)
                             : QString());
    QString message;
    // The message is chosen in this order: reading in progress, then the failure's message, then
    // stopped, and otherwise the reading's own notice.
    if (reading)
        message = CsvMessages::reading();
    else if (!m_outcome->ok())
        message = m_outcome->message();
    else if (!read)
        message = CsvMessages::readingStopped();
    else
        message = read->notice;
    lblMessage->setText(message);
    // Red is used only for a failure or a stop.
    lblMessage->setStyleSheet(!reading && !read ? u"color: #c00000;"_s : QString());
    // Import is possible only with at least one row to write, counting duplicates only when the
    // box is checked.
    cmdImport->setEnabled(rowsToImport() > 0);
}

const CsvImport::Reading* frmImport::reading() const
{
    // There is no reading while one is in progress, after a failure, or when the outcome is marked
    // cancelled.
    if (!m_outcome || !m_outcome->ok() || m_outcome->value().cancelled)
        return nullptr;
    return &m_outcome->value();
}

bool frmImport::includeDuplicates() const
{
    return chkDuplicates->isChecked();
}

qint64 frmImport::rowsToImport() const
{
    const CsvImport::Reading* read = reading();
    if (!read)
        return 0;
    // With 120 rows of which 15 are duplicates, this gives 105 with the box unchecked and 120 with
    // it checked.
    return static_cast<qint64>(read->rows.size()) - (includeDuplicates() ? 0 : read->duplicates);
}

void frmImport::cmdImport_Click()
{
    // Accepts only when there are rows to import, whatever calls this.
    if (!cmdImport->isEnabled())
        return;
    // The flag is set before accept, so a caller checking confirmed() after the dialog closes sees
    // true.
    m_confirmed = true;
    accept();
}
