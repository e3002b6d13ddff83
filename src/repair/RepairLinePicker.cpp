/*
 * Searches one catalogue table by code or name and hands the chosen record to RepairPicks, which
 * writes it into the order line. The m_picked flag, cleared on show and set by a choice, decides
 * on closing whether the line's earlier code is put back.
 */
#include "RepairLinePicker.h"

#include "GlobalState.h"
#include "Query.h"
#include "Tdm.h"

#include <QLineEdit>

RepairLinePicker::RepairLinePicker(const QString& caption, const QString& queryName, const QString& table,
                                   RepairPicks::Line line, bool ordered, QWidget* parent)
    : QuickSearchDialog(caption, queryName, parent), m_table(table), m_line(line), m_ordered(ordered)
{
    // The table is one of the three catalogues; it is put into SQL text.
    static const QStringList tables = {"wxxm", "wxgz", "qtfy"};
    // An unlisted name ends the program at construction, before searchSql can join it into a
    // statement.
    if (!tables.contains(table))
        qFatal("not a catalogue of order lines: %s", qPrintable(table));
    addColumn(QStringLiteral("bh"), QStringLiteral("编号"), 90);
    addColumn(QStringLiteral("mc"), QStringLiteral("名称"), 160);
    addColumn(QStringLiteral("bz"), QStringLiteral("备注"), 200);
}

// The unnamed second argument is ignored: m_ordered, fixed at construction, decides the sorting.
QString RepairLinePicker::searchSql(bool withText, bool, QVariantMap&) const
{
    QString sql = QStringLiteral("select * from ") + m_table;
    if (withText) {
        const QString like = dm->ADOConnection1->likeOperator();
        sql += QStringLiteral(" where bh %1 :p or mc %1 :p").arg(like);
    }
    if (m_ordered)
        sql += QStringLiteral(" order by bh");
    return sql;
}

void RepairLinePicker::FormShow()
{
    m_picked = false;
    setSearchText(QString());
    // Listed unfiltered first, so that a picker without a target still shows the catalogue.
    search(false);
    Edit1->setFocus();
    const RepairPicks::LineTarget* target = RepairPicks::lineTarget(m_line, pickTarget());
    if (!target)
        return;
    Query* lines = dm->query(target->lineDataSet);
    setSearchText(lines->isActive() ? lines->str(QStringLiteral("bh")).trimmed() : QString());
    BitBtn3Click();
}

bool RepairLinePicker::choose()
{
    // Without this, closing would put the old code back over the record just written.
    m_picked = true;
    RepairPicks::writeLine(m_line, pickTarget(), dataSet);
    return true;
}

void RepairLinePicker::closing()
{
    if (!m_picked)
        RepairPicks::restoreLineCode(m_line, pickTarget());
}
