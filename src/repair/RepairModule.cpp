#include "RepairModule.h"

#include "DemoData.h"
#include "RepairOrderDemoData.h"
#include "Tfrm_qczk.h"
#include "WindowRegistry.h"

namespace {
template <class T>
void registerWindow()
{
    WindowRegistry::registerWindow(QString::fromLatin1(T::staticMetaObject.className()), [] { return new T; });
}
} // namespace

void registerRepairModule()
{
    registerWindow<Tfrm_qczk>();
    DemoData::registerStep(600, QStringLiteral("维修工单"), [](Database& db) { RepairOrderDemoData::fill(db); });
}
