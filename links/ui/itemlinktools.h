#pragma once

#include "platform/programfolder.h"

#include <QObject>
#include <functional>

class MessageBoxes;
class NotesBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class WebView;
struct ItemState;

// The controls of the link tools, and the notes and the store view they work on.
struct ItemLinkControls
{
    QComboBox* cmdAmzCategory = nullptr;
    QPushButton* cmdItemSet = nullptr;
    QLineEdit* txtAsin = nullptr;
    QPushButton* cmdAmazon = nullptr;
    QPushButton* Command3 = nullptr;
    QLineEdit* txtItemNm = nullptr;
    QComboBox* cmbLinkType = nullptr;
    QPushButton* Command7 = nullptr;
    NotesBox* txtBiko = nullptr;
    WebView* wbImage = nullptr;
};

// The main window's item-link side: the store's start page ("商品検索"), the ASIN captured from
// the store view, the link catalogue, "決定" and the two "商品化!!" buttons that turn words of
// the notes into links, and the two lists they choose from.
class ItemLinkTools : public QObject
{
    Q_OBJECT

public:
    ItemLinkTools(const ItemLinkControls& controls, ItemState& item, ProgramFolder folder,
                  MessageBoxes& boxes, QObject* parent = nullptr);

    void FillLinkTypeList();
    void FillStoreCategories();
    // Sends the store view to the start page beside the program.
    void showStartPage();

    void Command7_Click();
    void Command3_Click();
    void cmdItemSet_Click();
    void cmdAmazon_Click();
    void txtAsin_Change();
    void txtAsin_GotFocus();
    void wbImage_BeforeNavigate2(const QString& url);
    void wbImage_DocumentComplete(const QString& url);

private:
    // The text of the ASIN box, or nothing while the box shows its prompt.
    QString asinInBox() const;
    // Puts the ASIN of an address holding "/ref" into the box; false when it holds none.
    bool cutAsin(const QString& url);
    // Sets the item name from the loaded page's title, then runs then (the page is read later).
    void ReadPageTitle(std::function<void()> then);
    int chosenLinkType() const;

    ItemLinkControls m_ui;
    ItemState& m_item;
    ProgramFolder m_folder;
    MessageBoxes& m_boxes;
};
