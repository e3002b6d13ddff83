/*
 * Lets the user search goods and passes the chosen code and name to the report filter dialog on
 * screen. Typing in Edit1 searches at each change, barcode included, while BitBtn8 searches
 * without the barcode and moves to the grid. In the grid, Enter or a double-click chooses and
 * Backspace returns to an emptied search box. All searches reopen ado_spdagycx, which the grid
 * shows through ds_spdagycx.
 */
#include "Tfrm_spdagycx.h"

#include "DataSource.h"
#include "EnterKeyFilter.h"
#include "FormWidgets.h"
#include "Grid.h"
#include "PickTargets.h"
#include "Query.h"
#include "Tdm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

using namespace FormWidgets;

namespace {
// Turns Backspace in the grid into a return to the search box. The dialog is both parent and
// target, so the filter is destroyed with it and m_dialog stays valid as long as the filter
// exists.
class BackspaceFilter : public QObject {
public:
    explicit BackspaceFilter(Tfrm_spdagycx* dialog) : QObject(dialog), m_dialog(dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
            m_dialog->DBGridEh1KeyDown();
            // Returning true stops the key here, so the grid does not handle it as well.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Tfrm_spdagycx* m_dialog;
};
} // namespace

Tfrm_spdagycx::Tfrm_spdagycx(QWidget* parent) : Form(parent)
{
    setWindowTitle(QStringLiteral("商品档案查询"));
    resize(520, 420);
    ado_spdagycx = dm->query(QStringLiteral("ado_spdagycx"));
    ds_spdagycx = new DataSource(ado_spdagycx, this);

    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    BitBtn8 = makeButton("BitBtn8", QString());
    BitBtn8->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    auto* top = new QHBoxLayout;
    top->addWidget(Edit1, 1);
    top->addWidget(BitBtn8);

    DBGridEh1 = new Grid;
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->addColumn(QStringLiteral("bh"), QStringLiteral("编号"), 100);
    DBGridEh1->addColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 200);
    DBGridEh1->addColumn(QStringLiteral("gg"), QStringLiteral("规格"), 120);
    DBGridEh1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGridEh1->applyColumns();
    DBGridEh1->setDataSource(ds_spdagycx);
    DBGridEh1->setGridReadOnly(true);

    BitBtn1 = makeButton("BitBtn1", QStringLiteral("选取"));
    BitBtn2 = makeButton("BitBtn2", QStringLiteral("取消"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(buttons);

    connect(Edit1, &QLineEdit::textChanged, this, &Tfrm_spdagycx::Edit1Change);
    connect(BitBtn8, &QPushButton::clicked, this, &Tfrm_spdagycx::BitBtn8Click);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrm_spdagycx::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrm_spdagycx::BitBtn2Click);
    auto* enter = new EnterKeyFilter(this);
    // Enter in the search box only moves to the search button; it does not run the search by
    // itself.
    enter->onEnter(Edit1, [this] { BitBtn8->setFocus(); });
    connect(DBGridEh1, &Grid::rowDoubleClicked, this, [this] { BitBtn1Click(); });
    DBGridEh1->setEnterHook([this](int, const QString&) {
        BitBtn1Click();
        return true;
    });
    DBGridEh1->installEventFilter(new BackspaceFilter(this));
}

void Tfrm_spdagycx::FormShow()
{
    {
        // Without the blocker, clearing old text would emit textChanged and run a search that the
        // open below replaces at once. The block ends before the dialog is used, so typing
        // searches again.
        const QSignalBlocker blocker(Edit1);
        Edit1->clear();
    }
    Edit1->setFocus();
    ado_spdagycx->close();
    ado_spdagycx->open(QStringLiteral("select * from spda order by bh"));
}

// An empty box lists all goods. Otherwise the text is trimmed and matched anywhere in a column: "
// ab " becomes %ab%.
void Tfrm_spdagycx::search(bool withBarcode)
{
    ado_spdagycx->close();
    const QString text = Edit1->text();
    if (text.isEmpty()) {
        ado_spdagycx->open(QStringLiteral("select * from spda"));
        return;
    }
    QString sql = QStringLiteral("select * from spda where bh %1 :p or spmc %1 :p or gg %1 :p");
    // Must be added before sql.arg below, which fills this %1 together with the other three.
    if (withBarcode)
        sql += QStringLiteral(" or txm %1 :p");
    const Database* db = dm->ADOConnection1;
    ado_spdagycx->open(sql.arg(db->likeOperator()), {{"p", db->likePattern(QLatin1Char('%') + text.trimmed() + QLatin1Char('%'))}});
}

void Tfrm_spdagycx::Edit1Change()
{
    search(true);
}

void Tfrm_spdagycx::BitBtn8Click()
{
    // The button's search does not look at the barcode.
    search(false);
    DBGridEh1->setFocus();
}

// Clearing a non-empty box emits textChanged, so Edit1Change runs and the full list comes back
// without a separate call.
void Tfrm_spdagycx::DBGridEh1KeyDown()
{
    Edit1->clear();
    Edit1->setFocus();
}

// With no goods found, nothing is written and the dialog stays open for another search.
void Tfrm_spdagycx::BitBtn1Click()
{
    if (!ado_spdagycx->isActive() || ado_spdagycx->isEmpty())
        return;
    PickTargets::fillDialogsOnScreen(PickTargets::goodsFilterDialogs(), ado_spdagycx->str(QStringLiteral("bh")),
                                     ado_spdagycx->str(QStringLiteral("spmc")));
    close();
}

void Tfrm_spdagycx::BitBtn2Click()
{
    close();
}
