#pragma once
#include "Form.h"
#include "PrintVariables.h"

#include "DocumentRules.h"
#include "DocumentStore.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <utility>

class DataSource;
class DBEdit;
class Grid;
class QBoxLayout;
class QLabel;
class QLayout;
class QMenu;
class QAction;
class QToolButton;
class QTabWidget;
class QWidget;
class Query;

// One editor of a document header (or of its footer: remark, maker, auditor).
struct DocumentField {
    enum class Type {
        Text,     // a typed text
        Date,     // the document date
        Money,    // an amount: digits and "." only
        Lookup,   // a master record: typed text looked up, quick picker, browse picker
        Account,  // a cash or bank account chosen from the account list
        ReadOnly, // shown only (maker, auditor)
        Choice,   // one of a fixed list of texts (choices), picked from a combo box
    };
    enum class Required { No, Always, IfDepartmentRequired, IfHandlerRequired };

    QString objectName;  // the editor's name ("DBEditEh2"): pickers find the caller's box by it
    QString label;       // "供应商："
    QString field;       // the header field shown ("wldw")
    Type type = Type::Text;
    QString codeField;   // the code stored beside the name ("wlid")
    QString lookupKind;  // QuickLookup kind ("gys", "bmda", "zyda", "ckda")
    QString quickPicker; // quick-search window ("Tfrm_wldwcx")
    QString browseButton;  // the browse button's name ("BitBtn1")
    QString browsePicker;  // the master window opened as a browse picker ("Tfrm_wldwzl")
    Required required = Required::No;
    QString requiredMessage;  // "供应商不能为空，请选择！"
    QString pickKey;  // PickTarget while its pickers are open ("spdbd1"); empty: the window's key
    bool refusedKeyZeroes = false;  // Money: a refused key sets the amount to 0 instead of emptying it
    QString minusKeyMessage;  // Money never typed negative: the minus key shows this and sets the amount to 0
    QString enterNext;        // the field Enter moves on to; empty: the next editor in order
    bool enterToLines = false;  // Enter moves on to the line grid
    QStringList choices;        // Choice: the texts offered
    bool mayBeEmpty = false;    // Date: the user may empty a date that stands (the save checks it)
};

// One column of the line grid.
struct DocumentColumn {
    QString field;
    QString title;
    int width = 80;
    bool readOnly = false;
    bool sum = false;       // summed in the footer
    QString picture;        // number picture ("#,##0.00")
};

// How goods are entered on the lines of a kind.
struct DocumentLineRules {
    enum class StockCheck {
        None,
        Inbound,   // warn when stock plus the quantity passes the goods' maximum stock
        Outbound,  // warn below the minimum stock; refuse more than the stock unless negative stock is allowed
    };
    bool goods = true;                    // lines carry goods looked up by code
    StockCheck stockCheck = StockCheck::None;
    bool warehouseGate = true;            // with the stock warning on, lines wait for the header's warehouse
    bool ellipsisNeedsWarehouse = true;   // the code ellipsis needs a warehouse even without the stock warning
    bool settingsTaxRate = true;          // a new line takes DefaultTaxRate, else 0
    bool typedLines = true;               // lines are begun by hand (popup 新增, Enter past the last
                                          // column); false: only the window's own pick adds them
    QString quantityField = QStringLiteral("sl");  // the column whose ellipsis opens the pack dialog
    bool startsWithEmptyLine = false;     // a new document shows one empty line, ready for goods
    bool dropUntouchedLines = false;      // 保存 first drops lines that were appended and never entered
    // Lines carry income and expense items (szfl) with an amount instead of goods (goods false):
    // the item's name is typed into `mc` and looked up, the amount `je` is entered after the item.
    bool items = false;
};

// A set of lines kept in a table of its own (a document with several line sets: faults, labour,
// materials, fees), loaded with the document and dropped with it. Its grid is shown above the
// tab pages (page empty) or on a page of its own, with a popup of 新增 and 删除.
struct DocumentLineSetConfig {
    QString table;                          // "wxgzmx"
    QString keyField = QStringLiteral("dh");  // the line column holding the document number
    QList<QPair<QString, QString>> fixedKeys;  // further key columns and their values ("wxdjlx", "99")
    QString orderBy = QStringLiteral("rid");   // the column that keeps the lines in entry order
    Query* lines = nullptr;
    DataSource* source = nullptr;
    QString gridName;  // "DBGridEh2"
    QString page;      // the tab page's caption ("维修项目"); empty: above the pages
    QList<DocumentColumn> columns;
};

