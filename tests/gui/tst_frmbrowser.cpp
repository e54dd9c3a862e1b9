/*
 * Tests the browser window against a temporary program folder that holds an HTML folder of pages,
 * a subfolder and a hidden folder. A fake web view records each navigation and fake boxes record
 * each message. Behaviour tests build a Browser, act through the mouse, keys or the address box,
 * and then check the folder, file and drive lists, the address text and the navigation record
 * together. Layout tests compare control geometry with twip rectangles turned into pixels by px,
 * and test BrowserGeometry's height rules directly.
 */
#include "platform/ui/fonts.h"
#include "links/endpoints.h"
#include "publish/ui/browserdrivelist.h"
#include "publish/ui/browserfilelist.h"
#include "publish/ui/browserfolderlist.h"
#include "publish/ui/browsergeometry.h"
#include "publish/ui/frmbrowser.h"
#include "support/uifakes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;
using Fonts::px;

namespace {

// A browser window over a temporary program folder, with a fake web view and scripted boxes.
struct Browser
{
    // views and boxes are declared before window, so both exist when the window is built with them
    // and no owner.
    explicit Browser(const QString& folder) : window(ProgramFolder(folder), views, boxes, nullptr) {}

    // Finds a control by object name and aborts the whole run if it is missing, so callers need no
    // null checks.
    template <typename T> T* get(const QString& name)
    {
        T* control = window.findChild<T*>(name);
        if (!control)
            qFatal("no control %s", qPrintable(name));
        return control;
    }
    QLineEdit* txtURL() { return get<QLineEdit>(u"txtURL"_s); }
    DriveList* Drive1() { return get<DriveList>(u"Drive1"_s); }
    FolderList* Dir1() { return get<FolderList>(u"Dir1"_s); }
    FileList* File1() { return get<FileList>(u"File1"_s); }
    FakeWebView* web() { return get<FakeWebView>(u"WebBrowser1"_s); }

    // Tests that click or resize need a shown, exposed window; the others work on the hidden one.
    void showAndWait()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    FakeWebViewFactory views;
    FakeMessageBoxes boxes;
    frmBrowser window;
};

// Creates or truncates the file with a short page; the file is closed when it goes out of scope.
void touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html></html>\r\n");
}

// A user's double click, after scrolling the item into view: press and release, then the double click and its
// release.
void doubleClick(QAbstractItemView* view, const QModelIndex& index)
{
    // Scrolling first keeps visualRect inside the viewport, so the centre point lands on the item.
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

// The folders the folder list shows, top to bottom, as paths.
QStringList shownFolders(FolderList* folders)
{
    QStringList paths;
    // Walks every expanded row in display order with indexBelow, from the model's first root row
    // until the index is invalid.
    for (QModelIndex row = folders->model()->index(0, 0); row.isValid(); row = folders->indexBelow(row))
        paths.append(row.data(QFileSystemModel::FilePathRole).toString());
    return paths;
}

// The folders from the root down to path.
QStringList chainTo(const QString& path)
{
    // For example, "/tmp/a" gives "/", "/tmp", "/tmp/a"; empty parts from a leading or doubled
    // slash are skipped.
    QStringList chain{u"/"_s};
    QString walked;
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        walked += u'/' + part;
        chain.append(walked);
    }
    return chain;
}

// Each twip value is turned into pixels through px on its own.
QRect twips(int left, int top, int width, int height)
{
    return {px(left), px(top), px(width), px(height)};
}

} // namespace

class tst_frmBrowser : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensOnThePublishedPages();
    void programFolderUnderAHiddenFolder();
    void missingPagesFolderOpensTheProgramFolder();
    void clickingAFileShowsIt();
    void goLoadsTheTypedAddress_data();
    void goLoadsTheTypedAddress();
    void openingAFolderFollowsIt();
    void pickingADriveGoesToItsRoot();
    void aDriveThatCannotBeReadIsRefused();

    void viewHeightRule_data();
    void viewHeightRule();
    void startHeightIsKeptInSixteenBits_data();
    void startHeightIsKeptInSixteenBits();
    void resizingTheWindowGrowsTheViewAndTheFileList_data();
    void resizingTheWindowGrowsTheViewAndTheFileList();
    void widerWindowWidensTheViewAndTheAddress();
    void enlargedWindowIsFilled();

    void captionFrameAndPositions();
    void tabOrder();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_pages;
};

