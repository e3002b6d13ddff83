#pragma once
#include "Form.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <utility>

class DataSource;
class Grid;
class Query;
class QToolButton;
class SimpleMasterEditor;

// What one member of the simple master files is: warehouses, departments, employees, accounts.
struct SimpleMasterInfo {
    QString table;             // ckda, bmda, zyda or yhzh: also the print key and the rename kind
    QString caption;
    QString editorClass;       // the record editor
    QString nameColumn;        // mc (xm for employees)
    QList<std::pair<QString, QString>> columns;  // grid columns: field and title
    QString rightStem;         // 0703, 0704, 0705, 0707
    QString emptyNameMessage;
    QString inUseMessage;
    QString pickMaster;        // master name of the browse pick; empty for a list that picks nothing
    bool hasQuery = false;     // the employee list's 查询
    // The repair catalogues and the vehicle file word their messages and open their lists in their
    // own way; the defaults are those of the members above.
    QString emptyCodeMessage = QStringLiteral("编号不能为空,请重输！");
    QString duplicateMessage = QStringLiteral("编号不能重复！");
    QString deleteQuestion = QStringLiteral("是否删除！");
    QString openSql;           // the list's select; empty: every row of the table in table order
    QVariantMap newValues;     // the values a record starts with when 新增 appends it
    QString printKey;          // empty: the table
};

// The list window of a simple master file: a read-only grid of the table and a toolbar whose 新增
// and 修改 open the member's record editor. The list's state is carried by those two buttons.
class SimpleMasterList : public Form {
    Q_OBJECT
public:
    explicit SimpleMasterList(const SimpleMasterInfo& info, QWidget* parent = nullptr);

    QToolButton* ToolButton1;  // 新增
    QToolButton* ToolButton2;  // 删除
    QToolButton* ToolButton3;  // 修改
    QToolButton* ToolButton4;  // 查询 (employees only, else nullptr)
    QToolButton* ToolButton5;  // 打印
    QToolButton* ToolButton6;  // 退出
    Grid* DBGridEh1;
    Query* dataSet;
    DataSource* dataSource;

    const SimpleMasterInfo& info() const { return m_info; }
    SimpleMasterEditor* editor() const;
    bool adding() const;
    bool changing() const;

    // The key of the caller this showing picks for: PickTarget as it stood when the list was shown,
    // whatever a window opened from it puts there meanwhile (PickTarget itself when not shown,
    // or shown without a key).
    QString pickTarget() const;
    // Shown by a document as its picker: hint on, modal.
    Q_INVOKABLE int showAsPicker();
    void setPickHint(bool on);

    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton3Click();
    virtual void ToolButton4Click() {}
    virtual void ToolButton5Click();
    void ToolButton6Click();

protected:
    void FormShow() override;
    void showEvent(QShowEvent* event) override;
    // The select routine: writes the current record into the asking window and closes.
    void selectRecord();
    // Writes the current record into the window that asks for it (PickTarget); false when the key
    // is none of the list's, and the list then stays open. By default the master's header targets.
    virtual bool writePick();

private:
    QString m_pickTarget;
    SimpleMasterInfo m_info;
};
