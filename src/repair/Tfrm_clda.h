#pragma once
#include "SimpleMasterList.h"

// 车辆档案列表: the vehicle file, also the vehicle picker of the work orders; 查询 narrows it.
class Tfrm_clda : public SimpleMasterList {
    Q_OBJECT
public:
    explicit Tfrm_clda(QWidget* parent = nullptr);
    void sys_cldaxz() { selectRecord(); }
    void ToolButton4Click() override;
    void ToolButton5Click() override;

    // The columns a work order copies from the vehicle: the order's column and the vehicle's.
    static const QList<std::pair<QString, QString>>& orderColumns();

protected:
    bool writePick() override;
    bool FormCloseQuery() override;
};