class DocumentWindow;

// What a button of the document base does: the base's own actions, or a window's own.
enum class DocumentAction { Own, New, Delete, Change, Save, Previous, Next, Pick, Audit, Format, Print, Exit };

// One button of a document window's toolbar, or a separator (a button without a name).
struct DocumentButton {
    enum State : unsigned { Browse = 1, New = 2, Edit = 4, Editing = New | Edit, Always = Browse | New | Edit };

    QString name;      // the button's name in its window ("ToolButton9"; the order names its 审核 "ToolButton8")
    QString caption;   // "审核"
    QString right;     // last pair of the right code under the window's stem ("05"); empty: none
    unsigned enabledIn = Always;  // the edit states in which the button is enabled
    DocumentAction action = DocumentAction::Own;
    std::function<void()> handler;  // a window's own button: run when it is clicked and the right is held
    QToolButton* DocumentWindow::*member = nullptr;  // the base's member that keeps the button

    bool isSeparator() const { return name.isEmpty(); }
};

// One check of 保存. A window lists its checks in its own order; the first that fails shows its
// message and the save stops with nothing written.
struct DocumentCheck {
    enum class Kind {
        Audited,            // the document is audited
        BrowseState,        // 保存 while nothing is being entered
        DateFromOpening,    // a date before the opening date is refused
        DateBeforeOpening,  // a date on or after the opening date is refused ("%1" the date, "%2" the opening date)
        NumberEmpty,
        NumberTaken,        // another document of the kind has the typed number
        Required,           // `field` when its rule requires it (message: the field's own unless given)
        RequiredFields,     // every header field that its rule requires, in field order, with its message
        AccountAndAmount,   // `field` the amount, `codeField` the account: one without the other is refused
        PositiveAmount,     // `field` empty counts as 0; not above 0 is refused
        NoLines,
        Lines,              // each line stamped with the document and complete (lineComplete)
        Own,                // the window's own checks (checkHeader)
        OwnLines,           // the window's own checks of its lines (checkLines)
    };
    Kind kind = Kind::Own;
    QString message;
    QString field;
    QString codeField;
    QString otherMessage;  // AccountAndAmount: the amount without an account

    static DocumentCheck audited(const QString& message = QStringLiteral("请先进行反审核！"));
    static DocumentCheck browseState(const QString& message = QStringLiteral("请确认是否处于新增或修改状态！"));
    static DocumentCheck dateFromOpening(const QString& message = QStringLiteral("单据日期不能小于开帐日期！"));
    static DocumentCheck dateBeforeOpening(const QString& message);
    static DocumentCheck numberEmpty(const QString& message = QStringLiteral("单号不能为空，请输入！"));
    static DocumentCheck numberTaken(const QString& message = QStringLiteral("单号已存在，请重新输入！"));
    static DocumentCheck required(const QString& field, const QString& message = {});
    static DocumentCheck requiredFields();
    static DocumentCheck accountAndAmount(const QString& amountField, const QString& codeField,
                                      const QString& accountWithoutAmount, const QString& amountWithoutAccount);
    static DocumentCheck positiveAmount(const QString& field, const QString& message);
    static DocumentCheck noLines(const QString& message = QStringLiteral("单据体不能为空，请输入！"));
    static DocumentCheck lines(const QString& message = QStringLiteral("单据体资料不完整，请确认！"));
    static DocumentCheck own();
    static DocumentCheck ownLines();
};

