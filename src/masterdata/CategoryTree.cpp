#include "CategoryTree.h"

#include "DataSource.h"
#include "DbError.h"
#include "DocumentStore.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Messages.h"
#include "Rights.h"
#include "SharedChecks.h"
#include "StoredRecord.h"
#include "Tdm.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSet>
#include <QSplitter>
#include <QTreeWidget>

namespace {
constexpr int CodeRole = Qt::UserRole;
constexpr int RootRole = Qt::UserRole + 1;

struct Category {
    QString bm;
    QString flmc;
};
using Children = QHash<QString, QList<Category>>;

// The category tables, the only names this page puts into SQL text.
void requireCategoryTable(const QString& table)
{
    static const QSet<QString> tables{"spfl", "wlfl", "dxfl", "szfl"};
    if (!tables.contains(table))
        qFatal("not a category table: %s", qPrintable(table));
}

Children readChildren(const QString& table)
{
    // One read of the whole table; the tree is built in memory.
    Query q(dm->ADOConnection1);
    q.open(QStringLiteral("select bm, flmc, sjbm from %1").arg(table));
    Children children;
    for (bool more = q.first(); more; more = q.next())
        children[q.str("sjbm").trimmed()].append({q.str("bm").trimmed(), q.str("flmc")});
    for (auto& list : children)
        std::stable_sort(list.begin(), list.end(), [](const Category& a, const Category& b) { return a.bm < b.bm; });
    return children;
}

// Adds the children of a code below the node, each followed by its own sub-tree. A code that is
// already on the way up from the node (a top-level category coded "0" is its own parent) is shown
// but not descended into, so the tree stays finite.
void addChildren(const Children& children, const QString& parentCode, QTreeWidgetItem* node, QSet<QString>& path)
{
    const auto it = children.constFind(parentCode);
    if (it == children.constEnd())
        return;
    path.insert(parentCode);
    for (const Category& c : *it) {
        auto* item = new QTreeWidgetItem(node, {c.bm + QLatin1Char(' ') + c.flmc});
        item->setData(0, CodeRole, c.bm);
        if (!path.contains(c.bm))
            addChildren(children, c.bm, item, path);
    }
    path.remove(parentCode);
}
} // namespace

CategoryTree::CategoryTree(const CategoryTreeConfig& config, QAbstractButton* newButton, QAbstractButton* changeButton,
                           QWidget* parent)
    : QWidget(parent), m_config(config), m_new(newButton), m_change(changeButton)
{
    requireCategoryTable(config.table);
    m_dataSet = dm->query(config.dataSetName);
    m_source = new DataSource(m_dataSet, this);

    TreeView1 = new QTreeWidget;
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    DBGridEh1 = new Grid;
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->addColumn(QStringLiteral("bjbm"), config.codeTitle, 110);
    DBGridEh1->addColumn(QStringLiteral("flmc"), config.nameTitle, 220);
    DBGridEh1->addColumn(QStringLiteral("sjbm"), QStringLiteral("上级编码"), 110);
    DBGridEh1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGridEh1->setDataSource(m_source);
    setGridMode(Mode::Browse);

    auto* splitter = new QSplitter;
    splitter->addWidget(TreeView1);
    splitter->addWidget(DBGridEh1);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 480});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this] { TreeView1Change(); });
    DBGridEh1->setEnterHook([this](int, const QString& field) { return DBGridEh1KeyPress(field); });
}

// ---- tree ----

void CategoryTree::buildTree(QTreeWidget* view, const QString& table, const QString& rootText)
{
    requireCategoryTable(table);
    const QSignalBlocker blocker(view);
    view->clear();
    auto* root = new QTreeWidgetItem(view, {rootText});
    root->setData(0, RootRole, true);
    const Children children = readChildren(table);
    QSet<QString> path;
    addChildren(children, QStringLiteral("0"), root, path);
    view->expandAll();
    view->setCurrentItem(nullptr);
}

void CategoryTree::AddClass_list(const QString& table, const QString& parentCode, QTreeWidgetItem* node)
{
    requireCategoryTable(table);
    const Children children = readChildren(table);
    QSet<QString> path;
    addChildren(children, parentCode.trimmed(), node, path);
}