void tst_frmBrowser::init()
{
    // Every test gets a new folder holding two dated pages, a stylesheet, an older page in old,
    // and a hidden .cache folder that the folder list must leave out.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_pages = m_dir->filePath(u"HTML"_s);
    QVERIFY(QDir().mkpath(m_pages + u"/old"_s));
    QVERIFY(QDir().mkpath(m_pages + u"/.cache"_s));
    touch(m_pages + u"/20080320093000.html"_s);
    touch(m_pages + u"/20080321143005.html"_s);
    touch(m_pages + u"/tanukeiHTML.css"_s);
    touch(m_pages + u"/old/20071231235959.html"_s);
}

void tst_frmBrowser::cleanup()
{
    // Any window a test left visible fails here, named by its object name, before the folder is
    // deleted.
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
    m_dir.reset();
}

void tst_frmBrowser::opensOnThePublishedPages()
{
    Browser b(m_dir->path());

    // Both lists start on the HTML folder under the program folder.
    QCOMPARE(b.Dir1()->path(), m_pages);
    QCOMPARE(b.File1()->path(), m_pages);
    QTRY_COMPARE(b.File1()->fileNames(),
                 QStringList({u"20080320093000.html"_s, u"20080321143005.html"_s, u"tanukeiHTML.css"_s}));
    // The folder listing first, then the home page supersedes it.
    QCOMPARE(b.web()->navigations, QStringList({m_pages, Endpoints::homePage()}));
    QCOMPARE(b.txtURL()->text(), Endpoints::homePage());
    QVERIFY(b.boxes.shown.isEmpty());
    // The root is the first drive.
    QCOMPARE(b.Drive1()->drives().value(0), u"/"_s);
    // The way down to the folder and its own subfolders, hidden ones left out.
    QTRY_COMPARE(shownFolders(b.Dir1()), chainTo(m_pages) << m_pages + u"/old"_s);
}

void tst_frmBrowser::programFolderUnderAHiddenFolder()
{
    // The program folder lies under the hidden .local folder, yet the chain down to it must still
    // be shown and no box raised.
    const QString program = m_dir->filePath(u".local/tanukei"_s);
    QVERIFY(QDir().mkpath(program + u"/HTML"_s));
    touch(program + u"/HTML/20080321143005.html"_s);

    Browser b(program);

    QVERIFY(b.boxes.shown.isEmpty());
    QCOMPARE(b.Dir1()->path(), program + u"/HTML"_s);
    QCOMPARE(shownFolders(b.Dir1()), chainTo(program + u"/HTML"_s));
    QTRY_COMPARE(b.File1()->fileNames(), QStringList({u"20080321143005.html"_s}));
}

void tst_frmBrowser::missingPagesFolderOpensTheProgramFolder()
{
    QVERIFY(QDir(m_pages).removeRecursively());
    touch(m_dir->filePath(u"tanukei.mdb"_s));

    Browser b(m_dir->path());

    // With no HTML folder, one OK-only box names it, and the lists, the listing and the first
    // navigation fall back to the program folder itself.
    QCOMPARE(b.boxes.shown.size(), 1);
    QCOMPARE(b.boxes.shown[0].style, MsgStyle::OkOnly);
    QVERIFY(b.boxes.shown[0].text.contains(u"HTMLフォルダ"_s));
    QCOMPARE(b.Dir1()->path(), m_dir->path());
    QCOMPARE(b.File1()->path(), m_dir->path());
    QCOMPARE(shownFolders(b.Dir1()), chainTo(m_dir->path()));
    QTRY_COMPARE(b.File1()->fileNames(), QStringList({u"tanukei.mdb"_s}));
    QCOMPARE(b.web()->navigations, QStringList({m_dir->path(), Endpoints::homePage()}));
    QCOMPARE(b.txtURL()->text(), Endpoints::homePage());
}

