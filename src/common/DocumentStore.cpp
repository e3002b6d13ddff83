#include "DocumentStore.h"

#include "Messages.h"
#include "Numbering.h"
#include "Query.h"

namespace {
const QString kNumberTaken = QStringLiteral("单号已存在，请重新输入！");
}

bool SaveDocument(Query& header, Query* lines, const QString& kind, const QString& previousNo,
                  const std::function<void()>& alsoWrite)
{
    Database* db = header.database();
    const QString number = header.str(QStringLiteral("dh")).trimmed();
    try {
        Transaction transaction(*db);
        if (kind != QLatin1String("04") && IsDocumentNumberTaken(previousNo, number, kind)) {
            Messages::information(kNumberTaken);
            return false;
        }
        header.updateBatch();
        if (lines)
            lines->updateBatch();
        if (alsoWrite)
            alsoWrite();
        transaction.commit();
        return true;
    } catch (const DbError& e) {
        if (e.isUniqueViolation())
            Messages::information(kNumberTaken);
        else
            Messages::information(QStringLiteral("保存失败：%1").arg(e.message()));
        return false;
    }
}
