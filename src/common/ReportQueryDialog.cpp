/*
 * Builds a report's query dialog from a ReportQueryConfig and turns what the user enters into SQL
 * conditions. setupQuery creates the widgets and records one per configured row in m_rowFields;
 * FormShow refills the lists and empties the filters. Confirming may raise the from-date, then
 * calls the derived window's runQuery and closes the dialog if that returns true; runQuery can
 * read the entries through addFilters and the getters. Pickers are separate windows opened through
 * WindowRegistry, with G carrying the partner kind, the pick target and the picked category code
 * between them and the dialog.
 */
#include "ReportQueryDialog.h"

#include "DBControls.h"
#include "FilterSql.h"
#include "GlobalState.h"
#include "Tdm.h"
#include "WaitBox.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>

namespace {
// The text of the category picker's root: it names no category.
const QString kCategoryRoot = QStringLiteral("商品分类");

// Fills a box with the names of a select (code, name), each carrying its code, and leaves no
// choice made.
void fillCodedChoices(QComboBox* box, const QString& select)
{
    box->clear();
    QSqlQuery q = dm->ADOConnection1->run(select);
    while (q.next())
        box->addItem(q.value(1).toString().trimmed(), q.value(0).toString().trimmed());
    // A QComboBox selects the first item added to an empty box, so the choice has to be undone
    // after the fill; otherwise an untouched row would filter by the first name.
    box->setCurrentIndex(-1);
    box->clearEditText();
}

// The code of the name a box shows: the chosen item's, else the first item of that name.
QString codeOf(const QComboBox* box)
{
    if (!box)
        return {};
    const QString name = box->currentText().trimmed();
    if (name.isEmpty())
        return {};
    // An editable box can keep its old index while other text is typed, so the index counts only
    // if its item still has the name shown. Where two items share a name, a pick from the list
    // thus keeps its own code, while a text that differs from the indexed item gets the first
    // match.
    int i = box->currentIndex();
    if (i < 0 || box->itemText(i) != name)
        i = box->findText(name);
    return i < 0 ? QString() : box->itemData(i).toString();
}
} // namespace

ReportQueryDialog::ReportQueryDialog(QWidget* parent) : Form(parent) {}

