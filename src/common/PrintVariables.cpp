/*
 * Writes the name and value pairs of the next print into the shared slots of G and marks them as
 * fresh; taking the mark clears it, so one hand-over counts for a single print. The partner block
 * is read from wldw by its code.
 */
#include "PrintVariables.h"

#include "GlobalState.h"
#include "Query.h"
#include "Tdm.h"

namespace {
bool g_fresh = false;
}

void SetPrintVariables(const PrintVariableList& variables)
{
    g_fresh = true;
    // Pairs beyond the size of PrintVarNames are cut off. Slots past the new count keep their old
    // texts, so a reader has to stop at PrintVarCount.
    G.PrintVarCount = std::min<int>(int(variables.size()), int(G.PrintVarNames.size()));
    for (int i = 0; i < G.PrintVarCount; ++i) {
        G.PrintVarNames[i] = variables.at(i).first;
        G.PrintVarValues[i] = variables.at(i).second;
    }
}

bool TakeFreshPrintVariables()
{
    const bool fresh = g_fresh;
    g_fresh = false;
    return fresh;
}

PrintVariableList PartnerPrintVariables(const QString& partnerCode)
{
    Query partner(dm->ADOConnection1);
    partner.open(QStringLiteral("select coalesce(bh,' ') as dwbh, coalesce(mc,' ') as dwmc, coalesce(lxr,' ') as lxr,"
                                " coalesce(dz,' ') as dz, coalesce(tel,' ') as dh, coalesce(email,' ') as email"
                                " from wldw where bh = :bh"),
                 {{"bh", partnerCode}});
    const auto v = [&](const char* f) { return partner.isEmpty() ? QString() : partner.str(QLatin1String(f)); };
    return {{QStringLiteral("单位编号"), v("dwbh")}, {QStringLiteral("单位名称"), v("dwmc")},
            {QStringLiteral("联系人"), v("lxr")},    {QStringLiteral("单位地址"), v("dz")},
            {QStringLiteral("单位电话"), v("dh")},   {QStringLiteral("单位邮箱"), v("email")}};
}
