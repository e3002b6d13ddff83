/*
 * Runs the counter window: keys pressed in the code box become calls on a PosSession, and the
 * result is shown again. The header boxes, the grid and the session work on the same two datasets,
 * ado_lsd and ado_lsdmx, so what the session writes needs only a refresh, which showSale does
 * after an action. DBEditEh5KeyDown sends each key to the session or to a helper that opens
 * another window. The header boxes use Enter to look up a record and pass the focus on towards the
 * code box. Closing is refused while the sale has lines.
 */
#include "Tfrm_lsd.h"

#include "DBControls.h"
#include "DataSource.h"
#include "DbError.h"
#include "FormWidgets.h"
#include "GlobalState.h"
#include "Grid.h"
#include "GridRoom.h"
#include "Lookup.h"
#include "Messages.h"
#include "PrintService.h"
#include "RecordLookupField.h"
#include "PrintVariables.h"
#include "Query.h"
#include "Tdm.h"
#include "Tfrm_deljl.h"
#include "Tfrm_gqd.h"
#include "Tfrm_lssk.h"
#include "Tfrm_lw.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace FormWidgets;

namespace {
// Makes a narrow, disabled box for one of the next line's entry values. It is bound to no dataset;
// showSale fills it from the session.
QLineEdit* display(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setEnabled(false);
    e->setMaximumWidth(90);
    return e;
}

// Makes a data widget of type T tied to one column of a dataset. T needs a constructor taking the
// parent, setDataSource and setDataField. The object name is set to the member's name.
template <class T>
T* bound(QWidget* parent, const char* name, DataSource* source, const char* field)
{
    auto* w = new T(parent);
    w->setObjectName(QLatin1String(name));
    w->setDataSource(source);
    w->setDataField(QLatin1String(field));
    return w;
}

QPushButton* browseButton(const char* name)
{
    QPushButton* b = makeButton(name, QStringLiteral("…"));
    b->setMaximumWidth(28);
    return b;
}
} // namespace

