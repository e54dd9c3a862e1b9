/*
 * Checks the main window's layout against a table of design positions in twips. Each expected
 * rectangle is converted to pixels with px and compared with the controls placed directly on the
 * central widget. The tests also check that enlarging the window moves or stretches only the grid,
 * the tabs, the period bar and its controls, and that the window never shrinks below its design
 * client size. Each test builds a fresh MainWindowFixture in init and drops it in cleanup, so no
 * size change carries over. Placement between starts is checked by remembering into the fixture's
 * ini and restoring into a second frmMain. anchoredRect is exercised directly with table-driven
 * anchors.
 */
#include "app/frmmainlayout.h"
#include "platform/ui/anchoredcontrols.h"
#include "platform/ui/fonts.h"
#include "settings/ui/windowplacer.h"
#include "support/mainwindowfixture.h"

#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using Fonts::px;

// Lets Anchor be a QTest data column, so anchoredRect_data can add it and anchoredRect can QFETCH
// it.
Q_DECLARE_METATYPE(Anchor)

namespace {

// The controls placed on the window itself, at their design positions in twips.
const QList<std::pair<QString, QRect>>& designTable()
{
    // Function-local static built on the first call and shared by designPositions_data and
    // everyPlacedControlIsInTheTable; each rect is x, y, width and height in twips, and each name
    // doubles as a data row tag.
    static const QList<std::pair<QString, QRect>> table = {
        {u"Image1"_s, {0, 0, 3045, 390}},           {u"Label7"_s, {45, 450, 11535, 135}},
        {u"Label2"_s, {180, 720, 750, 210}},        {u"txtDate"_s, {990, 690, 1455, 270}},
        {u"Label3"_s, {180, 1080, 750, 210}},       {u"txtCategory"_s, {990, 1005, 1455, 270}},
        {u"cmbCategory"_s, {990, 1305, 1545, 285}}, {u"Label4"_s, {180, 1620, 735, 195}},
        {u"txtSyosai"_s, {990, 1620, 1575, 270}},   {u"Label10"_s, {180, 1935, 735, 210}},
        {u"cmbSyusi"_s, {990, 1935, 975, 285}},     {u"Label5"_s, {180, 2295, 735, 195}},
        {u"txtKingaku"_s, {990, 2250, 1575, 270}},  {u"cmdClear"_s, {135, 2610, 735, 255}},
        {u"Command1"_s, {1035, 2610, 495, 255}},    {u"cmdUpdate"_s, {1620, 2610, 495, 255}},
        {u"Label17"_s, {90, 3015, 2490, 135}},      {u"Label14"_s, {90, 3150, 2490, 135}},
        {u"Label16"_s, {180, 3375, 2415, 165}},     {u"cmdAmzCategory"_s, {135, 3600, 1515, 285}},
        {u"cmdItemSet"_s, {1710, 3600, 885, 255}},  {u"Label15"_s, {135, 3915, 2460, 180}},
        {u"txtAsin"_s, {135, 4140, 1500, 270}},     {u"cmdAmazon"_s, {1710, 4140, 870, 255}},
        {u"Command3"_s, {1710, 4410, 870, 255}},    {u"Label8"_s, {90, 4815, 2490, 135}},
        {u"Label9"_s, {90, 4950, 2490, 135}},       {u"Label6"_s, {135, 5130, 2460, 180}},
        {u"Label1"_s, {135, 5355, 645, 135}},       {u"txtItemNm"_s, {675, 5310, 1950, 255}},
        {u"lblAmz"_s, {135, 5625, 1455, 135}},      {u"cmbLinkType"_s, {135, 5805, 1860, 285}},
        {u"Command7"_s, {2025, 5805, 555, 255}},    {u"SSTab2"_s, {2655, 630, 8925, 5820}},
        {u"Label12"_s, {90, 6525, 11490, 135}},     {u"Command2"_s, {90, 6750, 615, 225}},
        {u"txtStart"_s, {7155, 6705, 1095, 270}},   {u"Label11"_s, {8325, 6750, 255, 180}},
        {u"txtEnd"_s, {8595, 6705, 1095, 270}},     {u"btnSelect"_s, {9765, 6705, 735, 255}},
        {u"Command5"_s, {10575, 6705, 975, 255}},   {u"DataGrid1"_s, {45, 7065, 11535, 2475}},
    };
    return table;
}

} // namespace

