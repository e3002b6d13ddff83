#pragma once
#include <QString>
#include <QWidget>

class DataSource;
class Grid;
class Query;
class QAbstractButton;
class QTreeWidget;
class QTreeWidgetItem;

// What distinguishes one category tree from another: goods categories (spfl), partner categories
// (wlfl), regions (dxfl) and income and expense items (szfl) share the row shape, the coding rule
// and the page; these settings carry their differences.
struct CategoryTreeConfig {
    QString table;        // spfl, wlfl, dxfl or szfl
    QString rootText;     // caption of the root node
    QString dataSetName;  // data-module query of the grid (ado_fl, ado_dxsz, ado_szxm)
    QString codeTitle;    // grid titles of bjbm and flmc
    QString nameTitle;
    QString rightNew;     // right codes of 新增, 删除, 修改
    QString rightDelete;
    QString rightChange;
    bool duplicateTest = true;        // a new full code that exists is refused
    QString useTable;                 // table whose lxbm names the category (refuses the delete); empty: none
    bool enterMovesToName = true;     // Enter in the code column moves to the name column
    bool emptyChangeMessage = true;   // 修改 on an empty grid shows the empty-value message (else nothing)
    bool reloadAfterClickAbandon = true;  // a node click that abandons an edit reloads the grid
};

// A category tree and its grid, with the add, change, save and delete rules of every category
// table. A full code `bm` is the parent's full code `sjbm` followed by the level code `bjbm`; a
// top-level category has `sjbm` "0". The page's state is carried by the window's 新增 and 修改
// buttons: 新增 disabled while a category is being added, 修改 disabled while one is changed.
class CategoryTree : public QWidget {
    Q_OBJECT
public:
    CategoryTree(const CategoryTreeConfig& config, QAbstractButton* newButton, QAbstractButton* changeButton,
                 QWidget* parent = nullptr);

    QTreeWidget* TreeView1;
    Grid* DBGridEh1;

    const CategoryTreeConfig& config() const { return m_config; }
    Query* dataSet() const { return m_dataSet; }
    DataSource* dataSource() const { return m_source; }

    // Builds this table's tree into a view (the page's own or another one of the window).
    void AddTreeItem(QTreeWidget* view);
    // Clears the view and builds a category table's tree below a root node with the given text.
    static void buildTree(QTreeWidget* view, const QString& table, const QString& rootText);
    // Adds below the node the categories whose parent is the code, each with its sub-tree.
    static void AddClass_list(const QString& table, const QString& parentCode, QTreeWidgetItem* node);
    static bool isRoot(const QTreeWidgetItem* node);
    static QString codeOf(const QTreeWidgetItem* node);
    static QTreeWidgetItem* findNode(QTreeWidget* view, const QString& code);
    // The LIKE pattern that finds the records of a category and of all its sub-categories.
    static QString prefixPattern(const QString& code);
    // What a category table is called in a message ("商品分类", "往来单位分类", "地区", "收支项目").
    static QString caption(const QString& table);
    // Inside the transaction of a save that puts a record under a category: the category is locked
    // as stored (so that a delete of it waits for the save, and the save for the delete) and must
    // still be stored and still a leaf. Empty when it is; otherwise the refusal, naming it.
    static QString heldCategoryRefusal(const QString& table, const QString& code, const QString& name);

    bool adding() const;
    bool changing() const;
    bool editing() const { return adding() || changing(); }

    // Grid loads.
    void loadAll();       // every category by full code
    void loadNode(QTreeWidgetItem* node);

    // Handlers.
    void TreeView1Change();
    void add();
    void change();
    void save();
    void remove();
    // Enter on a cell of the grid; true when the page took the key.
    bool DBGridEh1KeyPress(const QString& field);
    // While a category is being added or changed, asks the question; Yes abandons the edit.
    // True when the caller may go on (nothing was being edited, or Yes).
    bool askAbandon(const QString& question);
    // Drops the pending row and returns to browsing.
    void abandon();

private:
    enum class Mode { Browse, Adding, Changing };
    void setGridMode(Mode mode);
    QString current(const QString& field) const;
    bool hasSubCategories(const QString& code) const;
    bool exists(const QString& sql, const QString& code) const;
    void focusColumn(const QString& field, bool startEdit);
    void saveNew();
    void saveChange();

    CategoryTreeConfig m_config;
    QAbstractButton* m_new;
    QAbstractButton* m_change;
    Query* m_dataSet;
    DataSource* m_source;
    QTreeWidgetItem* m_addParent = nullptr;
    bool m_building = false;
};
