#include "BoxKeys.h"

#include "WindowSystemInput.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>

BoxKeys::BoxKeys() : m_previous(Messages::setResponder({}))
{
    qApp->installEventFilter(this);
}

BoxKeys::~BoxKeys()
{
    qApp->removeEventFilter(this);
    Messages::setResponder(std::move(m_previous));
}

bool BoxKeys::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (!box || event->type() != QEvent::Show || event->spontaneous())
        return false;
    m_texts << box->text();
    const QString keys = m_keys.isEmpty() ? QStringLiteral("⏎") : m_keys.takeFirst();
    for (const QChar c : keys) {
        if (c == QChar(u'⏎'))
            queueKey(box, Qt::Key_Return, QStringLiteral("\r"));
        else
            queueKey(box, Qt::Key(c.toUpper().unicode()), QString(c));
    }
    return false;
}
