/*
 * Lets the user find goods by part of a text and hands the choice to whatever asked for it.
 * FormShow reads pickTarget() and, for the askers it knows, starts a search whose SQL comes from
 * searchSql. choose then branches on the same key: the retail window gets a new sale line, the
 * materials query dialog gets two filled boxes, and other keys go to GoodsPick::quickPick.
 * GoodsPicked ties the steps together: FormShow clears it, choose sets it, and closing reads it to
 * decide whether the typed code must be restored.
 */
#include "Tfrm_spcx.h"

#include "GlobalState.h"
#include "GoodsPick.h"
#include "Grid.h"
#include "Messages.h"
#include "NumberInput.h"
#include "PickTargets.h"
#include "Query.h"
#include "Stock.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QLabel>
#include <QLineEdit>

namespace {
const QString retailKey = QStringLiteral("lsd");
const QString materialQueryKey = QStringLiteral("wxcllb");
const QString retailWindow = QStringLiteral("Tfrm_lsd");
const QString materialQueryDialog = QStringLiteral("Tfrm_wxcllbcx");

// Looks the box up by object name at each call, so no pointer is kept that could outlive the
// retail window. Returns null when the window is not registered or has no such box; the helpers
// below allow for both.
QLineEdit* retailBox(const char* name)
{
    QWidget* w = WindowRegistry::window(retailWindow);
    return w ? w->findChild<QLineEdit*>(QLatin1String(name)) : nullptr;
}

// A missing box reads as an empty string, just like a box left blank.
QString boxText(const char* name)
{
    QLineEdit* box = retailBox(name);
    return box ? box->text() : QString();
}

void setBoxText(const char* name, const QString& text)
{
    if (QLineEdit* box = retailBox(name))
        box->setText(text);
}

// The text of Label1 tells chooseForRetail which kind of document the window is working on.
// Without the window or the label it is empty and matches neither kind.
QString retailTitle()
{
    QWidget* w = WindowRegistry::window(retailWindow);
    QLabel* title = w ? w->findChild<QLabel*>(QStringLiteral("Label1")) : nullptr;
    return title ? title->text() : QString();
}
} // namespace

Tfrm_spcx::Tfrm_spcx(QWidget* parent) : QuickSearchDialog(QStringLiteral("商品快速查询"), QStringLiteral("ado_spcx"), parent)
{
    addColumn(QStringLiteral("bh"), QStringLiteral("编号"), 90);
    addColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 160);
    addColumn(QStringLiteral("gg"), QStringLiteral("规格"), 90);
    addColumn(QStringLiteral("txm"), QStringLiteral("条形码"), 100);
    addColumn(QStringLiteral("dw"), QStringLiteral("单位"), 50);
    addColumn(QStringLiteral("lxmc"), QStringLiteral("所属类型"), 90);
    resize(640, 440);
}

// Builds the statement in parts so that the filter and the sort order can be left out separately.
// The single arg call fills all four %1 marks with the connection's LIKE operator. The :p value is
// not put into the parameter map here, so whoever runs the statement with the filter must bind it.
QString Tfrm_spcx::searchSql(bool withText, bool ordered, QVariantMap&) const
{
    QString sql = QStringLiteral("select * from spda");
    if (withText)
        sql += QStringLiteral(" where bh %1 :p or spmc %1 :p or gg %1 :p or txm %1 :p")
                   .arg(dm->ADOConnection1->likeOperator());
    if (ordered)
        sql += QStringLiteral(" order by bh");
    return sql;
}

void Tfrm_spcx::FormShow()
{
    GoodsPicked = false;
    setSearchText(QString());
    Edit1->setFocus();
    // A key that matches none of the branches starts no search here. The materials query searches
    // with the box left empty.
    const QString key = pickTarget();
    if (const PickTargets::GoodsLineTarget* t = PickTargets::goodsLineTarget(key)) {
        // The code the user typed into the line is the text searched for.
        Query* lines = dm->query(t->lineDataSet);
        setSearchText(lines->isActive() && !lines->isEmpty() ? lines->str(QStringLiteral("bh")) : QString());
        BitBtn3Click();
    } else if (key == retailKey) {
        setSearchText(boxText("DBEditEh5"));
        BitBtn3Click();
    } else if (key == materialQueryKey) {
        BitBtn3Click();
    }
}

bool Tfrm_spcx::choose()
{
    GoodsPicked = true;
    const QString key = pickTarget();
    if (key == retailKey)
        return chooseForRetail();
    if (key == materialQueryKey) {
        QWidget* dialog = WindowRegistry::window(materialQueryDialog);
        PickTargets::setDialogText(dialog, QStringLiteral("Edit2"), dataSet->str(QStringLiteral("bh")));
        PickTargets::setDialogText(dialog, QStringLiteral("Edit3"), dataSet->str(QStringLiteral("spmc")));
        return true;
    }
    GoodsPick::quickPick(key, dataSet);
    return true;
}

