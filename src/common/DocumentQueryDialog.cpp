/*
 * Builds a query dialog from a configuration and turns what the user enters into one select over a
 * header table, or hands the search to the configuration's own run function. setupQuery must come
 * first: it creates the fields and keeps the configuration that the handlers read later. Showing
 * the dialog resets the fields, and 确定 adjusts the dates, collects the conditions, opens the
 * header dataset with them and closes. The audit state travels separately from its box, in
 * m_auditFilter, which is empty when no condition is wanted.
 */
#include "DocumentQueryDialog.h"

#include "DBControls.h"
#include "FilterSql.h"
#include "GlobalState.h"
#include "Query.h"
#include "Tdm.h"
#include "WaitBox.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

DocumentQueryDialog::DocumentQueryDialog(QWidget* parent) : Form(parent) {}

// Meant to run once per dialog: it installs the layout and appends to warehouseBoxes and
// textEdits, whose positions must match warehouseFilters and textBoxes in the stored
// configuration, because BitBtn1Click pairs them by index.
void DocumentQueryDialog::setupQuery(const DocumentQueryConfig& config)
{
    m_config = config;
    setWindowTitle(QStringLiteral("查询"));
    auto* grid = new QGridLayout(this);
    const auto dateEdit = [this](const char* name) {
        auto* d = new DBDateEdit(this);
        d->setEmptiable(false);
        d->setObjectName(QLatin1String(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return d;
    };
    const auto combo = [this](const char* name) { return NewFilterBox(QLatin1String(name), this); };
    DBDateTimeEditEh1 = dateEdit("DBDateTimeEditEh1");
    DBDateTimeEditEh2 = dateEdit("DBDateTimeEditEh2");
    ComboBox1 = combo("ComboBox1");
    ComboBox2 = combo("ComboBox2");
    ComboBox3 = combo("ComboBox3");
    numberEdit = new QLineEdit(this);
    numberEdit->setObjectName(config.numberEditName);
    // Created even for kinds without a partner, since FormShow clears it unconditionally; without
    // a partner it is only hidden.
    partnerEdit = new QLineEdit(this);
    partnerEdit->setObjectName(config.partnerEditName);

    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("日期："), this), row, 0);
    grid->addWidget(DBDateTimeEditEh1, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("至："), this), row, 2);
    grid->addWidget(DBDateTimeEditEh2, row++, 3);
    grid->addWidget(new QLabel(QStringLiteral("部门："), this), row, 0);
    grid->addWidget(ComboBox1, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("单号："), this), row, 2);
    grid->addWidget(numberEdit, row++, 3);
    grid->addWidget(new QLabel(QStringLiteral("经办人："), this), row, 0);
    grid->addWidget(ComboBox2, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("制单人："), this), row, 2);
    grid->addWidget(ComboBox3, row++, 3);
    // Two filters share a grid row. With three, the first takes columns 0 and 1, the second
    // columns 2 and 3 and ends the row, and the third starts the next row and ends it as the last
    // one.
    for (int i = 0; i < config.warehouseFilters.size(); ++i) {
        QComboBox* box = combo(i == 0 ? "ckComboBox" : "ckComboBox1");
        warehouseBoxes << box;
        grid->addWidget(new QLabel(config.warehouseFilters.at(i).first, this), row, (i % 2) * 2);
        grid->addWidget(box, row, (i % 2) * 2 + 1);
        if (i % 2 == 1 || i == config.warehouseFilters.size() - 1)
            ++row;
    }
    // Fills only the left half and leaves row unchanged, so that the partner field can take the
    // right half of the same row.
    if (config.hasAuditState) {
        ComboBox4 = new QComboBox(this);
        ComboBox4->setObjectName(QStringLiteral("ComboBox4"));
        ComboBox4->addItems({QStringLiteral("已审核"), QStringLiteral("未审核"), QStringLiteral("全部")});
        // The activated signal comes from a choice by the user, not from setCurrentIndex, so
        // resetting the box in FormShow does not pass through ComboBox4Change.
        connect(ComboBox4, &QComboBox::activated, this, &DocumentQueryDialog::ComboBox4Change);
        grid->addWidget(new QLabel(QStringLiteral("单据状态："), this), row, 0);
        grid->addWidget(ComboBox4, row, 1);
    }
    if (config.hasPartner) {
        grid->addWidget(new QLabel(config.partnerLabel, this), row, 2);
        auto* partnerBox = new QHBoxLayout;
        partnerBox->addWidget(partnerEdit);
        auto* pick = new QToolButton(this);
        pick->setObjectName(QStringLiteral("BitBtn8"));
        pick->setText(QStringLiteral("…"));
        connect(pick, &QToolButton::clicked, this, &DocumentQueryDialog::BitBtn8Click);
        partnerBox->addWidget(pick);
        grid->addLayout(partnerBox, row++, 3);
    } else {
        partnerEdit->hide();
        // No partner field has ended the row the audit state began, so it is ended here; with
        // neither of them, no row was used.
        if (config.hasAuditState)
            ++row;
    }
    for (int i = 0; i < config.textBoxes.size(); ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(config.textBoxes.at(i).name);
        textEdits << edit;
        grid->addWidget(new QLabel(config.textBoxes.at(i).label, this), row, (i % 2) * 2);
        grid->addWidget(edit, row, (i % 2) * 2 + 1);
        if (i % 2 == 1 || i == config.textBoxes.size() - 1)
            ++row;
    }

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    connect(ok, &QPushButton::clicked, this, &DocumentQueryDialog::BitBtn1Click);
    connect(cancel, &QPushButton::clicked, this, &DocumentQueryDialog::BitBtn2Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, row, 0, 1, 4);
}

