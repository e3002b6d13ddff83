#pragma once
#include "DataSource.h"
#include "Database.h"
#include "Query.h"

#include <QHash>
#include <QObject>

// The shared data module: the connection to the open account set (ADOConnection1), the connection
// to the register of account sets (ADOConnection2) and the named queries that windows and shared
// routines work on. Every query works on ADOConnection1.
class Tdm : public QObject {
    Q_OBJECT
public:
    explicit Tdm(QObject* parent = nullptr);

    Database* ADOConnection1;
    Database* ADOConnection2;

    Query* ado_gy;  // scratch query of every subsystem
    DataSource* ds_gy;
    Query* ado_gy1;  // second scratch query
    Query* ado_login;  // the operator's users row after login
    Query* ado_login1;
    Query* ado_yhgl;  // users window and user editor
    Query* ado_qxfp;  // users list of the rights window
    DataSource* ds_qxfp;
    Query* ado_qxbhcx;  // single-right query of HasRight
    DataSource* ds_qxbhcx;
    Query* ado_xtpz;  // the settings row
    DataSource* ds_xtpz;
    Query* ado_sjlog;  // operation-log viewer
    DataSource* ds_sjlog;
    Query* ADO_mxkm;  // highest log number and the log insert
    Query* ado_bf;  // backup and restore
    Query* ADOQuerymxkm;  // account-set drop
    Query* ado_xmcx;  // result of QuickLookup
    Query* ado_cx;  // working queries of LastUnitPrice
    Query* ado_cx1;
    Query* ado_xmlxcx;  // working query of IsRecordInUse
    Query* ado_yw;  // statements of the document and repair windows
    Query* ado_xscbdj;  // working query of the costing routines

    // Further named queries of the windows, made on first use on ADOConnection1.
    Query* query(const QString& name);

private:
    Query* make(const QString& name);
    QHash<QString, Query*> m_queries;
};

// The one instance, made at start-up.
extern Tdm* dm;
