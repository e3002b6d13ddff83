/*
 * Builds the filter form of the material-line query and copies its values into a
 * RepairMaterialFilters for the report window. The rows carry empty column names, because the
 * filtering is left to BuildRepairMaterials instead of conditions appended to one SQL text. The
 * widget names given in the constructor are the keys that value() reads back in runQuery, so the
 * two have to change together.
 */
#include "Tfrm_wxcllbcx.h"

#include "RepairMaterials.h"
#include "RepairQueryWindow.h"
#include "Tfrm_wxcllb.h"
#include "WindowRegistry.h"

Tfrm_wxcllbcx::Tfrm_wxcllbcx(QWidget* parent) : ReportQueryDialog(parent)
{
    using namespace RepairQueryFilters;
    ReportQueryConfig c;
    partner(c, "Edit1", "");
    ReportFilterRow goods{ReportFilter::Picked, {}, QStringLiteral("材料名称：")};
    goods.name = QStringLiteral("Edit3");
    goods.picker = QStringLiteral("Tfrm_spcx");
    goods.pickTarget = QStringLiteral("wxcllb");
    ReportFilterRow warehouse{ReportFilter::Warehouse, {}};
    warehouse.name = QStringLiteral("ComboBox2");
    c.rows << typed("材料编号：", "Edit2", "") << goods
           << listed("领料人：", "ComboBox1", "", "select xm from zyda order by bh") << typed("车牌号：", "Edit4", "")
           << warehouse << nature("ComboBox3", "") << state("ComboBox5", "");
    c.warehouseCodes = true;
    setupQuery(c);
}

bool Tfrm_wxcllbcx::runQuery()
{
    const QString from = fromDate().toString(Qt::ISODate);
    const QString to = toDate().toString(Qt::ISODate);
    RepairMaterialFilters f;
    f.partner = text(ReportFilter::Supplier);
    f.itemCode = value(QStringLiteral("Edit2"));
    f.itemName = value(QStringLiteral("Edit3"));
    f.handler = value(QStringLiteral("ComboBox1"));
    f.plate = value(QStringLiteral("Edit4"));
    // The warehouse chosen by name; a name not in the list filters by what was typed, matching nothing.
    f.warehouse = warehouseCode();
    if (f.warehouse.isEmpty())
        f.warehouse = text(ReportFilter::Warehouse);
    f.nature = value(QStringLiteral("ComboBox3"));
    f.state = value(QStringLiteral("ComboBox5"));
    auto* report = WindowRegistry::instance<Tfrm_wxcllb>();
    report->setPeriod(fromDate(), toDate());
    // The dates and the filters are captured by value: the builder holds no reference to this
    // call's locals or to the dialog's widgets, so it can still run after runQuery has returned.
    report->runBuilder(RepairMaterialsColumns(), [=](Query* r) { BuildRepairMaterials(r, from, to, f); });
    return true;
}
