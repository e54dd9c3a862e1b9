#pragma once

#include <QObject>
#include <functional>

struct MainContext;
class QDialog;

// The period bar over the grid: the period query, the two period boxes, "全部" and "絞込み".
class PeriodFilter : public QObject
{
    Q_OBJECT

public:
    explicit PeriodFilter(MainContext& context);

    // Shows the shared period in the boxes and runs its query, newest first. False (after the
    // message) when the query failed; the grid then keeps its rows.
    bool RequeryPeriod();
    // Runs the data control's current query again (period or every row, in its order) and shows
    // its rows: after a write was refused because the row had changed elsewhere.
    bool RefreshCurrentQuery();
    void txtStart_LostFocus();
    void txtEnd_LostFocus();
    void Command2_Click();
    void btnSelect_Click();

    // Makes the period dialog; set by the window that knows how.
    std::function<QDialog*()> makePeriodDialog;
    // Runs after the data control was refreshed (the grid binds to it again).
    std::function<void()> afterRefresh;

private:
    bool refresh(const QString& recordSource);

    MainContext& m_context;
};
