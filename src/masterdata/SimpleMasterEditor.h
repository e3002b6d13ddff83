#pragma once
#include "Form.h"

#include <QVariant>

class DbError;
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
    // remarkColumn names the third edit's field (empty: the editor has no third edit).
    SimpleMasterEditor(const QString& caption, const QString& listClass, const QString& nameLabel,
                       const QString& nameColumn, QWidget* parent = nullptr,
                       const QString& remarkLabel = QStringLiteral("备注："),
                       const QString& remarkColumn = QStringLiteral("bz"));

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
    virtual void discard();
    // Runs first in 保存: edits that write their field themselves hand it over now.
    virtual void beforeStore() {}
    // The member's own checks after the code and the name; false (having said why) ends the save.
    virtual bool checkFields() { return true; }

    // The save was refused because another workstation changed or deleted the record since it
    // was read: says so, gives the input up, shows the record as stored and closes.
    void refusedAsStale(const DbError& error, const QVariant& key);

    QFormLayout* m_form;
    RecordBinder* m_binder;
    EnterKeyFilter* m_keys;

private:
    QString m_listClass;
};