// What makes one kind's document window: its kind, numbering, rights, key, datasets, fields and
// the reports it refreshes when it closes.
struct DocumentConfig {
    QString kind;         // "06"
    QString kindName;     // "采购入库单": the lines' djlxmc
    QString prefix;       // "CG"
    QString rightStem;    // "0102": new 01, delete 02, change 03, save 04, audit 05
    QString key;          // "cgd": picker target, display-format key and print key
    QString caption;      // window caption and title label
    QString title;        // the title label when it differs from the caption
    QSize size{980, 620}; // the size the window opens at, at least
    Query* header = nullptr;
    Query* lines = nullptr;  // nullptr for a header-only document
    DataSource* headerSource = nullptr;
    DataSource* lineSource = nullptr;
    int partnerKind = 0;     // PartnerKind while the window is shown
    QList<DocumentField> headerFields;  // in the order of the Enter chain and of the save checks
    QList<DocumentField> footerFields;  // remark, maker, auditor
    QList<DocumentColumn> lineColumns;
    DocumentLineRules lineRules;
    QStringList relatedReports;  // report windows re-run when the window closes
    QString focusField;      // the editor focused when a document is begun or shown; empty: the first
    QString savedMessage = QStringLiteral("存盘完成！");
    // What a failed write says before the reason ("存盘失败！"); empty: "保存失败：" and the reason.
    QString failedSaveMessage;
    // The toolbar in its order (empty: DocumentWindow::defaultButtons); a button not listed is not there.
    QList<DocumentButton> buttons;
    // The checks of 保存 in their order (empty: DocumentWindow::defaultSaveChecks).
    QList<DocumentCheck> saveChecks;
    // The change and delete rules of the kind, shared with its list.
    DocumentRules rules;
    // What 删除 says of an audited document.
    QString auditedDeleteMessage = QStringLiteral("请先进行反审核！");
    // The table of the headers (numbering, loading).
    QString headerTable = QStringLiteral("ywhz");
    // Line sets kept in tables of their own, beside or instead of the ywmx lines; their line entry
    // is the window's (lineSetEnter, lineSetEllipsis, lineSetCellEdited, lineSetAppended).
    QList<DocumentLineSetConfig> lineSets;
};

// The document window of every kind kept in ywhz/ywmx: browse, new and edit states carried by the
// enabled state of 新增 and 修改, the toolbar and its checks, the header editors with lookups and
// pickers, the line grid, and the save and delete written in one transaction. A kind's window is
// its configuration plus the few hooks that are its own.
class DocumentWindow : public Form {
    Q_OBJECT
public:
    enum class EditState { Browse, New, Edit };

    explicit DocumentWindow(QWidget* parent = nullptr);

    const DocumentConfig& config() const { return m_config; }
    EditState editState() const;
    // Sets the state the way openers do: by enabling or disabling 新增 and 修改.
    void setEditState(EditState state);

    // Operations the lists and report drill-downs call before showing the window.
    void ApplyEditState();
    void RefreshAuditCaption();
    void ReloadDocument();
    // Appends a new header with the defaults of the kind, empty lines and a new number; the window
    // is then in the new state. False when no number could be given. A DbError on the way is thrown
    // on with the window left clean: no new header pending, in the browse state.
    bool startNewDocument();
    // Loads the lines of the current header (or opens them empty when there is none).
    void loadLines();
    // Drill-down: reads the document of the number and shows it for browsing; 前单 and 后单 then
    // read the stored headers before and after it, one at a time, in the order of the kind's list.
    // False, with nothing shown, when no document of the number is stored.
    bool showDocument(const QString& number);

    // The base's toolbar: 新增 删除 修改 保存 | 前单 后单 审核 | 格式 打印 退出, named ToolButton1 to
    // ToolButton13 without 5, 8 and 10.
    static QList<DocumentButton> defaultButtons();
    // The button of one of the base's actions, under the name the window gives it.
    static DocumentButton button(DocumentAction action, const QString& name, const QString& caption = {});
    static DocumentButton separator();
    // The checks of 保存 that most kinds make: audited, date, number, required fields, the window's
    // own, lines, number taken, each line.
    static QList<DocumentCheck> defaultSaveChecks();

    // Toolbar handlers. Those that need a right check the right the window declares for the button
    // and do nothing without it, or when the window has no such button.
    void ToolButton1Click();   // 新增
    void ToolButton2Click();   // 删除
    void ToolButton3Click();   // 修改
    void ToolButton4Click();   // 保存
    void ToolButton6Click();   // 前单
    void ToolButton7Click();   // 后单
    virtual void ToolButton8Click() {}  // 选单
    void ToolButton9Click();   // 审核 / 反审
    void ToolButton11Click();  // 格式
    void ToolButton12Click();  // 打印
    void ToolButton13Click();  // 退出
    void N1Click();            // line popup: 新增
    void N2Click();            // line popup: 删除

