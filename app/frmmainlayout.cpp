/*
 * Builds the main window's widgets by hand at fixed design positions and returns pointers to them
 * in a FrmMainControls. Every position and size passes through px. Small helpers create labels,
 * text boxes, buttons and lists in the window's fonts. The notes box and two web views are put on
 * tab pages, and menus are inserted in a fixed order. A tab order is then chained through the
 * controls, and last an AnchoredControls object is told how the heading bar, tabs, period bar and
 * grid follow a resized window. Everything hangs under one client widget that becomes the window's
 * central widget.
 */
#include "app/frmmainlayout.h"

#include "platform/ui/anchoredcontrols.h"
#include "platform/ui/clickablelabel.h"
#include "platform/ui/fonts.h"
#include "platform/ui/notesbox.h"
#include "publish/ui/webview.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;
using Fonts::px;

namespace {

// Shared by every helper below: creates a W under parent, names it for lookup by object name, and
// places it with design units converted through px.
template <typename W>
W* make(QWidget* parent, const QString& name, int left, int top, int width, int height,
        const QFont& font = Fonts::msGothic())
{
    auto* widget = new W(parent);
    widget->setObjectName(name);
    widget->setGeometry(px(left), px(top), px(width), px(height));
    widget->setFont(font);
    return widget;
}

// Fill colour of a label; None leaves the label unfilled and showing its parent.
enum class Background
{
    None,
    White,
    LightGrey,
    Grey
};

// Maps a Background to its colour; None gives no value, and label then skips the palette entirely.
std::optional<QColor> colourOf(Background background)
{
    switch (background) {
    case Background::White:
        return QColor(0xff, 0xff, 0xff);
    case Background::LightGrey:
        return QColor(0xe0, 0xe0, 0xe0);
    case Background::Grey:
        return QColor(0xc0, 0xc0, 0xc0);
    case Background::None:
        break;
    }
    return std::nullopt;
}

// A heading or caption label, left-aligned and vertically centred, optionally filled.
QLabel* label(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
              int height, Background background, const QFont& font = Fonts::msGothic())
{
    // Worked example: px(height) of 12 gives a 12-pixel font and 6 gives 8, the floor; 14 and
    // above keep the font unchanged.
    QFont fitted = font;
    // The short heading bars are lower than a line of the window's font: shrink the font to fit.
    if (px(height) < 14)
        fitted.setPixelSize(std::max(8, px(height)));
    auto* l = make<QLabel>(parent, name, left, top, width, height, fitted);
    l->setText(caption);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A filled palette rather than a style sheet: a style sheet has every label polished through
    // the style sheet machinery, a good part of the window's start.
    if (const std::optional<QColor> fill = colourOf(background)) {
        // The Window role is what autoFillBackground paints, so only this role is changed.
        QPalette palette = l->palette();
        palette.setColor(QPalette::Window, *fill);
        l->setPalette(palette);
        l->setAutoFillBackground(true);
    }
    return l;
}

// A line edit that starts with design text, which the companions replace later.
QLineEdit* textBox(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                   int height, const QFont& font = Fonts::msGothic())
{
    auto* box = make<QLineEdit>(parent, name, left, top, width, height, font);
    box->setText(text);
    box->setCursorPosition(0); // a long design text shows from its start
    return box;
}

// Not auto-default, so the button never becomes the default button just by taking focus.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                    int width, int height, const QFont& font = Fonts::msGothic())
{
    auto* b = make<QPushButton>(parent, name, left, top, width, height, font);
    b->setText(caption);
    b->setAutoDefault(false);
    return b;
}

// A combo box; editable lets the user type a value that is not in its list.
QComboBox* list(QWidget* parent, const QString& name, int left, int top, int width, int height, bool editable,
                const QFont& font = Fonts::msGothic())
{
    auto* combo = make<QComboBox>(parent, name, left, top, width, height, font);
    combo->setEditable(editable);
    return combo;
}

// The 260 x 40 banner, drawn here rather than shipped as a bitmap. It is drawn with as many
// pixels as the densest screen shows for it, so that its text stays sharp when the display scales.
QPixmap bannerPicture()
{
    // devicePixelRatio of the application is taken as the highest ratio among the screens.
    const qreal density = qApp->devicePixelRatio();
    // At density 1.5 the pixmap is 390 x 60 device pixels. setDevicePixelRatio lets the painting
    // below still use 260 x 40 logical coordinates.
    QPixmap picture((QSizeF(260, 40) * density).toSize());
    picture.setDevicePixelRatio(density);
    QPainter painter(&picture);
    // A horizontal gradient across the full width, dark on the left and light on the right.
    QLinearGradient gradient(0, 0, 260, 0);
    gradient.setColorAt(0, QColor(0x2e, 0x6b, 0x3a));
    gradient.setColorAt(1, QColor(0xa8, 0xd8, 0x8a));
    const QRect area(0, 0, 260, 40);
    painter.fillRect(area, gradient);
    QFont font = Fonts::msPGothic();
    font.setPixelSize(20);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The text starts 8 pixels in from the left edge.
    painter.drawText(area.adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, u"たぬけい帳 for WEB"_s);
    return picture;
}

// Puts content on a new tab page with a px(45) margin all round. Adding it to the layout reparents
// it from the tab widget to the page.
QWidget* tabPage(QTabWidget* tabs, const QString& caption, QWidget* content)
{
    auto* page = new QWidget(tabs);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(px(45), px(45), px(45), px(45));
    layout->addWidget(content);
    content->setParent(page);
    tabs->addTab(page, caption);
    return page;
}

// When the window is enlarged, the grid grows across and down, and the tabs with the notes,
// preview and store view grow across and down to the period bar, which moves down with the
// grid's top and keeps its boxes and buttons at the grid's top right. This share of the extra
// height goes to the tabs; the grid takes the rest. Everything else stays where it was designed.
constexpr double TabsShareOfHeight = 0.5;

// Reading the four values as left, top, right and bottom shares of the extra size: the grid's {0,
// share, 1, 1} moves its top down by half the added height and its bottom by all of it, and
// stretches its right edge by the added width. The period bar moves down by the same half.
void anchorControls(QWidget* client, const FrmMainControls& c)
{
    auto* anchors = new AnchoredControls(client, frmMainClientSize());
    const Anchor widens{0, 0, 1, 0};
    const Anchor barLeft{0, TabsShareOfHeight, 0, TabsShareOfHeight};
    const Anchor barWide{0, TabsShareOfHeight, 1, TabsShareOfHeight};
    const Anchor barRight{1, TabsShareOfHeight, 1, TabsShareOfHeight};
    anchors->add(c.Label7, widens);
    anchors->add(c.SSTab2, Anchor{0, 0, 1, TabsShareOfHeight});
    anchors->add(c.Label12, barWide);
    anchors->add(c.Command2, barLeft);
    // These controls keep their distance from the right edge, so they travel across with the
    // grid's right side.
    const QList<QWidget*> periodBoxesAndButtons = {c.txtStart, c.Label11, c.txtEnd, c.btnSelect, c.Command5};
    for (QWidget* control : periodBoxesAndButtons)
        anchors->add(control, barRight);
    anchors->add(c.DataGrid1, Anchor{0, TabsShareOfHeight, 1, 1});
}

} // namespace

