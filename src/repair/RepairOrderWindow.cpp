/*
 * Drives the work-order form, with one header record and four line sets held together in m_sets.
 * orderConfig() describes the form as data and setupOrder() builds it, then replaces some toolbar
 * handlers, so the first must run before the second. Line sets are addressed by their position in
 * the config, and that position is cast to RepairLineList throughout. A typed line code travels
 * from lineSetTextRefusal() through lineSetCellEdited() to the lookup on Enter, with m_codeEdited
 * and m_codeBefore carrying it. Number and place are read before a save, delete or change, because
 * a refusal can leave the header dataset empty.
 */
#include "RepairOrderWindow.h"

#include "DBControls.h"
#include "DataSource.h"
#include "Database.h"
#include "GlobalState.h"
#include "Grid.h"
#include "GridRoom.h"
#include "Lookup.h"
#include "Messages.h"
#include "OperationLog.h"
#include "PickKeyScope.h"
#include "PrintService.h"
#include "PrintVariables.h"
#include "Query.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QComboBox>
#include <QMenu>
#include <QDateEdit>
#include <QKeyEvent>
#include <QTabWidget>
#include <QToolButton>

namespace {
// The vehicle columns that have an editor on the form, used for locking and repainting.
// takeVehicle() also copies ids such as wlid and qclxid, which are absent here because they have
// no editor.
const QStringList kVehicleColumns{"cph", "wldw", "lxr", "tel", "dz", "qcmc", "qclx",
                                  "fdjh", "cjh", "dph", "vin", "ys", "lc"};

// Labels are decoded as UTF-8 because they hold Chinese text; object names and columns are plain
// ASCII.
DocumentField field(const char* name, const char* label, const char* column,
                    DocumentField::Type type = DocumentField::Type::Text)
{
    DocumentField f;
    f.objectName = QString::fromLatin1(name);
    f.label = QString::fromUtf8(label);
    f.field = QString::fromLatin1(column);
    f.type = type;
    return f;
}

// Builds on field() and ties the shown text to its code. For 经办人 the text is in jbr and the code
// in jbrid, and `next` is sxr, a column name and not an object name.
DocumentField lookup(const char* name, const char* label, const char* column, const char* code, const char* kind,
                     const char* quick, const char* button, const char* browse, const char* next)
{
    DocumentField f = field(name, label, column, DocumentField::Type::Lookup);
    f.codeField = QString::fromLatin1(code);
    f.lookupKind = QString::fromLatin1(kind);
    f.quickPicker = QString::fromLatin1(quick);
    f.browseButton = QString::fromLatin1(button);
    f.browsePicker = QString::fromLatin1(browse);
    f.enterNext = QString::fromLatin1(next);
    return f;
}

// The amounts of the lines as the program's other grids show money, and as a price beside them
// is shown.
const char* const kAmount = "#,##0.00";

// The flags are positional: `false, true` makes a column that can be typed in and is summed, while
// `true, true, kAmount` makes a read-only one that is summed and shown with two decimals.
DocumentColumn column(const char* f, const char* title, int width, bool readOnly = false, bool sum = false,
                      const char* picture = "")
{
    DocumentColumn c;
    c.field = QString::fromLatin1(f);
    c.title = QString::fromUtf8(title);
    c.width = width;
    c.readOnly = readOnly;
    c.sum = sum;
    c.picture = QString::fromLatin1(picture);
    return c;
}

// Enter on 送修人 goes on to the vehicle's browse button, which Enter or Space presses.
class SenderEnter : public QObject {
public:
    SenderEnter(QObject* parent, std::function<void()> enter) : QObject(parent), m_enter(std::move(enter)) {}

protected:
    // Takes both the main Return key and the keypad Enter. Returning true swallows the key, so the
    // edit does not act on it a second time; other events pass through untouched.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        m_enter();
        return true;
    }

private:
    std::function<void()> m_enter;
};
} // namespace

// The dataset names are resolved and dereferenced here, so dm must exist and know all five before
// a window is constructed. The base name alone is the header's.
RepairOrderWindow::RepairOrderWindow(const RepairOrderSetup& setup, QWidget* parent)
    : DocumentWindow(parent),
      m_setup(setup),
      m_sets(*dm->query(setup.datasets), *dm->query(setup.datasets + QStringLiteral("gzmx")),
             *dm->query(setup.datasets + QStringLiteral("xmmx")), *dm->query(setup.datasets + QStringLiteral("clmx")),
             *dm->query(setup.datasets + QStringLiteral("fymx")))
{
}

