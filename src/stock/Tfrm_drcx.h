#pragma once
#include "Form.h"

class CheckTree;
class QPushButton;

// 导入查询: the goods categories as a tree of check boxes; 选择 fills the stock-taking sheet with
// the goods of every fully ticked category.
class Tfrm_drcx : public Form {
    Q_OBJECT
public:
    explicit Tfrm_drcx(QWidget* parent = nullptr);

    // Rebuilds the tree with nothing ticked: the root "商品分类", the top categories (sjbm "0")
    // below it, each with its sub-categories.
    void AddTreeItem();
    void BitBtn1Click();  // 选择
    void BitBtn2Click();  // 取消

    CheckTree* RzCheckTree1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

protected:
    void FormShow() override;
};
