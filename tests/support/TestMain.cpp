#include "Application.h"
#include "ButtonEnterKey.h"
#include "Desktop.h"
#include "KeyFlow.h"
#include "Form.h"
#include "Messages.h"
#include "Modules.h"
#include "TestRegistry.h"
#include "WaitBox.h"

#include <QApplication>
#include <QTest>
#include <cstdio>

std::map<QString, std::function<QObject*()>>& testRegistry()
{
    static std::map<QString, std::function<QObject*()>> registry;
    return registry;
}

// Usage: tests_<folder> [<TestClass> [Qt Test arguments...]]; with no class, every class runs.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    if (!Desktop::startIfAsked())
        return 2;
    QApplication app(argc, argv);
    // Tests see the language, locale and captions that users see.
    setUpApplication();
    registerAllModules();
    ButtonEnterKey::install();
    KeyFlow::install();
    // Keys typed at the X server come at machine speed, a burst behind the key that closes a box:
    // on a busy machine a quick write could outlast the wait box's usual delay, and the keys of the
    // burst typed after the box came up would be dropped with the input made while it is up. A
    // test of the box itself sets its own delay.
    if (Desktop::running())
        WaitBox::setDelay(5000);
    // No test may wait for a person: a window or box that no driver or recorder expects is
    // answered at once (cancelled, or its preselected button) and reported as a warning.
    Modal::setHook([](QDialog* dialog) {
        qWarning("unexpected modal window %s", dialog->metaObject()->className());
        return 0;
    });
    Messages::setResponder([](const Messages::Box& box) {
        qWarning("unexpected message box: %s", qPrintable(box.text));
        return box.defaultAnswer;
    });
    QStringList args = app.arguments();
    QStringList classes;
    if (args.size() > 1 && !args.at(1).startsWith('-')) {
        classes << args.at(1);
        args.removeAt(1);
    } else {
        for (const auto& [name, make] : testRegistry())
            classes << name;
    }
    int failures = 0;
    for (const QString& name : classes) {
        auto it = testRegistry().find(name);
        if (it == testRegistry().end()) {
            std::fprintf(stderr, "unknown test class %s\n", qPrintable(name));
            return 2;
        }
        std::unique_ptr<QObject> test(it->second());
        failures += QTest::qExec(test.get(), args);
    }
    return failures == 0 ? 0 : 1;
}