// Tests price, quantity, amount and stock before a line is appended; a failure among these shows a
// message and returns false. A typed price of 0 stands for the goods' own sale price xsdj.
bool Tfrm_spcx::chooseForRetail()
{
    Query* goods = dataSet;
    const double salePrice = goods->field(QStringLiteral("xsdj")).asFloat();
    // A price or quantity the line cannot hold is refused, and the boxes keep what was typed.
    const TypedNumber typedPrice = ReadTypedNumber(boxText("DBEditEh8"), NumberKind::Money, QStringLiteral("单价"));
    const TypedNumber typedQuantity = ReadTypedNumber(boxText("DBEditEh6"), NumberKind::Whole, QStringLiteral("数量"));
    for (const TypedNumber& typed : {typedPrice, typedQuantity}) {
        if (!typed.ok) {
            Messages::information(typed.refusal);
            return false;
        }
    }
    // The amount is tested before the discount: price 0, xsdj 12.5 and quantity 4 give 50. A
    // discount of 1 to 100 percent cannot make it larger, so this test also covers the je stored
    // below.
    if (!FitsNumberKind(typedQuantity.value * (typedPrice.value != 0 ? typedPrice.value : salePrice), NumberKind::Money)) {
        Messages::information(QStringLiteral("金额超出范围！"));
        return false;
    }
    if (typedPrice.value == 0 && salePrice == 0) {
        Messages::information(QStringLiteral("单价不能为0！"));
        return false;
    }
    // The title decides two things below: 零售单 alone is held against the stock, and the line's djlx
    // becomes 13 for a sale or 23 for a return.
    const QString title = retailTitle();
    const double quantity = typedQuantity.value;
    Query* header = dm->query(QStringLiteral("ado_lsd"));
    const QString warehouse = header->isActive() && !header->isEmpty() ? header->str(QStringLiteral("ckid")) : QString();
    // The stock call below passes -1 where the quantity entry dialog passes line->row(), because
    // the new goods have no row in this data set yet.
    Query* lines = dm->query(QStringLiteral("ado_lsdmx"));
    // The new line may take the stock, with what a resumed sale took as stored given back as far
    // as the sale's lines do not take it again.
    if (!G.AllowNegativeStock && title == QStringLiteral("零售单")
        && quantity > OutboundLineAvailable(*header->database(), *lines, -1, goods->str(QStringLiteral("bh")), warehouse,
                                            QStringLiteral("13"), StoredDocumentNumber(*header))) {
        Messages::box(QStringLiteral("提示"), QStringLiteral("库存不足，不能出库 ！"));
        return false;
    }

    const TypedNumber typedDiscount = ReadTypedNumber(boxText("DBEditEh7"), NumberKind::Integer, QStringLiteral("折扣"));
    const bool whole = typedDiscount.ok && !typedDiscount.empty;
    const int discount = whole ? int(typedDiscount.value) : 0;
    if (!whole || discount < 1 || discount > 100) {
        Messages::information(QStringLiteral("折扣输入不正确！"));
    } else if (lines->isActive()) {
        const double price = typedPrice.value != 0 ? typedPrice.value : salePrice;
        lines->append();
        if (title == QStringLiteral("零售单")) {
            lines->setValue(QStringLiteral("djlx"), QStringLiteral("13"));
            lines->setValue(QStringLiteral("djlxmc"), QStringLiteral("零售单"));
        } else if (title == QStringLiteral("零售退货单")) {
            lines->setValue(QStringLiteral("djlx"), QStringLiteral("23"));
            lines->setValue(QStringLiteral("djlxmc"), QStringLiteral("零售退货单"));
        }
        lines->setValue(QStringLiteral("dh"), header->isActive() && !header->isEmpty() ? header->str(QStringLiteral("dh")) : QString());
        lines->setValue(QStringLiteral("bh"), goods->str(QStringLiteral("bh")));
        lines->setValue(QStringLiteral("mc"), goods->str(QStringLiteral("spmc")));
        for (const char* f : {"gg", "dw", "lxbm", "lxmc", "bdw", "sdw"})
            lines->setValue(QLatin1String(f), goods->str(QLatin1String(f)));
        if (lines->hasField(QStringLiteral("txm")) && goods->hasField(QStringLiteral("txm")))
            lines->setValue(QStringLiteral("txm"), goods->str(QStringLiteral("txm")));
        // The line's own bbz and sbz start at 0, while the goods' fields of the same names go into
        // bbz1 and sbz1, which the quantity entry dialog shows as conversion ratios.
        for (const char* f : {"bbz", "sbz", "sjs"})
            lines->setValue(QLatin1String(f), 0);
        lines->setValue(QStringLiteral("bbz1"), goods->field(QStringLiteral("bbz")).asInteger());
        lines->setValue(QStringLiteral("sbz1"), goods->field(QStringLiteral("sbz")).asInteger());
        lines->setValue(QStringLiteral("dj"), price);
        lines->setValue(QStringLiteral("sl"), qint64(quantity));
        lines->setValue(QStringLiteral("zk"), discount);
        lines->setValue(QStringLiteral("spsl"), 0);
        lines->setValue(QStringLiteral("gb"), 0);
        // zk is a percentage: 4 pieces at 12.5 with zk 80 give 4 * 12.5 * 0.8 = 40.
        lines->setValue(QStringLiteral("je"), quantity * price * (discount / 100.0));
    }

    // The new line is posted, and the boxes are ready for the next goods.
    if (lines->isActive() && !lines->isEmpty()) {
        lines->post();
        lines->next();
    }
    if (QLineEdit* barcode = retailBox("DBEditEh5")) {
        barcode->setFocus();
        barcode->clear();
    }
    // Starting values for the next goods. The price goes back to 0 so that the next choice takes
    // the goods' own sale price unless one is typed.
    setBoxText("DBEditEh6", QStringLiteral("1"));
    setBoxText("DBEditEh7", QStringLiteral("100"));
    setBoxText("DBEditEh8", QStringLiteral("0"));
    return true;
}

void Tfrm_spcx::closing()
{
    // Left without a choice: the line's code cell shows the code it held before it was typed over.
    if (!GoodsPicked)
        GoodsPick::restoreTypedCode(pickTarget());
}
