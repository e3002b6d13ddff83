#pragma once
#include "Form.h"

#include <QVariantMap>

class DataSource;
class Grid;
class Query;
class QLineEdit;
class QPushButton;

// The quick-search pickers of goods, partners, warehouses, departments and employees share one
// window: a search box Edit1 with a search button BitBtn3 beside it, a read-only grid DBGridEh1 of
// the records that contain the text, and 选取 (BitBtn1) and 取消 (BitBtn2, also Esc).
//   typing in the box      searches at once (Edit1Change)
//   Enter in the box       presses the search button, which searches and moves to the grid
//   Enter or a double-click in the grid chooses (BitBtn1Click)
//   Backspace in the grid  empties the box (which lists every record) and goes back to it
// What 取消 does runs on every closing of the window (the close box too), as the window's close
// handler runs the cancel handler.
class QuickSearchDialog : public Form {
    Q_OBJECT
public:
    QLineEdit* Edit1;
    QPushButton* BitBtn3;  // search
    Grid* DBGridEh1;
    QPushButton* BitBtn1;  // 选取
    QPushButton* BitBtn2;  // 取消
    Query* dataSet;
    DataSource* dataSource;

    void BitBtn3Click();
    void Edit1Change();
    void DBGridEh1KeyDown();  // Backspace
    void BitBtn1Click();
    void BitBtn2Click();

    // The LIKE pattern of a search text: the trimmed text with "%" before and after, in the form
    // of the back end (Database::likePattern).
    static QString pattern(const QString& text);

protected:
    QuickSearchDialog(const QString& caption, const QString& queryName, QWidget* parent = nullptr);

    void addColumn(const QString& field, const QString& title, int width);
    // The SQL text of a search for the text in the box (bound as ":p" when the box holds any),
    // ordered or as the change of the box asks; values of its own go into params.
    virtual QString searchSql(bool withText, bool ordered, QVariantMap& params) const = 0;
    // Runs a search for the text now in the box.
    void search(bool ordered);
    // Puts a text into the box without the search its change would run.
    void setSearchText(const QString& text);
    // The key of the caller this showing picks for: PickTarget as it stood when the window was
    // shown, whatever another window puts there meanwhile (PickTarget itself when not shown, or
    // shown without a key).
    QString pickTarget() const;
    // The choice of the current record; true when the window closes after it.
    virtual bool choose() = 0;
    // The work of 取消, on every closing.
    virtual void closing() {}

    bool FormCloseQuery() override;
    void showEvent(QShowEvent* event) override;

private:
    QString m_pickTarget;
};
