#pragma once
#include "DBControls.h"
#include "DataSource.h"
#include "Database.h"
#include "Grid.h"
#include "Query.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

// Stand-ins for the windows that ask the pickers, as far as the pickers look at them: the data
// module's datasets of a document (opened on the shape of their table) and the widgets bound to
// them.
namespace PickerFixture {

// The table whose rows a data-module dataset holds.
inline QString tableOf(const QString& dataSet)
{
    if (dataSet.endsWith(QLatin1String("mx")))
        return QStringLiteral("ywmx");
    if (dataSet == QLatin1String("ado_jcd") || dataSet == QLatin1String("ado_cjwx"))
        return QStringLiteral("wxhz");
    if (dataSet == QLatin1String("ado_clda"))
        return QStringLiteral("clda");
    if (dataSet == QLatin1String("ado_pospz"))
        return QStringLiteral("pospz");
    return QStringLiteral("ywhz");
}

// A data-module dataset opened empty on its table, with one new row in it.
inline Query* openWithRow(const QString& dataSet)
{
    Query* q = dm->query(dataSet);
    q->open(QStringLiteral("select * from %1 where 1 = 0").arg(tableOf(dataSet)));
    q->append();
    return q;
}

// A window of a caller: editors bound to fields of a dataset, a grid over another.
class Caller : public QWidget {
public:
    Caller()
    {
        setLayout(new QVBoxLayout);
    }
    DBEdit* bind(Query* dataSet, const QString& field, const QString& objectName = {})
    {
        auto* source = new DataSource(dataSet, this);
        auto* edit = new DBEdit(this);
        edit->setObjectName(objectName);
        edit->setDataSource(source);
        edit->setDataField(field);
        layout()->addWidget(edit);
        return edit;
    }
    Grid* grid(Query* dataSet, const QStringList& fields)
    {
        auto* g = new Grid(this);
        for (const QString& f : fields)
            g->addColumn(f, f);
        g->applyColumns();
        g->setDataSource(new DataSource(dataSet, this));
        layout()->addWidget(g);
        return g;
    }
};

// The window of a class: the program's own when it is registered, else a dialog with line edits
// of the given names registered under the class name.
inline QWidget* windowOf(const QString& className, const QStringList& edits)
{
    if (!WindowRegistry::isRegistered(className))
        WindowRegistry::registerWindow(className, [edits] {
            auto* d = new QDialog;
            auto* layout = new QVBoxLayout(d);
            for (const QString& name : edits) {
                auto* e = new QLineEdit(d);
                e->setObjectName(name);
                layout->addWidget(e);
            }
            return d;
        });
    return WindowRegistry::window(className);
}

inline QString textOf(QWidget* dialog, const QString& edit)
{
    for (QLineEdit* e : dialog->findChildren<QLineEdit*>())
        if (e->objectName() == edit)
            return e->text();
    return QStringLiteral("<none>");
}

} // namespace PickerFixture