    // Line entry on the grid.
    // The code cell was typed over; previousCode is what it held before.
    void lineCodeTyped(const QString& previousCode);
    // Enter in the grid: the typed code is looked up, then on to the next column or a new line.
    void lineEnterPressed();
    // A click on a cell: a line without goods looks up its code.
    void lineCellClicked();
    // The text typed into a quantity, price, tax or discount cell, or into an item line's amount.
    void lineCellEdited(const QString& field, const QString& text);
    // The ellipsis of the code cell (goods browse picker) or of the quantity cell (pack dialog).
    void lineEllipsis(const QString& field);
    // Writes the goods on which dm->ado_xmcx stands into the current line, with its default price.
    void fillGoodsLine();
    // Puts an income or expense item on the current line of `lines` (appending one to an empty
    // set): its code and name, the goods columns emptied, and the amount back to 0.
    static void fillItemLine(Query* lines, const QString& code, const QString& name);

    // Header editors: the editor of a field, and committing a typed text as leaving the editor does.
    DBEdit* editorOf(const QString& field) const;
    // False when the text is refused (said once; the field shows the value that stood).
    bool commitField(const QString& field, const QString& text);
    // Enter in a header or footer editor: takes the typed text (a changed lookup text is looked up
    // once), then moves to the next editor, the line grid after the header, or the footer's
    // editors in a window without lines; an empty lookup field opens its quick picker instead.
    void enterPressedIn(const QString& field);

    // The buttons of the base's actions (named after the receipt's), nullptr when the window has none.
    QToolButton* ToolButton1 = nullptr;
    QToolButton* ToolButton2 = nullptr;
    QToolButton* ToolButton3 = nullptr;
    QToolButton* ToolButton4 = nullptr;
    QToolButton* ToolButton6 = nullptr;
    QToolButton* ToolButton7 = nullptr;
    QToolButton* ToolButton8 = nullptr;
    QToolButton* ToolButton9 = nullptr;
    QToolButton* ToolButton11 = nullptr;
    QToolButton* ToolButton12 = nullptr;
    QToolButton* ToolButton13 = nullptr;
    Grid* DBGridEh1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* N1 = nullptr;
    QAction* N2 = nullptr;

    // The line sets' grids and popups, in the order of DocumentConfig::lineSets.
    Grid* lineSetGrid(int set) const { return m_lineSetGrids.value(set); }
    QMenu* lineSetMenu(int set) const { return m_lineSetMenus.value(set); }
    QTabWidget* lineSetPages() const { return m_lineSetPages; }
    // A line set's popup: 新增 appends a line (lineSetAppended fills it), 删除 removes the current one.
    void appendLineSetLine(int set);
    void removeLineSetLine(int set);

protected:
    // Builds the window from the configuration; kinds call it at the end of their constructor.
    void setupDocument(const DocumentConfig& config);

    void FormShow() override;
    bool FormCloseQuery() override;

