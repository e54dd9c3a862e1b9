#pragma once

#include <QObject>

struct MainContext;

// The main window's item-link side: the ASIN captured from the store view, the link catalogue,
// "決定" and the two "商品化!!" buttons that turn words of the notes into links.
class ItemLinkTools : public QObject
{
    Q_OBJECT

public:
    explicit ItemLinkTools(MainContext& context);

    void Command7_Click();
    void Command3_Click();
    void cmdItemSet_Click();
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
    int chosenLinkSlot() const;

    MainContext& m_context;
};
