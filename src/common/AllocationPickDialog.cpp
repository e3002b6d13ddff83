/*
 * Lists one partner's documents that still have an amount open and puts the ticked ones on an
 * allocating document's lines. setupPick builds the widgets and setAllocations hands over the
 * lines; both must have run before the dialog is shown. Each showing resets the filters and closes
 * the old list, 查询 fills ado_pick and rewrites its amounts in memory, and 确定 reads those rows back
 * to append or refresh lines. The column aliases of the select tie these steps together: the grid,
 * the rewriting and 确定 all look fields up by them.
 */
#include "AllocationPickDialog.h"

#include "AllocationLines.h"
#include "Arithmetic.h"
#include "DBControls.h"
#include "DataSource.h"
#include "DocumentWindow.h"
#include "FilterSql.h"
#include "FormWidgets.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Query.h"
#include "Tdm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

AllocationPickDialog::AllocationPickDialog(QWidget* parent) : Form(parent) {}

// Call this once per dialog: it creates every widget and installs the layout, and a Qt widget
// takes only one layout. The other methods use the pointers set here without testing them.
void AllocationPickDialog::setupPick(const AllocationPickConfig& config)
{
    m_config = config;
    setWindowTitle(config.caption);
    setDesignSize(QSize(900, 500));
    ado_pick = new Query(dm->ADOConnection1, this);
    ds_pick = new DataSource(ado_pick, this);

    auto* layout = new QVBoxLayout(this);
    auto* filters = new QGridLayout;
    // Both dates go into every search as bounds of the period, so neither edit may be left empty.
    const auto dateEdit = [this](const char* name) {
        auto* d = new DBDateEdit(this);
        d->setEmptiable(false);
        d->setObjectName(QLatin1String(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return d;
    };
    const auto combo = [this](const char* name) { return NewFilterBox(QLatin1String(name), this); };
    // The partner is shown but cannot be edited: prepare takes it from the document's header,
    // because a document settles documents of its own partner only.
    DBEditEh1 = new QLineEdit(this);
    DBEditEh1->setObjectName(QStringLiteral("DBEditEh1"));
    DBEditEh1->setReadOnly(true);
    DBEditEh1->setEnabled(false);
    ComboBox1 = combo("ComboBox1");
    DBEditEh2 = new QLineEdit(this);
    DBEditEh2->setObjectName(QStringLiteral("DBEditEh2"));
    ComboBox2 = combo("ComboBox2");
    DBDateTimeEditEh1 = dateEdit("DBDateTimeEditEh1");
    DBDateTimeEditEh2 = dateEdit("DBDateTimeEditEh2");
    BitBtn1 = FormWidgets::makeButton("BitBtn1", QStringLiteral("查询"), this);
    connect(BitBtn1, &QPushButton::clicked, this, &AllocationPickDialog::BitBtn1Click);
    filters->addWidget(new QLabel(config.partnerLabel, this), 0, 0);
    filters->addWidget(DBEditEh1, 0, 1);
    filters->addWidget(new QLabel(QStringLiteral("部门："), this), 0, 2);
    filters->addWidget(ComboBox1, 0, 3);
    filters->addWidget(new QLabel(QStringLiteral("单号："), this), 0, 4);
    filters->addWidget(DBEditEh2, 0, 5);
    filters->addWidget(new QLabel(QStringLiteral("经办人："), this), 1, 0);
    filters->addWidget(ComboBox2, 1, 1);
    filters->addWidget(new QLabel(QStringLiteral("日期："), this), 1, 2);
    filters->addWidget(DBDateTimeEditEh1, 1, 3);
    filters->addWidget(new QLabel(QStringLiteral("至"), this), 1, 4);
    filters->addWidget(DBDateTimeEditEh2, 1, 5);
    filters->addWidget(BitBtn1, 1, 6);
    layout->addLayout(filters);

    DBGridEh1 = new Grid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setDataSource(ds_pick);
    // Tab leaves the grid for the buttons below it.
    DBGridEh1->setTabKeyNavigation(false);
    GridColumn& tick = DBGridEh1->addColumn(QStringLiteral("xz"), QStringLiteral("选中"), 40);
    tick.kind = GridColumnKind::CheckBox;
    tick.footer = GridFooterKind::Text;
    tick.footerText = QStringLiteral("合计：");
    // Money as the lines it fills show it (prepare takes their pictures): thousands apart, the
    // decimals an amount holds (33.333 settled is no 33.33).
    const QString money = QStringLiteral("#,##0.00####");
    // The field names are the aliases given by the select in BitBtn1Click, so they stay the same
    // whatever columns the configuration names for total and settled amount. Only the captions
    // vary.
    const QList<std::pair<QString, QString>> columns{{QStringLiteral("dh"), QStringLiteral("单号")},
                                                     {QStringLiteral("rq"), QStringLiteral("日期")},
                                                     {QStringLiteral("wldw"), config.partnerTitle},
                                                     {QStringLiteral("jbr"), QStringLiteral("经办人")},
                                                     {QStringLiteral("je"), QStringLiteral("总金额")},
                                                     {QStringLiteral("fkje"), config.settledTitle},
                                                     {QStringLiteral("wfkje"), config.openTitle}};
    for (const auto& [field, title] : columns) {
        const bool amount = field == QLatin1String("je") || field == QLatin1String("fkje") || field == QLatin1String("wfkje");
        GridColumn& c = DBGridEh1->addColumn(field, title, field == QLatin1String("wldw") ? 180 : amount ? 95 : 110);
        c.readOnly = true;
        if (amount) {
            c.displayFormat = money;
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
            // A sum reads as the figures it sums: the column's own picture.
            c.footer = GridFooterKind::Sum;
        }
    }
    // Kind, format, alignment and footer are set on the column descriptions first; applyColumns
    // then brings them to the grid, so it has to follow the last change.
    DBGridEh1->applyColumns();
    layout->addWidget(DBGridEh1, 1);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const char* text, void (AllocationPickDialog::*handler)()) {
        QPushButton* b = FormWidgets::makeButton(name, QString::fromUtf8(text), this);
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
    };
    button("BitBtn2", "全选", &AllocationPickDialog::BitBtn2Click);
    button("BitBtn3", "全不选", &AllocationPickDialog::BitBtn3Click);
    buttons->addStretch();
    button("BitBtn4", "确定", &AllocationPickDialog::BitBtn4Click);
    button("BitBtn5", "取消", &AllocationPickDialog::BitBtn5Click);
    layout->addLayout(buttons);
}

// Only the pointer is kept, so the lines must outlive their use here. Without lines the partner
// stays empty, and both 查询 and 确定 return at once.
void AllocationPickDialog::setAllocations(AllocationLines* lines)
{
    m_lines = lines;
}

// Runs on every showing, so filters and results of an earlier pick do not carry over. Closing the
// query also makes 确定 and the tick buttons do nothing until a new search.
void AllocationPickDialog::prepare()
{
    Query* h = m_lines ? m_lines->window()->config().header : nullptr;
    DBEditEh1->setText(h && h->isActive() && !h->isEmpty() ? h->str(QStringLiteral("wldw")) : QString());
    DBDateTimeEditEh1->setDate(G.PeriodStart);
    DBDateTimeEditEh2->setDate(G.PeriodEnd);
    FillFilterChoices(ComboBox1, QStringLiteral("select mc from bmda order by bh"), QStringLiteral("mc"));
    FillFilterChoices(ComboBox2, QStringLiteral("select xm from zyda order by bh"), QStringLiteral("xm"));
    DBEditEh2->clear();
    ado_pick->close();
    showAmountsAsTheLines();
}

// Copies the number format of the lines' grid to the matching columns here. A column the lines
// lack, or one without a format, leaves the format from setupPick in place.
void AllocationPickDialog::showAmountsAsTheLines()
{
    Grid* lines = m_lines && m_lines->window() ? m_lines->window()->DBGridEh1 : nullptr;
    if (!lines)
        return;
    const AllocationConfig& a = m_lines->config();
    // Each amount of a row becomes the line's column of the same meaning.
    const QList<std::pair<QString, QString>> amounts{{QStringLiteral("je"), a.totalField},
                                                     {QStringLiteral("fkje"), a.settledBeforeField},
                                                     {QStringLiteral("wfkje"), a.openField}};
    bool changed = false;
    for (const auto& [field, lineField] : amounts) {
        const int lineColumn = lines->columnIndex(lineField);
        GridColumn* c = DBGridEh1->column(field);
        const QString picture = lineColumn >= 0 ? lines->queryModel()->pictureOf(lineColumn) : QString();
        if (c && !picture.isEmpty() && c->displayFormat != picture) {
            c->displayFormat = picture;
            changed = true;
        }
    }
    // applyColumns is needed again only when a format differs, which is normally the first showing
    // at most.
    if (changed)
        DBGridEh1->applyColumns();
}

void AllocationPickDialog::FormShow()
{
    prepare();
    // Enter on 查询 lists the documents.
    BitBtn1->setFocus();
}

void AllocationPickDialog::BitBtn1Click()
{
    if (!m_lines)
        return;
    const AllocationConfig& a = m_lines->config();
    // Amounts that the stored document gave to lines since taken off. The database still counts
    // them as settled, so they are added to the search here and subtracted from the settled amount
    // below.
    const QHash<Allocations::Key, double> released = m_lines->released();
    QVariantMap params{{"partner", DBEditEh1->text()},
                       {"from", DBDateTimeEditEh1->date().toString(Qt::ISODate)},
                       {"to", DBDateTimeEditEh2->date().toString(Qt::ISODate)}};
    QStringList kinds;
    // Two targets give "djlx = :k0 or djlx = :k1". At least one target is needed, since an empty
    // list would leave empty parentheses in the SQL.
    for (int i = 0; i < a.targets.size(); ++i) {
        kinds << QStringLiteral("djlx = :k%1").arg(i);
        params.insert(QStringLiteral("k%1").arg(i), a.targets.at(i).kind);
    }
    // Documents in the period that are not fully settled, and those whose settlement the change in
    // progress releases.
    QString sql = QStringLiteral("select xz, dh, rq, djlx, wldw, bm, jbr, %1 as je, %2 as fkje, %1 as wfkje, id, wlid, sh,"
                                 " %1 as je0 from ywhz"
                                 " where wldw = :partner and rq >= :from and rq <= :to and ((%3) and abs(%1 - %2) >= 0.005")
                      .arg(a.totalField, a.settledField, kinds.join(QStringLiteral(" or ")));
    int n = 0;
    // A released document is named by kind and number because it may look fully settled in the
    // database and fail the test above. Partner and period still apply to it.
    for (auto it = released.cbegin(); it != released.cend(); ++it, ++n) {
        sql += QStringLiteral(" or (djlx = :rk%1 and dh = :rd%1)").arg(n);
        params.insert(QStringLiteral("rk%1").arg(n), it.key().first);
        params.insert(QStringLiteral("rd%1").arg(n), it.key().second);
    }
    // Closes the group of alternatives before the filters are added; otherwise the last "or" would
    // let rows past the conditions that follow.
    sql += QLatin1Char(')');
    FilterSql filter(sql, params);
    filter.contains(QStringLiteral("dh"), DBEditEh2->text())
        .contains(QStringLiteral("bm"), ComboBox1->currentText())
        .contains(QStringLiteral("jbr"), ComboBox2->currentText())
        .add(QStringLiteral(" order by rq, id"));
    ado_pick->open(filter.sql(), filter.params());

    Query* q = ado_pick;
    const int xz = q->fieldIndex(QStringLiteral("xz"));
    const int je = q->fieldIndex(QStringLiteral("je"));
    const int settledColumn = q->fieldIndex(QStringLiteral("fkje"));
    const int open = q->fieldIndex(QStringLiteral("wfkje"));
    // Goes from the last row to the first, so removing a row does not shift those still to be
    // visited.
    for (int r = q->recordCount() - 1; r >= 0; --r) {
        q->setRow(r);
        const QString kind = q->str(QStringLiteral("djlx"));
        const Allocations::Key key(kind, q->str(QStringLiteral("dh")));
        const double total = Allocations::held(q->valueAt(r, je).toDouble());
        // A document of 1000 stored as settled with 1000, of which 400 is released, counts as
        // settled with 600 and so has 400 open. A key that is not in the hash subtracts 0.
        const double settled = Allocations::held(q->valueAt(r, settledColumn).toDouble() - released.value(key));
        // Settled to the cent is settled: a document is not offered for what is less than that.
        if (std::abs(total - settled) < 0.005) {
            q->remove();
            continue;
        }
        // A return shows its total and open amount negative, while the settled amount keeps its
        // sign because append expects it positive. A return of 200 with 50 settled reads -200, 50
        // and -150.
        double sign = 1;
        for (const AllocationTarget& t : a.targets)
            if (t.kind == kind)
                sign = Allocations::signOf(t);
        // Ticks are the dialog's own.
        q->setValueAt(r, xz, 0);
        q->setValueAt(r, je, sign * total);
        q->setValueAt(r, settledColumn, settled);
        q->setValueAt(r, open, Allocations::held(sign * (total - settled)));
    }
    q->first();
    // With results, the keyboard goes to the first row; an empty result leaves the focus where it
    // was.
    if (!q->isEmpty()) {
        DBGridEh1->setFocus();
        DBGridEh1->setCurrentIndex(DBGridEh1->model()->index(0, 0));
    }
}

// Marks every listed row, which after a search means just the rows that passed the filters.
void AllocationPickDialog::tickAll(bool ticked)
{
    if (!ado_pick->isActive() || ado_pick->isEmpty())
        return;
    const int xz = ado_pick->fieldIndex(QStringLiteral("xz"));
    for (int r = 0; r < ado_pick->recordCount(); ++r)
        ado_pick->setValueAt(r, xz, ticked ? 1 : 0);
}

void AllocationPickDialog::BitBtn2Click()
{
    tickAll(true);
}

void AllocationPickDialog::BitBtn3Click()
{
    tickAll(false);
}

// With no list the dialog stays open. With a list but no tick it closes as accepted and leaves the
// lines as they are.
void AllocationPickDialog::BitBtn4Click()
{
    if (!m_lines || !ado_pick->isActive() || ado_pick->isEmpty())
        return;
    Query* q = ado_pick;
    for (int r = 0; r < q->recordCount(); ++r) {
        q->setRow(r);
        if (!q->field(QStringLiteral("xz")).asBoolean())
            continue;
        const QString number = q->str(QStringLiteral("dh"));
        // A document already on the lines is taken as it is stored now: what its line relies on
        // from here on.
        if (m_lines->hasLine(number)) {
            m_lines->takeAsStored(Allocations::Key(q->str(QStringLiteral("djlx")), number));
            continue;
        }
        // What is read of the document now is what its line relies on when the document is saved.
        const Allocations::SettledRead read{q->field(QStringLiteral("id")).value(), q->str(QStringLiteral("wlid")).trimmed(),
                                            Allocations::held(q->field(QStringLiteral("je0")).asFloat()),
                                            q->field(QStringLiteral("sh")).asBoolean()};
        // The absolute value takes the display sign off again: a return listed as -200 is passed
        // as 200. The settled amount passed already leaves out what this document released.
        m_lines->append(q->str(QStringLiteral("djlx")), number, q->str(QStringLiteral("rq")),
                        std::abs(q->field(QStringLiteral("je")).asFloat()), q->field(QStringLiteral("fkje")).asFloat(), read);
    }
    accept();
}

// Ticks live only in the list, so cancelling leaves the lines untouched.
void AllocationPickDialog::BitBtn5Click()
{
    reject();
}
