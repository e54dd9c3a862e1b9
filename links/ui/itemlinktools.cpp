/*
 * Connects the item-link controls to handlers that keep the item's current ASIN in step with the
 * ASIN box, capture an ASIN from addresses the store view visits, and insert link markup into the
 * notes. Navigation events in the store view go through cutAsin, which writes the box; each change
 * of the box resets CurrentAsin through asinInBox, so the prompt text never counts as an ASIN.
 * When a page with an ASIN finishes loading and the user agrees, its title is read into the item
 * name before the link page is written and shown. The three insert buttons each refuse, with a
 * message box, when what they need is missing.
 */
#include "links/ui/itemlinktools.h"

#include "links/asincut.h"
#include "links/currentformlink.h"
#include "links/itemlinkpage.h"
#include "links/itemlinks.h"
#include "links/itemstate.h"
#include "links/linktypes.h"
#include "links/noteslinks.h"
#include "links/pagetitle.h"
#include "links/storecategories.h"
#include "platform/messageboxes.h"
#include "platform/ui/focusevents.h"
#include "platform/ui/notesbox.h"
#include "publish/ui/webview.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

using namespace Qt::StringLiterals;

ItemLinkTools::ItemLinkTools(const ItemLinkControls& controls, ItemState& item, ProgramFolder folder,
                             MessageBoxes& boxes, QObject* parent)
    : QObject(parent), m_ui(controls), m_item(item), m_folder(std::move(folder)), m_boxes(boxes)
{
    connect(m_ui.Command7, &QPushButton::clicked, this, &ItemLinkTools::Command7_Click);
    connect(m_ui.Command3, &QPushButton::clicked, this, &ItemLinkTools::Command3_Click);
    connect(m_ui.cmdItemSet, &QPushButton::clicked, this, &ItemLinkTools::cmdItemSet_Click);
    connect(m_ui.cmdAmazon, &QPushButton::clicked, this, &ItemLinkTools::cmdAmazon_Click);
    connect(m_ui.txtAsin, &QLineEdit::textChanged, this, &ItemLinkTools::txtAsin_Change);
    FocusEvents::watch(m_ui.txtAsin)->gotFocus = [this] { txtAsin_GotFocus(); };
    connect(m_ui.wbImage, &WebView::BeforeNavigate2, this, &ItemLinkTools::wbImage_BeforeNavigate2);
    connect(m_ui.wbImage, &WebView::DocumentComplete, this, &ItemLinkTools::wbImage_DocumentComplete);
    // The box may already hold text when the tools are made, so the current ASIN starts from it
    // rather than waiting for the first change.
    m_item.CurrentAsin = asinInBox();
}

QString ItemLinkTools::asinInBox() const
{
    // The box shows its prompt until an ASIN is cut or typed: the prompt is no ASIN.
    const QString text = m_ui.txtAsin->text();
    return text == NotesLinks::asinPrompt() ? QString() : text;
}

void ItemLinkTools::FillLinkTypeList()
{
    QComboBox* list = m_ui.cmbLinkType;
    list->clear();
    list->addItems(LinkTypes::labels());
    list->setCurrentIndex(0);
    // The box keeps its size; the open list is as wide as its longest item, so that every type
    // reads whole.
    QAbstractItemView* items = list->view();
    int scrollBar = 0;
    // Only a list with more items than it shows at once gets a scroll bar, and its width is added
    // so that it does not cover the end of the widest label.
    if (list->count() > list->maxVisibleItems())
        scrollBar = items->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, items);
    // The width is the widest label, plus the frame on both sides, plus any scroll bar: for
    // example 180 + 2 × 1 + 16 = 198 pixels.
    items->setMinimumWidth(items->sizeHintForColumn(0) + 2 * items->frameWidth() + scrollBar);
}

void ItemLinkTools::FillStoreCategories()
{
    QComboBox* list = m_ui.cmdAmzCategory;
    list->clear();
    list->addItems(StoreCategories::items());
    // Position 0 is the all-store entry, so keyword tags start out searching the whole store.
    list->setCurrentIndex(0);
}

void ItemLinkTools::showStartPage()
{
    m_ui.wbImage->Navigate(m_folder.file(u"amazon.html"_s));
}

void ItemLinkTools::cmdAmazon_Click()
{
    showStartPage();
}

void ItemLinkTools::txtAsin_Change()
{
    m_item.CurrentAsin = asinInBox();
}

void ItemLinkTools::txtAsin_GotFocus()
{
    // After the click that brought the focus has placed the cursor, so the selection stays.
    QPointer<QLineEdit> box = m_ui.txtAsin;
    // The zero-delay timer runs after the pending mouse press has placed the cursor. The QPointer
    // check skips the selection if the box was destroyed in between.
    QTimer::singleShot(0, box, [box] {
        if (box)
            box->setSelection(0, static_cast<int>(box->text().size()));
    });
}

