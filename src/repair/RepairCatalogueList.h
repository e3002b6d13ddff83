#pragma once
#include "RepairPicks.h"
#include "SimpleMasterList.h"

#include <optional>

// The list of a repair catalogue (car types, processes, repair types, repair items, faults, other
// fees): a simple master list whose delete asks "您确定要删除吗？删除后不可恢复！" and whose pick
// writes a header field of the caller (car types, repair types) or the caller's current line
// (repair items, faults, fees). A list that picks clears PickTarget when it closes.
class RepairCatalogueList : public SimpleMasterList {
    Q_OBJECT
protected:
    // `line`: the kind of order line the list's pick fills; none for a header pick.
    RepairCatalogueList(SimpleMasterInfo info, std::optional<RepairPicks::Line> line, QWidget* parent = nullptr);

    bool writePick() override;
    bool FormCloseQuery() override;

private:
    std::optional<RepairPicks::Line> m_line;
};