Tfrm_lsd::Tfrm_lsd(QWidget* parent)
    : Form(parent),
      m_header(new DataSource(dm->query(QStringLiteral("ado_lsd")), this)),
      m_lines(new DataSource(dm->query(QStringLiteral("ado_lsdmx")), this)),
      m_session(dm->query(QStringLiteral("ado_lsd")), dm->query(QStringLiteral("ado_lsdmx")))
{
    setWindowTitle(QStringLiteral("零售单（POS）"));
    // Naming the hints one by one leaves out those for the minimise, maximise and close buttons;
    // the window is left with Esc or 退出, which both call close.
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowTitleHint);

    Label1 = new QLabel(QStringLiteral("零售单"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont big = Label1->font();
    big.setPointSize(big.pointSize() + 10);
    big.setBold(true);
    Label1->setFont(big);
    Label1->setAlignment(Qt::AlignCenter);

    DBDateTimeEditEh1 = bound<DBDateEdit>(this, "DBDateTimeEditEh1", m_header, "rq");
    // The date and the number are for show: sx, which enables header fields by the settings, does
    // not touch these two.
    DBDateTimeEditEh1->setEnabled(false);
    DBEditEh1 = bound<DBEdit>(this, "DBEditEh1", m_header, "dh");
    DBEditEh1->setEnabled(false);
    DBEditEh2 = bound<DBEdit>(this, "DBEditEh2", m_header, "wldw");
    BitBtn9 = browseButton("BitBtn9");
    DBEditEh3 = bound<DBEdit>(this, "DBEditEh3", m_header, "ck");
    BitBtn10 = browseButton("BitBtn10");
    // A customer or warehouse typed over and left is looked up as on Enter: one match is taken, else
    // the quick picker opens on the text; nothing picked (or the box emptied) puts back the pair
    // that stood, never a typed name beside the old code.
    using Lookup = RecordLookupField::Config;
    new RecordLookupField(DBEditEh2, nullptr,
                          Lookup{"wlid", "wldw", "kh", "Tfrm_wldwcx", {}, "lsd", false, 1}, this);
    new RecordLookupField(DBEditEh3, nullptr, Lookup{"ckid", "ck", "ckda", "Tfrm_ckcx", {}, "lsd", false}, this);
    DBLookupComboboxEh1 = bound<DBLookupCombo>(this, "DBLookupComboboxEh1", m_header, "yhzhid");
    DBLookupComboboxEh1->setList(dm->query(QStringLiteral("ado_yhzh2")), QStringLiteral("bh"), QStringLiteral("mc"));
    DBEditEh4 = bound<DBEdit>(this, "DBEditEh4", m_header, "bz");

    DBGridEh1 = new Grid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setDataSource(m_lines);
    DBGridEh1->addColumn(QStringLiteral("bh"), QStringLiteral("商品编码"), 90);
    DBGridEh1->addColumn(QStringLiteral("mc"), QStringLiteral("商品名称"), 180);
    DBGridEh1->addColumn(QStringLiteral("txm"), QStringLiteral("条形码"), 110);
    DBGridEh1->addColumn(QStringLiteral("gg"), QStringLiteral("规格"), 80);
    DBGridEh1->addColumn(QStringLiteral("dw"), QStringLiteral("单位"), 50);
    DBGridEh1->addColumn(QStringLiteral("zk"), QStringLiteral("折扣"), 50);
    DBGridEh1->addColumn(QStringLiteral("sl"), QStringLiteral("数量"), 60).footer = GridFooterKind::Sum;
    DBGridEh1->addColumn(QStringLiteral("dj"), QStringLiteral("单价"), 80);
    GridColumn& amount = DBGridEh1->addColumn(QStringLiteral("je"), QStringLiteral("折扣金额"), 100);
    amount.displayFormat = QStringLiteral("#,##0.00");
    amount.footer = GridFooterKind::Sum;
    amount.footerFormat = QStringLiteral("#,##0.00");
    DBGridEh1->applyColumns();
    DBGridEh1->setGridReadOnly(true);
    // Without focus of its own the grid cannot take the keyboard away from the code box when it is
    // clicked.
    DBGridEh1->setFocusPolicy(Qt::NoFocus);
    DBGridEh1->verticalHeader()->setVisible(true);  // the line number (序号) that Delete asks for
    GridRoom::give(DBGridEh1, QStringLiteral("gg"));

    DBEditEh5 = new QLineEdit(this);
    DBEditEh5->setObjectName(QStringLiteral("DBEditEh5"));
    QFont entry = DBEditEh5->font();
    entry.setPointSize(entry.pointSize() + 6);
    DBEditEh5->setFont(entry);
    // The filter sees a key before the box does, so DBEditEh5KeyDown can keep function keys and
    // the slash from reaching the text.
    DBEditEh5->installEventFilter(this);
    // A "*" of the main keyboard is typed into the box (the keypad's is the quantity key): a "*"
    // or "/" standing there alone, typed, pasted or left when the figure before it is taken back,
    // is no code, and the box is emptied for the next one once the edit has finished its change.
    connect(DBEditEh5, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString t = text.trimmed();
        if (t == QLatin1String("*") || t == QLatin1String("/"))
            QMetaObject::invokeMethod(this, [this] {
                // The text is read again because this runs later, from the event loop: if "*" has
                // become "*5" by then, it stays.
                const QString now = DBEditEh5->text().trimmed();
                if (now == QLatin1String("*") || now == QLatin1String("/"))
                    DBEditEh5->clear();
            }, Qt::QueuedConnection);
    });
    DBEditEh6 = display(this, "DBEditEh6");
    DBEditEh7 = display(this, "DBEditEh7");
    DBEditEh8 = display(this, "DBEditEh8");

    BitBtn1 = makeButton("BitBtn1", QStringLiteral("挂单"));
    BitBtn2 = makeButton("BitBtn2", QStringLiteral("取单"));
    BitBtn3 = makeButton("BitBtn3", QStringLiteral("打印(F9)"));
    BitBtn4 = makeButton("BitBtn4", QStringLiteral("退出"));

    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("日期："), this), 0, 0);
    head->addWidget(DBDateTimeEditEh1, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("单号："), this), 0, 2);
    head->addWidget(DBEditEh1, 0, 3, 1, 2);
    head->addWidget(new QLabel(QStringLiteral("购货单位："), this), 1, 0);
    head->addWidget(DBEditEh2, 1, 1);
    head->addWidget(BitBtn9, 1, 2);
    head->addWidget(new QLabel(QStringLiteral("出货仓库："), this), 1, 3);
    head->addWidget(DBEditEh3, 1, 4);
    head->addWidget(BitBtn10, 1, 5);
    head->addWidget(new QLabel(QStringLiteral("收款帐户："), this), 2, 0);
    head->addWidget(DBLookupComboboxEh1, 2, 1);
    head->addWidget(new QLabel(QStringLiteral("备注："), this), 2, 3);
    head->addWidget(DBEditEh4, 2, 4, 1, 2);

    // The keys beside the grid.
    auto* legend = new QGridLayout;
    const char* const keys[][2] = {{"F6", "锁屏"},    {"F7", "整单撤消"}, {"F8", "挂单"},      {"F9 ", "取单"},
                                   {"HOME", "货品"},  {"END", "单价"},    {"*/F2", "数量"},    {"+/F3", "存盘"},
                                   {"/", "折扣"},     {"ESC", "退出"},    {"DEL", "删除行"},   {"F12", "退货处理"}};
    int row = 0;
    for (const auto& k : keys) {
        auto* key = new QLabel(QString::fromUtf8(k[0]), this);
        key->setStyleSheet(QStringLiteral("font-weight: bold; color: #1a4f9c"));
        legend->addWidget(key, row, 0);
        legend->addWidget(new QLabel(QString::fromUtf8(k[1]), this), row, 1);
        ++row;
    }
    // The empty row below the last key takes up the spare height, which keeps the legend packed at
    // the top.
    legend->setRowStretch(row, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(DBGridEh1, 1);
    middle->addLayout(legend);

    auto* entryRow = new QHBoxLayout;
    entryRow->addWidget(new QLabel(QStringLiteral("条码（F5）"), this));
    entryRow->addWidget(DBEditEh5, 1);
    entryRow->addWidget(new QLabel(QStringLiteral("数量（*）"), this));
    entryRow->addWidget(DBEditEh6);
    entryRow->addWidget(new QLabel(QStringLiteral("折扣（/）"), this));
    entryRow->addWidget(DBEditEh7);
    entryRow->addWidget(new QLabel(QStringLiteral("单价（END）"), this));
    entryRow->addWidget(DBEditEh8);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(head);
    layout->addLayout(middle, 1);
    layout->addLayout(entryRow);
    layout->addLayout(buttons);
    setDesignSize(QSize(980, 640));

    // Enter walks the header into the code box; an empty customer or warehouse opens its picker.
    for (QWidget* w : {static_cast<QWidget*>(DBEditEh2), static_cast<QWidget*>(DBEditEh3),
                       static_cast<QWidget*>(DBLookupComboboxEh1), static_cast<QWidget*>(DBEditEh4)})
        w->installEventFilter(this);
    // The combo is bound to the account's code, yhzhid, so its name has to be written to yhzh
    // separately. The activated signal comes only from a choice by the user; a refresh that
    // changes the combo from code does not write the header.
    connect(DBLookupComboboxEh1, &QComboBox::activated, this, [this] {
        m_session.header()->setValue(QStringLiteral("yhzh"), DBLookupComboboxEh1->currentText());
    });
    // 挂单 and 取单 do nothing of their own: F8 and F9 do that work.
    connect(BitBtn3, &QPushButton::clicked, this, &Tfrm_lsd::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &Tfrm_lsd::close);
    connect(BitBtn9, &QPushButton::clicked, this, &Tfrm_lsd::BitBtn9Click);
    connect(BitBtn10, &QPushButton::clicked, this, &Tfrm_lsd::BitBtn10Click);
}