// Besides filling in values, a call creates five data sources owned by the window, one for the
// header and one for each line set. A derived window therefore calls it once and adapts the config
// it gets back.
DocumentConfig RepairOrderWindow::orderConfig()
{
    using T = DocumentField::Type;
    DocumentConfig c;
    c.kind = QStringLiteral("99");
    c.kindName = m_setup.caption;
    c.prefix = QStringLiteral("QX");
    c.rightStem = m_setup.rightStem;
    c.key = m_setup.key;
    c.caption = m_setup.caption;
    c.size = QSize(1000, 700);
    c.headerTable = QStringLiteral("wxhz");
    c.header = &m_sets.header;
    c.headerSource = new DataSource(c.header, this);

    // enterNext names the column Enter goes to. The chain runs dh, rq, jbr, sxr, then through the
    // vehicle's browse button and takeVehicle() to ybyl, and on to wxlx, bm, gcs, je and wgrq,
    // which leads into the lines. Removing or renaming a field breaks the chain at that point.
    DocumentField number = field("DBEditEh1", "单号：", "dh");
    number.enterNext = QStringLiteral("rq");
    DocumentField date = field("DBDateTimeEditEh1", "登记日期：", "rq", T::Date);
    date.enterNext = QStringLiteral("jbr");
    date.mayBeEmpty = true;
    DocumentField plate = field("DBEditEh4", "车牌号：", "cph", T::ReadOnly);
    plate.browseButton = QStringLiteral("BitBtn2");
    plate.browsePicker = QStringLiteral("Tfrm_clda");
    DocumentField gauge = field("DBComboBoxEh1", "油表油量：", "ybyl", T::Choice);
    gauge.choices = {QStringLiteral("空"), QStringLiteral("1/4"), QStringLiteral("1/2"), QStringLiteral("3/4"),
                     QStringLiteral("满")};
    gauge.enterNext = QStringLiteral("wxlx");
    DocumentField engineer = lookup("DBEditEh19", "工程师：", "gcs", "gcsid", "zyda", "Tfrm_zycx", "BitBtn5",
                                    "Tfrm_zyda", "je");
    // The engineer and 经办人 use the same two pickers, so the target key has to tell them apart:
    // with key "jcd" the engineer's is "jcd1".
    engineer.pickKey = m_setup.key + QLatin1Char('1');
    DocumentField estimate = field("DBEditEh20", "估价金额：", "je", T::Money);
    estimate.enterNext = QStringLiteral("wgrq");
    DocumentField due = field("DBDateTimeEditEh2", "预计完工时间：", "wgrq", T::Date);
    due.enterToLines = true;
    due.mayBeEmpty = true;
    c.headerFields = {number,
                      date,
                      lookup("DBEditEh2", "经办人：", "jbr", "jbrid", "zyda", "Tfrm_zycx", "BitBtn1", "Tfrm_zyda", "sxr"),
                      field("DBEditEh3", "送修人：", "sxr"),
                      plate,
                      field("DBEditEh5", "单位名称：", "wldw", T::ReadOnly),
                      field("DBEditEh6", "联系人：", "lxr", T::ReadOnly),
                      field("DBEditEh7", "电话：", "tel", T::ReadOnly),
                      field("DBEditEh8", "地址：", "dz", T::ReadOnly),
                      field("DBEditEh9", "车名：", "qcmc", T::ReadOnly),
                      field("DBEditEh10", "车型：", "qclx", T::ReadOnly),
                      field("DBEditEh11", "发动机号：", "fdjh", T::ReadOnly),
                      field("DBEditEh12", "车架号：", "cjh", T::ReadOnly),
                      field("DBEditEh13", "底盘号：", "dph", T::ReadOnly),
                      field("DBEditEh14", "VIN号：", "vin", T::ReadOnly),
                      field("DBEditEh15", "车身颜色：", "ys", T::ReadOnly),
                      field("DBEditEh16", "里程：", "lc", T::ReadOnly),
                      gauge,
                      lookup("DBEditEh17", "维修类型：", "wxlx", "wxlxid", "wxlx", "Tfrm_wxlxcx", "BitBtn3", "Tfrm_wxlx", "bm"),
                      lookup("DBEditEh18", "所属部门：", "bm", "bmid", "bmda", "Tfrm_bmcx", "BitBtn4", "Tfrm_bmda", "gcs"),
                      engineer,
                      estimate,
                      due};
    c.footerFields = {field("DBEditEh21", "备注：", "bz"), field("DBEditEh22", "制单人：", "zdr", T::ReadOnly)};

    // The table, the dataset and its data source are bound together here. An empty page name, as
    // the faults have, keeps the grid off the tab pages.
    const auto set = [this](const char* table, const char* grid, const char* page, Query& lines,
                            QList<DocumentColumn> columns) {
        DocumentLineSetConfig s;
        s.table = QString::fromLatin1(table);
        s.lines = &lines;
        s.source = new DataSource(&lines, this);
        s.gridName = QString::fromLatin1(grid);
        s.page = QString::fromUtf8(page);
        s.columns = std::move(columns);
        return s;
    };
    // The order must match RepairLineList, since handlers cast the index to it and the settings
    // below address materials as 2. The code column bh comes first in each set because
    // checkHeader() and lineSetEnter() send the cursor to column 0 to have a code typed.
    c.lineSets = {
        set("wxgzmx", "DBGridEh1", "", m_sets.faults, {column("bh", "故障代码", 120), column("mc", "故障名称", 300, true)}),
        set("wxxmmx", "DBGridEh2", "维修项目", m_sets.labour,
            {column("bh", "项目编号", 100), column("mc", "维修项目", 180, true), column("wxgymc", "维修工艺", 120, true),
             column("xz", "维修性质", 80), column("gs", "工时", 70, false, true), column("dj", "单价", 80),
             column("je", "金额", 90, true, true, kAmount)}),
        set("ywmx", "DBGridEh3", "维修材料", m_sets.materials,
            {column("bh", "配件编号", 100), column("mc", "配件名称", 180, true), column("xz1", "维修性质", 80),
             column("sl", "数量", 70, false, true), column("dj", "单价", 80), column("je", "金额", 90, true, true, kAmount)}),
        set("wxfymx", "DBGridEh4", "其他费用", m_sets.fees,
            {column("bh", "费用编号", 100), column("mc", "费用名称", 200, true), column("je", "金额", 90, false, true, kAmount)}),
    };
    // Material lines are tied to the order by wxdh, because their dh holds the number of the
    // requisition that issued them. The fixed wxdjlx value matches what lineSetAppended() writes
    // to a new line; if the two differed, a new line would fall outside its own set.
    c.lineSets[2].keyField = QStringLiteral("wxdh");
    c.lineSets[2].fixedKeys = {{QStringLiteral("wxdjlx"), QStringLiteral("99")}};
    c.lineSets[2].orderBy = QStringLiteral("id");

    c.saveChecks = {DocumentCheck::own()};
    c.rules = DocumentRules::withoutFollowUps();
    c.rules.makerOnly = false;
    c.focusField = QStringLiteral("dh");
    // The manager and the repair queries on screen follow what the order window changed.
    c.relatedReports = {QStringLiteral("Tfrm_gdgl"), QStringLiteral("Tfrm_wxyw"), QStringLiteral("Tfrm_wxxmlb"),
                        QStringLiteral("Tfrm_wxcllb"), QStringLiteral("Tfrm_qtfylb")};
    return c;
}

