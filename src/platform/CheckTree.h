#pragma once
#include <QTreeWidget>

// A tree whose nodes carry a check box with three states and a code. A node's new state, whether
// the user toggled it or the program set it, spreads to all its descendants; then every ancestor,
// from the nearest up, becomes checked when all its children are checked, unchecked when all are
// unchecked, and partially checked otherwise. Clicking a check box or pressing the space bar on the
// selected node toggles it: checked becomes unchecked, unchecked or partially checked becomes checked.
class CheckTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit CheckTree(QWidget* parent = nullptr);

    // Adds a node under the parent (a top-level node when parent is null).
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& caption, const QString& code = {});
    static QString code(const QTreeWidgetItem* node);

    Qt::CheckState state(const QTreeWidgetItem* node) const;
    // Sets the state and spreads it as described above.
    void setState(QTreeWidgetItem* node, Qt::CheckState state);
    // Toggles as a click on the check box does.
    void toggle(QTreeWidgetItem* node);

    // Every node in tree order: each node before its children, depth first.
    QList<QTreeWidgetItem*> nodes() const;
    // The nodes that carry the code.
    QList<QTreeWidgetItem*> nodesWithCode(const QString& code) const;

signals:
    // A state changed through the user or setState (after it has spread).
    void stateChanged(QTreeWidgetItem* node);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onItemChanged(QTreeWidgetItem* item, int column);
    void spreadDown(QTreeWidgetItem* node, Qt::CheckState state);
    void recomputeUp(QTreeWidgetItem* node);

    bool m_updating = false;
};
