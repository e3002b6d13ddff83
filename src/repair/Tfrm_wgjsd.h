#pragma once
#include "RepairOrderWindow.h"

class QCheckBox;

// A finished work order shown for viewing only: the order form without entry, stepped through
// with 前单 and 后单, its checklist and dispatch sheet opened read-only, printed. The completion
// settlement and the exit registration are such views with their own moves.
class RepairOrderViewWindow : public RepairOrderWindow {
    Q_OBJECT
public:
    void ToolButton4Click();  // 车况查看
    void ToolButton5Click();  // 派工情况

protected:
    RepairOrderViewWindow(const RepairOrderSetup& setup, QWidget* parent);
    // The toolbar: 前单 后单 | 车况查看 派工情况 | the window's own moves | 打印 退出.
    void setupView(const QList<DocumentButton>& moves);
    // After the move of the order `number`: the orders of `state` (narrowed to them from the
    // window's orders, with the moved one gone, without reading them again when the window holds
    // them all), the first shown.
    void reloadState(const QString& state, const QString& number);
    // The stored order the window stands on; empty when the set is empty.
    QString currentNumber() const;
};

// 完工结算单: a finished or settled order, settled here through 维修结算 (结算) and let out (出厂).
class Tfrm_wgjsd : public RepairOrderViewWindow {
    Q_OBJECT
public:
    // openOrder(dh) browses the order among the finished and settled orders.
    explicit Tfrm_wgjsd(QWidget* parent = nullptr);

    void ToolButton7Click();  // 结算
    void ToolButton8Click();  // 出厂

    QCheckBox* DBCheckBoxEh1 = nullptr;  // 返修

    QStringList headerStates() const override;

protected:
    void onLinesLoaded() override;
};