// Where the main window's controls are at its design size, and how they follow the window when
// the user enlarges it.
class TestFrmMainLayout : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowFixture> f;

    // Sizes are read from the central widget, so the frame and whatever lies outside the central
    // widget never count.
    QWidget* client() const { return f->window->centralWidget(); }
    QWidget* control(const QString& name) const { return f->control<QWidget>(name); }

    // The controls placed on the window itself (the tab pages' contents follow their tabs).
    QStringList placedControls() const
    {
        QStringList names;
        // Only direct children are walked, so a tab page's controls, which are children of the tab
        // widget, are not listed; unnamed widgets are left out because the table can only name
        // named controls.
        for (QObject* child : client()->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget && !widget->objectName().isEmpty())
                names.append(widget->objectName());
        }
        return names;
    }

    // Grows the window until its client area is the design size plus growth.
    void growBy(const QSize& growth)
    {
        // The frame is measured from the current window, so the target works at any size: with a
        // window 40x60 larger than its client, the window is resized to design + growth + 40x60.
        const QSize frame = f->window->size() - client()->size();
        f->window->resize(frmMainClientSize() + growth + frame);
        // The resize may only take effect after events are processed, so QTRY_COMPARE polls until
        // the client reaches the target or times out.
        QTRY_COMPARE(client()->size(), frmMainClientSize() + growth);
    }