void CategoryTree::AddTreeItem(QTreeWidget* view)
{
    m_building = true;
    buildTree(view, m_config.table, m_config.rootText);
    if (view == TreeView1)
        m_addParent = nullptr;
    m_building = false;
}

bool CategoryTree::isRoot(const QTreeWidgetItem* node)
{
    return node && node->data(0, RootRole).toBool();
}

QString CategoryTree::codeOf(const QTreeWidgetItem* node)
{
    return node ? node->data(0, CodeRole).toString() : QString();
}

QTreeWidgetItem* CategoryTree::findNode(QTreeWidget* view, const QString& code)
{
    for (QTreeWidgetItemIterator it(view); *it; ++it)
        if (!isRoot(*it) && codeOf(*it) == code)
            return *it;
    return nullptr;
}

QString CategoryTree::prefixPattern(const QString& code)
{
    return dm->ADOConnection1->likePattern(code.trimmed() + QLatin1Char('%'));
}

QString CategoryTree::caption(const QString& table)
{
    requireCategoryTable(table);
    if (table == QLatin1String("spfl"))
        return QStringLiteral("商品分类");
    if (table == QLatin1String("wlfl"))
        return QStringLiteral("往来单位分类");
    if (table == QLatin1String("dxfl"))
        return QStringLiteral("地区");
    return QStringLiteral("收支项目");
}

namespace {
// "商品分类 0101 机油": the category as a message names it.
QString named(const QString& table, const QString& code, const QString& name)
{
    const QString text = CategoryTree::caption(table) + QLatin1Char(' ') + code.trimmed();
    return name.trimmed().isEmpty() ? text : text + QLatin1Char(' ') + name.trimmed();
}

// Locks the category row for the rest of the transaction; false when it is no longer stored.
bool lockCategory(const QString& table, const QString& code)
{
    Database* db = dm->ADOConnection1;
    return db->scalar(QStringLiteral("select bm from %1 where bm = :code%2").arg(table, db->lockRows()), {{"code", code}})
        .isValid();
}
} // namespace

QString CategoryTree::heldCategoryRefusal(const QString& table, const QString& code, const QString& name)
{
    requireCategoryTable(table);
    const QString bm = code.trimmed();
    if (!lockCategory(table, bm))
        return QStringLiteral("%1 已被其他工作站删除，请重新选择所属分类！").arg(named(table, bm, name));
    if (dm->ADOConnection1->scalar(QStringLiteral("select 1 from %1 where sjbm = :code limit 1").arg(table), {{"code", bm}})
            .isValid())
        return QStringLiteral("%1 已被其他工作站增加了下级分类，请重新选择所属分类！").arg(named(table, bm, name));
    return {};
}

// ---- state ----

bool CategoryTree::adding() const
{
    return !m_new->isEnabled();
}

bool CategoryTree::changing() const
{
    return !m_change->isEnabled();
}

void CategoryTree::setGridMode(Mode mode)
{
    DBGridEh1->setGridReadOnly(mode == Mode::Browse);
    DBGridEh1->column(QStringLiteral("bjbm"))->readOnly = mode != Mode::Adding;
    DBGridEh1->column(QStringLiteral("flmc"))->readOnly = mode == Mode::Browse;
    DBGridEh1->column(QStringLiteral("sjbm"))->readOnly = true;
}

void CategoryTree::abandon()
{
    if (m_dataSet->isActive())
        m_dataSet->cancelBatch();
    m_new->setEnabled(true);
    m_change->setEnabled(true);
    m_addParent = nullptr;
    setGridMode(Mode::Browse);
}

bool CategoryTree::askAbandon(const QString& question)
{
    if (!editing())
        return true;
    if (!Messages::confirm(question))
        return false;
    abandon();
    return true;
}

QString CategoryTree::current(const QString& field) const
{
    if (!m_dataSet->isActive() || m_dataSet->row() < 0)
        return QString();
    return m_dataSet->str(field).trimmed();
}

bool CategoryTree::exists(const QString& sql, const QString& code) const
{
    return dm->ADOConnection1->scalar(sql, {{"code", code}}).isValid();
}

bool CategoryTree::hasSubCategories(const QString& code) const
{
    return exists(QStringLiteral("select 1 from %1 where sjbm = :code limit 1").arg(m_config.table), code);
}

