#include "PrintService.h"

#include "GlobalState.h"
#include "PrintVariables.h"
#include "Query.h"
#include "WindowRegistry.h"

#include <QPointer>
#include <array>

namespace {
std::array<QPointer<Query>, 4>& handedOver()
{
    static std::array<QPointer<Query>, 4> sets;
    return sets;
}
} // namespace

void OpenPrintForm(Query* ds1, Query* ds2, Query* ds3, Query* ds4)
{
    handedOver() = {ds1, ds2, ds3, ds4};
    if (!TakeFreshPrintVariables())
        G.PrintVarCount = 0;
    WindowRegistry::open(QStringLiteral("Tfrm_printform"));
}

Query* PrintDataSet(int position)
{
    return position >= 1 && position <= 4 ? handedOver()[position - 1].data() : nullptr;
}