void Tfrm_lsd::FormShow()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    // The account list is reloaded before the sale is shown, so the combo matches the header's
    // code against current accounts. adoptSale then puts the defaults into the header, and sx
    // comes last because it displays them.
    DBLookupComboboxEh1->reloadList();
    m_session.adoptSale();
    sx();
}

// Applies the settings' change rights, read from their global copies, to the header fields. Each
// browse button follows its box, since it is another way to change the same value.
void Tfrm_lsd::sx()
{
    DBEditEh2->setEnabled(G.PosAllowCustomerChange);
    BitBtn9->setEnabled(G.PosAllowCustomerChange);
    DBEditEh3->setEnabled(G.PosAllowWarehouseChange);
    BitBtn10->setEnabled(G.PosAllowWarehouseChange);
    DBLookupComboboxEh1->setEnabled(G.PosAllowAccountChange);
    showSale();
}

// Brings the whole window in line with the session and gives the keyboard back to the code box.
// The session writes straight to the datasets, so each bound widget has to refresh its link. Key
// handlers call this on refusals as well as on success.
void Tfrm_lsd::showSale()
{
    Label1->setText(m_session.title());
    for (DBEdit* e : {DBEditEh1, DBEditEh2, DBEditEh3, DBEditEh4})
        e->link()->refresh();
    DBDateTimeEditEh1->link()->refresh();
    DBLookupComboboxEh1->link()->refresh();
    DBEditEh6->setText(QString::number(m_session.quantity()));
    DBEditEh7->setText(QString::number(m_session.discount()));
    // Up to 15 significant digits without trailing zeros: 12.50 appears as 12.5, and a price of 0
    // as 0.
    DBEditEh8->setText(QString::number(m_session.price(), 'g', 15));
    // Selects the newest line, so that it is in view after a scan; with 3 lines this is row 2, as
    // the model counts from 0.
    if (m_session.lineCount() > 0)
        DBGridEh1->setCurrentIndex(DBGridEh1->model()->index(m_session.lineCount() - 1, 0));
    DBEditEh5->setFocus();
}