void CategoryTree::focusColumn(const QString& field, bool startEdit)
{
    int column = -1;
    for (int i = 0; i < DBGridEh1->gridColumnCount(); ++i)
        if (DBGridEh1->columnAt(i).fieldName == field)
            column = i;
    const int row = m_dataSet->row();
    if (column < 0 || row < 0)
        return;
    const QModelIndex index = DBGridEh1->model()->index(row, column);
    DBGridEh1->setCurrentIndex(index);
    if (startEdit && isVisible())
        DBGridEh1->edit(index);
}

// ---- grid loads ----

void CategoryTree::loadAll()
{
    m_dataSet->open(QStringLiteral("select * from %1 order by bm").arg(m_config.table));
}

void CategoryTree::loadNode(QTreeWidgetItem* node)
{
    if (isRoot(node))
        m_dataSet->open(QStringLiteral("select * from %1 where sjbm = '0' order by bjbm").arg(m_config.table));
    else if (node->childCount() > 0)
        m_dataSet->open(QStringLiteral("select * from %1 where sjbm = :code order by bjbm").arg(m_config.table),
                        {{"code", codeOf(node)}});
    else
        m_dataSet->open(QStringLiteral("select * from %1 where bm = :code order by bjbm").arg(m_config.table),
                        {{"code", codeOf(node)}});
}

// ---- handlers ----

void CategoryTree::TreeView1Change()
{
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (m_building || !node)
        return;
    if (editing()) {
        // No leaves the add or change going; the pending row stays.
        if (!Messages::confirm(QStringLiteral("是否中止当前操作！")))
            return;
        abandon();
        if (!m_config.reloadAfterClickAbandon)
            return;
    }
    loadNode(node);
}

void CategoryTree::add()
{
    if (!HasRight(m_config.rightNew, G.LoginUserId))
        return;
    if (adding())
        return;
    if (changing()) {
        if (!Messages::confirm(QStringLiteral("是否停止修改,并新增！")))
            return;
        abandon();
    }
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node) {
        Messages::information(QStringLiteral("请先选择要增加分类！"));
        return;
    }
    m_new->setEnabled(false);
    if (node->childCount() == 0 || !m_dataSet->isActive())
        m_dataSet->open(QStringLiteral("select * from %1 where bm = '-1'").arg(m_config.table));
    setGridMode(Mode::Adding);
    m_dataSet->append();
    m_dataSet->setValue(QStringLiteral("sjbm"), isRoot(node) ? QStringLiteral("0") : codeOf(node));
    m_addParent = node;
    focusColumn(QStringLiteral("bjbm"), true);
}

void CategoryTree::change()
{
    if (!HasRight(m_config.rightChange, G.LoginUserId))
        return;
    if (changing())
        return;
    if (adding()) {
        // Yes drops the new row; the user then presses 修改 again.
        if (Messages::confirm(QStringLiteral("是否停止新增,并选择要修改分类！")))
            abandon();
        return;
    }
    if (!m_config.emptyChangeMessage && (!m_dataSet->isActive() || m_dataSet->isEmpty()))
        return;
    // The change starts from the category as stored now, not as the grid read it; one that
    // another workstation deleted leaves the grid and the tree.
    if (m_dataSet->isActive() && !m_dataSet->isEmpty() && !StoredRecord::rereadCurrent(*m_dataSet)) {
        AddTreeItem(TreeView1);
        return;
    }
    m_change->setEnabled(false);
    if (current(QStringLiteral("bjbm")).isEmpty() || current(QStringLiteral("flmc")).isEmpty()) {
        Messages::information(QStringLiteral("分类不能为空值,请重新选择要修改分类！"));
        m_change->setEnabled(true);
        return;
    }
    setGridMode(Mode::Changing);
    m_dataSet->edit();
    focusColumn(QStringLiteral("flmc"), true);
}

void CategoryTree::save()
{
    // A name still in the cell editor belongs to the row before it is checked and stored.
    if (editing())
        DBGridEh1->commitEdit();
    if (adding())
        saveNew();
    else if (changing())
        saveChange();
}

