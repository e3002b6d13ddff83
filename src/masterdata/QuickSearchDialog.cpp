/*
 * Runs the search-and-pick cycle that the derived pickers share. The text in the box becomes a
 * LIKE parameter, the derived searchSql() supplies the statement, and the reopened dataSet reaches
 * the grid through dataSource. A choice is handed to the derived choose(), whose answer decides
 * whether the window closes. A derived class sets up its columns with addColumn() and asks
 * pickTarget() for the key it picks for, which showEvent() records.
 */
#include "QuickSearchDialog.h"

#include "DataSource.h"
#include "EnterKeyFilter.h"
#include "FormWidgets.h"
#include "GlobalState.h"
#include "Grid.h"
#include "Query.h"
#include "Tdm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

using namespace FormWidgets;

namespace {
// Backspace in the grid goes back to the search box.
class BackspaceFilter : public QObject {
public:
    // The dialog is also the parent, so Qt deletes the filter along with the window m_dialog
    // points to.
    BackspaceFilter(QuickSearchDialog* dialog) : QObject(dialog), m_dialog(dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
            m_dialog->DBGridEh1KeyDown();
            // Ends the key here, so the grid does not handle Backspace as well.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QuickSearchDialog* m_dialog;
};
} // namespace

QuickSearchDialog::QuickSearchDialog(const QString& caption, const QString& queryName, QWidget* parent) : Form(parent)
{
    setWindowTitle(caption);
    setDesignSize(QSize(560, 420));
    dataSet = dm->query(queryName);
    dataSource = new DataSource(dataSet, this);

    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    BitBtn3 = makeButton("BitBtn3", QString());
    BitBtn3->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    auto* top = new QHBoxLayout;
    top->addWidget(Edit1, 1);
    top->addWidget(BitBtn3);

    DBGridEh1 = new Grid;
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGridEh1->setDataSource(dataSource);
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

    connect(BitBtn3, &QPushButton::clicked, this, &QuickSearchDialog::BitBtn3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QuickSearchDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QuickSearchDialog::BitBtn2Click);
    connect(Edit1, &QLineEdit::textChanged, this, &QuickSearchDialog::Edit1Change);
    auto* enter = new EnterKeyFilter(this);
    enter->onEnter(Edit1, [this] { BitBtn3Click(); });
    connect(DBGridEh1, &Grid::rowDoubleClicked, this, [this] { BitBtn1Click(); });
    DBGridEh1->setEnterHook([this](int, const QString&) {
        BitBtn1Click();
        return true;
    });
    DBGridEh1->installEventFilter(new BackspaceFilter(this));
}

void QuickSearchDialog::addColumn(const QString& field, const QString& title, int width)
{
    DBGridEh1->addColumn(field, title, width);
    DBGridEh1->applyColumns();
}

QString QuickSearchDialog::pattern(const QString& text)
{
    // " ab " becomes "%ab%" before likePattern() converts it.
    return dm->ADOConnection1->likePattern(QLatin1Char('%') + text.trimmed() + QLatin1Char('%'));
}

void QuickSearchDialog::search(bool ordered)
{
    const bool withText = !Edit1->text().isEmpty();
    QVariantMap params;
    if (withText)
        params.insert(QStringLiteral("p"), pattern(Edit1->text()));
    dataSet->close();
    // ":p" is already in params, and searchSql() may add more, so it has to run before open()
    // receives the map. withText must match the SQL: an empty box binds no ":p".
    const QString sql = searchSql(withText, ordered, params);
    dataSet->open(sql, params);
}

void QuickSearchDialog::setSearchText(const QString& text)
{
    // Without the blocker, textChanged would reach Edit1Change() and start a search.
    const QSignalBlocker blocker(Edit1);
    Edit1->setText(text);
}

void QuickSearchDialog::BitBtn3Click()
{
    search(true);
    DBGridEh1->setFocus();
}

void QuickSearchDialog::Edit1Change()
{
    search(false);
}

void QuickSearchDialog::DBGridEh1KeyDown()
{
    // Clearing a box that holds text emits textChanged, and that signal runs the unfiltered
    // search. A box that is already empty emits nothing, so the grid keeps its rows.
    Edit1->clear();
    Edit1->setFocus();
}

void QuickSearchDialog::BitBtn1Click()
{
    // With no open result or no rows there is no current record for choose() to take.
    if (!dataSet->isActive() || dataSet->isEmpty())
        return;
    if (choose())
        close();
}

void QuickSearchDialog::BitBtn2Click()
{
    close();
}

QString QuickSearchDialog::pickTarget() const
{
    return isVisible() && !m_pickTarget.isEmpty() ? m_pickTarget : G.PickTarget;
}

void QuickSearchDialog::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. They must not replace the key, since G.PickTarget may belong to another window by
    // then.
    if (!event->spontaneous())
        m_pickTarget = G.PickTarget;
    Form::showEvent(event);
}

bool QuickSearchDialog::FormCloseQuery()
{
    // Returning true lets the window close in every case. A choice that closes the window passes
    // here too, so an override of closing() must not undo what choose() did.
    closing();
    return true;
}
