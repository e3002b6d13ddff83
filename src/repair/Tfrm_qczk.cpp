#include "Tfrm_qczk.h"

#include "DBControls.h"
#include "DataSource.h"
#include "Database.h"
#include "DbError.h"
#include "DocumentStore.h"
#include "GlobalState.h"
#include "Messages.h"
#include "Query.h"
#include "RepairOrders.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
struct ChecklistItem {
    const char* group;  // heading over the item (cells of one group share it)
    const char* part;   // sub-heading: 左/右, 外/内 or the part's name
};

struct ChecklistSection {
    const char* label;
    QList<ChecklistItem> items;
};

const QList<ChecklistSection>& sections()
{
    static const QList<ChecklistSection> list{
        {"车灯",
         {{"大灯", "左"}, {"大灯", "右"}, {"小灯", "左"}, {"小灯", "右"}, {"尾灯", "左"}, {"尾灯", "右"},
          {"前灯胶", "左"}, {"前灯胶", "右"}, {"尾灯胶", "左"}, {"尾灯胶", "右"}, {"大灯装饰胶", ""}}},
        {"玻璃, 雨刮",
         {{"挡风玻璃", "左"}, {"挡风玻璃", "右"}, {"前门", "左"}, {"前门", "右"}, {"中门", "左"}, {"中门", "右"},
          {"后门", "左"}, {"后门", "右"}, {"雨刮开关", "左"}, {"雨刮开关", "右"}, {"雨刮器", "左"}, {"雨刮器", "右"}}},
        {"倒后镜, 空调机",
         {{"倒后镜", "左"}, {"倒后镜", "右"}, {"驾驶室", "内倒后镜"}, {"指示灯及开关", "左"}, {"指示灯及开关", "右"},
          {"收录机", "CD机"}, {"收录机", "收录机"}, {"空调机", "冷风"}, {"空调机", "热风"}, {"备胎及油箱", "轮胎"},
          {"备胎及油箱", "油箱盖"}}},
        {"车门把",
         {{"左前门把", "外"}, {"左前门把", "内"}, {"右前门把", "外"}, {"右前门把", "内"}, {"左中门把", "外"},
          {"左中门把", "内"}, {"右中门把", "外"}, {"右中门把", "内"}, {"内灯及车灯字", "内灯"},
          {"内灯及车灯字", "前字"}, {"车型号", "左字"}, {"车型号", "右字"}}},
        {"GPS, 电话",
         {{"卫星全球（GPS）定位", "显示器"}, {"卫星全球（GPS）定位", "显示器"}, {"卫星全球（GPS）定位", "主机"},
          {"卫星全球（GPS）定位", "主机"}, {"卫星全球（GPS）定位", "传感器"}, {"卫星全球（GPS）定位", "传感器"},
          {"卫星全球（GPS）定位", "卫星接收器"}, {"卫星全球（GPS）定位", "卫星接收器"}, {"倒车雷达", "内显示屏"},
          {"倒车雷达", "探头"}, {"车载电话", ""}}},
    };
    return list;
}

// The four states in the cell's order: √ top left, △ top right, × bottom left, ◇ bottom right.
const char* const kSigns[] = {"√", "△", "×", "◇"};

// The written entries: label and column, in the form's order.
const QList<QPair<const char*, int>>& textEntries()
{
    static const QList<QPair<const char*, int>> list{
        {"里程表数", 1}, {"电子钟", 2}, {"烟盅", 3},  {"车牌", 4},  {"标志", 5},  {"点烟器", 6},  {"提钮", 7},
        {"窗扣", 8},     {"轮盖", 9},   {"油位", 10}, {"油桶", 11}, {"执照", 12}, {"其他", 13}, {"司机签名", 14},
        {"接车人", 15}};
    return list;
}

QString tickColumn(int section, int item, int state)
{
    return QStringLiteral("%1%2%3").arg(section).arg(item, 2, 10, QLatin1Char('0')).arg(state);
}

QToolButton* toolButton(QToolBar* bar, const char* name, const char* text)
{
    auto* b = new QToolButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setText(QString::fromUtf8(text));
    bar->addWidget(b);
    return b;
}