void CategoryTree::saveNew()
{
    Query* q = m_dataSet;
    if (!q->isActive())
        return;
    q->post();
    int row = -1;
    for (int r = 0; r < q->recordCount() && row < 0; ++r)
        if (q->rowStatus(r) == Query::RowStatus::Inserted)
            row = r;
    if (row < 0)
        return;
    q->setRow(row);

    const QString bjbm = q->str(QStringLiteral("bjbm")).trimmed();
    if (bjbm.isEmpty()) {
        Messages::information(QStringLiteral("编号不能为空，请输入！"));
        return;
    }
    // The full code follows from the parent the row was added under.
    const QString sjbm = q->str(QStringLiteral("sjbm")).trimmed();
    const QString bm = sjbm == QLatin1String("0") ? bjbm : sjbm + bjbm;
    if (m_config.duplicateTest
        && exists(QStringLiteral("select 1 from %1 where bm = :code").arg(m_config.table), bm)) {
        Messages::information(QStringLiteral("编号已存在，请重新输入！"));
        q->setValue(QStringLiteral("bjbm"), QString());
        return;
    }
    const QString flmc = q->str(QStringLiteral("flmc")).trimmed();
    if (flmc.isEmpty()) {
        Messages::information(QStringLiteral("分类名称不能为空，请重新输入！"));
        return;
    }
    q->setValue(QStringLiteral("bm"), bm);
    q->setValue(QStringLiteral("bjbm"), bjbm);
    q->setValue(QStringLiteral("sjbm"), sjbm);
    q->setValue(QStringLiteral("flmc"), flmc);
    // The parent the row is added under, locked as stored: one that another workstation deleted
    // meanwhile would leave the new category under a code no tree shows.
    QString parentGone;
    try {
        // A run that lost a deadlock or serialization failure to another workstation is run again.
        Database& db = *dm->ADOConnection1;
        db.writeRetrying([&] {
            Transaction transaction(db);
            parentGone.clear();
            if (sjbm != QLatin1String("0") && !lockCategory(m_config.table, sjbm)) {
                const QString parentText = m_addParent && codeOf(m_addParent) == sjbm ? m_addParent->text(0) : sjbm;
                parentGone = QStringLiteral("%1 %2 已被其他工作站删除，不能在其下增加！").arg(caption(m_config.table), parentText.trimmed());
            } else {
                q->updateBatch();
                transaction.commit();
            }
        });
    } catch (const DbError& e) {
        // Another workstation stored the same code in between.
        if (m_config.duplicateTest && e.isUniqueViolation())
            Messages::information(QStringLiteral("编号已存在，请重新输入！"));
        else
            Messages::error(e.message());
        return;
    }
    if (!parentGone.isEmpty()) {
        // Nothing was written; the add is given up and the page shows the categories as stored.
        Messages::information(parentGone);
        abandon();
        loadAll();
        AddTreeItem(TreeView1);
        return;
    }
    QTreeWidgetItem* parent = m_addParent;
    if (!parent || CategoryTree::codeOf(parent) != (sjbm == QLatin1String("0") ? QString() : sjbm))
        parent = sjbm == QLatin1String("0") ? TreeView1->topLevelItem(0) : findNode(TreeView1, sjbm);
    if (parent) {
        m_building = true;
        auto* node = new QTreeWidgetItem(parent, {bm + QLatin1Char(' ') + flmc});
        node->setData(0, CodeRole, bm);
        parent->setExpanded(true);
        m_building = false;
    }
    m_addParent = nullptr;
    m_new->setEnabled(true);
    setGridMode(Mode::Browse);
}

