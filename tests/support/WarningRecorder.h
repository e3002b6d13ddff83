/*
 * Collects message texts through Qt's process-wide message handler. Qt accepts a plain function
 * there, with no object attached, so the list and its mutex are statics shared by all instances,
 * and constructing a recorder empties the list.
 */
#pragma once
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

// The warnings the program and its drivers write (qWarning, on any thread) while it lives.
class WarningRecorder {
public:
    WarningRecorder()
    {
        QMutexLocker lock(&mutex());
        texts().clear();
        m_previous = qInstallMessageHandler(&record);
    }
    ~WarningRecorder() { qInstallMessageHandler(m_previous); }
    WarningRecorder(const WarningRecorder&) = delete;
    WarningRecorder& operator=(const WarningRecorder&) = delete;
    QStringList warnings() const
    {
        QMutexLocker lock(&mutex());
        return texts();
    }

private:
    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }
    static QStringList& texts()
    {
        static QStringList t;
        return t;
    }
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        // Critical messages are kept as well as warnings; nothing is passed on to the previous
        // handler.
        if (type == QtDebugMsg || type == QtInfoMsg)
            return;
        QMutexLocker lock(&mutex());
        texts() << text;
    }
    QtMessageHandler m_previous = nullptr;
};
