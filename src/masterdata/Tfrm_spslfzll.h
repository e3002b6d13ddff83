#pragma once
#include "Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// 商品数据辅助录入: the quantity of a document line entered in the goods' base unit, small pack and
// big pack. Works on the current line of G.QtyEntryDataSet; 确定 writes the quantity in base units,
// applies the stock checks of the document the line belongs to, and recomputes the line.
class Tfrm_spslfzll : public Form {
    Q_OBJECT
public:
    explicit Tfrm_spslfzll(QWidget* parent = nullptr);

    QLabel* Label4;  // base unit
    QLabel* label5;  // small unit
    QLabel* Label6;  // big unit
    QLineEdit* Edit1;  // ratios: base (always 1), small, big
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;  // counts: base, small, big
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    QPushButton* BitBtn1;  // 确定
    QPushButton* BitBtn2;  // 取消

    void BitBtn1Click();
    void BitBtn2Click();
    // Where Enter in a count box moves the focus.
    QWidget* nextAfter(QLineEdit* count) const;

protected:
    void FormShow() override;

private:
    // Asks the stock-limit question; true to keep the quantity.
    bool keepQuantity(const QString& text);
};