    // Hooks of a kind.
    // Columns of a new header beyond the common ones (kind, date, maker, flags).
    virtual void newHeaderDefaults() {}
    // The window's own checks of 保存 (DocumentCheck::own); shows the message and returns false on failure.
    virtual bool checkHeader() { return true; }
    // True when the current line may be saved (default: goods code and name, quantity at least 1).
    virtual bool lineComplete() const;
    // Header totals computed just before writing (the amount from the lines).
    virtual void computeTotals() {}
    // More writes of the same save, inside its transaction (progress of referenced documents).
    virtual void afterWrite() {}
    // A change of a saved document is being abandoned (progress that line removals lowered).
    virtual void onAbandonEdit() {}
    // A line is being removed from a document in the edit state.
    virtual void onLineRemoved() {}
    // Print variables (name, value) in order, and the datasets handed to the printing window.
    virtual PrintVariableList printVariables() { return {}; }
    virtual QList<Query*> printDataSets();
    // Extra work when the window is shown (combo lists).
    virtual void onShow() {}
    // Default unit price of goods put on a line: the price of the goods on the newest document of
    // the kind from the same partner into the same warehouse.
    virtual double defaultLinePrice(const QString& code);
    // More columns stamped on each line by 保存, after its number and kind.
    virtual void stampLine() {}
    // Runs first on every Enter and cell click in the line grid (a kind's line lock).
    virtual void beforeLineEntry() {}
    // True when the current line takes no entry (a closed order line).
    virtual bool lineClosed() const { return false; }
    // The window's own checks of its lines (DocumentCheck::ownLines); shows the message and returns
    // false on failure.
    virtual bool checkLines() { return true; }
    // Runs at the end of ApplyEditState (editors and buttons that the state sets the window's own way).
    virtual void onEditStateApplied() {}
    // Runs when loadLines has loaded the lines of the current header (amounts computed from other
    // documents).
    virtual void onLinesLoaded() {}
    // More columns of a line the goods were just written into (fillGoodsLine).
    virtual void afterGoodsFill() {}
    // A number typed into a line cell of goods, read and in range, that the window computes
    // itself; true when it did (the base's rules then do nothing more).
    virtual bool lineCellOwn(const QString& field, double value)
    {
        Q_UNUSED(field);
        Q_UNUSED(value);
        return false;
    }
    // True while the document at hand, though being changed, takes no entry: its editors, lines
    // and own buttons stay read-only (保存 stays, to store it unchanged).
    virtual bool documentLocked() const { return false; }

    // The steps of a document kept otherwise than in ywhz/ywmx.
    // Opens the headers of the kind (the window's list when an opener has not filled it); the
    // base's own reads the document showDocument asks for alone (none when it is not stored).
    virtual void openHeaders();
    // Loads the line sets of the current header, or opens them empty when there is none.
    virtual void loadLineSets();
    // Writes the checked document in one transaction; false (its message shown) when nothing was written.
    virtual bool writeDocument();
    // With negative stock forbidden, a kind whose goods go out refuses lines that take more than
    // the warehouse holds ("库存不足，不能出库 ！", the lines standing on the first such line);
    // run by writeDocument inside its transaction.
    bool linesInStock();
    // Deletes the current document in one transaction; false (its message shown) when refused.
    virtual bool deleteDocument();
    // A kind that writes its own way tells with this that its write was refused because another
    // workstation deleted or wrote the document since it was read (DbError::isStale): the message
    // is shown, the header and lines are read again as stored, and 保存 then shows them.
    void refusedAsStale(const DbError& error);
    // The window after a refusal of that kind: the document as stored, for browsing (one that
    // another workstation deleted gives way to the next, read as stored too).
    void showStoredAfterRefusal();
    // Reads the header the window stands on again as stored; one since deleted leaves the dataset
    // and the next is read in its place. A header not yet stored stays as it stands.
    void readShownAsStored();
    // After a check refused an action in the browse state: the document read again as stored.
    void showStoredAfterCheck();
    // Line entry of a line set: Enter on a cell (true when the window took it), the ellipsis of
    // a cell, a cell typed over, a line just appended.
    virtual bool lineSetEnter(int set, int row, const QString& field)
    {
        Q_UNUSED(set);
        Q_UNUSED(row);
        Q_UNUSED(field);
        return false;
    }
    virtual void lineSetEllipsis(int set, int row, const QString& field)
    {
        Q_UNUSED(set);
        Q_UNUSED(row);
        Q_UNUSED(field);
    }
    virtual void lineSetCellEdited(int set, int row, const QString& field)
    {
        Q_UNUSED(set);
        Q_UNUSED(row);
        Q_UNUSED(field);
    }
    virtual void lineSetAppended(int set) { Q_UNUSED(set); }
    // Whether 删除 may remove a line set's line; a kind that keeps some lines refuses with its own
    // message.
    // Why a text typed or pasted into a line set's cell is refused (said to the user, and the cell
    // keeps the value that stood); empty when the cell takes it.
    virtual QString lineSetTextRefusal(int set, int row, const QString& field, const QString& text)
    {
        Q_UNUSED(set);
        Q_UNUSED(row);
        Q_UNUSED(field);
        Q_UNUSED(text);
        return {};
    }
    virtual bool lineSetLineRemovable(int set, int row)
    {
        Q_UNUSED(set);
        Q_UNUSED(row);
        return true;
    }

