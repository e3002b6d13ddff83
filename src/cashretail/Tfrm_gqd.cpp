/*
 * Lists the suspended sales and lets the keyboard resume or delete one of them. The rows live in
 * the shared dataset ado_gqd, which FormShow fills again at each showing. The grid's key presses
 * all go to DBGridEh1KeyDown, which works on the current row through the session, so setSession
 * has to come before showing.
 */
#include "Tfrm_gqd.h"

#include "DataSource.h"
#include "DbError.h"
#include "Grid.h"
#include "Messages.h"
#include "PosSession.h"
#include "Query.h"
#include "Tdm.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
Query* list()
{
    return dm->query(QStringLiteral("ado_gqd"));
}
} // namespace

Tfrm_gqd::Tfrm_gqd(QWidget* parent) : Form(parent), m_source(new DataSource(list(), this))
{
    setWindowTitle(QStringLiteral("挂单/取单"));
    DBGridEh1 = new Grid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setDataSource(m_source);
    DBGridEh1->addColumn(QStringLiteral("rq"), QStringLiteral("日期"), 90);
    DBGridEh1->addColumn(QStringLiteral("dh"), QStringLiteral("单号"), 120);
    DBGridEh1->addColumn(QStringLiteral("bh"), QStringLiteral("编号"), 90);
    DBGridEh1->addColumn(QStringLiteral("mc"), QStringLiteral("名称"), 160);
    DBGridEh1->addColumn(QStringLiteral("je"), QStringLiteral("金额"), 90).displayFormat = QStringLiteral("#,##0.00");
    DBGridEh1->applyColumns();
    DBGridEh1->setGridReadOnly(true);
    DBGridEh1->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGridEh1);
    setDesignSize(QSize(600, 360));
}

void Tfrm_gqd::FormShow()
{
    PosSession::loadSuspended(list());
    DBGridEh1->setFocus();
    if (!list()->isEmpty())
        DBGridEh1->setCurrentIndex(DBGridEh1->model()->index(0, 0));
}

bool Tfrm_gqd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGridEh1 && event->type() == QEvent::KeyPress) {
        DBGridEh1KeyDown(static_cast<QKeyEvent*>(event)->key());
        // Consuming the key keeps the grid's own handling out, so no press moves the selection.
        return true;
    }
    return Form::eventFilter(watched, event);
}

void Tfrm_gqd::DBGridEh1KeyDown(int key)
{
    Query* rows = list();
    if (key == Qt::Key_Escape) {
        reject();
        return;
    }
    // With no rows or no session only Esc does anything.
    if (rows->isEmpty() || !m_session)
        return;
    // The dataset's row has to follow the grid's before any column is read; without a valid index
    // the first row is taken.
    const int row = DBGridEh1->currentIndex().isValid() ? DBGridEh1->currentIndex().row() : 0;
    rows->setRow(row);
    const QString number = rows->str(QStringLiteral("dh")).trimmed();
    const QString kind = rows->str(QStringLiteral("djlx")).trimmed();
    if (key == Qt::Key_Delete) {
        // The sale now held on the counter is not deleted from here; the window just closes.
        if (number == m_session->header()->str(QStringLiteral("dh")).trimmed()) {
            reject();
            return;
        }
        if (Messages::show({QStringLiteral("提示"), QStringLiteral("是否删除该笔挂单？"), Messages::Icon::Information,
                            Messages::Buttons::YesNo, Messages::Answer::Yes})
            != Messages::Answer::Yes)
            return;
        try {
            // The row version and header go along as the list read them, so a sale written since
            // then is refused instead of deleted.
            PosSession::deleteSuspended(*dm->ADOConnection1, number, kind, rows->value(QStringLiteral("hver")),
                                        PosSession::listedHeader(*rows));
        } catch (const DbError& e) {
            Messages::information(e.message());
        }
        // Read again after a failure too, since a refusal means that the list no longer matches
        // what is stored.
        PosSession::loadSuspended(rows);
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !number.isEmpty()) {
        const PosSession::Outcome o = m_session->resume(number, kind);
        if (!o.ok)
            Messages::information(o.message);
        // The window closes after a refused resume as well; the message has been shown by then.
        accept();
        return;
    }
    reject();
}
