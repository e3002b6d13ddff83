/*
 * Asks for one completion date and has it written into rows of the named query ado_pgdmx. The
 * caller chooses the mode with setBatch before showing the dialog, and each showing starts from
 * today's date. 完工 closes the dialog as accepted only when the dispatch functions report success;
 * 取消 rejects it and leaves the query alone.
 */
#include "Tfrm_wg.h"

#include "DBControls.h"
#include "FormWidgets.h"
#include "Messages.h"
#include "Query.h"
#include "RepairDispatch.h"
#include "Tdm.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Enter on the date goes on to 完工.
class DateEnter : public QObject {
public:
    DateEnter(QObject* parent, QWidget* next) : QObject(parent), m_next(next) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter, so both are
        // tested.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        m_next->setFocus();
        // True consumes the key, so the date field does not handle it as well.
        return true;
    }

private:
    QWidget* m_next;
};
} // namespace

Tfrm_wg::Tfrm_wg(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("完工登记"));
    auto* completion = new DBDateEdit(this);
    completion->setEmptiable(false);
    DateTimePicker1 = completion;
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    BitBtn1 = FormWidgets::makeButton("BitBtn1", QStringLiteral("完工"), this);
    BitBtn2 = FormWidgets::makeButton("BitBtn2", QStringLiteral("取消"), this);
    // The button must exist by now, as the filter keeps its pointer. The dialog is the filter's
    // parent and deletes it.
    DateTimePicker1->installEventFilter(new DateEnter(this, BitBtn1));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("完工日期："), this));
    row->addWidget(DateTimePicker1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    setDesignSize(QSize(300, 110));
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_wg::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_wg::BitBtn2Click);
}

void Tfrm_wg::setBatch(bool batch)
{
    // The mode stays set after the dialog closes, so a caller has to set it again before a showing
    // of the other kind.
    m_batch = batch;
    setWindowTitle(batch ? QStringLiteral("批量完工登记") : QStringLiteral("完工登记"));
}

void Tfrm_wg::FormShow()
{
    DateTimePicker1->setDate(QDate::currentDate());
    DateTimePicker1->setFocus();
}

void Tfrm_wg::BitBtn1Click()
{
    Query* lines = dm->query(QStringLiteral("ado_pgdmx"));
    // An invalid date falls back to today, so the text below is never empty.
    if (!DateTimePicker1->date().isValid())
        DateTimePicker1->setDate(QDate::currentDate());
    const QString date = DateTimePicker1->date().toString(Qt::ISODate);
    // The date goes on as ISO text, such as 2024-03-05.
    const bool done = m_batch ? CompleteLinesFrom(*lines, date) : CompleteLine(*lines, date);
    if (!done) {
        // The dialog stays open on the line that was never dispatched.
        Messages::information(NotDispatchedMessage());
        return;
    }
    accept();
}

void Tfrm_wg::BitBtn2Click()
{
    reject();
}