void RepairOrderWindow::setupOrder(const DocumentConfig& c)
{
    // Has to come first: the buttons, grids and editors looked up below are found by name on the
    // built form.
    setupDocument(c);
    // 修改 reads the order's state again before the change starts; 前单 and 后单 step through the
    // orders of the window's state one read at a time when it walks them.
    for (const DocumentButton& b : c.buttons) {
        auto* button = findChild<QToolButton*>(b.name);
        if (!button)
            continue;
        if (b.action == DocumentAction::Change) {
            // Drops the connections from this button to the window, including the standard
            // handler, so that a click does not run both actions. The same is done for the two
            // move buttons below.
            button->disconnect(this);
            connect(button, &QToolButton::clicked, this, &RepairOrderWindow::changeOrder);
        } else if (b.action == DocumentAction::Previous || b.action == DocumentAction::Next) {
            const int step = b.action == DocumentAction::Previous ? -1 : 1;
            button->disconnect(this);
            connect(button, &QToolButton::clicked, this, [this, step] { moveOrder(step); });
        }
    }

    // The natures of labour and materials are picked from their list and take no other text.
    for (int s = 1; s <= 2; ++s)
        if (GridColumn* nature = lineSetGrid(s)->column(s == 1 ? QStringLiteral("xz") : QStringLiteral("xz1"))) {
            // Labour keeps its nature in xz and materials in xz1, hence the two names. The grid is
            // told to apply its columns after all three settings are made.
            nature->kind = GridColumnKind::PickList;
            nature->pickList = RepairLineNatures();
            nature->pickListOnly = true;
            lineSetGrid(s)->applyColumns();
        }
    // The names of the lines take the room the window has.
    for (int s = 0; s < c.lineSets.size(); ++s)
        GridRoom::give(lineSetGrid(s), QStringLiteral("mc"));
    // Since the filter swallows Enter, the typed name is committed here before the focus moves on.
    // BitBtn2 is the browse button of the plate field.
    if (auto* sender = findChild<QWidget*>(QStringLiteral("DBEditEh3")))
        sender->installEventFilter(new SenderEnter(this, [this, sender] {
            if (auto* edit = qobject_cast<DBEdit*>(sender))
                commitField(QStringLiteral("sxr"), edit->text());
            if (auto* vehicle = findChild<QToolButton*>(QStringLiteral("BitBtn2")))
                vehicle->setFocus(Qt::TabFocusReason);
        }));
}


