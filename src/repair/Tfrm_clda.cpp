/*
 * Keeps the vehicle list and copies a picked vehicle into an order. The list itself is
 * SimpleMasterList, driven by the description vehicles() builds. On a pick, writePick matches
 * pickTarget() against the table of order windows, unlocks that window's vehicle fields, copies
 * the columns paired by orderColumns() into the current order row, and locks the fields again; it
 * does not post the row. Closing the list clears the shared G.PickTarget.
 */
#include "Tfrm_clda.h"

#include "GlobalState.h"
#include "Grid.h"
#include "PrintService.h"
#include "PrintVariables.h"
#include "Query.h"
#include "Tdm.h"
#include "Tfrm_cldacx.h"
#include "WindowRegistry.h"

namespace {
SimpleMasterInfo vehicles()
{
    SimpleMasterInfo info;
    info.table = QStringLiteral("clda");
    info.caption = QStringLiteral("车辆档案列表");
    info.editorClass = QStringLiteral("Tfrm_clzl");
    // The plate number stands in for the name, which is why emptyNameMessage below speaks of the
    // plate.
    info.nameColumn = QStringLiteral("cph");
    info.columns = {{"bh", "编号"},         {"cph", "车牌号"},      {"qclx", "车型"},      {"lc", "里程"},
                    {"qcmc", "车名"},       {"ys", "颜色"},         {"fdjh", "发动机号"},  {"cjh", "车架号"},
                    {"dph", "底盘号"},      {"wldw", "车主"},       {"lxr", "联系人"},     {"dh", "电话"},
                    {"dz", "地址"},         {"ccbh", "出厂编号"},   {"ccrq", "出厂日期"},  {"gmrq", "购买日期"},
                    {"zy", "业务员"},       {"gmje", "购买金额"},   {"sbdw", "三包单位"},  {"vin", "VIN号"},
                    {"sr", "车主生日"},     {"nsrq", "年审日期"},   {"jsrq", "季审日期"},  {"bxksrq", "保险开始日期"},
                    {"bxjsrq", "保险结束日期"}, {"djrq", "登记日期"}, {"bz", "备注"}};
    info.rightStem = QStringLiteral("040201");
    info.emptyCodeMessage = QStringLiteral("编号不能为空！");
    info.emptyNameMessage = QStringLiteral("车牌号码不能为空！");
    info.duplicateMessage = QStringLiteral("编号不能重复,请重输！");
    info.inUseMessage = QStringLiteral("该车辆档案已被使用，不能删除！");
    info.deleteQuestion = QStringLiteral("您确定要删除吗？删除后不可恢复！");
    info.pickMaster = QStringLiteral("clda");
    info.hasQuery = true;
    info.printKey = QStringLiteral("cldalb");
    return info;
}

// The order windows that pick a vehicle: their key, class and order dataset.
struct OrderCaller {
    const char* key;
    const char* windowClass;
    const char* dataSet;
};
// The key must equal the one the window puts in G.PickTarget, as Tfrm_cjwx does with cjwx. For a
// key not in this table writePick copies nothing.
constexpr OrderCaller orderCallers[] = {{"jcd", "Tfrm_jcd", "ado_jcd"}, {"cjwx", "Tfrm_cjwx", "ado_cjwx"}};
} // namespace

Tfrm_clda::Tfrm_clda(QWidget* parent) : SimpleMasterList(vehicles(), parent)
{
    setDesignSize(QSize(900, 500));
    // The owner is a company's name more often than a person's: in a list that scrolls sideways
    // past its many columns, its column is set wide enough for one.
    DBGridEh1->column(QStringLiteral("wldw"))->width = 200;
}

const QList<std::pair<QString, QString>>& Tfrm_clda::orderColumns()
{
    // Each pair gives the order's column first, the vehicle's second. They differ only for the
    // telephone: it is dh in the vehicle table, but dh in an order is the order's number, so it
    // goes to tel.
    static const QList<std::pair<QString, QString>> columns = {
        {"bh", "bh"},   {"cph", "cph"},   {"wlid", "wlid"},     {"wldw", "wldw"}, {"lxrid", "lxrid"}, {"lxr", "lxr"},
        {"tel", "dh"},  {"dz", "dz"},     {"qcmc", "qcmc"},     {"qclxid", "qclxid"}, {"qclx", "qclx"}, {"fdjh", "fdjh"},
        {"cjh", "cjh"}, {"dph", "dph"},   {"vin", "vin"},       {"ys", "ys"},     {"lc", "lc"}};
    return columns;
}

void Tfrm_clda::ToolButton4Click()
{
    WindowRegistry::instance<Tfrm_cldacx>()->showModal();
}

void Tfrm_clda::ToolButton5Click()
{
    // The owner's block of the print: the partner the current vehicle names.
    const QString owner = dataSet->isActive() && !dataSet->isEmpty() ? dataSet->str(QStringLiteral("wlid")) : QString();
    // Set before the base handler runs, so that the owner's block is ready for the print. With no
    // current vehicle the call is still made, with an empty owner.
    SetPrintVariables(PartnerPrintVariables(owner.trimmed()));
    SimpleMasterList::ToolButton5Click();
}

bool Tfrm_clda::writePick()
{
    for (const OrderCaller& caller : orderCallers) {
        if (pickTarget() != QLatin1String(caller.key))
            continue;
        Query* order = dm->query(QString::fromLatin1(caller.dataSet));
        // Only a window that already exists is fetched. Otherwise the pointer is null and
        // unlocking, focus and locking are skipped, while the dataset is still filled.
        QWidget* window = WindowRegistry::exists(QString::fromLatin1(caller.windowClass))
                              ? WindowRegistry::window(QString::fromLatin1(caller.windowClass))
                              : nullptr;
        if (window)
            QMetaObject::invokeMethod(window, "UnlockVehicleFields");
        if (order->isActive() && !order->isEmpty()) {
            // An order already being changed or inserted keeps its state; only one in Browse is
            // put into edit before values are set.
            if (order->state() == Query::State::Browse)
                order->edit();
            for (const auto& [orderColumn, vehicleColumn] : orderColumns()) {
                // The mileage is copied as a number, the other columns as trimmed text.
                if (orderColumn == QLatin1String("lc"))
                    order->setValue(orderColumn, dataSet->field(vehicleColumn).asFloat());
                else
                    order->setValue(orderColumn, dataSet->str(vehicleColumn).trimmed());
            }
        }
        // Done even when no order row was there to fill, so that the unlocking above is matched by
        // a lock.
        if (window) {
            if (QWidget* gauge = window->findChild<QWidget*>(QStringLiteral("DBComboBoxEh1")))
                gauge->setFocus();
            QMetaObject::invokeMethod(window, "LockVehicleFields");
        }
    }
    // Whatever the key, the list closes.
    return true;
}

bool Tfrm_clda::FormCloseQuery()
{
    // Without this the key would outlive the list, and a later pick could still be matched to the
    // earlier caller.
    G.PickTarget.clear();
    return true;
}