bool isViewer(const QString& target)
{
    return target == QLatin1String("cjwx") || target == QLatin1String("wgjsd") || target == QLatin1String("ccdjd");
}

// True when the reception window shows the order `number` as a stored one (read from the
// database, not a new order being entered).
bool receptionShowsStored(const QString& number)
{
    Query* h = dm->query(QStringLiteral("ado_jcd"));
    if (!h || !h->isActive() || h->isEmpty() || h->row() < 0)
        return false;
    return h->str(QStringLiteral("dh")).trimmed() == number && h->rowStatus(h->row()) != Query::RowStatus::Inserted;
}
} // namespace

Tfrm_qczk::Tfrm_qczk(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("车况登记(车辆移交清单)"));
    ado_qczk = dm->query(QStringLiteral("ado_qczk"));
    ds_qczk = new DataSource(ado_qczk, this);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolButton1 = toolButton(bar, "ToolButton1", "全选");
    ToolButton2 = toolButton(bar, "ToolButton2", "全消");
    bar->addSeparator();
    ToolButton4 = toolButton(bar, "ToolButton4", "保存");
    bar->addSeparator();
    ToolButton6 = toolButton(bar, "ToolButton6", "打印");
    ToolButton7 = toolButton(bar, "ToolButton7", "退出");

    auto* page = new QWidget;
    auto* form = new QVBoxLayout(page);
    auto* title = new QLabel(QStringLiteral("车辆移交清单"), page);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    form->addWidget(title);

    for (int s = 0; s < sections().size(); ++s) {
        const ChecklistSection& section = sections().at(s);
        auto* band = new QFrame(page);
        band->setFrameShape(QFrame::Box);
        auto* grid = new QGridLayout(band);
        grid->setHorizontalSpacing(2);
        grid->setVerticalSpacing(1);
        grid->addWidget(new QLabel(QString::fromUtf8(section.label), band), 0, 0, 3, 1);
        for (int i = 0; i < section.items.size();) {
            // One heading over the run of items of the same group.
            int run = 1;
            while (i + run < section.items.size()
                   && qstrcmp(section.items.at(i + run).group, section.items.at(i).group) == 0)
                ++run;
            auto* heading = new QLabel(QString::fromUtf8(section.items.at(i).group), band);
            heading->setAlignment(Qt::AlignCenter);
            grid->addWidget(heading, 0, 1 + i, 1, run);
            i += run;
        }
        for (int i = 0; i < section.items.size(); ++i) {
            auto* part = new QLabel(QString::fromUtf8(section.items.at(i).part), band);
            part->setAlignment(Qt::AlignCenter);
            grid->addWidget(part, 1, 1 + i);
            auto* cell = new QWidget(band);
            auto* ticks = new QGridLayout(cell);
            ticks->setContentsMargins(0, 0, 0, 0);
            ticks->setSpacing(0);
            for (int state = 1; state <= 4; ++state) {
                auto* box = new DBCheckBox(QString::fromUtf8(kSigns[state - 1]), cell);
                const QString column = tickColumn(s + 1, i + 1, state);
                box->setObjectName(QStringLiteral("tick") + column);
                box->setDataSource(ds_qczk);
                box->setDataField(column);
                ticks->addWidget(box, (state - 1) / 2, (state - 1) % 2);
                m_ticks << box;
            }
            grid->addWidget(cell, 2, 1 + i);
        }
        form->addWidget(band);
    }

    auto* texts = new QGridLayout;
    for (const auto& [label, number] : textEntries()) {
        auto* edit = new DBEdit(page);
        edit->setObjectName(QStringLiteral("text%1").arg(number));
        edit->setDataSource(ds_qczk);
        edit->setDataField(QString::number(number));
        m_texts << edit;
        int row = 0, column = 0, span = 1;
        if (number <= 12) {
            row = (number - 1) / 3;
            column = (number - 1) % 3;
        } else if (number == 13) {
            row = 4;
            span = 3;
        } else {
            row = 5;
            column = number - 14;
        }
        texts->addWidget(new QLabel(QString::fromUtf8(label) + QStringLiteral("："), page), row, column * 2);
        texts->addWidget(edit, row, column * 2 + 1, 1, span * 2 - 1);
    }
    form->addLayout(texts);
    auto* note = new QLabel(QStringLiteral("注：符号√表示完好无损，×表示无此备件，△表示有此备件但部分损坏，◇表示有此备件但完全损坏。"), page);
    form->addWidget(note);

    auto* scroll = new QScrollArea(this);
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(scroll, 1);
    setDesignSize(QSize(1000, 820));

    connect(ToolButton1, &QToolButton::clicked, this, &Tfrm_qczk::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &Tfrm_qczk::ToolButton2Click);
    connect(ToolButton4, &QToolButton::clicked, this, &Tfrm_qczk::ToolButton4Click);
    connect(ToolButton7, &QToolButton::clicked, this, &Tfrm_qczk::ToolButton7Click);
}