// Inserts a menu before the first existing menu of higher rank, so menus added in any order come
// out as ツール, 編集, データ, 集計. A caption not in the list ranks after all known ones. Since the
// comparison is strictly greater, a new menu goes after menus of equal rank.
QMenu* addMenuInPlace(QMenuBar& bar, const QString& caption, const QString& name)
{
    static const QStringList order = {u"ツール"_s, u"編集"_s, u"データ"_s, u"集計"_s};
    const auto rank = [](const QString& text) {
        const qsizetype at = order.indexOf(text);
        // An unknown caption ranks as order.size(), 4, behind every known caption.
        return at < 0 ? order.size() : at;
    };
    auto* menu = new QMenu(caption, &bar);
    menu->setObjectName(name);
    QAction* before = nullptr;
    for (QAction* existing : bar.actions()) {
        if (rank(existing->text()) > rank(caption)) {
            before = existing;
            break;
        }
    }
    // A null before makes insertMenu append the menu at the end of the bar.
    bar.insertMenu(before, menu);
    return menu;
}

QSize frmMainClientSize()
{
    // The design size through px; it is the client's minimum size and the base against which
    // AnchoredControls measures extra size.
    return {px(11625), px(9600)};
}

FrmMainControls buildFrmMainControls(QMainWindow& window, WebViewFactory& webViews)
{
    FrmMainControls c;
    // Every control is a child of this client widget, so it is deleted with the window.
    auto* client = new QWidget(&window);
    client->setObjectName(u"frmMainClient"_s);
    client->setFont(Fonts::msGothic());
    client->setMinimumSize(frmMainClientSize());
    window.setCentralWidget(client);
    QWidget* w = client;

    // The banner is drawn at 260 x 40 and scaled to the label's px size by setScaledContents.
    c.Image1 = make<ClickableLabel>(w, u"Image1"_s, 0, 0, 3045, 390);
    c.Image1->setPixmap(bannerPicture());
    c.Image1->setScaledContents(true);
    c.Image1->setCursor(Qt::PointingHandCursor);

    c.Label7 = label(w, u"Label7"_s, u"家計簿入力"_s, 45, 450, 11535, 135, Background::White);
    c.Label2 = label(w, u"Label2"_s, u"日付"_s, 180, 720, 750, 210, Background::LightGrey);
    c.txtDate = textBox(w, u"txtDate"_s, u"日付"_s, 990, 690, 1455, 270);
    c.Label3 = label(w, u"Label3"_s, u"カテゴリ"_s, 180, 1080, 750, 210, Background::Grey);
    c.txtCategory = textBox(w, u"txtCategory"_s, u"カテゴリ"_s, 990, 1005, 1455, 270);
    c.cmbCategory = list(w, u"cmbCategory"_s, 990, 1305, 1545, 285, false);
    c.Label4 = label(w, u"Label4"_s, u"詳細"_s, 180, 1620, 735, 195, Background::Grey);
    c.txtSyosai = textBox(w, u"txtSyosai"_s, u"詳細"_s, 990, 1620, 1575, 270);
    c.Label10 = label(w, u"Label10"_s, u"収支"_s, 180, 1935, 735, 210, Background::Grey);
    c.cmbSyusi = list(w, u"cmbSyusi"_s, 990, 1935, 975, 285, false);
    c.Label5 = label(w, u"Label5"_s, u"金額"_s, 180, 2295, 735, 195, Background::Grey);
    c.txtKingaku = textBox(w, u"txtKingaku"_s, u"金額"_s, 990, 2250, 1575, 270);
    c.cmdClear = button(w, u"cmdClear"_s, u"クリア"_s, 135, 2610, 735, 255);
    c.Command1 = button(w, u"Command1"_s, u"登録"_s, 1035, 2610, 495, 255);
    c.cmdUpdate = button(w, u"cmdUpdate"_s, u"更新"_s, 1620, 2610, 495, 255);
    c.Label17 = label(w, u"Label17"_s, u"備考の選択範囲を"_s, 90, 3015, 2490, 135, Background::White);
    c.Label14 = label(w, u"Label14"_s, u"商品リンク化します。"_s, 90, 3150, 2490, 135, Background::White);
    c.Label16 = label(w, u"Label16"_s, u"クイックリンク"_s, 180, 3375, 2415, 165, Background::Grey);
    c.cmdAmzCategory = list(w, u"cmdAmzCategory"_s, 135, 3600, 1515, 285, false);
    // This combo alone is forced white through a style sheet.
    c.cmdAmzCategory->setStyleSheet(u"QComboBox { background-color: #ffffff; }"_s);
    c.cmdItemSet = button(w, u"cmdItemSet"_s, u"商品化!!"_s, 1710, 3600, 885, 255);
    c.Label15 = label(w, u"Label15"_s, u"テキストリンク"_s, 135, 3915, 2460, 180, Background::Grey);
    c.txtAsin =
        textBox(w, u"txtAsin"_s, u"ASIN または ISBNコードを入力してください。"_s, 135, 4140, 1500, 270);
    c.cmdAmazon = button(w, u"cmdAmazon"_s, u"商品検索"_s, 1710, 4140, 870, 255);
    c.Command3 = button(w, u"Command3"_s, u"商品化!!"_s, 1710, 4410, 870, 255, Fonts::msMincho());
    c.Label8 = label(w, u"Label8"_s, u"ASINコードを元に"_s, 90, 4815, 2490, 135, Background::White);
    c.Label9 = label(w, u"Label9"_s, u"画像リンクを作成します。"_s, 90, 4950, 2490, 135, Background::White);
    c.Label6 = label(w, u"Label6"_s, u"画像リンク"_s, 135, 5130, 2460, 180, Background::Grey);
    c.Label1 = label(w, u"Label1"_s, u"商品名"_s, 135, 5355, 645, 135, Background::None, Fonts::msPGothic());
    c.txtItemNm = textBox(w, u"txtItemNm"_s, u"商品名"_s, 675, 5310, 1950, 255);
    c.lblAmz = label(w, u"lblAmz"_s, u"リンクタイプを選択"_s, 135, 5625, 1455, 135, Background::None,
                     Fonts::msPGothic());
    c.cmbLinkType = list(w, u"cmbLinkType"_s, 135, 5805, 1860, 285, true, Fonts::msPGothic());
    // The edit text shows until a list is filled, and NoInsert keeps typed text plus Enter from
    // adding an item.
    c.cmbLinkType->setEditText(u"Combo1"_s);
    c.cmbLinkType->setInsertPolicy(QComboBox::NoInsert);
    c.Command7 = button(w, u"Command7"_s, u"決定"_s, 2025, 5805, 555, 255);

    c.SSTab2 = make<QTabWidget>(w, u"SSTab2"_s, 2655, 630, 8925, 5820);
    // Created under SSTab2, then moved onto its tab page by tabPage.
    c.txtBiko = new NotesBox(c.SSTab2);
    c.txtBiko->setObjectName(u"txtBiko"_s);
    c.txtBiko->setFont(Fonts::msGothic());
    c.txtBiko->setPlainText(u"Text1"_s);
    c.txtBiko->setTabChangesFocus(true);
    // The web view kind given here sets which content each view is made for.
    c.Preview = webViews.create(c.SSTab2, WebContent::ProgramPages);
    c.Preview->setObjectName(u"Preview"_s);
    c.wbImage = webViews.create(c.SSTab2, WebContent::StoreSite);
    c.wbImage->setObjectName(u"wbImage"_s);
    // Tab order on SSTab2 follows the calls: notes, preview, then the store view.
    tabPage(c.SSTab2, u"備考入力"_s, c.txtBiko);
    tabPage(c.SSTab2, u"備考ﾌﾟﾚﾋﾞｭｰ"_s, c.Preview);
    tabPage(c.SSTab2, u"ASINコード検索"_s, c.wbImage);

    c.Label12 = label(w, u"Label12"_s, u"登録データ照会"_s, 90, 6525, 11490, 135, Background::White);
    c.Command2 = button(w, u"Command2"_s, u"全部"_s, 90, 6750, 615, 225);
    c.txtStart = textBox(w, u"txtStart"_s, u"開始"_s, 7155, 6705, 1095, 270);
    c.Label11 = label(w, u"Label11"_s, u"～"_s, 8325, 6750, 255, 180, Background::None);
    c.txtEnd = textBox(w, u"txtEnd"_s, u"終了"_s, 8595, 6705, 1095, 270);
    c.btnSelect = button(w, u"btnSelect"_s, u"絞込み"_s, 9765, 6705, 735, 255);
    c.Command5 = button(w, u"Command5"_s, u"HTML出力"_s, 10575, 6705, 975, 255);

    c.DataGrid1 = make<QTableView>(w, u"DataGrid1"_s, 45, 7065, 11535, 2475, Fonts::msPGothic());
    // One whole row at a time is selected, and cells cannot be edited in place.
    c.DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    c.DataGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    c.DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid, the last stop of the tab order, instead of walking its cells.
    c.DataGrid1->setTabKeyNavigation(false);
    // These sizes are plain pixels, not passed through px.
    c.DataGrid1->verticalHeader()->setDefaultSectionSize(18);
    c.DataGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    c.DataGrid1->verticalHeader()->setFixedWidth(16);
    c.DataGrid1->horizontalHeader()->setFont(Fonts::msPGothic());
    c.DataGrid1->horizontalHeader()->setDefaultSectionSize(110);
    c.DataGrid1->horizontalHeader()->setStretchLastSection(true);
    c.DataGrid1->setWordWrap(false);

    auto* menu = window.menuBar();
    menu->setFont(Fonts::msGothic());
    c.mTool = addMenuInPlace(*menu, u"ツール"_s, u"mTool"_s);
    c.mHTMLoutput = c.mTool->addAction(u"HTML出力"_s);
    c.mHTMLoutput->setObjectName(u"mHTMLoutput"_s);
    c.mHTMLview = c.mTool->addAction(u"HTML確認"_s);
    c.mHTMLview->setObjectName(u"mHTMLview"_s);
    c.mSetting = c.mTool->addAction(u"設定"_s);
    c.mSetting->setObjectName(u"mSetting"_s);

    c.mEdit = addMenuInPlace(*menu, u"編集"_s, u"mEdit"_s);
    c.mUndo = c.mEdit->addAction(u"元に戻す"_s);
    c.mUndo->setObjectName(u"mUndo"_s);
    c.mUndo->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_Z));
    c.mRedo = c.mEdit->addAction(u"やり直し"_s);
    c.mRedo->setObjectName(u"mRedo"_s);
    // Redo answers both Ctrl+Y and Ctrl+Shift+Z.
    c.mRedo->setShortcuts({QKeySequence(Qt::ControlModifier | Qt::Key_Y),
                           QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z)});
    c.mData = addMenuInPlace(*menu, u"データ"_s, u"mData"_s);
    c.mRestore = c.mData->addAction(u"バックアップから復元..."_s);
    c.mRestore->setObjectName(u"mRestore"_s);
    // Then the publishing items.
    c.mPublishOptions = c.mData->addAction(u"出力オプション..."_s);
    // Publishing and CSV items follow the restore item in the data menu.
    c.mPublishOptions->setObjectName(u"mPublishOptions"_s);
    c.mBlogPage = c.mData->addAction(u"ブログ用ページを出力..."_s);
    c.mBlogPage->setObjectName(u"mBlogPage"_s);
    c.mExportCsv = c.mData->addAction(u"CSVに書き出し..."_s);
    c.mExportCsv->setObjectName(u"mExportCsv"_s);
    c.mImportCsv = c.mData->addAction(u"CSVから取り込み..."_s);
    c.mImportCsv->setObjectName(u"mImportCsv"_s);

    // Labels and pictures take no focus; the rest follows the window's tab order.
    const QList<QWidget*> tabOrder = {
        c.txtDate,     c.txtCategory, c.txtSyosai, c.txtKingaku, c.Command1,  c.cmdUpdate,   c.cmdAmzCategory,
        c.cmdItemSet,  c.txtAsin,     c.cmdAmazon, c.Command3,   c.txtItemNm, c.cmbLinkType, c.Command7,
        c.Command2,    c.txtStart,    c.txtEnd,    c.btnSelect,  c.Command5,  c.SSTab2,      c.txtBiko,
        c.cmbCategory, c.cmdClear,    c.cmbSyusi,  c.DataGrid1};
    // Chains each widget to the next: the 25 widgets take 24 setTabOrder calls.
    for (int i = 0; i + 1 < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i], tabOrder[i + 1]);
    // The notes box moves in the tab order without its viewport, which stays behind cmbSyusi and
    // passes the focus on to the box: Shift+Tab from the grid would go to the notes box and never
    // reach cmbSyusi, cmdClear and cmbCategory. A click on the viewport still reaches the box.
    c.txtBiko->viewport()->setFocusProxy(nullptr);

    // 集計 is the last menu, after every other one.
    c.mTotals = menu->addMenu(u"集計"_s);
    // addMenu appends, so this menu lands after whatever the bar already holds.
    c.mTotals->setObjectName(u"mTotals"_s);
    c.mTotalsWindow = c.mTotals->addAction(u"集計..."_s);
    c.mTotalsWindow->setObjectName(u"mTotalsWindow"_s);
    // Called last, because it reads control pointers that are set only above.
    anchorControls(client, c);
    return c;
}