void tst_frmBrowser::clickingAFileShowsIt()
{
    Browser b(m_dir->path());
    b.showAndWait();
    FileList* files = b.File1();
    QTRY_COMPARE(files->fileNames(),
                 QStringList({u"20080320093000.html"_s, u"20080321143005.html"_s, u"tanukeiHTML.css"_s}));
    // Row 1 under the root index is the second file in name order.
    const QModelIndex second = files->model()->index(1, 0, files->rootIndex());
    QTRY_VERIFY(files->visualRect(second).isValid());

    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(second).center());

    const QString page = m_pages + u"/20080321143005.html"_s;
    QCOMPARE(b.txtURL()->text(), page);
    QCOMPARE(b.web()->navigations.last(), page);
    // Three navigations in all: the folder and the home page at load, then the clicked page.
    QCOMPARE(b.web()->navigations.size(), 3);
    b.window.close();
}

void tst_frmBrowser::goLoadsTheTypedAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("loads");

    // Addresses with a scheme, without one, and absolute local paths go to the view exactly as
    // typed. An empty or blank address loads nothing and shows one critical box.
    QTest::newRow("internet address") << u"https://www.example.com/page?q=1"_s << true;
    QTest::newRow("bare host name") << u"www.example.com"_s << true;
    QTest::newRow("local page") << u"/tmp/x/20080321143005.html"_s << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blanks") << u"   "_s << false;
}

void tst_frmBrowser::goLoadsTheTypedAddress()
{
    QFETCH(QString, typed);
    QFETCH(bool, loads);
    Browser b(m_dir->path());
    // Cleared so that only the navigation from the Go click is counted.
    b.web()->navigations.clear();

    b.txtURL()->setText(typed);
    QTest::mouseClick(b.get<QPushButton>(u"cmdGo"_s), Qt::LeftButton);

    if (loads) {
        QCOMPARE(b.web()->navigations, QStringList({typed}));
        QVERIFY(b.boxes.shown.isEmpty());
    } else {
        QVERIFY(b.web()->navigations.isEmpty());
        QCOMPARE(b.boxes.shown.size(), 1);
        QCOMPARE(b.boxes.shown[0].style, MsgStyle::Critical);
    }
}

void tst_frmBrowser::openingAFolderFollowsIt()
{
    Browser b(m_dir->path());
    b.showAndWait();
    FolderList* folders = b.Dir1();
    const QString old = m_pages + u"/old"_s;
    QTRY_VERIFY(folders->visualRect(folders->indexOf(old)).isValid());
    b.web()->navigations.clear();

    doubleClick(folders, folders->indexOf(old));

    // Opening a folder moves the file list and the address to it and navigates once to the folder
    // itself.
    QCOMPARE(folders->path(), old);
    QCOMPARE(b.File1()->path(), old);
    QCOMPARE(b.txtURL()->text(), old);
    QCOMPARE(b.web()->navigations, QStringList({old}));
    QTRY_COMPARE(b.File1()->fileNames(), QStringList({u"20071231235959.html"_s}));
    // Only the chain down to the opened folder is listed, since old has no subfolders.
    QCOMPARE(shownFolders(folders), chainTo(old));

    // Back up to the program folder, which the list shows above the current one.
    QTRY_VERIFY(folders->visualRect(folders->indexOf(m_dir->path())).isValid());
    doubleClick(folders, folders->indexOf(m_dir->path()));

    QCOMPARE(folders->path(), m_dir->path());
    QCOMPARE(b.txtURL()->text(), m_dir->path());
    QCOMPARE(b.web()->navigations, QStringList({old, m_dir->path()}));
    QVERIFY(b.boxes.shown.isEmpty());
    b.window.close();
}

void tst_frmBrowser::pickingADriveGoesToItsRoot()
{
    Browser b(m_dir->path());
    DriveList* drives = b.Drive1();
    // The program folder's own folder stands in for a second volume.
    drives->setDrives({u"/"_s, m_dir->path()});
    drives->showDriveOf(b.Dir1()->path());
    QCOMPARE(drives->drive(), m_dir->path());
    b.web()->navigations.clear();

    // Key up selects the previous drive, "/", as a user changing the selection would.
    QTest::keyClick(drives, Qt::Key_Up);

    QCOMPARE(drives->drive(), u"/"_s);
    QCOMPARE(b.Dir1()->path(), u"/"_s);
    QCOMPARE(b.File1()->path(), u"/"_s);
    QCOMPARE(b.txtURL()->text(), u"/"_s);
    // Once from the folder list's change, once from the drive list itself.
    QCOMPARE(b.web()->navigations, QStringList({u"/"_s, u"/"_s}));
    QVERIFY(b.boxes.shown.isEmpty());
}

