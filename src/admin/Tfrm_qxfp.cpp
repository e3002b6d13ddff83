/*
 * Edits the rights of one operator at a time through a check-box tree. Showing the window loads
 * the operators, builds the tree from the rights catalogue and ticks it from the current
 * operator's rows; a click or a change of row ticks it again. What was read then is kept as a
 * snapshot of user, row versions and row values. A save compares the stored rows with that
 * snapshot inside a transaction before it changes them. A save refused as stale reloads the
 * window, and a successful one takes a new snapshot.
 */
#include "Tfrm_qxfp.h"

#include "CheckTree.h"
#include "DbError.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Messages.h"
#include "Query.h"
#include "Rights.h"
#include "Tdm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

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
        // While the window is hidden, a move in this shared query causes no read of rights;
        // FormShow loads them itself.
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
    // The tree must be built before the rights are loaded, because DBGridEh1CellClick ticks the
    // nodes that exist at that moment.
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
    // Codes are trimmed both as parent and as child, so padded column values still meet as hash
    // keys. A row with bm "08" and sjbm "0" goes into children["0"], and one with bm "0802" and
    // sjbm "08" into children["08"].
    QHash<QString, QList<QPair<QString, QString>>> children;  // parent -> (code, name)
    for (catalogue.first(); !catalogue.eof(); catalogue.next())
        children[catalogue.field(QStringLiteral("sjbm")).asString().trimmed()]
            << qMakePair(catalogue.field(QStringLiteral("bm")).asString().trimmed(),
                         catalogue.field(QStringLiteral("qxmc")).asString());
    // Held in a std::function because the lambda calls itself by name.
    std::function<void(QTreeWidgetItem*, const QString&, int)> addChildren = [&](QTreeWidgetItem* node,
                                                                                  const QString& code, int depth) {
        // The call for the root has depth 0 and adds the first level, so the call with depth 8
        // adds the ninth and last one.
        if (depth > 8)  // a catalogue that points back at itself stops here
            return;
        // A code without children gives an empty list, which ends the recursion on that branch.
        for (const auto& [childCode, name] : children.value(code))
            addChildren(RzCheckTree1->addNode(node, name, childCode), childCode, depth + 1);
    };
    addChildren(root, QStringLiteral("0"), 0);
    root->setExpanded(true);
}

QString Tfrm_qxfp::currentUser() const
{
    Query* users = dm->ado_qxfp;
    // An empty result means that there is no current operator; BitBtn1Click then returns without
    // writing.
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
    // User and snapshot are taken from the same read that ticks the tree, so a later save is
    // checked against what was on the screen. keepShown runs through the rows to the end, which is
    // why the loop below starts again with first().
    m_shownUser = user;
    keepShown(rows);
    for (rows.first(); !rows.eof(); rows.next()) {
        if (rows.field(QStringLiteral("xz")).asBoolean())
            granted.insert(rows.field(QStringLiteral("id")).asString().trimmed());
    }
    // Each node in tree order: unchecked, then checked when the user holds the right; a node's
    // state spreads to its branch, so a node with children ends up showing what they hold.
    for (QTreeWidgetItem* node : RzCheckTree1->nodes()) {
        RzCheckTree1->setState(node, Qt::Unchecked);
        // A node with an empty code names no right and is not looked up; its own step only
        // unchecks it.
        const QString code = CheckTree::code(node);
        if (!code.isEmpty() && granted.contains(code))
            RzCheckTree1->setState(node, Qt::Checked);
    }
}