bool ItemLinkTools::cutAsin(const QString& url)
{
    const auto asin = AsinCut::cut(url);
    if (!asin)
        return false;
    // setText fires textChanged, so txtAsin_Change also updates CurrentAsin from here.
    m_ui.txtAsin->setText(*asin);
    return true;
}

void ItemLinkTools::wbImage_BeforeNavigate2(const QString& url)
{
    // An address without "/ref" leaves the box and the current ASIN as they are.
    if (!cutAsin(url))
        return;
    // The ASIN is read back from the box through asinInBox, so the same prompt rule holds as for
    // typed text.
    m_item.CurrentAsin = asinInBox();
}

void ItemLinkTools::wbImage_DocumentComplete(const QString& url)
{
    if (!cutAsin(url))
        return;
    // Only Yes goes on; any other answer leaves the cut ASIN in the box but writes no link page.
    if (m_boxes.show(NotesLinks::captureQuestion(), MsgStyle::YesNo) != MsgAnswer::Yes)
        return;
    m_item.CurrentAsin = asinInBox();
    // The write waits for the title read, so the page gets the loaded page's title as the item
    // name when it has one, and otherwise the name already in the box.
    ReadPageTitle([this] {
        if (const Result<void> written = mBase::WriteItemLinkPage(m_folder, m_item, m_ui.txtItemNm->text());
            !written) {
            m_boxes.show(written.message(), MsgStyle::Critical);
            return;
        }
        // This is reached only after a successful write; on failure the Result's message is shown
        // and the view stays where it is.
        m_ui.wbImage->Navigate(m_folder.file(u"itemLink.html"_s));
    });
}

void ItemLinkTools::ReadPageTitle(std::function<void()> then)
{
    QPointer<QLineEdit> itemName = m_ui.txtItemNm;
    QPointer<ItemLinkTools> self = this;
    m_ui.wbImage->readRootMarkup([itemName, self, then = std::move(then)](const QString& markup) {
        // The markup arrives later, by which time the name box or these tools may be gone; in that
        // case neither the name nor then is touched.
        if (!itemName || !self)
            return; // the window has gone in the meantime
        // A page without a usable title leaves the name as it was, but then still runs.
        if (const auto title = PageTitle::fromRootMarkup(markup))
            itemName->setText(*title);
        then();
    });
}

// Returns the chosen link type counted from 1, or 0 for none: list item 0 gives 1, item 3 gives 4.
int ItemLinkTools::chosenLinkType() const
{
    const QComboBox* list = m_ui.cmbLinkType;
    const int index = list->currentIndex();
    // A typed text that is no item of the list chooses no link type.
    if (index < 0 || list->itemText(index) != list->currentText())
        return 0;
    return index + 1;
}

void ItemLinkTools::Command7_Click()
{
    // The markup is built from the current ASIN: without one it would link to nothing.
    if (m_ui.txtAsin->text().isEmpty() || m_item.CurrentAsin.isEmpty()) {
        m_boxes.show(NotesLinks::asinEmptyError(), MsgStyle::Critical);
        return;
    }
    const QString itemName = m_ui.txtItemNm->text();
    mBase::MakeItemLinks(m_item, itemName);
    const int type = chosenLinkType();
    // The current-form link is built directly from the ASIN, the associate ID and the name; every
    // other type, 0 included, is read from ItemLinks by its number.
    const QString markup = type == LinkTypes::CurrentForm
                               ? CurrentFormLink::markup(m_item.CurrentAsin, m_item.AssociateId, itemName)
                               : m_item.ItemLinks.slot(type);
    NotesBox* notes = m_ui.txtBiko;
    // The markup is appended to the end of the notes, not inserted at the cursor.
    notes->setText(notes->text() + markup);
}

void ItemLinkTools::Command3_Click()
{
    NotesBox* notes = m_ui.txtBiko;
    const QString selected = notes->selectedText();
    if (selected.isEmpty()) {
        m_boxes.show(NotesLinks::rangeError(), MsgStyle::Critical);
        return;
    }
    const QString asin = m_ui.txtAsin->text();
    // The link is built from the box's text rather than from CurrentAsin.
    if (asin == NotesLinks::asinPrompt()) {
        m_boxes.show(NotesLinks::asinMissingError(), MsgStyle::Critical);
        return;
    }
    // The selected words are replaced by markup built from them.
    notes->replaceSelection(NotesLinks::textLinkMarkup(asin, m_item.AssociateId, selected));
}

void ItemLinkTools::cmdItemSet_Click()
{
    NotesBox* notes = m_ui.txtBiko;
    const QString selected = notes->selectedText();
    if (selected.isEmpty()) {
        m_boxes.show(NotesLinks::rangeError(), MsgStyle::Critical);
        return;
    }
    // The category goes in as its shown text, so position 0 passes the store's own name.
    notes->replaceSelection(NotesLinks::keywordTagMarkup(m_ui.cmdAmzCategory->currentText(), selected));
}
