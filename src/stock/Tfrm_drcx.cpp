/*
 * Shows the goods categories as a tree of check boxes and hands the ticked ones to the
 * stock-taking sheet. FormShow rebuilds the tree from table spfl, so ticks from an earlier visit
 * are gone. 选择 collects the codes and calls importCategories on Tfrm_sppdd before it accepts; 取消
 * rejects and leaves the sheet alone.
 */
#include "Tfrm_drcx.h"

#include "CheckTree.h"
#include "Query.h"
#include "Tdm.h"
#include "Tfrm_sppdd.h"
#include "WindowRegistry.h"

#include <QHBoxLayout>
#include <QHash>
#include <QPushButton>
#include <QVBoxLayout>

Tfrm_drcx::Tfrm_drcx(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("导入查询"));
    setDesignSize(QSize(360, 460));
    auto* layout = new QVBoxLayout(this);
    RzCheckTree1 = new CheckTree(this);
    RzCheckTree1->setObjectName(QStringLiteral("RzCheckTree1"));
    RzCheckTree1->setHeaderHidden(true);
    layout->addWidget(RzCheckTree1, 1);
    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("选择"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_drcx::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_drcx::BitBtn2Click);
}

void Tfrm_drcx::FormShow()
{
    AddTreeItem();
    RzCheckTree1->setFocus();
}

void Tfrm_drcx::AddTreeItem()
{
    RzCheckTree1->clear();
    QTreeWidgetItem* root = RzCheckTree1->addNode(nullptr, QStringLiteral("商品分类"));
    // Every category read once; each node's children are those whose parent code is its code.
    Query categories(dm->ADOConnection1);
    categories.open(QStringLiteral("select bm, sjbm, flmc from spfl order by bm"));
    // Grouped by trimmed parent code, so one query serves the whole tree. A row with bm 0101 and
    // sjbm 01 is filed under 01, and the order by bm keeps siblings in code order.
    QHash<QString, QList<QPair<QString, QString>>> children;
    for (categories.first(); !categories.eof(); categories.next())
        children[categories.str(QStringLiteral("sjbm")).trimmed()]
            << qMakePair(categories.str(QStringLiteral("bm")).trimmed(), categories.str(QStringLiteral("flmc")).trimmed());
    // Held in a std::function because the lambda calls itself, which a plain auto variable would
    // not allow here.
    const std::function<void(QTreeWidgetItem*, const QString&, int)> add = [&](QTreeWidgetItem* node, const QString& code,
                                                                                 int depth) {
        if (depth > 32)
            return;  // a category table that names itself as its own ancestor ends here
        for (const auto& [bm, flmc] : children.value(code))
            add(RzCheckTree1->addNode(node, bm + QLatin1Char(' ') + flmc, bm), bm, depth + 1);
    };
    // The walk starts at parent code 0, so a category whose chain of parents does not lead there
    // is not shown.
    add(root, QStringLiteral("0"), 0);
    RzCheckTree1->expandAll();
}

void Tfrm_drcx::BitBtn1Click()
{
    QStringList ticked;
    for (QTreeWidgetItem* node : RzCheckTree1->nodes()) {
        const QString code = CheckTree::code(node);
        // The root was added without a code, so the empty test keeps it out. A partly ticked
        // parent fails the state test, while its ticked children still count.
        if (!code.isEmpty() && RzCheckTree1->state(node) == Qt::Checked)
            ticked << code;
    }
    WindowRegistry::instance<Tfrm_sppdd>()->importCategories(ticked);
    accept();
}

void Tfrm_drcx::BitBtn2Click()
{
    reject();
}
