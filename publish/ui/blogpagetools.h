#pragma once

#include "platform/programfolder.h"

#include <QObject>
#include <optional>

class Clock;
class DialogRunner;
class IniFile;
class LedgerDataControl;
class MessageBoxes;
class ModalWindowGate;
class QAction;
class QWidget;
class WebViewFactory;
struct BlogPeriod;
struct LedgerPeriod;

// What the blog page works with besides its menu item.
struct BlogPageCollaborators
{
    ProgramFolder folder;
    const Clock& clock;
    IniFile& ini;
    MessageBoxes& boxes;
    DialogRunner& dialogs;
    WebViewFactory& webViews;
    LedgerDataControl& data;
    const LedgerPeriod& period;
    ModalWindowGate& modalWindows; // one modal window at a time
    QWidget* owner;                // of the period window and the page browser
};

// "ブログ用ページを出力...": the period window, the page of the chosen period, and the page browser
// opened on it.
class BlogPageTools : public QObject
{
    Q_OBJECT

public:
    BlogPageTools(QAction* mBlogPage, const BlogPageCollaborators& with, QObject* parent = nullptr);

    void mBlogPage_Click();

signals:
    // A window it opened has closed: the main window becomes active again.
    void activationDue();

private:
    void chooseAndWrite();
    // Writes the page; its path, or nothing after the user has been told why not.
    std::optional<QString> writePage(const BlogPeriod& period);

    BlogPageCollaborators m_with;
};
