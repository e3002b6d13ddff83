#pragma once
#include "Form.h"

#include <QHash>
#include <QPointer>

class DataSource;
class Grid;
class QPushButton;
class Query;
class Report;

// "打印预览": lists the templates of the print key, prints and previews with the selected one,
// designs, imports, exports and deletes templates. The caller hands over its datasets
// (OpenPrintForm) with the rows a report's dataset carries of its own, the key and the variable
// pairs (G.PrintReportKey, PrintVarCount, PrintVarNames, PrintVarValues). Template changes stay in
// the list until the window closes; closing numbers the list 1..n and writes it in one
// transaction. When that fails, the error is shown and the window stays open; when it fails
// again, the user is asked whether to leave without the changes.
class Tfrm_printform : public Form {
    Q_OBJECT
public:
    explicit Tfrm_printform(QWidget* parent = nullptr);

    Query* ADOQuery1;     // "select * from report where form=:form order by id"
    DataSource* DataSource1;
    Grid* DBGridEh1;
    Report* RMReport1;
    QPushButton* BitBtn3;  // "  打印"
    QPushButton* BitBtn4;  // "  预览"
    QPushButton* DesignBtn;
    QPushButton* Button3;  // "从文件导入"
    QPushButton* Button4;  // "导出为文件"
    QPushButton* BitBtn2;  // "删除"
    QPushButton* BitBtn1;  // "返回"

    // The dataset of RMDBDataSet1 to RMDBDataSet4 (as handed over by OpenPrintForm).
    Query* RMDBDataSet(int n) const;

    void BitBtn3Click();
    void BitBtn4Click();
    void DesignBtnClick();
    void Button3Click();
    void Button4Click();
    void BitBtn2Click();
    void BitBtn1Click();

    // The report variables of a print, preview or design: the company, the caller's pairs, the
    // alias of bh.
    void SetReportVariables();
    // The folder the template file dialogs start in.
    static QString TemplateFolder();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;

private:
    bool loadSelected();
    void focusList();

    int m_bookmark = -1;        // the caller's current row of RMDBDataSet1
    QPointer<Query> m_caller;   // the dataset it belongs to
    bool m_listOpen = false;
    bool m_saveFailed = false;  // writing the list failed on an earlier try to close
    // Templates designed on rows already stored (by rid), written with the list on closing: the
    // dataset compares blob values as numbers and would take a changed template for an unchanged one.
};
