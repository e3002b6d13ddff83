#include "BoxKeys.h"

#include "Desktop.h"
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
    // On a desktop the clerk types once the box has the keyboard; offscreen, as it comes up.
    const QEvent::Type when = Desktop::running() ? QEvent::WindowActivate : QEvent::Show;
    if (!box || event->type() != when || (when == QEvent::Show && event->spontaneous())
        || box->property("lc_answered").toBool())
        return false;
    box->setProperty("lc_answered", true);
    m_texts << box->text();
    const QString keys = m_keys.isEmpty() ? QStringLiteral("⏎") : m_keys.takeFirst();
    if (Desktop::running()) {
        Desktop::type(keys);
        return false;
    }
    for (const QChar c : keys) {
        if (c == QChar(u'⏎'))
            queueKey(box, Qt::Key_Return, QStringLiteral("\r"));
        else
            queueKey(box, Qt::Key(c.toUpper().unicode()), QString(c));
    }
    return false;
}