// Reads the given row with valueAt(), so the current row stays where it is. A closed dataset, a
// missing dh column, a row out of range and a dh of spaces all count as not issued.
bool RepairOrderWindow::materialIssued(int row) const
{
    const Query& l = m_sets.materials;
    const int dh = l.fieldIndex(QStringLiteral("dh"));
    return l.isActive() && dh >= 0 && row >= 0 && row < l.recordCount() && !l.valueAt(row, dh).toString().trimmed().isEmpty();
}

// An empty result accepts the text. The issued check comes before the code is remembered, so a
// refused edit leaves m_codeBefore alone.
QString RepairOrderWindow::lineSetTextRefusal(int set, int row, const QString& f, const QString& text)
{
    Query* l = lineSet(set);
    if (!l || row < 0 || row >= l->recordCount())
        return {};
    static const QStringList issuedLocked{QStringLiteral("bh"), QStringLiteral("xz1"), QStringLiteral("sl"),
                                          QStringLiteral("dj")};
    if (set == int(RepairLineList::Materials) && issuedLocked.contains(f) && materialIssued(row))
        return QStringLiteral("该材料已领料，不能修改！");
    // Remembered until the first accepted edit and then kept: if code A is typed over with B and
    // then with C before the lookup, A is still what comes back.
    if (f == QLatin1String("bh") && !m_codeEdited) {
        // The code that stood is what a cancelled quick picker puts back.
        m_codeBefore = l->valueAt(row, l->fieldIndex(QStringLiteral("bh"))).toString();
    }
    return RepairLineValueRefusal(RepairLineList(set), *l, row, f, text);
}

bool RepairOrderWindow::lineSetLineRemovable(int set, int row)
{
    if (set != int(RepairLineList::Materials) || !materialIssued(row))
        return true;
    Messages::information(QStringLiteral("该材料已领料，不能删除！"));
    return false;
}

Query* RepairOrderWindow::lineSet(int set) const
{
    // value() gives a default entry for an index outside the list instead of asserting, which is
    // why several callers test the pointer.
    return config().lineSets.value(set).lines;
}

void RepairOrderWindow::openHeaders()
{
    OpenRepairOrders(m_sets.header, headerStates());
}

RepairOrderFollowed RepairOrderWindow::followOrder(const QString& number)
{
    return FollowRepairOrder(m_sets.header, number, headerStates());
}

void RepairOrderWindow::noteWritten(const QString& number)
{
    // Trimming keeps a padded number from being listed twice. A blank one is dropped, so
    // writeDocument() can pass the empty previous number of a new order.
    const QString dh = number.trimmed();
    if (!dh.isEmpty() && !m_written.contains(dh))
        m_written << dh;
}

// A step of -1 goes to the order before and 1 to the one after. When the header is not walking the
// stored orders, the base window's own button handlers do the move.
void RepairOrderWindow::moveOrder(int step)
{
    Query& h = m_sets.header;
    if (!WalksRepairOrders(h, headerStates())) {
        if (step < 0)
            ToolButton6Click();
        else
            ToolButton7Click();
        return;
    }
    // As every document window moves: a new or changed order is given up first, when the clerk
    // says so; a new one gives way to the order the window stood on before it, without a move.
    const EditState state = editState();
    // The state is read before this call because giving up an edit may change it, and afterwards a
    // new order could no longer be told from one being browsed.
    if (!giveUpForMove(step))
        return;
    if (state != EditState::New) {
        try {
            StepRepairOrders(h, headerStates(), step);
        } catch (const DbError& e) {
            Messages::information(QStringLiteral("读取单据失败：%1").arg(e.message()));
        }
    }
    // Reached after a failed read too, so the form, the lines and the audit caption are brought in
    // line with whatever row the header dataset holds.
    readShownAsStored();
    ReloadDocument();
    RefreshAuditCaption();
}

// Acts only when the header is open but empty, which is how a refusal leaves a walk whose single
// row has gone. `place` must have been taken before the action, since there is no row left to take
// it from.
bool RepairOrderWindow::giveWayFrom(const QString& number, const RepairOrderPlace& place)
{
    Query& h = m_sets.header;
    if (number.trimmed().isEmpty() || !h.isActive() || !h.isEmpty() || !WalksRepairOrders(h, headerStates()))
        return false;
    // Noted before the step, so the opener's list follows the lost order even when reading its
    // neighbour fails.
    noteWritten(number);
    try {
        return GiveWayInRepairOrders(h, headerStates(), place);
    } catch (const DbError&) {
        return false;  // read again by the window's next action
    }
}

void RepairOrderWindow::loadLineSets()
{
    Query& h = m_sets.header;
    // An order still being inserted has no stored lines, so it is treated like no order at all and
    // an empty number is passed.
    const bool current = h.isActive() && !h.isEmpty() && h.row() >= 0 && h.state() != Query::State::Insert;
    LoadRepairOrderLines(m_sets, current ? h.str(QStringLiteral("dh")) : QString());
}

