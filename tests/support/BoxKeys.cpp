#include "BoxKeys.h"

#include "Desktop.h"
#include "WindowSystemInput.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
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
    // A box is drawn inside the window that raised it, which has the keyboard already; one raised
    // where no window could hold it is a window of its own, typed into once it has the keyboard
    // on a desktop.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->property("lc_answered").toBool())
        return false;
    QString text;
    if (widget->objectName() == QLatin1String("lc_messageBox")) {
        if (event->type() != QEvent::Show)
            return false;
        if (auto* label = widget->findChild<QLabel*>(QStringLiteral("lc_text")))
            text = label->text();
    } else if (auto* box = qobject_cast<QMessageBox*>(widget)) {
        const QEvent::Type when = Desktop::running() ? QEvent::WindowActivate : QEvent::Show;
        if (event->type() != when || (when == QEvent::Show && event->spontaneous()))
            return false;
        text = box->text();
    } else {
        return false;
    }
    widget->setProperty("lc_answered", true);
    m_texts << text;
    const QString keys = m_keys.isEmpty() ? QStringLiteral("⏎") : m_keys.takeFirst();
    if (Desktop::running()) {
        // From the keyboard, a process of its own: the keys come while the box is up and closes.
        Desktop::typeFromKeyboard(keys);
        return false;
    }
    for (const QChar c : keys) {
        if (c == QChar(u'⏎'))
            queueKey(widget->window(), Qt::Key_Return, QStringLiteral("\r"));
        else
            queueKey(widget->window(), Qt::Key(c.toUpper().unicode()), QString(c));
    }
    return false;
}
