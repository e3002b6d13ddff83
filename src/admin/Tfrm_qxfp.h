#pragma once
#include "Form.h"

#include <QHash>
#include <QVariantMap>

class CheckTree;
class Query;
class Grid;
class QPushButton;
class QTreeWidgetItem;

// "权限分配": the operators on the left, the rights catalogue as a check-box tree on the right.
// The tree shows the rights of the grid's current operator; "保存" writes the tree into that
// operator's existing rights rows (a partially checked node counts as granted), only while they
// are stored as the tree showed them: rights that another workstation changed since, or an
// operator it deleted, refuse the save, and the window shows what is stored.
class Tfrm_qxfp : public Form {
    Q_OBJECT
public:
    explicit Tfrm_qxfp(QWidget* parent = nullptr);

    void FormShow() override;
    // Shows the rights of the grid's current operator.
    void DBGridEh1CellClick();
    void BitBtn1Click();  // 保存
    void BitBtn2Click();  // 退出

    // The tree: the root "权限分配", then the catalogue in the shape of its codes.
    void buildTree();

    Grid* DBGridEh1;
    CheckTree* RzCheckTree1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    QString currentUser() const;
    // After a refused save: the operators and the current one's rights as stored now.
    void showStored(bool userGone);

    // Keeps the rights rows of `rows` (all of one operator's) as the tree shows them.
    void keepShown(Query& rows);

    // The operator whose rights the tree shows, and the versions and values of their rights rows
    // as read then (by row id).
    QString m_shownUser;
    QHash<qint64, qint64> m_shownVersions;
    QHash<qint64, QVariantMap> m_shownRows;
};