void RepairOrderWindow::LoadOrderDetails()
{
    loadLines();
}



void RepairOrderWindow::onShow()
{
    LockVehicleFields();
    if (lineSetPages())
        lineSetPages()->setCurrentIndex(0);
}

void RepairOrderWindow::changeOrder()
{
    Query& h = m_sets.header;
    // A row not yet inserted in the database has no stored state to compare. Number and place are
    // taken now because the base action below may empty the header.
    const bool shown = h.isActive() && !h.isEmpty() && h.row() >= 0
        && h.rowStatus(h.row()) != Query::RowStatus::Inserted;
    const QString number = shown ? h.str(QStringLiteral("dh")) : QString();
    const RepairOrderPlace place = shown ? RepairOrderPlaceOf(h) : RepairOrderPlace{};
    if (editState() == EditState::Browse && shown) {
        try {
            const QVariant stored = h.database()->scalar(QStringLiteral("select zt from wxhz where dh = :dh"),
                                                         {{QStringLiteral("dh"), h.str(QStringLiteral("dh")).trimmed()}});
            // An invalid result means that no such order is stored. That case falls through to the
            // base action, and giveWayFrom() deals with its refusal afterwards.
            if (stored.isValid() && stored.toString().trimmed() != m_setup.state.trimmed()) {
                Messages::information(RepairStateChangedMessage());
                showStoredOrder();
                return;
            }
        } catch (const DbError&) {
            // The change's own reading says what fails.
        }
    }
    ToolButton3Click();
    // Refused because another workstation deleted the order: a walk goes on from its neighbour.
    if (giveWayFrom(number, place)) {
        // The global number must follow to the neighbour, because writeDocument() takes it as the
        // previous number of an edited order.
        G.CurrentDocNo = h.str(QStringLiteral("dh"));
        ReloadDocument();
        RefreshAuditCaption();
    }
}

// Narrows what the toolbar offers in browsing: it disables buttons and does not enable any. Both
// states are trimmed, so padding in the column does not count as a difference.
void RepairOrderWindow::onEditStateApplied()
{
    Query& h = m_sets.header;
    if (editState() != EditState::Browse || !h.isActive() || h.isEmpty() || h.row() < 0)
        return;
    if (h.str(QStringLiteral("zt")).trimmed() == m_setup.state.trimmed())
        return;
    for (const DocumentButton& b : config().buttons)
        if (b.action == DocumentAction::Change || b.action == DocumentAction::Delete)
            if (auto* button = findChild<QToolButton*>(b.name))
                button->setEnabled(false);
}

void RepairOrderWindow::LockVehicleFields()
{
    for (const QString& f : kVehicleColumns)
        if (DBEdit* e = editorOf(f))
            e->setReadOnly(true);
}

void RepairOrderWindow::UnlockVehicleFields()
{
    // The vehicle columns are written by takeVehicle itself; the editors stay read-only for typing.
}

// Does nothing while browsing, without a current order, or when the code is not in the vehicle
// file, so the order keeps the vehicle it had.
void RepairOrderWindow::takeVehicle(const QString& code)
{
    Query& h = m_sets.header;
    if (editState() == EditState::Browse || !h.isActive() || h.isEmpty())
        return;
    Query v(h.database());
    v.open(QStringLiteral("select * from clda where bh = :bh"), {{QStringLiteral("bh"), code}});
    if (v.isEmpty())
        return;
    UnlockVehicleFields();
    // A column is copied only if both tables have it. The vehicle's code goes into the order's bh
    // along with the ids.
    for (const char* f : {"bh", "cph", "wlid", "wldw", "lxrid", "lxr", "dz", "qcmc", "qclxid", "qclx", "fdjh", "cjh",
                          "dph", "vin", "ys"})
        if (v.hasField(QLatin1String(f)) && h.hasField(QLatin1String(f)))
            h.setValue(QLatin1String(f), v.str(QLatin1String(f)));
    // Set apart from the loop because the names differ: dh is the phone number in the vehicle file
    // but the order's own number in the header, so copying it by name would overwrite the order
    // number.
    h.setValue(QStringLiteral("tel"), v.str(QStringLiteral("dh")));
    h.setValue(QStringLiteral("lc"), v.field(QStringLiteral("lc")).asFloat());
    for (const QString& f : kVehicleColumns)
        if (DBEdit* e = editorOf(f))
            e->link()->refresh();
    if (auto* gauge = findChild<QWidget*>(QStringLiteral("DBComboBoxEh1")))
        gauge->setFocus();
    LockVehicleFields();
}

