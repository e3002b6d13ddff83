/*
 * Builds the editor of one vehicle on the simple master editor, with a grid of up to three fields
 * a row in place of the base's form rows. Plain text and number fields are bound to their columns
 * through the binder in the constructor; date and lookup fields get the list's data source and
 * their column in FormShow. Four lookups pair an edit with a browse button and are committed in
 * beforeStore. Lookups, printing and discarding also touch G, the state shared with other windows.
 */
#include "Tfrm_clzl.h"

#include "DBControls.h"
#include "DataSource.h"
#include "EnterKeyFilter.h"
#include "FormWidgets.h"
#include "GlobalState.h"
#include "Messages.h"
#include "PrintService.h"
#include "PrintVariables.h"
#include "Query.h"
#include "RecordBinder.h"
#include "RecordLookupField.h"
#include "SimpleMasterList.h"
#include "Tfrm_clda.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace FormWidgets;

namespace {
// Without a focus policy of its own the button is skipped by Tab, and a click leaves the focus
// where it was.
QToolButton* browseButton(const char* name)
{
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("…"));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Makes one grid cell of an edit and its button. The stretch of 1 gives the edit all spare width,
// and the layout makes both widgets children of the returned box.
QWidget* withButton(QWidget* edit, QToolButton* button)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(edit, 1);
    row->addWidget(button);
    return box;
}
} // namespace