private slots:
    void init()
    {
        f = std::make_unique<MainWindowFixture>();
        QVERIFY(f->ledger.isValid());
        QVERIFY(f->start());
        // Every test starts from exactly the design client size; growth and
        // neverSmallerThanTheDesign measure against it.
        QCOMPARE(client()->size(), frmMainClientSize());
    }
    void cleanup() { f.reset(); }

    void designPositions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        // One data row per table entry, tagged with the control's name so a failure names the
        // control.
        for (const auto& [name, twips] : designTable())
            QTest::newRow(name.toUtf8().constData()) << name << twips;
    }
    // At the design size every control is where the window was designed to put it, also after
    // the window was enlarged and brought back.
    void designPositions()
    {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        // Each component is converted separately, so the expected width is px(width), not px(x +
        // width) - px(x); rounding is per value.
        const QRect design(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height()));
        QWidget* placed = control(name);
        QVERIFY(placed);
        QCOMPARE(placed->geometry(), design);
        // An enlargement followed by a return to zero growth must put every control back exactly,
        // so any drift left by the enlarged layout fails the second comparison.
        growBy({240, 180});
        growBy({0, 0});
        QCOMPARE(placed->geometry(), design);
    }

    void everyPlacedControlIsInTheTable()
    {
        QStringList tabled;
        for (const auto& entry : designTable())
            tabled.append(entry.first);
        QStringList placed = placedControls();
        // Both lists are sorted because table order and child order differ; the comparison catches
        // a placed control missing from the table and a table entry not placed on the window.
        tabled.sort();
        placed.sort();
        QCOMPARE(placed, tabled);
    }

    void growth_data()
    {
        QTest::addColumn<QSize>("growth");
        QTest::newRow("across and down") << QSize(300, 200);
        // 301x201 cannot be split evenly between the tabs and the grid, which is why the test
        // below checks their summed height.
        QTest::newRow("odd pixels") << QSize(301, 201);
        QTest::newRow("across only") << QSize(250, 0);
        QTest::newRow("down only") << QSize(0, 333);
        QTest::newRow("a large screen") << QSize(1145, 800);
    }
    // The grid grows across and down, the tabs grow across and down to the period bar, the bar
    // stays at the grid's top right, the rest stays put, and no two controls come to overlap.
    void growth()
    {
        QFETCH(QSize, growth);
        QHash<QString, QRect> design;
        const QStringList names = placedControls();
        // Geometries are captured at the design size that init guarantees, before any growth.
        for (const QString& name : names)
            design.insert(name, control(name)->geometry());

        growBy(growth);
        const auto now = [&](const QString& name) { return control(name)->geometry(); };
        const QRect grid = now(u"DataGrid1"_s), tabs = now(u"SSTab2"_s), bar = now(u"Label12"_s);
        const QRect gridAtDesign = design.value(u"DataGrid1"_s), tabsAtDesign = design.value(u"SSTab2"_s);
        QCOMPARE(grid.width(), gridAtDesign.width() + growth.width());
        QCOMPARE(grid.bottom(), gridAtDesign.bottom() + growth.height());
        // Only the total is fixed: with 201 extra pixels, the tabs' and grid's heights together
        // gain 201, whatever the split.
        QCOMPARE(grid.height() + tabs.height(),
                 gridAtDesign.height() + tabsAtDesign.height() + growth.height());
        // With 0 or 1 extra pixels one of the two may gain nothing, so the strict increase is only
        // required from 2 pixels.
        if (growth.height() >= 2) { // both share the extra height
            QVERIFY(tabs.height() > tabsAtDesign.height());
            QVERIFY(grid.height() > gridAtDesign.height());
        }
        QCOMPARE(tabs.topLeft(), tabsAtDesign.topLeft());
        QCOMPARE(tabs.right(), tabsAtDesign.right() + growth.width());
        // The tabs end as far above the bar, and the bar as far above the grid, as at the design size.
        QCOMPARE(bar.top() - tabs.bottom(), design.value(u"Label12"_s).top() - tabsAtDesign.bottom());
        QCOMPARE(grid.top() - bar.top(), gridAtDesign.top() - design.value(u"Label12"_s).top());
        // Command2 keeps its offset from the bar's top-left, so it moves down with the bar.
        QCOMPARE(now(u"Command2"_s).topLeft() - bar.topLeft(),
                 design.value(u"Command2"_s).topLeft() - design.value(u"Label12"_s).topLeft());
        // The period controls ride on the grid's top-right corner: their distance from its right
        // edge and top, and their size, stay as designed.
        for (const char16_t* name : {u"txtStart", u"Label11", u"txtEnd", u"btnSelect", u"Command5"}) {
            const QString n = QString::fromUtf16(name);
            QCOMPARE(grid.right() - now(n).right(), gridAtDesign.right() - design.value(n).right());
            QCOMPARE(grid.top() - now(n).top(), gridAtDesign.top() - design.value(n).top());
            QCOMPARE(now(n).size(), design.value(n).size());
        }
        for (const QString& name : names) {
            QVERIFY2(client()->rect().contains(now(name)), qPrintable(name));
            // The ten listed controls are the ones the test lets move or stretch; every other
            // control must keep its design geometry exactly.
            if (!QStringList{u"DataGrid1"_s, u"SSTab2"_s, u"Label7"_s, u"Label12"_s, u"Command2"_s,
                             u"txtStart"_s, u"Label11"_s, u"txtEnd"_s, u"btnSelect"_s, u"Command5"_s}
                     .contains(name))
                QCOMPARE(now(name), design.value(name));
            for (const QString& other : names) {
                // Each unordered pair is visited once (other <= name also skips the control
                // itself); pairs that already overlap at the design size are skipped, so only new
                // overlaps fail.
                if (other <= name || design.value(name).intersects(design.value(other)))
                    continue;
                QVERIFY2(!now(name).intersects(now(other)), qPrintable(name + u" overlaps "_s + other));
            }
        }
    }

    void neverSmallerThanTheDesign()
    {
        f->window->resize(200, 150);
        // The expected result is "unchanged", so there is nothing to poll for; a short wait lets
        // the resize be processed before checking.
        QTest::qWait(20);
        QCOMPARE(client()->size(), frmMainClientSize());
        QCOMPARE(control(u"DataGrid1"_s)->geometry(), QRect(px(45), px(7065), px(11535), px(2475)));
    }

    // Closed moved and enlarged, the window opens the next time where it was, as large as it was,
    // with its grid and tabs grown; closed maximized, it opens maximized.
    void placementKeptBetweenStarts_data()
    {
        QTest::addColumn<bool>("maximized");
        QTest::newRow("moved and enlarged") << false;
        QTest::newRow("maximized") << true;
    }
    void placementKeptBetweenStarts()
    {
        QFETCH(bool, maximized);
        // A single 1600x1000 screen is passed to restore, so the result does not depend on the
        // screens of the machine running the test.
        const QList<QRect> screens{QRect(0, 0, 1600, 1000)};
        // The window is moved to 120,90 and made 200x100 larger; the frame stays the same, so the
        // client grows by 200x100 as checked below.
        const QRect left(QPoint(120, 90), f->window->size() + QSize(200, 100));
        f->window->setGeometry(left);
        QTRY_COMPARE(f->window->geometry(), left);
        if (maximized) {
            f->window->showMaximized();
            QTRY_VERIFY(f->window->isMaximized());
        }
        f->window->close();
        WindowPlacer::remember(*f->window, f->ini);
        // A positive WIDTH shows remember wrote the placement before the second window reads it.
        QVERIFY(f->ini.ProFileRead(u"WINDOW"_s, u"WIDTH"_s).toInt() > 0);

        // A second frmMain over the same fixture services and ini stands for the next start;
        // Form_Load must succeed, and restore runs before show so the window opens where it was
        // placed.
        frmMain next({ProgramFolder(f->ledger.folder()), f->clock, f->boxes, f->ini, f->dialogs, f->webViews,
                      f->period, f->item, f->files});
        QVERIFY(next.Form_Load().ok());
        WindowPlacer::restore(next, f->ini, screens);
        next.show();
        QVERIFY(QTest::qWaitForWindowExposed(&next));
        QCOMPARE(next.isMaximized(), maximized);
        // A maximized window's normalGeometry is the rect it returns to when restored, which must
        // be the rect it had before maximizing.
        QCOMPARE(maximized ? next.normalGeometry() : next.geometry(), left);
        if (!maximized) {
            QCOMPARE(next.centralWidget()->size(), frmMainClientSize() + QSize(200, 100));
            QCOMPARE(next.findChild<QWidget*>(u"DataGrid1"_s)->width(), px(11535) + 200);
        }
        next.close();
    }

    void firstStartCentredAtTheDesignSize()
    {
        f->window->hide();
        // Restoring from the ini the fresh fixture provides must give the design client size
        // centred on the one screen; QRect(0, 0, 1600, 1000).center() is (799, 499).
        WindowPlacer::restore(*f->window, f->ini, {QRect(0, 0, 1600, 1000)});
        f->window->show();
        QTRY_COMPARE(client()->size(), frmMainClientSize());
        QCOMPARE(f->window->geometry().center(), QRect(0, 0, 1600, 1000).center());
    }

    void anchoredRect_data()
    {
        QTest::addColumn<Anchor>("anchor");
        QTest::addColumn<QSize>("growth");
        QTest::addColumn<QRect>("expected");
        // The rows treat the four values as shares of the growth for the left, top, right and
        // bottom edges: with growth 8x9, this anchor moves the top and the bottom by 4 (half of 9
        // gives 4 for both), so the height stays 40, and moves the right edge by 8.
        const Anchor half{0, 0.5, 1, 0.5};
        QTest::newRow("no growth") << half << QSize(0, 0) << QRect(10, 20, 30, 40);
        // Negative growth leaves the rect as it is.
        QTest::newRow("less than nothing") << half << QSize(-5, -7) << QRect(10, 20, 30, 40);
        QTest::newRow("moves by half, widens by all") << half << QSize(8, 9) << QRect(10, 24, 38, 40);
        QTest::newRow("grows") << Anchor{0, 0, 1, 1} << QSize(8, 9) << QRect(10, 20, 38, 49);
        QTest::newRow("stays") << Anchor{} << QSize(8, 9) << QRect(10, 20, 30, 40);
        // Left and right both move by 8, so x becomes 18 and the width stays 30.
        QTest::newRow("follows the right edge") << Anchor{1, 0, 1, 0} << QSize(8, 9) << QRect(18, 20, 30, 40);
    }
    void anchoredRect()
    {
        QFETCH(Anchor, anchor);
        QFETCH(QSize, growth);
        QFETCH(QRect, expected);
        QCOMPARE(::anchoredRect(QRect(10, 20, 30, 40), anchor, growth), expected);
    }
};

QTEST_MAIN(TestFrmMainLayout)
#include "tst_frmmain_layout.moc"