bool RepairOrderWindow::checkHeader()
{
    // A line with nothing on it (the one Enter opens after the last) is no line of the order; a
    // line that lost its code but carries an entry is shown, not dropped.
    for (int s = 0; s < config().lineSets.size(); ++s) {
        Query* l = config().lineSets.at(s).lines;
        // Runs backwards because lines are removed on the way: with rows 0 to 2, removing row 1
        // shifts the old row 2, which has already been checked, and row 0 is still next.
        for (int r = l->recordCount() - 1; r >= 0; --r) {
            l->setRow(r);
            if (!l->str(QStringLiteral("bh")).trimmed().isEmpty())
                continue;
            if (l->str(QStringLiteral("mc")).trimmed().isEmpty()) {
                l->remove();
                continue;
            }
            // The page is brought to the front before the cursor is placed, so the clerk sees the
            // line the message is about. The faults grid is on no page and needs no switch.
            if (lineSetPages() && lineSetPages()->indexOf(lineSetGrid(s)) >= 0)
                lineSetPages()->setCurrentWidget(lineSetGrid(s));
            moveToColumn(s, r, 0);
            Messages::information(RepairLineCatalogueOf(RepairLineList(s)).emptyCodeMessage);
            return false;
        }
    }
    const auto dateText = [this](const char* name) {
        auto* e = findChild<DBDateEdit*>(QString::fromLatin1(name));
        return e && !e->isEmpty() ? e->date().toString(Qt::ISODate) : QString();
    };
    ReceptionEntry typed;
    typed.number = fieldText(QStringLiteral("dh"));
    typed.date = dateText("DBDateTimeEditEh1");
    typed.sender = fieldText(QStringLiteral("sxr"));
    typed.plate = fieldText(QStringLiteral("cph"));
    // Ten characters are the length of an ISO date, so a time part after it is cut off.
    typed.due = m_sets.header.str(QStringLiteral("wgrq")).left(10);
    const QString refusal = ReceptionSaveRefusal(*m_sets.header.database(), typed, m_sets, G.CurrentDocNo);
    if (refusal.isEmpty())
        return true;
    Messages::information(refusal);
    return false;
}

// An empty previous number marks the order as new; for an edited one it is the number it had
// before, which may differ from the one now typed.
bool RepairOrderWindow::writeDocument()
{
    const QString previous = editState() == EditState::New ? QString() : G.CurrentDocNo;
    // An order that another workstation deleted, wrote or moved since this window read it is
    // shown as stored, for browsing.
    std::function<void(const DbError&)> stale;
    // The place is taken before the save and captured by value, because a refusal may remove the
    // row. For a new order `stale` stays empty, as there is no stored order to fall back on.
    if (editState() == EditState::Edit) {
        const RepairOrderPlace place = RepairOrderPlaceOf(m_sets.header);
        stale = [this, previous, place](const DbError& e) {
            refusedAsStale(e);
            giveWayFrom(previous, place);
        };
    }
    if (!SaveRepairOrder(m_sets, previous, m_setup.state, stale))
        return false;
    noteWritten(previous);
    noteWritten(m_sets.header.str(QStringLiteral("dh")));
    if (lineSetPages())
        lineSetPages()->setCurrentIndex(0);
    return true;
}

bool RepairOrderWindow::deleteDocument()
{
    Query& h = m_sets.header;
    // Row, number and place are read up front, since the row may be gone after the delete or its
    // refusal.
    const int row = h.row();
    const QString number = h.str(QStringLiteral("dh"));
    const RepairOrderPlace place = RepairOrderPlaceOf(h);
    if (!DeleteRepairOrder(h, h.str(QStringLiteral("zt")))) {
        // Deleted by another workstation meanwhile, the order gives way as it does in a list.
        giveWayFrom(number, place);
        return false;
    }
    noteWritten(number);
    // The deleted order's row leaves the window's orders, the next one taking its place; the
    // others are not read again.
    if (followOrder(number) != RepairOrderFollowed::NotHeld)
        return true;
    // Used when the order was not among those followed: the whole list is read again and the
    // cursor kept near its old place. Deleting row 4 of five leaves four orders, and qMin(4, 3)
    // gives row 3, the last.
    h.open();
    if (!h.isEmpty())
        h.setRow(qMin(row, h.recordCount() - 1));
    return true;
}



// If gs is missing, fieldIndex gives a negative index, the loop does not run and the sum is 0. The
// current labour line is not moved.
double RepairOrderWindow::labourHours()
{
    double sum = 0;
    Query& l = m_sets.labour;
    const int gs = l.fieldIndex(QStringLiteral("gs"));
    for (int r = 0; gs >= 0 && r < l.recordCount(); ++r)
        sum += l.valueAt(r, gs).toDouble();
    return sum;
}

