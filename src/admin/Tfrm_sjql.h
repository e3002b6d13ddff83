#pragma once
#include "Form.h"

#include <QList>

class QCheckBox;
class QDateEdit;
class QPushButton;

// "数据清理": deletes the documents of the ticked kinds and the repair work orders of the ticked
// states dated within the range, all in one transaction.
class Tfrm_sjql : public Form {
    Q_OBJECT
public:
    explicit Tfrm_sjql(QWidget* parent = nullptr);

    QDateEdit* DBDateTimeEditEh1;  // "开始日期："
    QDateEdit* DBDateTimeEditEh2;  // "结束日期："
    QList<QCheckBox*> CheckBoxes;  // one per clearingItems(), in the same order
    QPushButton* BitBtn1;          // "确认"
    QPushButton* BitBtn2;          // "返回"

    // A date edit is empty while it stands on its minimum date (shown blank).
    static bool isEmpty(const QDateEdit* edit);
    static void clear(QDateEdit* edit);

public slots:
    void BitBtn1Click();
    void BitBtn2Click();
    void DBDateTimeEditEh1UpdateData();
    void DBDateTimeEditEh2UpdateData();

protected:
    void FormShow() override;
};