// To be called once, before the dialog is first shown: a widget takes a single layout, and
// FormShow uses the date edits without testing them for null.
void ReportQueryDialog::setupQuery(const ReportQueryConfig& config)
{
    m_config = config;
    setWindowTitle(QStringLiteral("查询"));
    auto* grid = new QGridLayout(this);
    const auto dateEdit = [this](const QString& name) {
        auto* d = new DBDateEdit(this);
        d->setEmptiable(false);
        d->setObjectName(name);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return d;
    };
    const auto combo = [this](const char* name) { return NewFilterBox(QLatin1String(name), this); };
    const auto edit = [this](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    // A hidden edit that a picker writes the code of the name edit's pick into; emptying the name
    // empties it. None when the code edit has no name.
    const auto codeEdit = [&edit, this](QLineEdit* nameEdit, const QString& name) -> QLineEdit* {
        if (name.isEmpty())
            return nullptr;
        QLineEdit* code = edit(name);
        code->hide();
        connect(nameEdit, &QLineEdit::textChanged, this, [code](const QString& text) {
            if (text.trimmed().isEmpty())
                code->clear();
        });
        return code;
    };
    // An edit with its browse button "…" beside it.
    const auto browsed = [this](QLineEdit* e, const char* buttonName, void (ReportQueryDialog::*handler)()) {
        auto* box = new QWidget(this);
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(e);
        auto* pick = new QToolButton(box);
        pick->setObjectName(QLatin1String(buttonName));
        pick->setText(QStringLiteral("…"));
        // The button takes no focus: a click leaves it in the edit, and Tab passes from one field
        // to the next without stopping here.
        pick->setFocusPolicy(Qt::NoFocus);
        // Picked rows pass no handler, because each opens a picker of its own; their click is
        // connected in the loop over the rows.
        if (handler)
            connect(pick, &QToolButton::clicked, this, handler);
        h->addWidget(pick);
        return box;
    };

    dateFrom = dateEdit(config.fromName);
    dateTo = dateEdit(config.toName);
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("日期："), this), row, 0);
    grid->addWidget(dateFrom, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("至："), this), row, 2);
    grid->addWidget(dateTo, row++, 3);

    int column = 0;
    for (const ReportFilterRow& r : config.rows) {
        QString label;
        QWidget* field = nullptr;
        // A filter with a member pointer (ComboBox1, gys, spfl and so on) should occur once in the
        // config, since a second row would replace the pointer and leave the first widget unread
        // by text(). Text, Choice and Picked rows have no such member and may repeat under
        // different names.
        switch (r.filter) {
        case ReportFilter::Department:
            label = QStringLiteral("部门：");
            field = ComboBox1 = combo("ComboBox1");
            break;
        case ReportFilter::Handler:
            label = config.handlerLabel;
            field = ComboBox2 = combo("ComboBox2");
            break;
        case ReportFilter::Warehouse:
            label = QStringLiteral("仓库：");
            field = ComboBox3 = combo("ComboBox3");
            break;
        case ReportFilter::Maker:
            label = QStringLiteral("制单人：");
            field = ComboBox4 = combo("ComboBox4");
            break;
        case ReportFilter::Account:
            label = QStringLiteral("帐户：");
            field = accountBox = combo("ComboBox5");
            break;
        case ReportFilter::AccountName:
            label = QStringLiteral("帐户名称：");
            field = accountNameBox = combo("accountName");
            break;
        case ReportFilter::ItemType:
            label = QStringLiteral("收支类型：");
            field = itemTypeBox = combo("szlx");
            // These two texts are added once, here; FormShow drops the choice made but does not
            // refill this list.
            itemTypeBox->addItems({QStringLiteral("其他收入"), QStringLiteral("其他支出")});
            break;
        case ReportFilter::ItemName:
            label = QStringLiteral("收支项目：");
            field = itemNameBox = combo("szxm");
            break;
        case ReportFilter::Supplier:
            label = config.partnerLabel;
            gys = edit(config.partnerEdit);
            field = browsed(gys, "BitBtn8", &ReportQueryDialog::BitBtn8Click);
            if (config.supplierCode) {
                gys1 = edit(config.partnerCodeEdit);
                gys1->hide();
                // Clearing the name forgets the picked code; a name typed by hand keeps it.
                connect(gys, &QLineEdit::textChanged, this, [this](const QString& text) {
                    if (text.trimmed().isEmpty())
                        gys1->clear();
                });
            }
            break;
        case ReportFilter::Category:
            label = QStringLiteral("商品分类：");
            spfl = edit(config.categoryEdit);
            field = browsed(spfl, "BitBtn3", &ReportQueryDialog::BitBtn3Click);
            categoryCodeBox = codeEdit(spfl, config.categoryCodeEdit);
            break;
        case ReportFilter::GoodsCode:
            label = QStringLiteral("商品编号：");
            field = spbh = edit(config.goodsCodeTypedEdit);
            break;
        case ReportFilter::GoodsName:
            label = QStringLiteral("商品名称：");
            spmc = edit(config.goodsEdit);
            field = browsed(spmc, "BitBtn4", &ReportQueryDialog::BitBtn4Click);
            goodsCodeBox = codeEdit(spmc, config.goodsCodeEdit);
            break;
        case ReportFilter::ToWarehouse:
            label = QStringLiteral("转入仓：");
            field = warehouseTo = combo("ComboBox6");
            break;
        case ReportFilter::Text:
            field = edit(r.name);
            break;
        case ReportFilter::Choice: {
            QComboBox* box = combo("");
            box->setObjectName(r.name);
            // Fixed items stay for the life of the dialog. If the row also has a select, FormShow
            // replaces them with its result on showing.
            box->addItems(r.items);
            field = box;
            break;
        }
        case ReportFilter::Picked: {
            QLineEdit* e = edit(r.name);
            field = browsed(e, "BitBtn3", nullptr);
            // Copied because r belongs to the caller's config, which may be gone by the time the
            // button is clicked.
            const QString picker = r.picker, target = r.pickTarget;
            // The button is looked up inside this row's own box, since the category row and other
            // Picked rows use the name BitBtn3 as well.
            connect(field->findChild<QToolButton*>(QStringLiteral("BitBtn3")), &QToolButton::clicked, this,
                    [picker, target] {
                        G.PickTarget = target;
                        WindowRegistry::open(picker);
                    });
            break;
        }
        }
        // The row's own name for a shared filter's edit or list.
        QWidget* own = r.filter == ReportFilter::Picked ? field->findChild<QLineEdit*>() : rowWidget(r.filter);
        // rowWidget gives nullptr for Text and Choice, whose field is the edit or list itself. For
        // a row with a browse button, own is the edit inside the box, so that naming and reading
        // reach the edit and not the box around it.
        if (!own)
            own = field;
        if (!r.name.isEmpty())
            own->setObjectName(r.name);
        // Every row adds exactly one entry, so index i means the same row here and in
        // m_config.rows; FormShow and addFilters depend on that.
        m_rowFields << own;
        if (!r.label.isEmpty())
            label = r.label;
        grid->addWidget(new QLabel(label, this), row, column);
        grid->addWidget(field, row, column + 1);
        column += 2;
        // A filter takes two grid columns, its label and its field, so two fit on a line. With
        // three filters the first lands at row 1, column 0, the second at row 1, column 2 and the
        // third at row 2, column 0; column is then 2, and the step after the loop puts the buttons
        // on row 3.
        if (column == 4) {
            column = 0;
            ++row;
        }
    }
    if (column != 0)
        ++row;

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    connect(ok, &QPushButton::clicked, this, &ReportQueryDialog::BitBtn1Click);
    connect(cancel, &QPushButton::clicked, this, &ReportQueryDialog::BitBtn2Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, row, 0, 1, 4);
}