Tfrm_clzl::Tfrm_clzl(QWidget* parent)
    : SimpleMasterEditor(QStringLiteral("车辆档案资料"), QStringLiteral("Tfrm_clda"), QStringLiteral("车牌号码："),
                         QStringLiteral("cph"), parent)
{
    // The rows of the vehicle's fields replace the base's one-column form.
    for (QWidget* w : {static_cast<QWidget*>(codeEdit), static_cast<QWidget*>(nameEdit), static_cast<QWidget*>(remarkEdit)}) {
        // takeRow gives the row's items to the caller and keeps the widgets alive. The label and
        // both items are deleted here, but not the field, which the grid below places again.
        const QFormLayout::TakeRowResult row = m_form->takeRow(w);
        if (row.labelItem) {
            delete row.labelItem->widget();
            delete row.labelItem;
        }
        delete row.fieldItem;
    }
    const auto text = [this](const QString& field) {
        auto* e = new QLineEdit;
        m_binder->bindText(e, field);
        return e;
    };
    // Call order matters: m_dates keeps the editors as they are made, and FormShow gives them
    // their columns by position.
    const auto date = [this]() {
        auto* d = new DBDateEdit;
        m_dates << d;
        return d;
    };
    lcEdit = new QLineEdit;
    m_binder->bindNumber(lcEdit, QStringLiteral("lc"), QStringLiteral("里程"));
    qcmcEdit = text(QStringLiteral("qcmc"));
    DBEditEh5 = new DBEdit;
    DBEditEh5->setObjectName(QStringLiteral("DBEditEh5"));
    ysEdit = text(QStringLiteral("ys"));
    fdjhEdit = text(QStringLiteral("fdjh"));
    cjhEdit = text(QStringLiteral("cjh"));
    dphEdit = text(QStringLiteral("dph"));
    wldwEdit = new DBEdit;
    lxrEdit = text(QStringLiteral("lxr"));
    dhEdit = text(QStringLiteral("dh"));
    dzEdit = text(QStringLiteral("dz"));
    ccbhEdit = text(QStringLiteral("ccbh"));
    ccrqEdit = date();
    gmrqEdit = date();
    zyEdit = new DBEdit;
    gmjeEdit = new QLineEdit;
    m_binder->bindNumber(gmjeEdit, QStringLiteral("gmje"), QStringLiteral("购买金额"));
    sbdwEdit = new DBEdit;
    vinEdit = text(QStringLiteral("vin"));
    srEdit = date();
    nsrqEdit = date();
    jsrqEdit = date();
    bxksrqEdit = date();
    bxjsrqEdit = date();
    djrqEdit = date();
    BitBtn3 = browseButton("BitBtn3");
    BitBtn4 = browseButton("BitBtn4");
    BitBtn5 = browseButton("BitBtn5");
    BitBtn6 = browseButton("BitBtn6");

    struct Cell {
        const char* label;
        QWidget* widget;
    };
    const QList<QList<Cell>> rows = {
        {{"编号：", codeEdit}, {"车牌号码：", nameEdit}, {"里程：", lcEdit}},
        {{"车名：", qcmcEdit}, {"车型：", withButton(DBEditEh5, BitBtn3)}, {"颜色：", ysEdit}},
        {{"发动机号：", fdjhEdit}, {"车架号：", cjhEdit}, {"底盘号：", dphEdit}},
        {{"车主：", withButton(wldwEdit, BitBtn4)}, {"联系人：", lxrEdit}, {"联系电话：", dhEdit}},
        {{"地址：", dzEdit}, {"出厂编号：", ccbhEdit}},
        {{"出厂日期：", ccrqEdit}, {"购买日期：", gmrqEdit}, {"业务员：", withButton(zyEdit, BitBtn5)}},
        {{"购买金额：", gmjeEdit}, {"三包单位：", withButton(sbdwEdit, BitBtn6)}, {"VIN号：", vinEdit}},
        {{"车主生日：", srEdit}, {"年审日期：", nsrqEdit}, {"季审日期：", jsrqEdit}},
        {{"保险开始日期：", bxksrqEdit}, {"保险结束日期：", bxjsrqEdit}, {"登记日期：", djrqEdit}},
        {{"备注：", remarkEdit}},
    };
    auto* grid = new QGridLayout;
    for (int r = 0; r < rows.size(); ++r) {
        const QList<Cell>& row = rows.at(r);
        for (int c = 0; c < row.size(); ++c) {
            // Each cell takes two grid columns: the label sits in c * 2 and its field in the next.
            grid->addWidget(new QLabel(QString::fromUtf8(row.at(c).label)), r, c * 2, Qt::AlignRight);
            // The last field of a short row reaches to the right edge.
            const int span = c == row.size() - 1 ? 1 + 2 * (3 - int(row.size())) : 1;
            // With two cells the last field spans 1 + 2 * (3 - 2) = 3 columns, 3 to 5; a single
            // field such as 备注 spans 5, from 1 to 5.
            grid->addWidget(row.at(c).widget, r, c * 2 + 1, 1, span);
        }
    }
    // The odd columns hold the fields and share the spare width equally; the label columns get
    // none.
    for (int c : {1, 3, 5})
        grid->setColumnStretch(c, 1);
    m_form->addRow(grid);
    // A widget hidden explicitly stays hidden when a layout takes it in, hence the call to show.
    remarkEdit->show();

    // 保存, 打印, 关闭.
    BitBtn2->setObjectName(QStringLiteral("BitBtn7"));
    // The base's button has just given up the object name BitBtn2, which the new one takes. The
    // member BitBtn2 still points to the base's button.
    printButton = makeButton("BitBtn2", QStringLiteral("打印"));
    // Looks for the row that holds the base's button, as indexOf is -1 for the others. Inserting
    // at its index moves that button one place right, so 打印 stands directly before it.
    for (QHBoxLayout* row : findChildren<QHBoxLayout*>()) {
        const int at = row->indexOf(BitBtn2);
        if (at >= 0) {
            row->insertWidget(at, printButton);
            break;
        }
    }
    connect(printButton, &QPushButton::clicked, this, &Tfrm_clzl::printClick);

    using C = RecordLookupField::Config;
    // An owner or a warranty unit may be any partner: the pickers list customers and suppliers
    // alike, whatever kind the window opened before left behind.
    constexpr int kAll = 2;
    // Owner and warranty unit share the table wldw and its windows, but each names its own column
    // pair: wlid with wldw, sbdwid with sbdw.
    m_lookups << new RecordLookupField(DBEditEh5, BitBtn3,
                                       C{"qclxid", "qclx", "qclx", "Tfrm_cxcx", "Tfrm_qclx", "clzl", true}, this)
              << new RecordLookupField(wldwEdit, BitBtn4,
                                       C{"wlid", "wldw", "wldw", "Tfrm_wldwcx", "Tfrm_wldwzl", "clzl1", true, kAll}, this)
              << new RecordLookupField(zyEdit, BitBtn5, C{"zyid", "zy", "zyda", "Tfrm_zycx", "Tfrm_zyda", "clzl", true},
                                       this)
              << new RecordLookupField(sbdwEdit, BitBtn6,
                                       C{"sbdwid", "sbdw", "wldw", "Tfrm_wldwcx", "Tfrm_wldwzl", "clzl2", false, kAll},
                                       this);

    // Enter goes through the fields in their rows and from 备注 to 保存; on 车型, 车主, 业务员 and
    // 三包单位 it takes the text first, and on an empty one opens the quick picker.
    const QList<QWidget*> order = {codeEdit, nameEdit, lcEdit, qcmcEdit, DBEditEh5, ysEdit, fdjhEdit, cjhEdit,
                                   dphEdit, wldwEdit, lxrEdit, dhEdit, dzEdit, ccbhEdit, ccrqEdit, gmrqEdit, zyEdit,
                                   gmjeEdit, sbdwEdit, vinEdit, srEdit, nsrqEdit, jsrqEdit, bxksrqEdit, bxjsrqEdit,
                                   djrqEdit, remarkEdit, BitBtn1};
    m_keys->chain(order);
    for (RecordLookupField* lookup : m_lookups) {
        // The field after the lookup's edit: DBEditEh5 is at 4, so next is ysEdit at 5. Past the
        // end value() gives null, which the handler tests for.
        QWidget* next = order.value(order.indexOf(lookup->edit()) + 1);
        // Focus moves on only if enter() returns true. Both pointers are captured by copy, because
        // the loop's variables are gone when Enter is pressed.
        m_keys->onEnter(lookup->edit(), [lookup, next] {
            if (lookup->enter() && next)
                next->setFocus();
        });
    }
    setDesignSize(QSize(820, 330));
}

