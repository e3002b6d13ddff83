#include "DocumentOpeners.h"

#include "DocumentKinds.h"
#include "DocumentWindow.h"
#include "WaitBox.h"
#include "WindowRegistry.h"

#include <QHash>

namespace DocumentOpeners {
namespace {
QHash<QString, QString>& windows()
{
    static QHash<QString, QString> map;
    return map;
}
} // namespace

void registerKind(const QString& kind, const QString& windowClass)
{
    windows().insert(kind, windowClass);
}

QString windowClassOf(const QString& kind)
{
    return windows().value(kind);
}

QString kindOfCaption(const QString& caption)
{
    const QString text = caption.trimmed();
    for (const DocumentKind& k : documentKinds())
        if (k.caption == text)
            return k.code;
    return {};
}

bool open(const QString& kind, const QString& number)
{
    const QString cls = windowClassOf(kind);
    if (cls.isEmpty() || !WindowRegistry::isRegistered(cls) || number.trimmed().isEmpty())
        return false;
    // Finding and reading the document may take its time: the wait box says so, until the
    // document's window is up. A number no longer stored (deleted meanwhile) shows nothing.
    const WaitBox::Scope wait;
    auto* window = qobject_cast<DocumentWindow*>(WindowRegistry::window(cls));
    return window && window->showDocument(number.trimmed());
}
} // namespace DocumentOpeners
