/*
 * Builds on the common stock rules by adding database writes that go with a delete, so that a
 * stock-taking sheet and its results stay in step in both directions.
 */
#include "StockRules.h"

#include "Database.h"
#include "Query.h"
#include "StockFields.h"

namespace StockRules {

DocumentRules countResult(const QString& siblingKind)
{
    DocumentRules rules = StockFields::rules();
    rules.deleteWrites = [siblingKind](Query& header) {
        const QString sheet = header.str(QStringLiteral("sppddh")).trimmed();
        // Without a sheet number there is nothing to reopen.
        if (sheet.isEmpty())
            return;
        Database* db = header.database();
        const int siblings = db->scalar(QStringLiteral("select count(*) from ywhz where sppddh = :sheet and djlx = :kind"),
                                        {{"sheet", sheet}, {"kind", siblingKind}})
                                 .toInt();
        // With kind 18 being deleted and siblingKind "19", one remaining 19 document gives a count
        // of 1 and the sheet keeps its gb.
        if (siblings == 0)
            db->exec(QStringLiteral("update ywhz set gb = 0 where dh = :sheet and djlx = '17'"), {{"sheet", sheet}});
    };
    return rules;
}

DocumentRules countSheet()
{
    DocumentRules rules = StockFields::rules();
    rules.deleteQuestion = QStringLiteral("本单对应盘点盈亏单也将同时删除，您确定删除？");
    rules.deleteWrites = [](Query& header) {
        const QVariantMap sheet{{"sheet", header.str(QStringLiteral("dh")).trimmed()}};
        Database* db = header.database();
        // Lines go before headers, because the subquery finds them through the ywhz rows that the
        // next statement deletes.
        db->exec(QStringLiteral("delete from ywmx where djlx in ('18', '19') and dh in "
                                "(select dh from ywhz where sppddh = :sheet and djlx in ('18', '19'))"),
                 sheet);
        db->exec(QStringLiteral("delete from ywhz where sppddh = :sheet and djlx in ('18', '19')"), sheet);
    };
    return rules;
}

} // namespace StockRules
