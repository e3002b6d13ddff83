#include "Tfrm_qxfp.h"

#include "CheckTree.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Messages.h"
#include "Rights.h"
#include "Tdm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

Tfrm_qxfp::Tfrm_qxfp(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("frm_qxfp"));
    setWindowTitle(QStringLiteral("权限分配"));

    DBGridEh1 = new Grid;
    DBGridEh1->addColumn(QStringLiteral("name"), QStringLiteral("用户名"), 150).readOnly = true;
    DBGridEh1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGridEh1->setGridReadOnly(true);
    DBGridEh1->setDataSource(dm->ds_qxfp);
    RzCheckTree1 = new CheckTree;
    RzCheckTree1->setObjectName(QStringLiteral("RzCheckTree1"));
    BitBtn1 = new QPushButton(QStringLiteral("保存"), this);
    BitBtn2 = new QPushButton(QStringLiteral("退出"), this);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(DBGridEh1);
    splitter->addWidget(RzCheckTree1);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({180, 420});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    resize(640, 560);

    connect(DBGridEh1, &Grid::clicked, this, &Tfrm_qxfp::DBGridEh1CellClick);
    // A change of the current operator by keyboard shows their rights as well, so that "保存"
    // never writes one operator's tree onto another.
    connect(dm->ado_qxfp, &Query::currentRowChanged, this, [this] {
        if (isVisible())
            DBGridEh1CellClick();
    });
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_qxfp::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_qxfp::BitBtn2Click);
}

void Tfrm_qxfp::FormShow()
{
    Query* users = dm->ado_qxfp;
    users->close();
    users->open(QStringLiteral("select * from users order by bm"));
    buildTree();
    DBGridEh1->setFocus();
    DBGridEh1CellClick();
}

void Tfrm_qxfp::buildTree()
{
    RzCheckTree1->clear();
    QTreeWidgetItem* root = RzCheckTree1->addNode(nullptr, QStringLiteral("权限分配"));
    // The whole catalogue in one read; each code's children in code order under it.
    Query catalogue(dm->ADOConnection1);
    catalogue.open(QStringLiteral("select * from qxmx order by bm"));
    QHash<QString, QList<QPair<QString, QString>>> children;  // parent -> (code, name)
    for (catalogue.first(); !catalogue.eof(); catalogue.next())
        children[catalogue.field(QStringLiteral("sjbm")).asString().trimmed()]
            << qMakePair(catalogue.field(QStringLiteral("bm")).asString().trimmed(),
                         catalogue.field(QStringLiteral("qxmc")).asString());
    std::function<void(QTreeWidgetItem*, const QString&, int)> addChildren = [&](QTreeWidgetItem* node,
                                                                                  const QString& code, int depth) {
        if (depth > 8)  // a catalogue that points back at itself stops here
            return;
        for (const auto& [childCode, name] : children.value(code))
            addChildren(RzCheckTree1->addNode(node, name, childCode), childCode, depth + 1);
    };
    addChildren(root, QStringLiteral("0"), 0);
    root->setExpanded(true);
}

QString Tfrm_qxfp::currentUser() const
{
    Query* users = dm->ado_qxfp;
    if (!users->isActive() || users->isEmpty())
        return {};
    return users->field(QStringLiteral("bm")).asString().trimmed();
}

void Tfrm_qxfp::DBGridEh1CellClick()
{
    const QString user = currentUser();
    Query rows(dm->ADOConnection1);
    rows.open(QStringLiteral("select * from qxfp where xmid = :xmid"), {{"xmid", user}});
    QSet<QString> granted;
    for (rows.first(); !rows.eof(); rows.next())
        if (rows.field(QStringLiteral("xz")).asBoolean())
            granted.insert(rows.field(QStringLiteral("id")).asString().trimmed());
    // Each node in tree order: unchecked, then checked when the user holds the right; a node's
    // state spreads to its branch, so a node with children ends up showing what they hold.
    for (QTreeWidgetItem* node : RzCheckTree1->nodes()) {
        RzCheckTree1->setState(node, Qt::Unchecked);
        const QString code = CheckTree::code(node);
        if (!code.isEmpty() && granted.contains(code))
            RzCheckTree1->setState(node, Qt::Checked);
    }
}

void Tfrm_qxfp::BitBtn1Click()
{
    const QString user = currentUser();
    if (user.isEmpty())
        return;
    Query* rows = dm->ado_gy1;
    rows->close();
    rows->open(QStringLiteral("select * from qxfp where xmid = :xmid"), {{"xmid", user}});
    for (rows->first(); !rows->eof(); rows->next()) {
        const QList<QTreeWidgetItem*> nodes = RzCheckTree1->nodesWithCode(rows->field(QStringLiteral("id")).asString().trimmed());
        for (QTreeWidgetItem* node : nodes) {
            const bool grant = RzCheckTree1->state(node) != Qt::Unchecked;
            if (rows->field(QStringLiteral("xz")).isNull() || rows->field(QStringLiteral("xz")).asBoolean() != grant) {
                rows->edit();
                rows->setValue(QStringLiteral("xz"), grant ? 1 : 0);
                rows->post();
            }
        }
    }
    rows->updateBatch();
    if (user == G.LoginUserId)
        ApplyUserRights(G.LoginUserId);
    Messages::box(QStringLiteral("提示"), QStringLiteral("保存成功！"));
}

void Tfrm_qxfp::BitBtn2Click()
{
    accept();
}