void Tfrm_clzl::FormShow()
{
    DataSource* source = list()->dataSource;
    for (DBEdit* e : {DBEditEh5, wldwEdit, zyEdit, sbdwEdit})
        e->setDataSource(source);
    DBEditEh5->setDataField(QStringLiteral("qclx"));
    wldwEdit->setDataField(QStringLiteral("wldw"));
    zyEdit->setDataField(QStringLiteral("zy"));
    sbdwEdit->setDataField(QStringLiteral("sbdw"));
    const QStringList dateFields = {"ccrq", "gmrq", "sr", "nsrq", "jsrq", "bxksrq", "bxjsrq", "djrq"};
    // Pairs by position with the date() calls of the constructor: index 2 is srEdit and gets sr. A
    // new date editor needs its column at the same place in dateFields, or the later ones shift to
    // wrong columns.
    for (int i = 0; i < m_dates.size(); ++i) {
        m_dates.at(i)->setDataSource(source);
        m_dates.at(i)->setDataField(dateFields.at(i));
    }
    // Comes last, so that the base's showing finds these fields already attached to their columns.
    SimpleMasterEditor::FormShow();
}

void Tfrm_clzl::beforeStore()
{
    // Text can be typed into a lookup and left without Enter, so all four are committed before the
    // record is stored.
    for (RecordLookupField* lookup : m_lookups)
        lookup->commit();
}

bool Tfrm_clzl::checkFields()
{
    // Only the first gap is reported: with both fields empty the message names 里程, and 车主 comes up
    // at the next check. Spaces count as empty, while a mileage of 0 passes.
    if (lcEdit->text().trimmed().isEmpty()) {
        Messages::information(QStringLiteral("里程不能为空！"));
        return false;
    }
    if (wldwEdit->text().trimmed().isEmpty()) {
        Messages::information(QStringLiteral("车主不能为空！"));
        return false;
    }
    return true;
}

void Tfrm_clzl::discard()
{
    SimpleMasterEditor::discard();
    // G outlives this edit, so the pick target is emptied and the partner kind set to 3, not the 2
    // that the partner lookups here use.
    G.PickTarget.clear();
    G.PartnerKind = 3;
}

void Tfrm_clzl::printClick()
{
    // The owner's id is read from the list's current record, not from the text in wldwEdit.
    // Variables and report key are set before OpenPrintForm, which is passed only the data set.
    const QString owner = list()->dataSet->str(QStringLiteral("wlid")).trimmed();
    SetPrintVariables(PartnerPrintVariables(owner));
    G.PrintReportKey = QStringLiteral("clda");
    OpenPrintForm(list()->dataSet);
}
