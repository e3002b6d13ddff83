/*
 * Every change of a check box, by mouse, space bar or program, runs through setState, which writes
 * the node and its descendants, then works out the ancestors and emits stateChanged once. Qt
 * reports these writes back through itemChanged, the same signal that brings a user's click. The
 * shared m_updating flag tells them apart: onItemChanged ignores whatever arrives while it is set.
 */
#include "CheckTree.h"

#include <QKeyEvent>

namespace {
constexpr int CodeRole = Qt::UserRole + 1;

void collect(QTreeWidgetItem* node, QList<QTreeWidgetItem*>& out)
{
    out << node;
    for (int i = 0; i < node->childCount(); ++i)
        collect(node->child(i), out);
}
} // namespace

CheckTree::CheckTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    connect(this, &QTreeWidget::itemChanged, this, &CheckTree::onItemChanged);
}

QTreeWidgetItem* CheckTree::addNode(QTreeWidgetItem* parent, const QString& caption, const QString& code)
{
    auto* node = new QTreeWidgetItem(QStringList{caption});
    // The tree keeps the states itself; Qt's own automatic tristate stays off.
    node->setFlags((node->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsAutoTristate & ~Qt::ItemIsUserTristate);
    node->setData(0, CodeRole, code);
    const bool was = m_updating;
    m_updating = true;
    node->setCheckState(0, Qt::Unchecked);
    if (parent)
        parent->addChild(node);
    else
        addTopLevelItem(node);
    m_updating = was;
    return node;
}

QString CheckTree::code(const QTreeWidgetItem* node)
{
    return node ? node->data(0, CodeRole).toString() : QString();
}

Qt::CheckState CheckTree::state(const QTreeWidgetItem* node) const
{
    // Unlike code, setState and toggle, this needs a node that is not null.
    return node->checkState(0);
}

void CheckTree::setState(QTreeWidgetItem* node, Qt::CheckState state)
{
    if (!node)
        return;
    // The earlier value is put back, not false, so a call nested in a running update does not lift
    // the outer guard.
    const bool was = m_updating;
    m_updating = true;
    spreadDown(node, state);
    // The parent is null for a top-level node, which ends the climb at once.
    recomputeUp(node->parent());
    m_updating = was;
    emit stateChanged(node);
}

void CheckTree::toggle(QTreeWidgetItem* node)
{
    if (node)
        setState(node, state(node) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

QList<QTreeWidgetItem*> CheckTree::nodes() const
{
    QList<QTreeWidgetItem*> out;
    for (int i = 0; i < topLevelItemCount(); ++i)
        collect(topLevelItem(i), out);
    return out;
}

QList<QTreeWidgetItem*> CheckTree::nodesWithCode(const QString& code) const
{
    QList<QTreeWidgetItem*> out;
    // The parameter hides the method of the same name, hence the qualified call.
    for (QTreeWidgetItem* node : nodes())
        if (CheckTree::code(node) == code)
            out << node;
    return out;
}

void CheckTree::keyPressEvent(QKeyEvent* event)
{
    // The key is not passed on, since the base class would switch the box a second time.
    if (event->key() == Qt::Key_Space && currentItem()) {
        toggle(currentItem());
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CheckTree::onItemChanged(QTreeWidgetItem* item, int column)
{
    // A click on a check box: Qt has already switched the box (a partially checked box becomes
    // checked); spread the new state.
    if (m_updating || column != 0)
        return;
    setState(item, item->checkState(0));
}

void CheckTree::spreadDown(QTreeWidgetItem* node, Qt::CheckState state)
{
    node->setCheckState(0, state);
    for (int i = 0; i < node->childCount(); ++i)
        spreadDown(node->child(i), state);
}

void CheckTree::recomputeUp(QTreeWidgetItem* node)
{
    for (; node; node = node->parent()) {
        bool allChecked = true, allUnchecked = true;
        for (int i = 0; i < node->childCount(); ++i) {
            const Qt::CheckState s = node->child(i)->checkState(0);
            allChecked = allChecked && s == Qt::Checked;
            allUnchecked = allUnchecked && s == Qt::Unchecked;
        }
        // Without children both flags stay true, which would read as checked.
        if (node->childCount() == 0)
            continue;
        // Children checked, checked and unchecked clear both flags, giving partially checked; one
        // partially checked child does the same, so that state carries on up to the root.
        node->setCheckState(0, allChecked ? Qt::Checked : allUnchecked ? Qt::Unchecked : Qt::PartiallyChecked);
    }
}