void tst_frmBrowser::aDriveThatCannotBeReadIsRefused()
{
    Browser b(m_dir->path());
    DriveList* drives = b.Drive1();
    // The second drive names a folder that does not exist inside the temporary folder.
    drives->setDrives({u"/"_s, m_dir->filePath(u"not-mounted"_s)});
    drives->showDriveOf(b.Dir1()->path());
    b.web()->navigations.clear();

    // Key down picks the missing folder; the window refuses it with a critical box naming it and
    // puts the drive list back on "/".
    QTest::keyClick(drives, Qt::Key_Down);

    QCOMPARE(b.boxes.shown.size(), 1);
    QCOMPARE(b.boxes.shown[0].style, MsgStyle::Critical);
    QVERIFY(b.boxes.shown[0].text.contains(u"not-mounted"_s));
    QCOMPARE(drives->drive(), u"/"_s);
    // Nothing else moves: the lists stay on the pages folder, the address keeps the home page, and
    // nothing is navigated.
    QCOMPARE(b.Dir1()->path(), m_pages);
    QCOMPARE(b.File1()->path(), m_pages);
    QCOMPARE(b.txtURL()->text(), Endpoints::homePage());
    QVERIFY(b.web()->navigations.isEmpty());
}

void tst_frmBrowser::viewHeightRule_data()
{
    // Above the load height the view is 8115 plus the outer height's excess over 9000, e.g. 10500
    // gives 9615 and 9800 gives 8915. At or below the load height it is 8115.
    QTest::addColumn<QList<int>>("outerHeights");
    QTest::addColumn<int>("expected");

    // The window loads 9000 twips high.
    QTest::newRow("unchanged") << QList<int>{9000} << 8115;
    QTest::newRow("1500 taller at once") << QList<int>{10500} << 9615;
    QTest::newRow("three steps of 500") << QList<int>{9500, 10000, 10500} << 9615;
    // Left taller, the view would hang below a window made smaller again, its bottom cut off.
    QTest::newRow("back to the load height") << QList<int>{10500, 9000} << 8115;
    QTest::newRow("smaller again, still above the load height") << QList<int>{10500, 9800} << 8915;
    QTest::newRow("below the load height") << QList<int>{10500, 9800, 7000} << 8115;
    QTest::newRow("shorter only never moves") << QList<int>{8000, 6000} << 8115;
}

void tst_frmBrowser::viewHeightRule()
{
    QFETCH(QList<int>, outerHeights);
    QFETCH(int, expected);
    // Each call gets only the outer height and the load height, so the last height alone decides
    // the result, and three steps end where one step does.
    int height = BrowserGeometry::WebViewDesignHeight;
    for (int outer : outerHeights)
        height = BrowserGeometry::webViewHeight(outer, 9000);
    QCOMPARE(height, expected);
}

void tst_frmBrowser::startHeightIsKeptInSixteenBits_data()
{
    QTest::addColumn<double>("twips");
    QTest::addColumn<int>("kept");

    // Halves round to even, and the result is held within the 16-bit range -32768 to 32767.
    QTest::newRow("whole") << 8400.0 << 8400;
    QTest::newRow("half rounds to even, down") << 8400.5 << 8400;
    QTest::newRow("half rounds to even, up") << 8401.5 << 8402;
    QTest::newRow("nearest") << 8400.6 << 8401;
    QTest::newRow("largest") << 32767.0 << 32767;
    QTest::newRow("beyond holds at the limit") << 40000.0 << 32767;
    QTest::newRow("below holds at the limit") << -40000.0 << -32768;
}

void tst_frmBrowser::startHeightIsKeptInSixteenBits()
{
    QFETCH(double, twips);
    QFETCH(int, kept);
    QCOMPARE(int(BrowserGeometry::windowStartHeight(twips)), kept);
}

