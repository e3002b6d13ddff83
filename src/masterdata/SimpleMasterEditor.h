#pragma once
#include "Form.h"

class EnterKeyFilter;
class QFormLayout;
class QLineEdit;
class QPushButton;
class RecordBinder;
class SimpleMasterList;

// The record editor of a simple master file, bound to the current row of its list's dataset:
// 编号, the name and 备注 (the employee editor adds its own fields between the name and 备注).
class SimpleMasterEditor : public Form {
    Q_OBJECT
public:
    SimpleMasterEditor(const QString& caption, const QString& listClass, const QString& nameLabel,
                       const QString& nameColumn, QWidget* parent = nullptr);

    QLineEdit* codeEdit;    // 编号
    QLineEdit* nameEdit;    // 名称 / 姓名
    QLineEdit* remarkEdit;  // 备注
    QPushButton* BitBtn1;   // 保存
    QPushButton* BitBtn2;   // 关闭

    SimpleMasterList* list() const;
    void BitBtn1Click();
    virtual void BitBtn2Click();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    // Drops the record being added or the changes, and returns the list to browsing.
    void discard();

    QFormLayout* m_form;
    RecordBinder* m_binder;
    EnterKeyFilter* m_keys;

private:
    QString m_listClass;
};