QStringList Tfrm_qczk::tickColumns()
{
    QStringList columns;
    for (int s = 0; s < sections().size(); ++s)
        for (int i = 0; i < sections().at(s).items.size(); ++i)
            for (int state = 1; state <= 4; ++state)
                columns << tickColumn(s + 1, i + 1, state);
    return columns;
}

DBCheckBox* Tfrm_qczk::tickBox(const QString& column) const
{
    return findChild<DBCheckBox*>(QStringLiteral("tick") + column);
}

DBEdit* Tfrm_qczk::textEdit(int number) const
{
    return findChild<DBEdit*>(QStringLiteral("text%1").arg(number));
}

bool Tfrm_qczk::OpenChecklist(const QString& number, const QString& target)
{
    const QString dh = number.trimmed();
    Database* db = dm->ADOConnection1;
    auto* w = WindowRegistry::instance<Tfrm_qczk>();
    // What a save holds the order to: the state and the vehicle it has now.
    const RepairOrderRead order = ReadRepairOrder(*db, dh);
    const bool reception = target == QLatin1String("jcd");
    // An order the reception shows as stored was deleted by another workstation since; one it has
    // not saved yet is not stored at all.
    w->m_orderGone = order.number.isEmpty() && (!reception || receptionShowsStored(dh));
    if (reception && order.number.isEmpty()) {
        Messages::information(w->m_orderGone ? DocumentDeletedMessage() : QStringLiteral("请先保存接车单！"));
        return false;
    }
    w->m_orderRead = order;
    w->m_orderRead.number = dh;
    w->m_orderRead.customer.reset();
    // The reception changes the checklist only while the stored order waits for the workshop;
    // otherwise it shows it as the viewers do.
    w->m_editable = reception && order.state == RepairState::waiting();
    w->ado_qczk->open(QStringLiteral("SELECT * FROM qczk WHERE dh = :dh"), {{QStringLiteral("dh"), dh}});
    if (w->ado_qczk->isEmpty()) {
        if (isViewer(target) || (reception && !w->m_editable)) {
            Messages::information(QStringLiteral("车况未登记！"));
            return false;
        }
        w->ado_qczk->append();
        w->ado_qczk->setValue(QStringLiteral("dh"), dh);
        w->ClearChecklist();
    }
    w->m_orderNo = dh;
    G.PickTarget = target;
    w->showModal();
    return true;
}

void Tfrm_qczk::FormShow()
{
    ApplyChecklistAccess();
}

void Tfrm_qczk::ApplyChecklistAccess()
{
    bool editable;
    if (isViewer(G.PickTarget))
        editable = false;
    else if (G.PickTarget == QLatin1String("jcd"))
        editable = m_editable;
    else
        return;
    setEditable(editable);
}

void Tfrm_qczk::setEditable(bool editable)
{
    for (QToolButton* b : {ToolButton1, ToolButton2, ToolButton4})
        b->setEnabled(editable);
    for (DBCheckBox* box : m_ticks)
        box->setEnabled(editable);
    for (DBEdit* edit : m_texts)
        edit->setReadOnly(!editable);
}

