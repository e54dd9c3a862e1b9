#include "publish/ui/frmbrowser.h"

#include "links/endpoints.h"
#include "platform/messageboxes.h"
#include "platform/ui/fonts.h"
#include "publish/ui/browserdrivelist.h"
#include "publish/ui/browserfilelist.h"
#include "publish/ui/browserfolderlist.h"
#include "publish/ui/browsergeometry.h"
#include "publish/ui/webview.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

using namespace Qt::StringLiterals;
using Fonts::px;

namespace {

constexpr int TwipsPerPixel = 15;

template <typename W> W* place(W* widget, const QString& name, int left, int top, int width, int height)
{
    widget->setObjectName(name);
    widget->setGeometry(px(left), px(top), px(width), px(height));
    widget->setFont(Fonts::msPGothic());
    return widget;
}

// A folder path and a file name, with one separator even at the root.
QString joined(const QString& folder, const QString& name)
{
    const QChar separator = QDir::separator();
    if (folder.endsWith(separator) || folder.endsWith(u'/'))
        return folder + name;
    return folder + separator + name;
}

} // namespace

QSize frmBrowser::clientSize()
{
    return {px(13830), px(8400)};
}

frmBrowser::frmBrowser(ProgramFolder folder, WebViewFactory& webViews, MessageBoxes& boxes, QWidget* owner)
    : QDialog(owner), m_folder(std::move(folder)), m_boxes(boxes)
{
    setObjectName(u"frmBrowser"_s);
    setWindowTitle(u"たぬけい帳web browser & 商品リンク作成ツール"_s);
    // An ordinary sizable window rather than a dialog frame, so that it can be minimised and
    // maximised; QDialog still centres it on its owner when it is shown.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    resize(clientSize());
    buildControls(webViews);

    connect(cmdGo, &QPushButton::clicked, this, &frmBrowser::cmdGo_Click);
    connect(Drive1, &DriveList::changed, this, &frmBrowser::Drive1_Change);
    connect(Dir1, &FolderList::changed, this, &frmBrowser::Dir1_Change);
    connect(Dir1, &FolderList::opened, this, &frmBrowser::openFolder);
    connect(File1, &QAbstractItemView::clicked, this, &frmBrowser::File1_Click);

    Form_Load();
}

void frmBrowser::buildControls(WebViewFactory& webViews)
{
    txtURL = place(new QLineEdit(this), u"txtURL"_s, 0, 0, 13080, 270);
    cmdGo = place(new QPushButton(u"GO"_s, this), u"cmdGo"_s, 13095, 0, 720, 255);
    cmdGo->setAutoDefault(false);
    Drive1 = place(new DriveList(this), u"Drive1"_s, 0, 270, 1860, 300);
    Drive1->setDrives(DriveList::mountedRoots());
    Dir1 = place(new FolderList(this), u"Dir1"_s, 0, 585, 1860, 2610);
    File1 = place(new FileList(this), u"File1"_s, 0, 3240, 1860, 5130);
    WebBrowser1 = place(webViews.create(this, WebContent::ProgramPages), u"WebBrowser1"_s, 1890, 270,
                        BrowserGeometry::WebViewDesignWidth, BrowserGeometry::WebViewDesignHeight);
    m_webBrowserHeight = BrowserGeometry::WebViewDesignHeight;
    // Before the window is shown, so that it stays modal (the page browser always shows its view).
    WebBrowser1->startEngine();

    setTabOrder(txtURL, cmdGo);
    setTabOrder(cmdGo, Drive1);
    setTabOrder(Drive1, File1);
    setTabOrder(File1, Dir1);
}

void frmBrowser::Form_Load()
{
    const QString pages = m_folder.file(u"HTML"_s);
    if (!Dir1->setPath(pages)) {
        // Nothing has been published yet (or the folder cannot be read): show the program folder
        // instead, so that the window still opens on something useful.
        m_boxes.show(u"HTMLフォルダ（%1）を開けないため、プログラムのフォルダを表示します。"_s.arg(pages),
                     MsgStyle::OkOnly);
        Dir1->setPath(m_folder.path());
    }
    File1->setPath(Dir1->path());
    txtURL->setText(Endpoints::homePage());
    WebBrowser1->Navigate(txtURL->text());

    // Before the window is shown the platform has not yet put its frame around it; that frame
    // thickness is the one the resize rule goes on counting, so that the frame a window manager
    // adds afterwards is not taken for growth.
    m_loadFrameHeight = frameGeometry().height() - height();
    WindowStartHeight = BrowserGeometry::windowStartHeight(double(outerHeightTwips()));
    m_windowStartWidth = width() * TwipsPerPixel;
    m_loaded = true;
}

void frmBrowser::cmdGo_Click()
{
    if (txtURL->text().trimmed().isEmpty()) {
        m_boxes.show(u"アドレスを入力してください。"_s, MsgStyle::Critical);
        return;
    }
    WebBrowser1->Navigate(txtURL->text());
}

void frmBrowser::Drive1_Change()
{
    const QString drive = Drive1->drive();
    if (!FolderList::isListable(drive) || !Dir1->setPath(drive)) {
        m_boxes.show(u"ドライブ %1 は準備ができていないか、読み取れません。"_s.arg(drive),
                     MsgStyle::Critical);
        Drive1->showDriveOf(Dir1->path());
        return;
    }
    File1->setPath(drive);
    txtURL->setText(Dir1->path());
    WebBrowser1->Navigate(txtURL->text());
}

void frmBrowser::Dir1_Change()
{
    Drive1->showDriveOf(Dir1->path());
    File1->setPath(Dir1->path());
    txtURL->setText(Dir1->path());
    WebBrowser1->Navigate(txtURL->text());
}

void frmBrowser::File1_Click()
{
    const QString name = File1->fileName();
    if (name.isEmpty())
        return;
    txtURL->setText(joined(File1->path(), name));
    WebBrowser1->Navigate(txtURL->text());
}

void frmBrowser::showPage(const QString& path)
{
    txtURL->setText(QDir::toNativeSeparators(path));
    WebBrowser1->Navigate(txtURL->text());
}

void frmBrowser::openFolder(const QString& path)
{
    if (!Dir1->setPath(path))
        m_boxes.show(u"フォルダ %1 を開けません。"_s.arg(path), MsgStyle::Critical);
}

int frmBrowser::outerHeightTwips() const
{
    return (height() + m_loadFrameHeight) * TwipsPerPixel;
}

void frmBrowser::Form_Resize()
{
    if (!m_loaded)
        return;
    const int wider = BrowserGeometry::growth(width() * TwipsPerPixel, m_windowStartWidth);
    const int taller = BrowserGeometry::growth(outerHeightTwips(), WindowStartHeight);
    m_webBrowserHeight = BrowserGeometry::WebViewDesignHeight + taller;
    txtURL->setGeometry(px(0), px(0), px(13080 + wider), px(270));
    cmdGo->move(px(13095 + wider), px(0));
    File1->setGeometry(px(0), px(3240), px(1860), px(5130 + taller));
    WebBrowser1->setGeometry(px(1890), px(270), px(BrowserGeometry::WebViewDesignWidth + wider),
                             px(m_webBrowserHeight));
}

void frmBrowser::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}