void RepairOrderWindow::PrintClick()
{
    // An enabled save button is taken as unsaved changes. If it is still enabled after the save,
    // the save did not go through and nothing is printed.
    if (ToolButton4 && ToolButton4->isEnabled()) {
        if (Messages::show({QStringLiteral("询问"), QStringLiteral("打印前请必须先保存单据，是否继续？"),
                            Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::Yes})
            != Messages::Answer::Yes)
            return;
        ToolButton4Click();
        if (ToolButton4->isEnabled())
            return;
    }
    Query& h = m_sets.header;
    if (!h.isActive() || h.isEmpty())
        return;
    const auto sumOf = [](Query& l, const char* f) {
        double sum = 0;
        const int c = l.fieldIndex(QLatin1String(f));
        for (int r = 0; c >= 0 && r < l.recordCount(); ++r)
            sum += l.valueAt(r, c).toDouble();
        return sum;
    };
    PrintVariableList v = PartnerPrintVariables(h.str(QStringLiteral("wlid")));
    // The first partner variable decides whether the order has a partner to print for. Without one
    // the totals are blank.
    const bool owner = !v.isEmpty() && !v.first().second.trimmed().isEmpty();
    // Money is given two decimals, so 1234.5 prints as 1234.50. The hours above go through the
    // default format instead, and 7.5 stays 7.5.
    const auto number = [owner](double value) { return owner ? QString::number(value, 'f', 2) : QString(); };
    v << PrintVariableList::value_type(QStringLiteral("工时合计"), owner ? QString::number(labourHours()) : QString())
      << PrintVariableList::value_type(QStringLiteral("工时费用"), number(sumOf(m_sets.labour, "je")))
      << PrintVariableList::value_type(QStringLiteral("配件费用"), number(sumOf(m_sets.materials, "je")))
      << PrintVariableList::value_type(QStringLiteral("其他费用"), number(sumOf(m_sets.fees, "je")));
    // Clears the partner's own values too but keeps the names, so the variables stay defined for
    // the report with empty text.
    if (!owner)
        for (auto& pair : v)
            pair.second.clear();
    // An empty line list is printed from the settings row.
    Query* settings = dm->ado_gy;
    // Must be open before the datasets are chosen below; this one dataset can stand in for several
    // empty lists at once.
    settings->open(QStringLiteral("select * from xtpz"));
    const auto orSettings = [settings](Query& l) { return l.isEmpty() ? settings : &l; };
    G.PrintReportKey = config().key;
    SetPrintVariables(v);
    OpenPrintForm(orSettings(m_sets.faults), orSettings(m_sets.labour), orSettings(m_sets.materials),
                  orSettings(m_sets.fees));
}

// ---- line entry ----

void RepairOrderWindow::lineSetAppended(int set)
{
    if (set == int(RepairLineList::Materials)) {
        m_sets.materials.setValue(QStringLiteral("wxdjlx"), QStringLiteral("99"));
        m_sets.materials.setValue(QStringLiteral("zk"), 100);
    }
    // Tracking starts afresh, so a code remembered from another line cannot be put back into the
    // new one.
    m_codeEdited = false;
    m_codeBefore.clear();
}

void RepairOrderWindow::lineSetCellEdited(int set, int row, const QString& f)
{
    Query* l = lineSet(set);
    if (!l || row < 0 || row >= l->recordCount())
        return;
    l->setRow(row);
    const auto list = RepairLineList(set);
    // A typed code is only flagged here; the lookup waits for Enter. The globals are set so that a
    // picker opened later can see the code that stood before.
    if (f == QLatin1String("bh")) {
        m_codeEdited = true;
        G.CodeEdited = true;
        G.CodeBeforeEdit = m_codeBefore;
        return;
    }
    if (f == QLatin1String("xz") || f == QLatin1String("xz1")) {
        RepairLineNatureChosen(list, *l, l->str(f));
        return;
    }
    // The amount counts as typed input for fees alone, because the je columns of labour and
    // materials are read-only.
    if (f == QLatin1String("gs") || f == QLatin1String("dj") || f == QLatin1String("sl")
        || (f == QLatin1String("je") && list == RepairLineList::Fees))
        RepairLineValueTyped(list, *l, f, l->str(f));
}

void RepairOrderWindow::lookUpLine(int set)
{
    Query* l = lineSet(set);
    const auto list = RepairLineList(set);
    const RepairLineCatalogue& catalogue = RepairLineCatalogueOf(list);
    const QString code = l->str(QStringLiteral("bh")).trimmed();
    QuickLookup(catalogue.lookupKind, code, code);
    // Exactly one match fills the line directly. None or several go to the quick picker, if that
    // window is registered.
    if (G.LookupCount == 1) {
        FillRepairLine(list, *l, *dm->ado_xmcx, fieldText(QStringLiteral("dh")).trimmed());
    } else if (WindowRegistry::isRegistered(catalogue.quickPicker)) {
        G.PickTarget = config().key;
        // Cancelled, the picker puts back the code the line held before it was typed over.
        G.CodeBeforeEdit = m_codeEdited ? m_codeBefore : l->str(QStringLiteral("bh"));
        // The name is kept to recognise a picker closed without a choice: if code and name are
        // both unchanged, the typed code is replaced by the earlier one.
        const QString name = l->str(QStringLiteral("mc"));
        WindowRegistry::open(catalogue.quickPicker);
        // Nothing chosen, and the picker closed without putting the code back: the window does.
        if (m_codeEdited && l->str(QStringLiteral("bh")).trimmed() == code && l->str(QStringLiteral("mc")) == name)
            l->setValue(QStringLiteral("bh"), m_codeBefore);
    }
    // Cleared whatever the outcome, so the next Enter on the line does not repeat the lookup.
    m_codeEdited = false;
    m_codeBefore.clear();
    G.CodeEdited = false;
    G.CodeBeforeEdit.clear();
}