void CategoryTree::saveChange()
{
    Query* q = m_dataSet;
    if (!q->isActive())
        return;
    q->post();
    // Names are stored trimmed.
    const int nameColumn = q->fieldIndex(QStringLiteral("flmc"));
    for (int r = 0; r < q->recordCount(); ++r) {
        if (q->rowStatus(r) != Query::RowStatus::Modified)
            continue;
        const QString name = Query::valueToString(q->valueAt(r, nameColumn)).trimmed();
        if (Query::valueToString(q->valueAt(r, nameColumn)) != name)
            q->setValueAt(r, nameColumn, name);
    }
    q->post();
    try {
        // A run that lost a deadlock or serialization failure to another workstation is run again.
        Database& db = *dm->ADOConnection1;
        db.writeRetrying([&db, q] {
            Transaction transaction(db);
            // Each category is written, and its name carried on, only while it is stored as read.
            const int at = q->row();
            for (int r = 0; r < q->recordCount(); ++r) {
                if (q->rowStatus(r) != Query::RowStatus::Modified)
                    continue;
                q->setRow(r);
                RequireStoredAsRead(*q);
            }
            q->setRow(at);
            // A changed name reaches the copies that still read the old one.
            q->updateBatch();
            transaction.commit();
        });
    } catch (const DbError& e) {
        if (e.isStale()) {
            // Another workstation changed or deleted the category since it was read: nothing was
            // written; the change is given up and the page shows the categories as stored.
            Messages::information(e.message());
            abandon();
            loadAll();
            AddTreeItem(TreeView1);
            return;
        }
        Messages::error(e.message());
        return;
    }
    q->open(QStringLiteral("select * from %1").arg(m_config.table));
    AddTreeItem(TreeView1);
    m_change->setEnabled(true);
    setGridMode(Mode::Browse);
}

void CategoryTree::remove()
{
    if (!HasRight(m_config.rightDelete, G.LoginUserId))
        return;
    if (editing()) {
        if (Messages::confirm(QStringLiteral("是否中止当前操作！")))
            abandon();
        return;
    }
    const QString bm = current(QStringLiteral("bm"));
    QTreeWidgetItem* node = TreeView1->currentItem();
    if ((node && node->childCount() > 0) || (!bm.isEmpty() && hasSubCategories(bm))) {
        Messages::information(QStringLiteral("不能删除非末级分类！"));
        return;
    }
    if (!m_config.useTable.isEmpty() && !bm.isEmpty()
        && exists(QStringLiteral("select 1 from %1 where lxbm = :code limit 1").arg(m_config.useTable), bm)) {
        Messages::information(QStringLiteral("不能删除已使用分类！"));
        return;
    }
    if (current(QStringLiteral("bjbm")).isEmpty() || current(QStringLiteral("flmc")).isEmpty()) {
        Messages::information(QStringLiteral("分类不能为空值,请重新选择要删除分类！"));
        return;
    }
    if (!Messages::confirm(QStringLiteral("您确定要删除吗？删除后不可恢复！")))
        return;
    // Deleted only as it was read: a category that another workstation changed or deleted since
    // is refused, and the page shows the categories as stored. The leaf and use checks are asked
    // again inside the delete, with the category locked, so that a sub-category or a record that
    // another workstation put under it meanwhile keeps it.
    const QString flmc = current(QStringLiteral("flmc"));
    QString refusal;
    try {
        // A run that lost a deadlock or serialization failure to another workstation is run again.
        Database& db = *dm->ADOConnection1;
        db.writeRetrying([&] {
            Transaction transaction(db);
            refusal.clear();
            if (!bm.isEmpty() && lockCategory(m_config.table, bm)) {
                if (hasSubCategories(bm))
                    refusal = QStringLiteral("%1 已被其他工作站增加了下级分类，不能删除非末级分类！").arg(named(m_config.table, bm, flmc));
                else if (!m_config.useTable.isEmpty()
                         && exists(QStringLiteral("select 1 from %1 where lxbm = :code limit 1").arg(m_config.useTable), bm))
                    refusal = QStringLiteral("%1 已被其他工作站使用，不能删除已使用分类！").arg(named(m_config.table, bm, flmc));
            }
            if (refusal.isEmpty()) {
                RemoveStoredRow(*m_dataSet);
                transaction.commit();
            }
        });
    } catch (const DbError& e) {
        m_dataSet->cancelBatch();
        if (!e.isStale()) {
            Messages::error(e.message());
            return;
        }
        Messages::information(e.message());
    }
    if (!refusal.isEmpty())
        Messages::information(refusal);
    loadAll();
    AddTreeItem(TreeView1);
}

bool CategoryTree::DBGridEh1KeyPress(const QString& field)
{
    // Regions have no key handling of their own: Enter stays where it is.
    if (!m_config.enterMovesToName)
        return true;
    if (field != QLatin1String("bjbm"))
        return false;
    focusColumn(QStringLiteral("flmc"), !DBGridEh1->isGridReadOnly());
    return true;
}
