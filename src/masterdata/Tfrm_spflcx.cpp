/*
 * Shows the goods categories as a tree and passes the chosen one's code and name to the report
 * filter dialog on screen. FormShow rebuilds the tree at each showing and shortens the node texts,
 * and BitBtn1Click relies on those shortened texts for the name.
 */
#include "Tfrm_spflcx.h"

#include "CategoryTree.h"
#include "FormWidgets.h"
#include "PickTargets.h"

#include <QHBoxLayout>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

using namespace FormWidgets;

Tfrm_spflcx::Tfrm_spflcx(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("商品分类查询"));
    resize(360, 460);
    TreeView1 = new QTreeWidget;
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    BitBtn1 = makeButton("BitBtn1", QStringLiteral("选取"));
    BitBtn2 = makeButton("BitBtn2", QStringLiteral("取消"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TreeView1, 1);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_spflcx::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_spflcx::BitBtn2Click);
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { BitBtn1Click(); });
}

void Tfrm_spflcx::FormShow()
{
    CategoryTree::buildTree(TreeView1, QStringLiteral("spfl"), QStringLiteral("商品分类"));
    // The nodes show the category name alone.
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
        QTreeWidgetItem* node = *it;
        // The text is the code, one separating character and the name, so a code of 4 characters
        // is cut with mid(5). The root is skipped because it has no code.
        if (!CategoryTree::isRoot(node))
            node->setText(0, node->text(0).mid(CategoryTree::codeOf(node).size() + 1));
    }
}

void Tfrm_spflcx::BitBtn1Click()
{
    // The root carries no category: choosing it (or nothing) writes nothing.
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node || CategoryTree::isRoot(node))
        return;
    // text(0) is the bare name here because FormShow removed the code; the code itself comes from
    // codeOf.
    PickTargets::fillDialogsOnScreen(PickTargets::categoryFilterDialogs(), CategoryTree::codeOf(node), node->text(0));
    close();
}

void Tfrm_spflcx::BitBtn2Click()
{
    close();
}
