/*
 * Makes the module known to the rest of the program in one call. registerMasterdataModule() hands
 * each window class to WindowRegistry as a name and a factory, registers the list reports by key,
 * and adds a step that fills the demo database. The three parts share no state; other code refers
 * to a window or a report by the text registered here.
 */
#include "MasterdataModule.h"

#include "DemoData.h"
#include "MasterDemoData.h"
#include "StandardReports.h"
#include "Tfrm_bmcx.h"
#include "Tfrm_bmda.h"
#include "Tfrm_bmzl.h"
#include "Tfrm_ckcx.h"
#include "Tfrm_ckda.h"
#include "Tfrm_ckzl.h"
#include "Tfrm_dw.h"
#include "Tfrm_dw1.h"
#include "Tfrm_dxsz.h"
#include "Tfrm_spcx.h"
#include "Tfrm_spda.h"
#include "Tfrm_spdacx.h"
#include "Tfrm_spdagycx.h"
#include "Tfrm_spflcx.h"
#include "Tfrm_spslfzll.h"
#include "Tfrm_spzl.h"
#include "Tfrm_wldacx.h"
#include "Tfrm_wldwcx.h"
#include "Tfrm_wldwzl.h"
#include "Tfrm_wlzl.h"
#include "Tfrm_yhzh.h"
#include "Tfrm_yhzl.h"
#include "Tfrm_zyda.h"
#include "Tfrm_zycx.h"
#include "Tfrm_zydacx.h"
#include "Tfrm_zyzl.h"
#include "WindowRegistry.h"

namespace {
// The registry name comes from Qt's meta object, for example "Tfrm_ckda", so T needs its own
// Q_OBJECT. Without it className() would give the base class, and two windows could end up under
// one name. T must also be constructible without arguments.
template <class T>
void registerWindow()
{
    WindowRegistry::registerWindow(QString::fromLatin1(T::staticMetaObject.className()), [] { return new T; });
}

void registerReports()
{
    // Only the price column xsdj passes this format; the false in front of it fills the parameter
    // in between.
    const QString money = QStringLiteral("0.00");
    RegisterListReport(QStringLiteral("spda"), QStringLiteral("商品档案"),
                       {{"bh", "商品编码", 80},
                        {"spmc", "商品名称", 160},
                        {"gg", "规格", 100},
                        {"dw", "单位", 40},
                        {"xsdj", "单价", 60, false, money},
                        {"lxmc", "所属类别", 80},
                        {"bz", "备注", 100}});
    RegisterListReport(QStringLiteral("wldw"), QStringLiteral("往来单位资料"),
                       {{"bh", "编号", 60},
                        {"mc", "名称", 160},
                        {"lxmc", "所属分类", 70},
                        {"jbr", "经办人", 50},
                        {"fax", "传真", 80},
                        {"tel", "电话", 80},
                        {"lxr", "联系人", 50},
                        {"dz", "地址", 160},
                        {"bz", "备注", 80}});
    // Warehouses, departments and bank accounts share this column list, so a change here alters
    // all three reports. Employees have a list of their own because their name is in xm, not mc.
    const QList<ReportField> codeNameRemark{{"bh", "编号", 60}, {"mc", "名称", 160}, {"bz", "备注", 160}};
    RegisterListReport(QStringLiteral("ckda"), QStringLiteral("仓库档案"), codeNameRemark);
    RegisterListReport(QStringLiteral("bmda"), QStringLiteral("部门档案"), codeNameRemark);
    RegisterListReport(QStringLiteral("yhzh"), QStringLiteral("银行帐户"), codeNameRemark);
    RegisterListReport(QStringLiteral("zyda"), QStringLiteral("职员档案"),
                       {{"bh", "编号", 60}, {"xm", "姓名", 80}, {"xb", "性别", 40}, {"bmmc", "所属部门", 100}, {"bz", "备注", 160}});
    RegisterListReport(QStringLiteral("dxsz"), QStringLiteral("地区设置"),
                       {{"bjbm", "编码", 60}, {"flmc", "地区设置", 160}, {"sjbm", "上级编码", 60}});
}
} // namespace

// A new window needs a line here and its include above. The Tfrm_ names in the PickTargets tables
// must equal these class names to the letter, because the pickers ask the registry with them.
void registerMasterdataModule()
{
    registerWindow<Tfrm_spda>();
    registerWindow<Tfrm_spzl>();
    registerWindow<Tfrm_wldwzl>();
    registerWindow<Tfrm_wlzl>();
    registerWindow<Tfrm_wldacx>();
    registerWindow<Tfrm_dxsz>();
    registerWindow<Tfrm_ckda>();
    registerWindow<Tfrm_ckzl>();
    registerWindow<Tfrm_bmda>();
    registerWindow<Tfrm_bmzl>();
    registerWindow<Tfrm_zyda>();
    registerWindow<Tfrm_zyzl>();
    registerWindow<Tfrm_zydacx>();
    registerWindow<Tfrm_yhzh>();
    registerWindow<Tfrm_yhzl>();
    registerWindow<Tfrm_dw>();
    registerWindow<Tfrm_dw1>();

    // Pickers and the quantity entry.
    registerWindow<Tfrm_spcx>();
    registerWindow<Tfrm_spslfzll>();
    registerWindow<Tfrm_wldwcx>();
    registerWindow<Tfrm_ckcx>();
    registerWindow<Tfrm_bmcx>();
    registerWindow<Tfrm_zycx>();
    registerWindow<Tfrm_spdacx>();
    registerWindow<Tfrm_spdagycx>();
    registerWindow<Tfrm_spflcx>();

    registerReports();
    // Masters come first: the documents of the demo set name them.
    DemoData::registerStep(100, QStringLiteral("基础资料"), [](Database& db) { MasterDemoData::fill(db); });
}
