/*
 * Deletes documents of chosen kinds within a date range, after a right check and a confirmation.
 * The check boxes are generated from clearingItems(), and the position in that list is what links
 * a box to its item. Blank dates are replaced by defaults when the window is shown, when an edit
 * is finished and again before the clearing runs. ClearDocuments does the actual work; the window
 * gathers its input and reports the result.
 */
#include "Tfrm_sjql.h"

#include "DBControls.h"
#include "DataClearing.h"
#include "MaintenanceModule.h"
#include "Messages.h"
#include "Tdm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The default range runs from 730 to 365 days before today, counted in days rather than calendar
// years: on 2025-01-01 it is 2023-01-02 to 2024-01-02.
constexpr int StartDaysBack = 730;
constexpr int EndDaysBack = 365;

QDateEdit* makeDateEdit(QWidget* parent)
{
    // Blank until a date is typed or picked (the date edit's own blank, its minimum date).
    return new DBDateEdit(parent);
}
} // namespace

Tfrm_sjql::Tfrm_sjql(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("数据清理"));

    auto* top = new QFrame(this);
    top->setFrameShape(QFrame::StyledPanel);
    auto* topLayout = new QVBoxLayout(top);
    auto* title = new QLabel(QStringLiteral("特别提示"), top);
    title->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    topLayout->addWidget(title);
    topLayout->addWidget(new QLabel(QStringLiteral("数据清理是将符合条件的单据从系统中删除，删除后不可恢复，"), top));
    topLayout->addWidget(new QLabel(QStringLiteral("所以，数据清理之前一定要做好数据备份。"), top));

    auto* body = new QFrame(this);
    body->setFrameShape(QFrame::StyledPanel);
    auto* bodyLayout = new QVBoxLayout(body);
    auto* dates = new QHBoxLayout;
    DBDateTimeEditEh1 = makeDateEdit(body);
    DBDateTimeEditEh2 = makeDateEdit(body);
    dates->addWidget(new QLabel(QStringLiteral("开始日期："), body));
    dates->addWidget(DBDateTimeEditEh1);
    dates->addSpacing(16);
    dates->addWidget(new QLabel(QStringLiteral("结束日期："), body));
    dates->addWidget(DBDateTimeEditEh2);
    dates->addStretch();
    bodyLayout->addLayout(dates);
    connect(DBDateTimeEditEh1, &QDateEdit::editingFinished, this, &Tfrm_sjql::DBDateTimeEditEh1UpdateData);
    connect(DBDateTimeEditEh2, &QDateEdit::editingFinished, this, &Tfrm_sjql::DBDateTimeEditEh2UpdateData);

    // The document kinds four to a row, the repair states together on the last row.
    auto* boxes = new QGridLayout;
    const int columns = 4;
    const auto& items = clearingItems();
    int documents = 0, repairs = 0;
    for (const ClearingItem& item : items) {
        auto* box = new QCheckBox(item.caption, body);
        // Box i belongs to clearingItems()[i]. FormShow and BitBtn1Click rely on this, so a box is
        // added for each item, in list order.
        CheckBoxes << box;
        if (item.repairState.isEmpty()) {
            // The sixth document kind has index 5 and lands in row 5 / 4 = 1, column 5 % 4 = 1.
            boxes->addWidget(box, documents / columns, documents % columns);
            ++documents;
        } else {
            // Rounding up gives the first row free of documents: 9 kinds fill rows 0 to 2 and (9 +
            // 3) / 4 = 3, while 8 kinds give 11 / 4 = 2. The count is the one reached so far, so
            // repair items have to follow the documents in the list.
            boxes->addWidget(box, (documents + columns - 1) / columns, repairs++);
        }
    }
    bodyLayout->addLayout(boxes);

    BitBtn1 = new QPushButton(QStringLiteral("确认"), this);
    BitBtn2 = new QPushButton(QStringLiteral("返回"), this);
    // In a dialog, Enter in a date edit could otherwise press an auto-default button, here the one
    // that starts the deletion.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_sjql::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_sjql::BitBtn2Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(body);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool Tfrm_sjql::isEmpty(const QDateEdit* edit)
{
    // The minimum date stands for blank, so it can never count as a chosen date.
    return edit->date() <= edit->minimumDate();
}

void Tfrm_sjql::clear(QDateEdit* edit)
{
    edit->setDate(edit->minimumDate());
}

void Tfrm_sjql::FormShow()
{
    // Dates chosen earlier in the run stay; the document boxes start unticked each time, the
    // repair boxes keep their state.
    DBDateTimeEditEh1UpdateData();
    DBDateTimeEditEh2UpdateData();
    const auto& items = clearingItems();
    for (int i = 0; i < int(items.size()); ++i) {
        if (items[i].repairState.isEmpty())
            CheckBoxes[i]->setChecked(false);
    }
}

void Tfrm_sjql::DBDateTimeEditEh1UpdateData()
{
    // Only a blank edit is filled, so a date the user has chosen is kept. As this also runs on
    // editingFinished, an edit left blank gets its default back.
    if (isEmpty(DBDateTimeEditEh1))
        DBDateTimeEditEh1->setDate(QDate::currentDate().addDays(-StartDaysBack));
}

void Tfrm_sjql::DBDateTimeEditEh2UpdateData()
{
    if (isEmpty(DBDateTimeEditEh2))
        DBDateTimeEditEh2->setDate(QDate::currentDate().addDays(-EndDaysBack));
}

void Tfrm_sjql::BitBtn1Click()
{
    // The right is checked before the question, so an operator without it is not asked to confirm.
    if (!HasMaintenanceRight(QStringLiteral("080203")))
        return;
    const Messages::Box question{QStringLiteral("信息"), QStringLiteral("请再次确认，是否继续？ "),
                                 Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::No};
    if (Messages::show(question) != Messages::Answer::Yes)
        return;

    // ClearDocuments receives both dates as the range, so an edit that is still blank at this
    // point is filled first.
    DBDateTimeEditEh1UpdateData();
    DBDateTimeEditEh2UpdateData();
    QList<ClearingItem> ticked;
    const auto& items = clearingItems();
    for (int i = 0; i < int(items.size()); ++i) {
        if (CheckBoxes[i]->isChecked())
            ticked << items[i];
    }
    try {
        ClearDocuments(*dm->ADOConnection1, ticked, DBDateTimeEditEh1->date(), DBDateTimeEditEh2->date());
    } catch (const DbError& e) {
        // The database's own text goes to the log and the user gets a short message. The window
        // stays open with its dates and ticks; only success closes it.
        qWarning("data clearing failed: %s", qPrintable(e.message()));
        Messages::box(QStringLiteral("提示"), QStringLiteral("删除出错  ！"));
        return;
    }
    Messages::information(QStringLiteral("恭喜！数据清理成功。 ！"));
    close();
}

void Tfrm_sjql::BitBtn2Click()
{
    close();
}