void Tfrm_lsd::say(const PosSession::Outcome& outcome)
{
    // A refusal without a text stays silent; otherwise the outcome's own caption heads the
    // message.
    if (!outcome.ok && !outcome.message.isEmpty())
        Messages::box(outcome.caption, outcome.message);
}

bool Tfrm_lsd::ask(const QString& text)
{
    return Messages::show({QStringLiteral("提示"), text, Messages::Icon::Information, Messages::Buttons::YesNo,
                           Messages::Answer::Yes})
           == Messages::Answer::Yes;
}

bool Tfrm_lsd::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return Form::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The result decides whether the box gets the key: true swallows it, false lets it be typed.
    if (watched == DBEditEh5)
        return DBEditEh5KeyDown(key->key(), key->modifiers());
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return Form::eventFilter(watched, event);
    if (watched == DBEditEh2) {
        lookUpCustomer();
    } else if (watched == DBEditEh3) {
        lookUpWarehouse();
    } else if (watched == DBLookupComboboxEh1) {
        // Enter may confirm the account already shown, without a new choice and so without the
        // activated signal; the name is therefore written here too.
        m_session.header()->setValue(QStringLiteral("yhzh"), DBLookupComboboxEh1->currentText());
        DBEditEh4->setFocus();
    } else if (watched == DBEditEh4) {
        // The remark goes into the header before the focus moves, so it is there when a key in the
        // code box writes the sale.
        DBEditEh4->commit();
        DBEditEh5->setFocus();
    }
    return true;
}

// Handles a key pressed in the code box; true means it is used up. The order of the tests matters:
// Esc comes before the header check so that the window can be left with an incomplete header, and
// the plain modifier keys come before it too.
bool Tfrm_lsd::DBEditEh5KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    // Pressing Shift alone, on the way to a capital letter, would otherwise bring up the header
    // message.
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta)
        return false;
    // Every other key, digits included, is stopped while the customer, warehouse or account is
    // unset, so no code can be entered for such a sale.
    const QString check = m_session.headerCheck();
    if (!check.isEmpty()) {
        Messages::information(check);
        DBEditEh5->clear();
        return true;
    }
    // Qt gives the keypad's plus and asterisk the same key codes as the main keyboard's; this flag
    // tells them apart.
    const bool keypad = modifiers & Qt::KeypadModifier;
    const QString typed = DBEditEh5->text().trimmed();
    // The common ending of the value keys. The box is emptied even after a refusal, because what
    // stands in it was meant as a value and must not be taken for a goods code next.
    const auto entryValue = [&](PosSession::Outcome o) {
        say(o);
        DBEditEh5->clear();
        showSale();
    };
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (typed.isEmpty())
            return true;
        const PosSession::Outcome o = m_session.addGoods(typed);
        say(o);
        // A refusal that asks to keep the entry leaves the code standing, so it can be corrected
        // instead of typed again.
        if (o.ok || !o.keepEntry)
            DBEditEh5->clear();
        showSale();
        return true;
    }
    case Qt::Key_F5:
        DBEditEh5->clear();
        DBEditEh5->setFocus();
        return true;
    case Qt::Key_F6:
        lock();
        return true;
    case Qt::Key_F7:
        // The count is tested first, so an empty sale raises no question. Only the lines are
        // dropped; the header with its customer and number stays.
        if (m_session.lineCount() > 0 && ask(QStringLiteral("撤消本单？")))
            m_session.cancelLines();
        showSale();
        return true;
    case Qt::Key_F8:
        if (m_session.lineCount() > 0 && ask(QStringLiteral("是否挂单？")))
            suspend();
        showSale();
        return true;
    case Qt::Key_F9:
        resume();
        return true;
    case Qt::Key_F12: {
        const PosSession::Outcome can = m_session.canSwitchMode();
        if (!can.ok) {
            // Without a message the key is ignored and the typed text stays; with one, the box is
            // emptied as well.
            if (!can.message.isEmpty()) {
                say(can);
                DBEditEh5->clear();
            }
            return true;
        }
        // The question names the mode that would come next, not the present one.
        const QString question = m_session.mode() == PosSession::Mode::Sale ? QStringLiteral("转换为退货单？")
                                                                             : QStringLiteral("转换为零售单？");
        if (ask(question))
            m_session.switchMode();
        showSale();
        return true;
    }
    case Qt::Key_F3:
        pay();
        return true;
    case Qt::Key_Home:
        pickGoods();
        return true;
    case Qt::Key_Delete:
        if (m_session.lineCount() > 0) {
            auto* d = WindowRegistry::instance<Tfrm_deljl>();
            d->setSession(&m_session);
            // The window deletes the line in the session itself, so its result is not needed;
            // showSale afterwards is right for a deletion and for a cancel.
            Modal::exec(d);
            DBEditEh5->clear();
        }
        showSale();
        return true;
    case Qt::Key_End:
        // The figure is typed before its key: "12.5" then End sets the price of the next line, "3"
        // then F2 its quantity, and "95" then the slash its discount.
        entryValue(m_session.setPrice(typed));
        return true;
    case Qt::Key_F2:
        entryValue(m_session.setQuantity(typed));
        return true;
    case Qt::Key_Slash:
        entryValue(m_session.setDiscount(typed));
        return true;
    default:
        break;
    }
    // Only the keypad's plus pays; the main keyboard's falls through and is typed into the box.
    if (keypad && key == Qt::Key_Plus) {
        pay();
        return true;
    }
    if (keypad && key == Qt::Key_Asterisk) {
        entryValue(m_session.setQuantity(typed));
        return true;
    }
    // Digits, letters and the editing keys not handled above go on to the box as ordinary input.
    return false;
}