// Writes the tree into the operator's existing rights rows in one transaction: lock, compare with
// the snapshot, edit the rows that differ, send the batch, commit. A DbError thrown on the way
// skips the commit and ends in the handler below.
void Tfrm_qxfp::BitBtn1Click()
{
    const QString user = currentUser();
    if (user.isEmpty())
        return;
    const QString name = dm->ado_qxfp->str(QStringLiteral("name")).trimmed();
    Database& db = *dm->ADOConnection1;
    Query* rows = dm->ado_gy1;
    try {
        // A run that lost a deadlock or serialization failure to another workstation is run again.
        db.writeRetrying([&] {
            // The lambda may run more than once, so each run reopens the rows and builds its own
            // table of versions instead of relying on an earlier run.
            Transaction transaction(db);
            // The operator's rights rows, then the operator, locked in the order in which deleting the
            // operator takes them; both as the tree showed them, or nothing is written.
            rows->close();
            rows->open(QStringLiteral("select * from qxfp where xmid = :xmid%1").arg(db.lockRows()), {{"xmid", user}});
            // No value back means that the operator has no row in users any more. That is thrown
            // as Gone, so the handler can tell it from changed rights.
            if (!db.scalar(QStringLiteral("select bm from users where bm = :bm%1").arg(db.lockRows()), {{"bm", user}}).isValid())
                throw DbError(DbError::Cause::Gone, QString(), {}, QStringLiteral("users"));
            // Without a version column both this table and the snapshot hold 0 for each row, and
            // the comparison comes down to the row ids.
            const bool versioned = rows->hasField(Query::versionField());
            QHash<qint64, qint64> stored;
            for (rows->first(); !rows->eof(); rows->next())
                stored.insert(rows->value(QStringLiteral("rid")).toLongLong(),
                              versioned ? rows->value(Query::versionField()).toLongLong() : 0);
            // Equal sizes alone do not prove equal rows; the lookup in the loop completes the
            // test. With rows 1, 2, 3 shown and 1, 2, 4 stored, the sizes agree but 4 is not
            // found, so the save is refused.
            if (user != m_shownUser || stored.size() != m_shownVersions.size())
                throw DbError(DbError::Cause::Changed, QString(), {}, QStringLiteral("qxfp"));
            for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
                if (!m_shownVersions.contains(it.key()))
                    throw DbError(DbError::Cause::Changed, QString(), {}, QStringLiteral("qxfp"));
                if (m_shownVersions.value(it.key()) == it.value())
                    continue;
                // Moved only by a rename of the right it names: the row as the tree showed it.
                const QVariantMap shown = m_shownRows.value(it.key());
                if (!Query::storedMovedOnlyByCopies(db, QStringLiteral("qxfp"), QStringLiteral("rid"), it.key(),
                                                    [&shown](const QString& column) -> std::optional<QVariant> {
                                                        // nullopt says that the column was not part of the
                                                        // rows read for the tree, which is different from a
                                                        // column that was read as null. The keys are the
                                                        // lower-case names made by keepShown.
                                                        if (!shown.contains(column))
                                                            return std::nullopt;
                                                        return shown.value(column);
                                                    }))
                    throw DbError(DbError::Cause::Changed, QString(), {}, QStringLiteral("qxfp"));
            }
            for (rows->first(); !rows->eof(); rows->next()) {
                // A row whose right has no node in the tree is left as stored. If several nodes
                // carry the same code, the last of them decides.
                const QList<QTreeWidgetItem*> nodes = RzCheckTree1->nodesWithCode(rows->field(QStringLiteral("id")).asString().trimmed());
                for (QTreeWidgetItem* node : nodes) {
                    const bool grant = RzCheckTree1->state(node) != Qt::Unchecked;
                    // A null xz is written even for an unchecked node and becomes an explicit 0.
                    // Rows that already agree with the tree are not edited.
                    if (rows->field(QStringLiteral("xz")).isNull() || rows->field(QStringLiteral("xz")).asBoolean() != grant) {
                        rows->edit();
                        rows->setValue(QStringLiteral("xz"), grant ? 1 : 0);
                        rows->post();
                    }
                }
            }
            // The posted edits have to be sent before the commit to belong to this transaction.
            rows->updateBatch();
            transaction.commit();
        });
    } catch (const DbError& e) {
        // The query belongs to dm and outlives this call, so edits still pending in it are dropped
        // before anything else.
        rows->cancelBatch();
        // An error that is not stale leaves the tree alone: the user's ticks stay and the save can
        // be tried again.
        if (!e.isStale()) {
            Messages::error(e.message());
            return;
        }
        const bool gone = e.cause() == DbError::Cause::Gone;
        Messages::information(gone ? QStringLiteral("用户“%1”已被其他工作站删除，请刷新后重试！").arg(name)
                                   : QStringLiteral("用户“%1”的权限已被其他工作站修改，请刷新后重试！").arg(name));
        showStored(gone);
        return;
    }
    // What is stored now is what the tree shows: the next save starts from these rows.
    keepShown(*rows);
    // Changed rights are applied to the running session only when they are the logged-in
    // operator's own.
    if (user == G.LoginUserId)
        ApplyUserRights(G.LoginUserId);
    Messages::box(QStringLiteral("提示"), QStringLiteral("保存成功！"));
}

void Tfrm_qxfp::keepShown(Query& rows)
{
    // The snapshot is replaced as a whole, so rows of the operator shown before cannot take part
    // in a later comparison.
    m_shownVersions.clear();
    m_shownRows.clear();
    const bool versioned = rows.hasField(Query::versionField());
    for (rows.first(); !rows.eof(); rows.next()) {
        const qint64 rid = rows.value(QStringLiteral("rid")).toLongLong();
        m_shownVersions.insert(rid, versioned ? rows.value(Query::versionField()).toLongLong() : 0);
        QVariantMap values;
        for (const QString& field : rows.fieldNames())
            values.insert(field.toLower(), rows.value(field));
        m_shownRows.insert(rid, values);
    }
}

void Tfrm_qxfp::showStored(bool userGone)
{
    try {
        // The operator list is reloaded only when the operator is gone; for changed rights the
        // current row stays and its rights are read again.
        if (userGone) {
            Query* users = dm->ado_qxfp;
            const int at = users->row();
            users->close();
            users->open(QStringLiteral("select * from users order by bm"));
            // The old row position is kept within the new list: with four operators left, old row
            // 4 becomes min(4, 3) = 3, and -1 becomes 0. An empty list is left out because its
            // last row would be -1.
            if (!users->isEmpty())
                users->setRow(std::min(std::max(at, 0), users->recordCount() - 1));
        }
        DBGridEh1CellClick();
    } catch (const DbError&) {
        // What cannot be read now is read again when the window is shown next.
    }
}

void Tfrm_qxfp::BitBtn2Click()
{
    accept();
}