void tst_frmBrowser::resizingTheWindowGrowsTheViewAndTheFileList_data()
{
    QTest::addColumn<QList<int>>("pixelSteps");
    QTest::addColumn<int>("expectedTwips"); // the growth in height

    // At 15 twips a pixel, 100 pixels are 1500 twips of growth.
    QTest::newRow("1500 twips in one step") << QList<int>{100} << 1500;
    // 500 twips are 33 1/3 pixels: three steps as near as pixels go.
    QTest::newRow("three steps of about 500 twips") << QList<int>{33, 34, 33} << 1500;
    // Shrinking to or below the load height brings the growth back to zero, never below it.
    QTest::newRow("then back to the load height") << QList<int>{100, -100} << 0;
    QTest::newRow("then below the load height") << QList<int>{100, -160} << 0;
    QTest::newRow("smaller only") << QList<int>{-60} << 0;
}

void tst_frmBrowser::resizingTheWindowGrowsTheViewAndTheFileList()
{
    QFETCH(QList<int>, pixelSteps);
    QFETCH(int, expectedTwips);
    Browser b(m_dir->path());
    b.showAndWait();
    // Recorded at load, before the window was shown and framed.
    QCOMPARE(int(b.window.windowStartHeight()), 8400);
    // The pixel steps are added to the height the shown window actually has.
    const int startHeight = b.window.height();

    int height = startHeight;
    for (int step : pixelSteps) {
        height += step;
        b.window.resize(b.window.width(), height);
        // QTRY waits until the window system has applied each size before the next step.
        QTRY_COMPARE(b.window.height(), height);
    }

    // The view and the file list grow by the same number of twips, while the folder list keeps its
    // design size.
    QCOMPARE(b.window.webBrowserHeight(), 8115 + expectedTwips);
    QCOMPARE(b.web()->geometry(), twips(1890, 270, 11925, 8115 + expectedTwips));
    QCOMPARE(b.get<QWidget>(u"File1"_s)->geometry(), twips(0, 3240, 1860, 5130 + expectedTwips));
    QCOMPARE(b.get<QWidget>(u"Dir1"_s)->geometry(), twips(0, 585, 1860, 2610));
    b.window.close();
}

void tst_frmBrowser::widerWindowWidensTheViewAndTheAddress()
{
    Browser b(m_dir->path());
    b.showAndWait();
    b.window.resize(b.window.width() + 200, b.window.height());
    // 200 pixels wider is 3000 twips, which the address box and the view gain while Go moves right
    // by the same amount. The left-hand lists keep their design rectangles.
    QTRY_COMPARE(b.window.width(), frmBrowser::clientSize().width() + 200);

    QCOMPARE(b.get<QWidget>(u"txtURL"_s)->geometry(), twips(0, 0, 13080 + 3000, 270));
    QCOMPARE(b.get<QWidget>(u"cmdGo"_s)->geometry(), twips(13095 + 3000, 0, 720, 255));
    QCOMPARE(b.web()->geometry(), twips(1890, 270, 11925 + 3000, 8115));
    for (const auto& [name, rect] :
         {std::pair{u"Drive1"_s, twips(0, 270, 1860, 300)}, std::pair{u"Dir1"_s, twips(0, 585, 1860, 2610)},
          std::pair{u"File1"_s, twips(0, 3240, 1860, 5130)}})
        QCOMPARE(b.get<QWidget>(name)->geometry(), rect);

    // Narrower than at load: the design layout, nothing hanging beyond the window.
    b.window.resize(frmBrowser::clientSize().width() - 100, b.window.height());
    QTRY_COMPARE(b.window.width(), frmBrowser::clientSize().width() - 100);
    QCOMPARE(b.web()->geometry(), twips(1890, 270, 11925, 8115));
    QCOMPARE(b.get<QWidget>(u"txtURL"_s)->geometry(), twips(0, 0, 13080, 270));
    b.window.close();
}