void Tfrm_lsd::pay()
{
    auto* d = WindowRegistry::instance<Tfrm_lssk>();
    // The window comes from the registry, so the session is handed over again at each use.
    d->setSession(&m_session, this);
    // Emptied as the payment opens: what is typed behind its paying Enter may reach the box
    // before the payment is back here.
    DBEditEh5->clear();
    Modal::exec(d);
    showSale();
    // The counter takes the keyboard back at once, for the next code typed: the window system
    // would give it back only when it sees fit, if at all.
    if (isVisible() && !isActiveWindow())
        activateWindow();
}

void Tfrm_lsd::suspend()
{
    try {
        // On success the session already holds the next sale; the caller's showSale displays it.
        m_session.suspend();
    } catch (const DbError& e) {
        // The sale stays on the counter as it was; unless it is a resumed sale that another
        // counter has paid, deleted or changed since: that one is given up for a new sale.
        Messages::information(e.message());
        m_session.giveUpTakenOver();
    }
}

void Tfrm_lsd::resume()
{
    auto* d = WindowRegistry::instance<Tfrm_gqd>();
    d->setSession(&m_session);
    // The window calls the session's resume itself. What is on the counter may have changed or
    // not, so everything is shown again either way.
    Modal::exec(d);
    showSale();
}

void Tfrm_lsd::lock()
{
    auto* d = WindowRegistry::instance<Tfrm_lw>();
    d->cover(this);
    Modal::exec(d);
    showSale();
}

void Tfrm_lsd::pickGoods()
{
    // PickTarget names the counter as the place the picked goods go to; it has to be set before
    // the picker opens.
    G.PickTarget = QStringLiteral("lsd");
    const int before = m_session.lineCount();
    WindowRegistry::open(QStringLiteral("Tfrm_spcx"));
    // The picker appends to the same lines dataset, so a higher count is the sign that something
    // was taken. The entry values then go back to 1, 100 and 0; when nothing was picked they stay
    // for the next try.
    if (m_session.lineCount() > before)
        m_session.resetEntry();
    showSale();
}

