#pragma once
#include "Form.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

// 派工: the mechanic, team and inspector of the dispatch sheet's current line, with its dispatch
// date and expected completion date. Each name is looked up when it is left (the employee or
// department file), the code kept in a hidden edit beneath it; 确定 writes the line.
class Tfrm_pg : public Form {
    Q_OBJECT
public:
    explicit Tfrm_pg(QWidget* parent = nullptr);

    void BitBtn4Click();  // 确定
    void BitBtn5Click();  // 取消

    QLineEdit* Edit1;  // 维修员工, its code in Edit2
    QLineEdit* Edit2;
    QLineEdit* Edit3;  // 部门, its code in Edit4
    QLineEdit* Edit4;
    QLineEdit* Edit5;  // 检验员, its code in Edit6
    QLineEdit* Edit6;
    QDateEdit* DateTimePicker1;  // 派工日期
    QDateEdit* DateTimePicker2;  // 预计完工日期
    QToolButton* BitBtn1;  // the employee file for the mechanic
    QToolButton* BitBtn2;  // the department file
    QToolButton* BitBtn3;  // the employee file for the inspector
    QPushButton* BitBtn4;
    QPushButton* BitBtn5;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Pair {
        QLineEdit* name;
        QLineEdit* code;
        QString kind;        // QuickLookup kind: "zyda", "bmda"
        QString quickPicker; // "Tfrm_zycx", "Tfrm_bmcx"
        QString key;         // PickTarget: "pg", "pg1"
        QString looked;      // the text last looked up
    };
    // A name typed and left: looked up; exactly one match fills the pair, else the pair is
    // cleared and the quick picker opens.
    void takeName(Pair& p);
    void openQuickPicker(Pair& p);
    void enterIn(int pair);

    Pair m_pairs[3];
    bool m_picking = false;
};