// Enlarged both ways at once, as a maximised window on a large screen is, the view and the file
// list keep their distances to the window's right and bottom edges; back at its size, the design
// layout comes back.
void tst_frmBrowser::enlargedWindowIsFilled()
{
    Browser b(m_dir->path());
    b.showAndWait();
    // The shown size is the design size the enlarged window is measured against.
    const QSize design = b.window.size();
    b.window.resize(design + QSize(700, 400));
    QTRY_COMPARE(b.window.size(), design + QSize(700, 400));
    QWidget* view = b.web();
    QWidget* files = b.get<QWidget>(u"File1"_s);
    // right() and bottom() give the last pixel inside, hence the +1; each gap to the window's edge
    // equals the design gap, so the view and file list take all of the extra 700 x 400.
    QCOMPARE(b.window.width() - view->geometry().right(), design.width() - px(1890 + 11925) + 1);
    QCOMPARE(b.window.height() - view->geometry().bottom(), design.height() - px(270 + 8115) + 1);
    QCOMPARE(b.window.height() - files->geometry().bottom(), design.height() - px(3240 + 5130) + 1);
    // Go's right edge lines up with the view's right edge.
    QCOMPARE(b.get<QWidget>(u"cmdGo"_s)->geometry().right(), view->geometry().right());
    // The address box takes the whole 700 extra pixels of width.
    QCOMPARE(b.get<QWidget>(u"txtURL"_s)->width(), px(13080) + 700);

    b.window.resize(design);
    QTRY_COMPARE(b.window.size(), design);
    QCOMPARE(view->geometry(), twips(1890, 270, 11925, 8115));
    QCOMPARE(files->geometry(), twips(0, 3240, 1860, 5130));
    b.window.close();
}

void tst_frmBrowser::captionFrameAndPositions()
{
    // A real owner widget shows that the window keeps it as its parent yet is still a top-level
    // window of its own.
    QWidget owner;
    FakeWebViewFactory views;
    FakeMessageBoxes boxes;
    frmBrowser window(ProgramFolder(m_dir->path()), views, boxes, &owner);

    QCOMPARE(window.objectName(), u"frmBrowser"_s);
    QCOMPARE(window.windowTitle(), u"たぬけい帳web browser & 商品リンク作成ツール"_s);
    QCOMPARE(window.parentWidget(), &owner);
    QVERIFY(window.isWindow());
    // The client size is 13830 x 8400 twips; no minimum or maximum size is set, and the minimize
    // and maximize buttons are both on.
    QCOMPARE(window.size(), QSize(px(13830), px(8400)));
    QVERIFY(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(window.minimumSize(), QSize(0, 0));
    QCOMPARE(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

    const QList<std::pair<QString, QRect>> controls = {
        {u"txtURL"_s, twips(0, 0, 13080, 270)},   {u"cmdGo"_s, twips(13095, 0, 720, 255)},
        {u"Drive1"_s, twips(0, 270, 1860, 300)},  {u"Dir1"_s, twips(0, 585, 1860, 2610)},
        {u"File1"_s, twips(0, 3240, 1860, 5130)}, {u"WebBrowser1"_s, twips(1890, 270, 11925, 8115)},
    };
    for (const auto& [name, rect] : controls) {
        QWidget* control = window.findChild<QWidget*>(name);
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(control->geometry(), rect);
    }
    QCOMPARE(window.findChild<QPushButton*>(u"cmdGo"_s)->text(), u"GO"_s);
}

void tst_frmBrowser::tabOrder()
{
    Browser b(m_dir->path());
    // Expected focus order: the address, Go, the drives, then the files before the folders.
    const QStringList stops = {u"txtURL"_s, u"cmdGo"_s, u"Drive1"_s, u"File1"_s, u"Dir1"_s};
    QStringList order;
    QWidget* start = b.txtURL();
    QWidget* widget = start;
    // Follows nextInFocusChain from the address box round to it again, keeping only the named
    // stops so that widgets inside them do not count.
    do {
        if (stops.contains(widget->objectName()))
            order.append(widget->objectName());
        widget = widget->nextInFocusChain();
    } while (widget != start);
    QCOMPARE(order, stops);
}

// QTEST_MAIN builds a QApplication, which these widget tests need.
QTEST_MAIN(tst_frmBrowser)
#include "tst_frmbrowser.moc"
