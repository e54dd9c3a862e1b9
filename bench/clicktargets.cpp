/*
 * Starts the main window through the test fixture and prints the centres of tab 1 of SSTab2 and of
 * the buttons Command2 and Command5, each mapped into the window's own coordinates; returns 1 when
 * the window does not start.
 */
#include "clicktargets.h"

#include "support/mainwindowfixture.h"

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace ClickTargets {

namespace {

void report(const char* name, QPoint at)
{
    std::printf("@@ %s %d %d\n", name, at.x(), at.y());
}

} // namespace

int print()
{
    MainWindowFixture f;
    if (!f.start())
        return 1;
    QWidget* window = f.window.get();
    auto* tabs = f.control<QTabWidget>(u"SSTab2"_s);
    QTabBar* bar = tabs->tabBar();
    report("preview_tab", bar->mapTo(window, bar->tabRect(1).center()));
    for (const auto& [name, control] :
         {std::pair{"all_button", u"Command2"_s}, {"publish_button", u"Command5"_s}}) {
        auto* button = f.control<QPushButton>(control);
        report(name, button->mapTo(window, button->rect().center()));
    }
    // Flushed so that every line is out before the process ends.
    std::fflush(stdout);
    return 0;
}

} // namespace ClickTargets
