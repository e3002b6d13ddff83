#pragma once
#include "Form.h"

class QPushButton;
class QTreeWidget;

// 商品分类查询: the goods-category picker of the report filter dialogs. The tree shows the category
// names; the chosen category's name (and, where the dialog keeps one, its full code) goes into
// whichever of its dialogs is on screen.
class Tfrm_spflcx : public Form {
    Q_OBJECT
public:
    explicit Tfrm_spflcx(QWidget* parent = nullptr);

    QTreeWidget* TreeView1;
    QPushButton* BitBtn1;  // 选取
    QPushButton* BitBtn2;  // 取消

    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void FormShow() override;
};
