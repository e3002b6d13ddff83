#pragma once
#include "SimpleMasterEditor.h"

class DBDateEdit;
class DBEdit;
class QPushButton;
class QToolButton;
class RecordLookupField;

// 车辆档案资料: the editor of one vehicle. Saving it brings the vehicle columns of the vehicle's
// work orders that are not yet settled in line, in the same transaction.
class Tfrm_clzl : public SimpleMasterEditor {
    Q_OBJECT
public:
    explicit Tfrm_clzl(QWidget* parent = nullptr);

    // codeEdit 编号, nameEdit 车牌号码, remarkEdit 备注 come from the base.
    QLineEdit* lcEdit;     // 里程
    QLineEdit* qcmcEdit;   // 车名
    DBEdit* DBEditEh5;     // 车型
    QLineEdit* ysEdit;     // 颜色
    QLineEdit* fdjhEdit;   // 发动机号
    QLineEdit* cjhEdit;    // 车架号
    QLineEdit* dphEdit;    // 底盘号
    DBEdit* wldwEdit;      // 车主
    QLineEdit* lxrEdit;    // 联系人
    QLineEdit* dhEdit;     // 联系电话
    QLineEdit* dzEdit;     // 地址
    QLineEdit* ccbhEdit;   // 出厂编号
    DBDateEdit* ccrqEdit;  // 出厂日期
    DBDateEdit* gmrqEdit;  // 购买日期
    DBEdit* zyEdit;        // 业务员
    QLineEdit* gmjeEdit;   // 购买金额
    DBEdit* sbdwEdit;      // 三包单位
    QLineEdit* vinEdit;    // VIN号
    DBDateEdit* srEdit;      // 车主生日
    DBDateEdit* nsrqEdit;    // 年审日期
    DBDateEdit* jsrqEdit;    // 季审日期
    DBDateEdit* bxksrqEdit;  // 保险开始日期
    DBDateEdit* bxjsrqEdit;  // 保险结束日期
    DBDateEdit* djrqEdit;    // 登记日期
    QToolButton* BitBtn3;  // 车型 browse
    QToolButton* BitBtn4;  // 车主 browse
    QToolButton* BitBtn5;  // 业务员 browse
    QToolButton* BitBtn6;  // 三包单位 browse
    QPushButton* printButton;  // 打印 (BitBtn2; the base's 关闭 is BitBtn7 here)

    void printClick();

protected:
    void FormShow() override;
    void beforeStore() override;
    bool checkFields() override;
    void discard() override;

private:
    QList<RecordLookupField*> m_lookups;
    QList<DBDateEdit*> m_dates;
};