// The lists are read from the database anew, so a changed name appears at the next showing. Filter
// widgets are tested for null because only configured rows create them.
void ReportQueryDialog::FormShow()
{
    dateFrom->setDate(G.PeriodStart);
    dateTo->setDate(G.PeriodEnd);
    if (ComboBox1)
        m_config.codedChoices ? fillCodedChoices(ComboBox1, QStringLiteral("select bh, mc from bmda order by bh"))
                              : FillFilterChoices(ComboBox1, QStringLiteral("select mc from bmda order by bh"), QStringLiteral("mc"));
    if (ComboBox2)
        m_config.codedChoices ? fillCodedChoices(ComboBox2, QStringLiteral("select bh, xm from zyda order by bh"))
                              : FillFilterChoices(ComboBox2, QStringLiteral("select xm from zyda order by bh"), QStringLiteral("xm"));
    // The || binds before the ?:, so either switch brings the codes. warehouseCode() reads them
    // from the item data that fillCodedChoices attaches.
    if (ComboBox3)
        m_config.codedChoices || m_config.warehouseCodes
            ? fillCodedChoices(ComboBox3, QStringLiteral("select bh, mc from ckda order by bh"))
            : FillFilterChoices(ComboBox3, QStringLiteral("select mc from ckda order by bh"), QStringLiteral("mc"));
    if (warehouseTo)
        FillFilterChoices(warehouseTo, QStringLiteral("select mc from ckda order by bh"), QStringLiteral("mc"));
    if (ComboBox4)
        FillFilterChoices(ComboBox4, QStringLiteral("select name from users order by bm"), QStringLiteral("name"));
    if (accountBox)
        FillFilterChoices(accountBox, QStringLiteral("select mc from yhzh order by bh"), QStringLiteral("mc"));
    if (accountNameBox)
        fillCodedChoices(accountNameBox, QStringLiteral("select bh, mc from yhzh order by bh"));
    if (itemTypeBox) {
        itemTypeBox->setCurrentIndex(-1);
        itemTypeBox->clearEditText();
    }
    if (itemNameBox)
        fillCodedChoices(itemNameBox, QStringLiteral("select bm, flmc from szfl order by bm"));
    // The hidden code edits are cleared too: they follow the name only when its text changes, so a
    // code beside a name that is already empty would otherwise stay.
    for (QLineEdit* e : {gys, gys1, spfl, spbh, spmc, categoryCodeBox, goodsCodeBox})
        if (e)
            e->clear();
    // Text, Picked and Choice rows have no member pointer and are reached by index through
    // m_rowFields.
    for (int i = 0; i < m_config.rows.size() && i < m_rowFields.size(); ++i) {
        const ReportFilterRow& r = m_config.rows.at(i);
        if (r.filter == ReportFilter::Text || r.filter == ReportFilter::Picked) {
            if (auto* e = qobject_cast<QLineEdit*>(m_rowFields.at(i)))
                e->clear();
        } else if (r.filter == ReportFilter::Choice) {
            auto* box = qobject_cast<QComboBox*>(m_rowFields.at(i));
            if (!box)
                continue;
            if (!r.select.isEmpty()) {
                box->clear();
                QSqlQuery q = dm->ADOConnection1->run(r.select);
                while (q.next())
                    box->addItem(q.value(0).toString().trimmed());
            }
            box->setCurrentIndex(-1);
            box->clearEditText();
        }
    }
    // This code is not tied to the name edit, so it needs its own reset; without it, a code picked
    // at an earlier showing would still be held.
    m_categoryCode.clear();
    dateFrom->setFocus();
}