void Tfrm_qczk::setTicks(bool on)
{
    if (!ado_qczk->isActive() || ado_qczk->isEmpty())
        return;
    commitTexts();
    const QVariant value = on ? 1 : 0;
    for (const QString& column : tickColumns())
        if (ado_qczk->value(column).toInt() != value.toInt() || ado_qczk->value(column).isNull())
            ado_qczk->setValue(column, value);
}

void Tfrm_qczk::ClearChecklist()
{
    setTicks(false);
}

void Tfrm_qczk::CheckAllChecklist()
{
    setTicks(true);
}

void Tfrm_qczk::ToolButton1Click()
{
    CheckAllChecklist();
}

void Tfrm_qczk::ToolButton2Click()
{
    ClearChecklist();
}

bool Tfrm_qczk::save()
{
    if (!ado_qczk->isActive() || ado_qczk->isEmpty())
        return false;
    commitTexts();
    Database& db = *ado_qczk->database();
    try {
        Transaction transaction(db);
        // The order is held as the checklist read it: deleted, or moved on to the workshop, by
        // another workstation since, it takes no checklist from here.
        RequireRepairOrderAsRead(db, m_orderRead);
        if (m_orderRead.state != RepairState::waiting())
            throw DbError(DbError::Cause::Changed, RepairStateChangedMessage());
        // The stored checklist is as it was read, whether or not anything here is pending: one
        // that another workstation saved since is not shown here as if it were stored.
        RequireStoredAsRead(*ado_qczk);
        if (ado_qczk->str(QStringLiteral("dh")) != m_orderNo)
            ado_qczk->setValue(QStringLiteral("dh"), m_orderNo);
        ado_qczk->updateBatch();
        transaction.commit();
    } catch (const DbError& e) {
        if (e.isUniqueViolation() || e.isStale()) {
            // Another workstation registered or changed this order's checklist since it was opened
            // here, or changed the order: the window shows what is stored, which is what a save
            // here changes from now on.
            showStored();
            Messages::information(e.isUniqueViolation() ? RepairStateChangedMessage() : RepairRefusalMessage(e));
            return false;
        }
        Messages::information(QStringLiteral("保存失败：%1").arg(e.message()));
        return false;
    }
    Messages::information(QStringLiteral("保存完成！"));
    return true;
}

void Tfrm_qczk::showStored()
{
    ado_qczk->cancelBatch();
    try {
        const RepairOrderRead order = ReadRepairOrder(*ado_qczk->database(), m_orderNo);
        ado_qczk->open(QStringLiteral("SELECT * FROM qczk WHERE dh = :dh"), {{QStringLiteral("dh"), m_orderNo}});
        // An order that has left the state the checklist was opened in takes no more changes here;
        // one still in it is what the next save holds the checklist to.
        m_orderGone = order.number.isEmpty();
        const bool editable = !m_orderGone && order.state == m_orderRead.state;
        if (editable)
            m_orderRead.vehicle = order.vehicle;
        if (ado_qczk->isEmpty() && editable) {
            ado_qczk->append();
            ado_qczk->setValue(QStringLiteral("dh"), m_orderNo);
            ClearChecklist();
        }
        if (!editable)
            setEditable(false);
    } catch (const DbError&) {
        // Read again when the checklist is next opened.
    }
}

void Tfrm_qczk::ToolButton4Click()
{
    if (ToolButton4->isEnabled())
        save();
}

void Tfrm_qczk::ToolButton7Click()
{
    close();
}

// What is typed into a text entry is taken before the ticks or the row are written.
void Tfrm_qczk::commitTexts()
{
    for (DBEdit* edit : m_texts)
        edit->commit();
}

bool Tfrm_qczk::FormCloseQuery()
{
    commitTexts();
    if (ado_qczk->isActive() && ado_qczk->hasPendingChanges()) {
        const Messages::Box box{QStringLiteral("提示"), QStringLiteral("是否对更改进行保存！"), Messages::Icon::Information,
                                Messages::Buttons::YesNo, Messages::Answer::No};
        if (Messages::show(box) == Messages::Answer::Yes)
            save();
        else
            ado_qczk->cancelBatch();
    }
    return true;
}
