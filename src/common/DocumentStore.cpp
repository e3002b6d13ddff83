#include "DocumentStore.h"

#include "Messages.h"
#include "Numbering.h"
#include "Query.h"

namespace {
const QString kNumberTaken = QStringLiteral("单号已存在，请重新输入！");
}

QString DocumentStateChangedMessage()
{
    return QStringLiteral("单据状态已被其他工作站改变，请刷新后重试！");
}

bool SaveDocument(Query& header, Query* lines, const QString& kind, const QString& previousNo,
                  const std::function<void()>& alsoWrite, const std::function<bool()>& check)
{
    Database* db = header.database();
    const QString number = header.str(QStringLiteral("dh")).trimmed();
    try {
        Transaction transaction(*db);
        if (check && !check())
            return false;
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

namespace {
void stampLineSet(const QString& number, const DocumentLineSet& set)
{
    Query& lines = *set.lines;
    if (!lines.isActive())
        return;
    if (lines.state() == Query::State::Edit || lines.state() == Query::State::Insert)
        lines.post();
    QVariantMap values = set.fixed;
    values.insert(set.numberField, number);
    const int current = lines.row();
    for (int row = 0; row < lines.recordCount(); ++row)
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            const int column = lines.fieldIndex(it.key());
            if (column >= 0 && Query::valueToString(lines.valueAt(row, column)) != it.value().toString())
                lines.setValueAt(row, column, it.value());
        }
    if (current >= 0 && lines.row() != current)
        lines.setRow(current);
}
} // namespace

bool SaveDocumentSets(Query& header, const QString& headerTable, const QList<DocumentLineSet>& sets,
                      const QString& previousNo, const std::function<bool()>& check,
                      const std::function<void()>& alsoWrite, const std::function<void()>& beforeHeader)
{
    Database* db = header.database();
    if (header.state() == Query::State::Edit || header.state() == Query::State::Insert)
        header.post();
    const QString number = header.str(QStringLiteral("dh")).trimmed();
    try {
        Transaction transaction(*db);
        if (check && !check())
            return false;
        if (number != previousNo.trimmed()
            && db->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE dh = :dh").arg(headerTable),
                          {{QStringLiteral("dh"), number}})
                       .toInt() > 0) {
            Messages::information(kNumberTaken);
            return false;
        }
        if (header.str(QStringLiteral("dh")) != number)
            header.setValue(QStringLiteral("dh"), number);
        for (const DocumentLineSet& set : sets)
            stampLineSet(number, set);
        if (alsoWrite)
            alsoWrite();
        for (const DocumentLineSet& set : sets)
            if (set.lines->isActive())
                set.lines->updateBatch();
        if (beforeHeader)
            beforeHeader();
        header.updateBatch();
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
