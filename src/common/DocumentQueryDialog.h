#pragma once
#include "Form.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class Query;

// What makes one kind's list query dialog.
struct DocumentQueryConfig {
    QString kind;                  // "07"
    Query* header = nullptr;       // the list's (and document window's) header dataset
    QString order = QStringLiteral("rq, dh");
    bool raiseFromDate = true;     // a from-date before the opening date becomes the opening date
    bool hasAuditState = false;    // 单据状态: 已审核 / 未审核 / 全部
    int partnerKind = 0;           // PartnerKind for the partner picker
    QString partnerLabel = QStringLiteral("供应商：");
    QString numberEditName = QStringLiteral("dh");
    QString partnerEditName = QStringLiteral("gys");
    bool hasPartner = true;        // the partner row (label, text, picker)
    bool clampFromDate = false;    // a from-date after the to-date becomes the to-date
    // Warehouse rows (label, header column), filtered right after the number.
    QList<QPair<QString, QString>> warehouseFilters;
    // More text boxes, each matched anywhere inside its header field: object name, label, field.
    struct TextBox {
        QString name;
        QString label;
        QString field;
    };
    QList<TextBox> textBoxes;
    QString headerTable = QStringLiteral("ywhz");  // the table of the headers
    // Columns every document of the list has, with their values ("zt", "待修").
    QList<QPair<QString, QString>> fixedFilters;
    // The dialog's own query on "确定", run after the from-date is raised; the dialog closes when it
    // returns true. Empty: the documents of the kind that match the boxes above.
    std::function<bool()> run;
};

// The query dialog of a document list: period, department, number, handler, maker, audit state and
// partner; "确定" reopens the list's header dataset on the documents that match.
class DocumentQueryDialog : public Form {
    Q_OBJECT
public:
    explicit DocumentQueryDialog(QWidget* parent = nullptr);
    const DocumentQueryConfig& config() const { return m_config; }

    void BitBtn1Click();  // 确定
    void BitBtn2Click();  // 取消
    void BitBtn8Click();  // partner picker
    void ComboBox4Change();  // the state chosen, kept for this dialog's next "确定"

    QDateEdit* DBDateTimeEditEh1 = nullptr;
    QDateEdit* DBDateTimeEditEh2 = nullptr;
    QComboBox* ComboBox1 = nullptr;  // department
    QComboBox* ComboBox2 = nullptr;  // handler
    QComboBox* ComboBox3 = nullptr;  // maker
    QComboBox* ComboBox4 = nullptr;  // audit state
    QLineEdit* numberEdit = nullptr;
    QLineEdit* partnerEdit = nullptr;
    QList<QComboBox*> warehouseBoxes;  // one per warehouse row, in order
    QList<QLineEdit*> textEdits;  // the boxes of textBoxes, in their order

protected:
    void setupQuery(const DocumentQueryConfig& config);
    void FormShow() override;

private:
    DocumentQueryConfig m_config;
    // The 单据状态 of this showing: "1", "0" or empty. Only "确定" uses it; each showing starts empty,
    // so a state chosen in a cancelled showing restricts nothing.
    QString m_auditFilter;
};
