/*
 * Wires the main window's item-link controls to the shared ItemState. The ASIN box is mirrored
 * into CurrentAsin, and each navigation of the store view cuts an ASIN from its address into that
 * box. When a page has finished loading and the user agrees, the item name is taken from the page
 * title and the rebuilt catalogue page is shown. The three buttons append link markup to the notes
 * or put it in place of the selected text, and each refuses with a message when its input is
 * missing.
 */
#include "links/itemlinktools.h"

#include "app/focusevents.h"
#include "app/maincontext.h"
#include "app/notesbox.h"
#include "links/asincut.h"
#include "links/itemlinkpage.h"
#include "links/itemlinks.h"
#include "links/noteslinks.h"
#include "links/pagetitle.h"
#include "publish/webview.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

ItemLinkTools::ItemLinkTools(MainContext& context) : QObject(nullptr), m_context(context)
{
    const FrmMainControls& ui = m_context.ui;
    connect(ui.Command7, &QPushButton::clicked, this, &ItemLinkTools::Command7_Click);
    connect(ui.Command3, &QPushButton::clicked, this, &ItemLinkTools::Command3_Click);
    connect(ui.cmdItemSet, &QPushButton::clicked, this, &ItemLinkTools::cmdItemSet_Click);
    connect(ui.txtAsin, &QLineEdit::textChanged, this, &ItemLinkTools::txtAsin_Change);
    FocusEvents::watch(ui.txtAsin)->gotFocus = [this] { txtAsin_GotFocus(); };
    connect(ui.wbImage, &WebView::BeforeNavigate2, this, &ItemLinkTools::wbImage_BeforeNavigate2);
    connect(ui.wbImage, &WebView::DocumentComplete, this, &ItemLinkTools::wbImage_DocumentComplete);
    // Puts CurrentAsin in step with whatever the box shows before any textChanged has fired.
    m_context.shared.CurrentAsin = asinInBox();
}

QString ItemLinkTools::asinInBox() const
{
    // The box shows its prompt until an ASIN is cut or typed: the prompt is no ASIN.
    const QString text = m_context.ui.txtAsin->text();
    return text == NotesLinks::asinPrompt() ? QString() : text;
}

void ItemLinkTools::txtAsin_Change()
{
    m_context.shared.CurrentAsin = asinInBox();
}

void ItemLinkTools::txtAsin_GotFocus()
{
    // After the click that brought the focus has placed the cursor, so the selection stays.
    QPointer<QLineEdit> box = m_context.ui.txtAsin;
    // The QPointer guard and the box as context drop the deferred selection if the box is
    // destroyed first.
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
    m_context.ui.txtAsin->setText(*asin);
    return true;
}

void ItemLinkTools::wbImage_BeforeNavigate2(const QString& url)
{
    // An address without "/ref" leaves the box and the current ASIN as they are.
    if (!cutAsin(url))
        return;
    m_context.shared.CurrentAsin = asinInBox();
}

void ItemLinkTools::wbImage_DocumentComplete(const QString& url)
{
    if (!cutAsin(url))
        return;
    // Any answer but Yes leaves the cut ASIN in the box but skips the title and the catalogue.
    if (m_context.boxes.show(NotesLinks::captureQuestion(), MsgStyle::YesNo) != MsgAnswer::Yes)
        return;
    m_context.shared.CurrentAsin = asinInBox();
    ReadPageTitle([this] {
        QString error;
        if (!mBase::WriteItemLinkPage(m_context.folder, m_context.shared, m_context.ui.txtItemNm->text(),
                                      &error)) {
            m_context.boxes.show(error, MsgStyle::Critical);
            return;
        }
        // The catalogue is written first and then shown in the same view that raised this event.
        m_context.ui.wbImage->Navigate(m_context.folder.file(u"itemLink.html"_s));
    });
}

void ItemLinkTools::ReadPageTitle(std::function<void()> then)
{
    QPointer<QLineEdit> itemName = m_context.ui.txtItemNm;
    QPointer<ItemLinkTools> self = this;
    m_context.ui.wbImage->readRootMarkup([itemName, self, then = std::move(then)](const QString& markup) {
        if (!itemName || !self)
            return; // the window has gone in the meantime
        // A page without a title pair leaves the name as typed, and then still runs.
        if (const auto title = PageTitle::fromRootMarkup(markup))
            itemName->setText(*title);
        then();
    });
}

int ItemLinkTools::chosenLinkSlot() const
{
    const QComboBox* list = m_context.ui.cmbLinkType;
    const int index = list->currentIndex();
    // A typed text that is no item of the list chooses no link type.
    if (index < 0 || list->itemText(index) != list->currentText())
        return 0;
    return index + 1;
}

void ItemLinkTools::Command7_Click()
{
    // The markup is built from the current ASIN: without one it would link to nothing.
    if (m_context.ui.txtAsin->text().isEmpty() || m_context.shared.CurrentAsin.isEmpty()) {
        m_context.boxes.show(NotesLinks::asinEmptyError(), MsgStyle::Critical);
        return;
    }
    mBase::MakeItemLinks(m_context.shared, m_context.ui.txtItemNm->text());
    const int slot = chosenLinkSlot();
    NotesBox* notes = m_context.ui.txtBiko;
    notes->setText(notes->text() + m_context.shared.ItemLinks[static_cast<size_t>(slot)]);
}

void ItemLinkTools::Command3_Click()
{
    NotesBox* notes = m_context.ui.txtBiko;
    const QString selected = notes->selectedText();
    if (selected.isEmpty()) {
        m_context.boxes.show(NotesLinks::rangeError(), MsgStyle::Critical);
        return;
    }
    const QString asin = m_context.ui.txtAsin->text();
    // Unlike Command7, only the prompt is refused here, and the box text, not CurrentAsin, goes
    // into the link.
    if (asin == NotesLinks::asinPrompt()) {
        m_context.boxes.show(NotesLinks::asinMissingError(), MsgStyle::Critical);
        return;
    }
    notes->replaceSelection(NotesLinks::textLinkMarkup(asin, m_context.shared.AssociateId, selected));
}

void ItemLinkTools::cmdItemSet_Click()
{
    NotesBox* notes = m_context.ui.txtBiko;
    const QString selected = notes->selectedText();
    if (selected.isEmpty()) {
        m_context.boxes.show(NotesLinks::rangeError(), MsgStyle::Critical);
        return;
    }
    // The category is the list's shown text; the all-store entry gives a tag without a category.
    notes->replaceSelection(
        NotesLinks::keywordTagMarkup(m_context.ui.cmdAmzCategory->currentText(), selected));
}