QDate ReportQueryDialog::fromDate() const
{
    return dateFrom->date();
}

QDate ReportQueryDialog::toDate() const
{
    return dateTo->date();
}

// Also nullptr for a filter the dialog was not configured with, as the members start out null;
// callers have to allow for that.
QWidget* ReportQueryDialog::rowWidget(ReportFilter filter) const
{
    switch (filter) {
    case ReportFilter::Department: return ComboBox1;
    case ReportFilter::Handler: return ComboBox2;
    case ReportFilter::Warehouse: return ComboBox3;
    case ReportFilter::Maker: return ComboBox4;
    case ReportFilter::Account: return accountBox;
    case ReportFilter::AccountName: return accountNameBox;
    case ReportFilter::ItemType: return itemTypeBox;
    case ReportFilter::ItemName: return itemNameBox;
    case ReportFilter::Supplier: return gys;
    case ReportFilter::Category: return spfl;
    case ReportFilter::GoodsCode: return spbh;
    case ReportFilter::GoodsName: return spmc;
    case ReportFilter::ToWarehouse: return warehouseTo;
    case ReportFilter::Text:
    case ReportFilter::Choice:
    case ReportFilter::Picked: return nullptr;  // the row's own, in m_rowFields
    }
    return nullptr;
}

// qobject_cast of nullptr gives nullptr, so a filter without a widget falls through to the empty
// string. Text, Choice and Picked rows end there as well and are read with value() instead.
QString ReportQueryDialog::text(ReportFilter filter) const
{
    QWidget* w = rowWidget(filter);
    if (auto* box = qobject_cast<QComboBox*>(w))
        return box->currentText().trimmed();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text().trimmed();
    return {};
}

// The first row with the name wins, so rows read this way need distinct names.
QString ReportQueryDialog::value(const QString& name) const
{
    for (QWidget* w : m_rowFields) {
        if (w->objectName() != name)
            continue;
        if (auto* box = qobject_cast<QComboBox*>(w))
            return box->currentText().trimmed();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return e->text().trimmed();
    }
    return {};
}

QString ReportQueryDialog::supplierCode() const
{
    return gys1 ? gys1->text().trimmed() : QString();
}

QString ReportQueryDialog::accountCode() const
{
    return codeOf(accountNameBox);
}

QString ReportQueryDialog::itemCode() const
{
    return codeOf(itemNameBox);
}

// A filter shown as an edit, such as GoodsCode, fails the cast, and codeOf answers a null box with
// an empty string.
QString ReportQueryDialog::code(ReportFilter filter) const
{
    return codeOf(qobject_cast<QComboBox*>(rowWidget(filter)));
}

QString ReportQueryDialog::warehouseCode() const
{
    return codeOf(ComboBox3);
}

QString ReportQueryDialog::goodsCode() const
{
    return goodsCodeBox ? goodsCodeBox->text().trimmed() : QString();
}

QString ReportQueryDialog::categoryCode() const
{
    // The picker writes the code into the hidden edit; the root of the tree names no category.
    if (!spfl || spfl->text().trimmed().isEmpty() || spfl->text().trimmed() == kCategoryRoot)
        return {};
    // The hidden edit comes first; m_categoryCode stands in where the config names no such edit or
    // nothing was written into it.
    const QString written = categoryCodeBox ? categoryCodeBox->text().trimmed() : QString();
    return written.isEmpty() ? m_categoryCode : written;
}