    // What 保存 checks before it writes: the typed text taken into the record, then the checks in
    // their order. False (the first failure's message shown) stops the save with nothing written.
    bool passesSaveChecks();

    // Reloads the cash and bank account list (dm ado_yhzh2, every account) into the account
    // editors, with a blank choice first that clears the account.
    void loadAccountList();

    // The check of a document that records money paid or received with it: an empty amount becomes
    // 0; an account (its code in codeField) without an amount, or an amount without an account, is
    // refused with its message.
    bool checkAccountAndAmount(const QString& amountField, const QString& codeField,
                               const QString& accountWithoutAmount, const QString& amountWithoutAccount);

    bool hasRight(const QString& lastPair) const;
    // True while the lines take entry: the document is being entered and its state does not lock it.
    bool linesTakeEntry() const;
    QString fieldText(const QString& field) const;  // the editor's text, or the field's value
    // The print values of a document made with a partner: the partner block of the header's
    // partner, then each caption with the text of its field, in order.
    PrintVariableList partnerPrintVariables(std::initializer_list<std::pair<const char*, const char*>> fields) const;
    // Drops the pending changes of both datasets.
    void cancelPending();
    // Before 前单 or 后单 (step < 0 or > 0): a new or changed document is given up when the clerk
    // says so. False when the clerk keeps it.
    bool giveUpForMove(int step);

private:
    QWidget* makeEditor(const DocumentField& f, QWidget* parent);
    void buildToolBar(QLayout* layout);
    void pressButton(const DocumentButton& b);
    const DocumentButton* declaredButton(DocumentAction action) const;
    bool allowed(DocumentAction action) const;
    void applyButtonStates(bool all);
    bool passes(const DocumentCheck& check);
    bool requiredFieldFilled(const DocumentField& f, const QString& message);
    bool stampLines(const QString& message);
    void moveDocument(int step);
    void resetPickerProtocol();
    void openPicker(const DocumentField& f, const QString& text);
    // The key the pickers of a field write into while they are open: the field's own, else the
    // window's. Set anew for every opening, whatever a picker closed before left in PickTarget.
    QString pickKeyOf(const DocumentField& f) const { return f.pickKey.isEmpty() ? m_config.key : f.pickKey; }
    const DocumentField* findField(const QString& field) const;
    bool lineGate(bool ellipsis);
    void lookUpLineCode();
    void lookUpLineItem();
    QString lineKeyField() const;
    bool itemAmountAccepted(const QString& text) const;
    bool stockLimitAccepts();
    QList<DocumentField> allFields() const;
    void connectLineGrid();
    void gridCellEdited(int row, const QString& field);
    void setLineRow(int row);
    void rememberLineCode();
    void focusFirstEditor();
    void focusAfter(const QString& field);
    void focusLineGrid();
    void buildLineSets(QBoxLayout* layout);
    bool hasLines() const;
    bool beginNewDocument();
    void showFoundStored(const QString& number);

    DocumentConfig m_config;
    QList<Grid*> m_lineSetGrids;
    QList<QMenu*> m_lineSetMenus;
    QList<QAction*> m_lineSetActions;  // 新增 and 删除 of each line set's popup
    QTabWidget* m_lineSetPages = nullptr;
    EditState m_state = EditState::Browse;
    QLabel* m_title = nullptr;
    QList<QWidget*> m_editors;       // header and footer editors, in field order
    QList<QToolButton*> m_browseButtons;
    QList<QToolButton*> m_toolButtons;  // one per declared button, nullptr for a separator
    QString m_lineCode;  // the current line's code before the user types over it
    bool m_pickerOpen = false;  // a header quick picker is on screen
    bool m_writingLineCode = false;  // a text typed or pasted into the code cell is being stored
    SaveOutcome m_saveOutcome = SaveOutcome::Saved;  // how the base's writeDocument ended
    bool m_saveUnanswered = false;  // the last 保存 lost its answer and could not be checked yet
    QString m_unansweredNo;         // the number that 保存 wrote
    QString m_oneDocument;          // while showDocument opens the headers: the number it shows
};