void RepairOrderWindow::moveToColumn(int set, int row, int c)
{
    Grid* g = lineSetGrid(set);
    g->setCurrentIndex(g->model()->index(row, c));
}

bool RepairOrderWindow::lineSetEnter(int set, int row, const QString& f)
{
    Query* l = lineSet(set);
    Grid* g = lineSetGrid(set);
    if (!l || !l->isActive())
        return false;
    if (l->isEmpty())
        appendLineSetLine(set);
    if (row >= 0 && row < l->recordCount())
        l->setRow(row);
    // Read back from the dataset, because an appended line or a row out of range means the
    // argument may not be the current line.
    row = l->row();
    if (m_codeEdited || l->str(QStringLiteral("bh")).trimmed().isEmpty())
        lookUpLine(set);
    if (l->str(QStringLiteral("bh")).trimmed().isEmpty()) {
        Messages::information(RepairLineCatalogueOf(RepairLineList(set)).emptyCodeMessage);
        moveToColumn(set, row, 1);
        return true;
    }
    // A field the grid does not have leaves c at the column count, which the test below treats as
    // past the end, so a new line is opened.
    int c = 0;
    while (c < g->gridColumnCount() && g->columnAt(c).fieldName != f)
        ++c;
    const int last = g->gridColumnCount() - 1;
    // A negative material quantity holds the cursor in its column. Otherwise it moves one on, and
    // arriving at the last column opens a new line: materials have columns 0 to 5, so Enter on sl
    // (3) goes to dj (4), and Enter on dj reaches 5 and appends.
    const bool negative = set == int(RepairLineList::Materials) && l->field(QStringLiteral("sl")).asFloat() < 0;
    if (c < last && !negative)
        ++c;
    if (c >= last) {
        appendLineSetLine(set);
        moveToColumn(set, l->row(), 0);
        return true;
    }
    moveToColumn(set, row, c);
    return true;
}

void RepairOrderWindow::lineSetEllipsis(int set, int row, const QString& f)
{
    Q_UNUSED(f);
    Query* l = lineSet(set);
    if (!l || editState() == EditState::Browse)
        return;
    // The line is made current first, since the issued check below uses the dataset's current row.
    if (row >= 0 && row < l->recordCount())
        l->setRow(row);
    if (set == int(RepairLineList::Materials) && materialIssued(l->row())) {
        Messages::information(QStringLiteral("该材料已领料，不能修改！"));
        return;
    }
    const QString picker = RepairLineCatalogueOf(RepairLineList(set)).browsePicker;
    if (!WindowRegistry::isRegistered(picker))
        return;
    G.PickTarget = config().key;
    QWidget* w = WindowRegistry::window(picker);
    int result = -1;
    // invokeMethod returns false if the window has no matching showAsPicker, and the picker is
    // then opened the ordinary way. The returned number is not used.
    if (!QMetaObject::invokeMethod(w, "showAsPicker", Q_RETURN_ARG(int, result)))
        WindowRegistry::open(picker);
}

void RepairOrderWindow::showStoredOrder()
{
    Query& h = m_sets.header;
    // Taken before the order is read again, because that reading may find it deleted and leave no
    // row; giveWayFrom() then needs both values.
    const QString number = h.isActive() && !h.isEmpty() && h.row() >= 0 ? h.str(QStringLiteral("dh")) : QString();
    const RepairOrderPlace place = RepairOrderPlaceOf(h);
    ShowStoredRepairOrder(h);
    giveWayFrom(number, place);
    ReloadDocument();
    RefreshAuditCaption();
}

bool RepairOrderWindow::openOrder(const QString& dh)
{
    const QString number = dh.trimmed();
    if (number.isEmpty())
        return false;
    // Browsing is set before the headers are reopened. The document is reloaded after locate() has
    // found the order, because the form shows the current row; when it is not found, the form is
    // not refreshed.
    setEditState(EditState::Browse);
    openHeaders();
    Query& h = m_sets.header;
    if (!h.locate(QStringLiteral("dh"), number))
        return false;
    ReloadDocument();
    RefreshAuditCaption();
    return true;
}
