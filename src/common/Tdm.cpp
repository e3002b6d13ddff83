#include "Tdm.h"

#include "StoredMasters.h"

#include <QApplication>
#include <QThread>

Tdm* dm = nullptr;

Tdm::Tdm(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dm"));
    // The copies of other records that their saves keep in step on stored rows.
    RegisterCopyColumns();
    ADOConnection1 = new Database(this);
    ADOConnection1->setObjectName(QStringLiteral("ADOConnection1"));
    ADOConnection2 = new Database(this);
    ADOConnection2->setObjectName(QStringLiteral("ADOConnection2"));
    // A save shows the wait cursor while it works, also while it waits for another workstation.
    Database::setBusyHook([](bool busy) {
        // Only the windows' own thread (a connection of a worker thread has no cursor to show).
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        if (!app || QThread::currentThread() != app->thread())
            return;
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });

    ado_gy = make(QStringLiteral("ado_gy"));
    ds_gy = new DataSource(ado_gy, this);
    ado_gy1 = make(QStringLiteral("ado_gy1"));
    ado_login = make(QStringLiteral("ado_login"));
    ado_login1 = make(QStringLiteral("ado_login1"));
    ado_yhgl = make(QStringLiteral("ado_yhgl"));
    ado_qxfp = make(QStringLiteral("ado_qxfp"));
    ds_qxfp = new DataSource(ado_qxfp, this);
    ado_qxbhcx = make(QStringLiteral("ado_qxbhcx"));
    ds_qxbhcx = new DataSource(ado_qxbhcx, this);
    ado_xtpz = make(QStringLiteral("ado_xtpz"));
    ds_xtpz = new DataSource(ado_xtpz, this);
    ado_sjlog = make(QStringLiteral("ado_sjlog"));
    ds_sjlog = new DataSource(ado_sjlog, this);
    ADO_mxkm = make(QStringLiteral("ADO_mxkm"));
    ado_bf = make(QStringLiteral("ado_bf"));
    ADOQuerymxkm = make(QStringLiteral("ADOQuerymxkm"));
    ado_xmcx = make(QStringLiteral("ado_xmcx"));
    ado_cx = make(QStringLiteral("ado_cx"));
    ado_cx1 = make(QStringLiteral("ado_cx1"));
    ado_xmlxcx = make(QStringLiteral("ado_xmlxcx"));
    ado_yw = make(QStringLiteral("ado_yw"));
    ado_xscbdj = make(QStringLiteral("ado_xscbdj"));
}

Query* Tdm::make(const QString& name)
{
    auto* q = new Query(ADOConnection1, this);
    q->setObjectName(name);
    m_queries.insert(name, q);
    return q;
}

Query* Tdm::query(const QString& name)
{
    if (Query* q = m_queries.value(name))
        return q;
    return make(name);
}