void DocumentQueryDialog::FormShow()
{
    DBDateTimeEditEh1->setDate(G.PeriodStart);
    DBDateTimeEditEh2->setDate(G.PeriodEnd);
    FillFilterChoices(ComboBox1, QStringLiteral("select mc from bmda order by bh"), QStringLiteral("mc"));
    FillFilterChoices(ComboBox2, QStringLiteral("select xm from zyda order by bh"), QStringLiteral("xm"));
    FillFilterChoices(ComboBox3, QStringLiteral("select name from users order by bm"), QStringLiteral("name"));
    numberEdit->clear();
    partnerEdit->clear();
    for (QComboBox* box : std::as_const(warehouseBoxes))
        FillFilterChoices(box, QStringLiteral("select mc from ckda order by bh"), QStringLiteral("mc"));
    for (QLineEdit* edit : std::as_const(textEdits))
        edit->clear();
    // Index -1 leaves the box blank, which filters nothing, just as 全部 does.
    if (ComboBox4)
        ComboBox4->setCurrentIndex(-1);
    // Cleared by hand because resetting the box does not call ComboBox4Change; otherwise a blank
    // box could still carry the previous condition.
    m_auditFilter.clear();
    // Each showing starts on the first field, wherever the last one was left (on 取消, Enter
    // would cancel again).
    DBDateTimeEditEh1->setFocus();
}

// Gives "1" for 已审核, "0" for 未审核 and an empty string for 全部, which BitBtn1Click takes as no
// condition on sh.
void DocumentQueryDialog::ComboBox4Change()
{
    const QString state = ComboBox4->currentText();
    m_auditFilter = state == QStringLiteral("已审核") ? QStringLiteral("1")
        : state == QStringLiteral("未审核")           ? QStringLiteral("0")
                                                      : QString();
}

void DocumentQueryDialog::BitBtn8Click()
{
    G.PartnerKind = m_config.partnerKind;
    WindowRegistry::open(QStringLiteral("Tfrm_wldwcx"));
}

void DocumentQueryDialog::BitBtn1Click()
{
    const QString opening = G.OpeningDate.trimmed();
    // Text comparison works because ISO dates sort in calendar order: with an opening date of
    // 2024-02-01, a start of 2024-01-15 is raised to 2024-02-01.
    if (m_config.raiseFromDate && !opening.isEmpty()
        && DBDateTimeEditEh1->date().toString(Qt::ISODate) < opening)
        DBDateTimeEditEh1->setDate(QDate::fromString(opening, Qt::ISODate));
    // Comes after the raise, which may push the start past the end. With an end of 2024-01-31 and
    // a start just raised to 2024-02-01, the start drops back to 2024-01-31.
    if (m_config.clampFromDate && DBDateTimeEditEh1->date() > DBDateTimeEditEh2->date())
        DBDateTimeEditEh1->setDate(DBDateTimeEditEh2->date());
    // The list's query may take its time: the wait box says so.
    const WaitBox::Scope wait(this);
    // A configured run replaces the select below entirely; when it returns false the dialog stays
    // open with its entries.
    if (m_config.run) {
        if (m_config.run())
            accept();
        return;
    }

    // Table and column names cannot be bound as parameters, so they are put into the text and must
    // come from the configuration; the dates are bound.
    FilterSql filter(QStringLiteral("select * from %1 where rq >= :from and rq <= :to").arg(m_config.headerTable),
                     {{"from", DBDateTimeEditEh1->date().toString(Qt::ISODate)},
                      {"to", DBDateTimeEditEh2->date().toString(Qt::ISODate)}});
    filter.contains(QStringLiteral("dh"), numberEdit->text());
    for (int i = 0; i < warehouseBoxes.size(); ++i)
        filter.contains(m_config.warehouseFilters.at(i).second, warehouseBoxes.at(i)->currentText());
    filter.contains(QStringLiteral("bm"), ComboBox1->currentText())
        .contains(QStringLiteral("jbr"), ComboBox2->currentText())
        .contains(QStringLiteral("zdr"), ComboBox3->currentText());
    for (int i = 0; i < textEdits.size(); ++i)
        filter.contains(m_config.textBoxes.at(i).field, textEdits.at(i)->text());
    // The test is for an empty string, not for zero: "0" must still add the condition that finds
    // unaudited documents.
    if (m_config.hasAuditState && !m_auditFilter.isEmpty())
        filter.add(QStringLiteral(" and sh = :sh"), {{"sh", m_auditFilter.toInt()}});
    if (m_config.hasPartner)
        filter.contains(QStringLiteral("wldw"), partnerEdit->text());
    // The index gives each value its own parameter, :fixed0, :fixed1 and so on, so several fixed
    // filters do not collide.
    for (int i = 0; i < m_config.fixedFilters.size(); ++i)
        filter.add(QStringLiteral(" and %1 = :fixed%2").arg(m_config.fixedFilters.at(i).first).arg(i),
                   {{QStringLiteral("fixed%1").arg(i), m_config.fixedFilters.at(i).second}});
    // Has to be the last piece added, because no further condition may follow the order by.
    filter.add(QStringLiteral(" and djlx = :kind order by %1").arg(m_config.order), {{"kind", m_config.kind}});
    m_config.header->open(filter.sql(), filter.params());
    m_auditFilter.clear();
    accept();
}

void DocumentQueryDialog::BitBtn2Click()
{
    // A cancelled showing hands nothing on: what was chosen in it is dropped.
    m_auditFilter.clear();
    reject();
}
