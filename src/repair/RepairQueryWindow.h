#pragma once
#include "ReportQueryDialog.h"
#include "ReportWindow.h"

// The repair queries (维修业务查询, 维修项目查询, 维修材料查询, 其他费用查询): report windows over work
// orders of every state whose 业务明细 opens the current row's order in the window of the state it
// is stored in now, and whose print carries the partner block of the row's owner. Their rights:
// <stem>01 业务明细, <stem>02 查询, <stem>03 打印.
class RepairQueryWindow : public ReportWindow {
    Q_OBJECT
public:
    explicit RepairQueryWindow(QWidget* parent = nullptr);

    // The class names of the four queries: a closing work-order window re-runs those on screen.
    static QStringList classNames();

protected:
    void setupRepairQuery(ReportConfig config);
    void drillDown() override;
};

namespace RepairQueryColumns {
// The first column, its footer "记录数：".
ReportColumn countLabel(const char* field, const char* title, int width = 60);
} // namespace RepairQueryColumns

// The filter rows the repair query dialogs share.
namespace RepairQueryFilters {
// 状态： the five states of a work order.
ReportFilterRow state(const char* name, const char* column);
// 性质： the four natures of a line.
ReportFilterRow nature(const char* name, const char* column);
// A typed text.
ReportFilterRow typed(const char* label, const char* name, const char* column);
// A list of the first column of a select.
ReportFilterRow listed(const char* label, const char* name, const char* column, const char* select);
// The partner dialog of every query: 单位名称： with the partner picker (customers).
void partner(ReportQueryConfig& config, const char* edit, const char* column);
} // namespace RepairQueryFilters