// r.column goes into the SQL text as it stands, so it must be a column expression chosen by the
// report's own code, never user input. Rows without a column or with an empty value add nothing.
void ReportQueryDialog::addFilters(FilterSql& sql) const
{
    int n = 0;
    for (int i = 0; i < m_config.rows.size(); ++i) {
        const ReportFilterRow& r = m_config.rows.at(i);
        if (r.column.isEmpty())
            continue;
        const bool ownRow = r.filter == ReportFilter::Text || r.filter == ReportFilter::Choice
                            || r.filter == ReportFilter::Picked;
        // Rows without a member pointer are read by object name. The this-> is needed because the
        // local variable hides the method value().
        const QString value = ownRow && i < m_rowFields.size() ? this->value(m_rowFields.at(i)->objectName())
                                                               : text(r.filter);
        if (value.isEmpty())
            continue;
        // The number is used up even if the row goes to contains() or adds nothing, so gaps can
        // occur: goods code, department and goods name, all filled, give rf0 and rf2 here.
        // Counting restarts with each call, so a second call on the same FilterSql would repeat
        // names.
        const QString name = QStringLiteral("rf%1").arg(n++);
        switch (r.filter) {
        case ReportFilter::Category: {
            // The picked category and every category below it: their codes extend its code.
            if (value == kCategoryRoot || m_categoryCode.isEmpty())
                break;
            const Database* db = dm->ADOConnection1;
            // With category code 01 picked, the pattern is made from 01%, which takes in 01
            // itself, 0102 and 010203 but not 0201.
            sql.add(QStringLiteral(" and %1 %2 :%3").arg(r.column, db->likeOperator(), name),
                    {{name, db->likePattern(m_categoryCode + QLatin1Char('%'))}});
            break;
        }
        case ReportFilter::GoodsCode:
        case ReportFilter::GoodsName:
            // Compared for equality, so a goods name typed only in part does not find the goods,
            // unlike the texts that go through contains().
            sql.add(QStringLiteral(" and %1 = :%2").arg(r.column, name), {{name, value}});
            break;
        default:
            sql.contains(r.column, value);
            break;
        }
    }
}

void ReportQueryDialog::BitBtn1Click()
{
    const QString opening = G.OpeningDate.trimmed();
    // ISO dates sort as text in date order, so comparing strings is enough. With an opening date
    // of 2024-03-01, a from-date of 2024-02-15 becomes 2024-03-01, while 2024-03-01 or later
    // stays. This has to come before runQuery, which reads the date from the edit.
    if (m_config.raiseFromDate && !opening.isEmpty() && dateFrom->date().toString(Qt::ISODate) < opening)
        dateFrom->setDate(QDate::fromString(opening, Qt::ISODate));
    // The report's query may take its time: the wait box says so.
    const WaitBox::Scope wait(this);
    // On false the dialog stays open with its entries, and the user can change them and confirm
    // again.
    if (runQuery())
        accept();
}

void ReportQueryDialog::BitBtn2Click()
{
    reject();
}

void ReportQueryDialog::BitBtn8Click()
{
    // Set before the picker opens, because the slot is shared and may still hold the kind another
    // window asked for.
    G.PartnerKind = m_config.partnerKind;
    WindowRegistry::open(QStringLiteral("Tfrm_wldwcx"));
}

void ReportQueryDialog::BitBtn3Click()
{
    // The category picker writes the name here and the code into the shared slot; the dialog keeps
    // the code of its own pick, so another window's pick cannot change its condition.
    G.PickedCategoryCode.clear();
    // The slot is read as soon as open returns, so this depends on open not returning before the
    // pick is made. A picker closed without a choice leaves the slot empty, and the earlier code
    // is kept.
    WindowRegistry::open(QStringLiteral("Tfrm_spflcx"));
    if (!G.PickedCategoryCode.isEmpty())
        m_categoryCode = G.PickedCategoryCode;
}

// Nothing is read back from G here: the pick arrives in the edits that the config names with
// goodsEdit and goodsCodeEdit.
void ReportQueryDialog::BitBtn4Click()
{
    WindowRegistry::open(QStringLiteral("Tfrm_spdagycx"));
}