// Enter in the customer box has three ways. Text that differs from the header goes through the
// box's lookup field; unchanged text is looked up and taken on a single match; an empty box, no
// match or several matches open the picker. PickTarget and PartnerKind are set first because each
// way may end in a picker.
void Tfrm_lsd::lookUpCustomer()
{
    const QString text = DBEditEh2->text().trimmed();
    G.PickTarget = QStringLiteral("lsd");
    G.PartnerKind = 1;
    // A name typed over is taken as leaving the box takes it: looked up, or picked, once.
    if (!text.isEmpty() && DBEditEh2->text() != DBEditEh2->link()->fieldValue().toString()) {
        RecordLookupField::of(this, DBEditEh2)->commit();
        DBEditEh3->setFocus();
        return;
    }
    if (!text.isEmpty() && QuickLookup(QStringLiteral("kh"), text, text) && G.LookupCount == 1) {
        // Code and name are written together, so the header never pairs one customer's name with
        // another's code.
        m_session.header()->setValue(QStringLiteral("wlid"), G.LookupCode);
        m_session.header()->setValue(QStringLiteral("wldw"), G.LookupName);
        DBEditEh2->link()->refresh();
        DBEditEh3->setFocus();
        return;
    }
    WindowRegistry::open(QStringLiteral("Tfrm_wldwcx"));
    DBEditEh2->link()->refresh();
    // The test uses the text from before the picker opened. A box that was empty keeps the focus,
    // so the choice can be seen there, and the next Enter finds text and moves on.
    if (!text.isEmpty())
        DBEditEh3->setFocus();
}

// Works like lookUpCustomer for the warehouse, with the account combo as the next stop. No partner
// kind is set, as none applies to warehouses.
void Tfrm_lsd::lookUpWarehouse()
{
    const QString text = DBEditEh3->text().trimmed();
    G.PickTarget = QStringLiteral("lsd");
    if (!text.isEmpty() && DBEditEh3->text() != DBEditEh3->link()->fieldValue().toString()) {
        RecordLookupField::of(this, DBEditEh3)->commit();
        DBLookupComboboxEh1->setFocus();
        return;
    }
    if (!text.isEmpty() && QuickLookup(QStringLiteral("ckda"), text, text) && G.LookupCount == 1) {
        m_session.header()->setValue(QStringLiteral("ckid"), G.LookupCode);
        m_session.header()->setValue(QStringLiteral("ck"), G.LookupName);
        DBEditEh3->link()->refresh();
        DBLookupComboboxEh1->setFocus();
        return;
    }
    WindowRegistry::open(QStringLiteral("Tfrm_ckcx"));
    DBEditEh3->link()->refresh();
    if (!text.isEmpty())
        DBLookupComboboxEh1->setFocus();
}

// The button opens Tfrm_wldwzl, not the Tfrm_wldwcx that Enter uses. The box is refreshed
// afterwards because a pick made there changes the header and not the widget.
void Tfrm_lsd::BitBtn9Click()
{
    G.PickTarget = QStringLiteral("lsd");
    G.PartnerKind = 1;
    WindowRegistry::open(QStringLiteral("Tfrm_wldwzl"));
    DBEditEh2->link()->refresh();
}

void Tfrm_lsd::BitBtn10Click()
{
    G.PickTarget = QStringLiteral("lsd");
    WindowRegistry::open(QStringLiteral("Tfrm_ckda"));
    DBEditEh3->link()->refresh();
}

void Tfrm_lsd::BitBtn3Click()
{
    // The partner's variables come first and the sale's own are appended. They must be set before
    // OpenPrintForm, which gets only the lines dataset. Account, number, warehouse and remark are
    // taken as the window shows them, the rest from the header.
    Query* header = m_session.header();
    PrintVariableList v = PartnerPrintVariables(header->str(QStringLiteral("wlid")).trimmed());
    v << qMakePair(QStringLiteral("收款帐户"), DBLookupComboboxEh1->currentText())
      << qMakePair(QStringLiteral("单据日期"), header->str(QStringLiteral("rq")).left(10))
      << qMakePair(QStringLiteral("单据编号"), DBEditEh1->text())
      << qMakePair(QStringLiteral("仓库"), DBEditEh3->text())
      << qMakePair(QStringLiteral("制单人"), header->str(QStringLiteral("zdr")))
      << qMakePair(QStringLiteral("备注"), DBEditEh4->text())
      // The standard document template leaves a place for an auditor, which a receipt has not.
      << qMakePair(QStringLiteral("审核人"), QString());
    G.PrintReportKey = QStringLiteral("lsd");
    SetPrintVariables(v);
    OpenPrintForm(m_session.lines());
    showSale();
}

// Returning false refuses the close. Lines on the counter must first be paid, suspended, cancelled
// with F7 or deleted one by one; a sale without lines can be left, whatever its header holds.
bool Tfrm_lsd::FormCloseQuery()
{
    if (m_session.lineCount() > 0) {
        Messages::information(QStringLiteral("当前还有未收银记录！"));
        DBEditEh5->clear();
        DBEditEh5->setFocus();
        return false;
    }
    return true;
}
