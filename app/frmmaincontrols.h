/*
 * Holds one raw pointer per control and menu of the main window. Every pointer is null until the
 * layout code fills it in. The struct owns none of the widgets; each belongs to its Qt parent. It
 * is copied by value into the window and handed piece by piece to the companions that drive the
 * controls.
 */
#pragma once

// Forward declarations only, so this header pulls in no widget headers; code that calls members
// includes them.
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class ClickableLabel;
class NotesBox;
class WebView;

// Every control of the main window, named as the window names them.
struct FrmMainControls
{
    // The drawn banner, clickable.
    ClickableLabel* Image1 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtDate = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtCategory = nullptr;
    QComboBox* cmbCategory = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* txtSyosai = nullptr;
    QLabel* Label10 = nullptr;
    QComboBox* cmbSyusi = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* txtKingaku = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label16 = nullptr;
    QComboBox* cmdAmzCategory = nullptr;
    QPushButton* cmdItemSet = nullptr;
    QLabel* Label15 = nullptr;
    QLineEdit* txtAsin = nullptr;
    QPushButton* cmdAmazon = nullptr;
    QPushButton* Command3 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtItemNm = nullptr;
    QLabel* lblAmz = nullptr;
    QComboBox* cmbLinkType = nullptr;
    QPushButton* Command7 = nullptr;
    QTabWidget* SSTab2 = nullptr;
    // The notes box, shown on the first page of SSTab2.
    NotesBox* txtBiko = nullptr;
    // Preview and wbImage come from the web view factory, one for the program's pages and one for
    // the store site.
    WebView* Preview = nullptr;
    WebView* wbImage = nullptr;
    QLabel* Label12 = nullptr;
    QPushButton* Command2 = nullptr;
    QLineEdit* txtStart = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* txtEnd = nullptr;
    QPushButton* btnSelect = nullptr;
    QPushButton* Command5 = nullptr;
    // The ledger grid, last in the tab order.
    QTableView* DataGrid1 = nullptr;
    // Menus and their actions; each QAction is what the companions connect to.
    QMenu* mTool = nullptr;
    QAction* mHTMLoutput = nullptr;
    QAction* mHTMLview = nullptr;
    QAction* mSetting = nullptr;
    QMenu* mData = nullptr;
    QAction* mPublishOptions = nullptr;
};
