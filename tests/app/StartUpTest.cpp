#include "DBControls.h"
#include "DataSource.h"
#include "NumberFormat.h"
#include "Query.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_login.h"
#include "Tfrm_login1.h"
#include "Tfrm_login2.h"
#include "Tfrm_login3.h"
#include "WindowRegistry.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLocale>
#include <QPushButton>
#include <memory>

// What the start-up gives every window: captions as the windows set them, Qt's own texts in
// Chinese, a Chinese locale that leaves the program's own number and date formats alone. The test
// program prepares its application object as the program does.
namespace {
// The caption the window system shows: Qt appends the application's display name, when one was
// given, to every window's caption that does not already end with it. A display name that was
// never given follows the application name, which tells the two cases apart.
QString shownCaption(const QWidget* window)
{
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("-probe-"));
    const QString displayName = QGuiApplication::applicationDisplayName();
    QCoreApplication::setApplicationName(name);
    const QString caption = window->windowTitle();
    if (displayName == QLatin1String("-probe-") || caption.endsWith(displayName))
        return caption;
    return caption + QStringLiteral(" \u2014 ") + displayName;
}
} // namespace

class StartUpTest : public QObject {
    Q_OBJECT
private slots:
    void captionsAreTheWindowsOwn()
    {
        TestAccountSet set;
        QMap<QString, QWidget*> windows;
        for (const QString& name : WindowRegistry::registeredNames())
            windows.insert(name, WindowRegistry::window(name));
        // The windows of the login chain are made fresh for each use.
        std::vector<std::unique_ptr<QWidget>> fresh;
        fresh.emplace_back(new Tfrm_login);
        fresh.emplace_back(new Tfrm_login1);
        fresh.emplace_back(new Tfrm_login2);
        fresh.emplace_back(new Tfrm_login3);
        for (const auto& w : fresh)
            windows.insert(QString::fromLatin1(w->metaObject()->className()), w.get());
        QVERIFY(windows.size() > 40);

        const QString programName = QStringLiteral("澜川汽修汽配管理系统");
        QCOMPARE(QCoreApplication::applicationName(), programName);
        for (auto it = windows.cbegin(); it != windows.cend(); ++it) {
            QVERIFY2(it.value(), qPrintable(it.key()));
            const QString caption = it.value()->windowTitle();
            QVERIFY2(!caption.isEmpty(), qPrintable(it.key()));
            QCOMPARE(shownCaption(it.value()), caption);
            QVERIFY2(!caption.contains(programName), qPrintable(it.key() + ": " + caption));
        }
        const QList<QPair<QString, QString>> known{
            {"Tfrm_main", "澜川汽修汽配管理软件"}, {"Tfrm_login", "服务器配置"}, {"Tfrm_login1", "帐套管理"},
            {"Tfrm_login2", "用户登陆"},          {"Tfrm_login3", "新建帐套"},   {"TAbout", "关于"},
            {"HelpWindow", "帮助"},               {"Tfrm_wldwcx", "往来单位查询"}, {"Tfrm_wldwzl", "往来单位资料"},
        };
        for (const auto& [name, caption] : known)
            QCOMPARE(windows.value(name)->windowTitle(), caption);
    }

    // Qt's own dialogs and buttons speak Chinese.
    void qtTextsAreChinese_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("chinese");
        QTest::newRow("button Cancel") << "QPlatformTheme" << "Cancel" << "取消";
        QTest::newRow("button Save") << "QPlatformTheme" << "Save" << "保存";
        QTest::newRow("file dialog Look in") << "QFileDialog" << "Look in:" << "查找范围：";
        QTest::newRow("file dialog Save As") << "QFileDialog" << "Save As" << "另存为";
        QTest::newRow("print dialog Print") << "QPrintDialog" << "Print" << "打印";
    }
    void qtTextsAreChinese()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, chinese);
        QCOMPARE(QCoreApplication::translate(qPrintable(context), qPrintable(source)), chinese);
    }
    void buttonBoxSpeaksChinese()
    {
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QString("取消"));
        QCOMPARE(box.button(QDialogButtonBox::Ok)->text(), QString("确定"));
    }

    // Chinese locale for Qt's widgets; the program's own pictures and the ISO dates it stores are
    // unchanged.
    void chineseLocaleLeavesStoredFormatsAlone()
    {
        QCOMPARE(QLocale().language(), QLocale::Chinese);
        QCOMPARE(QLocale().territory(), QLocale::China);

        QTemporaryDir dir;
        Database db;
        db.openSqliteFile(dir.path() + "/t.db", Database::OpenMode::Create);
        db.exec("create table t (id integer primary key, rq text, je real)");
        db.exec("insert into t (rq, je) values ('2026-12-01', 1234567.5)");
        Query q(&db);
        q.open("select * from t");
        DataSource ds(&q);
        DBDateEdit date;
        date.setDataSource(&ds);
        date.setDataField("rq");
        QCOMPARE(date.text(), QString("2026-12-01"));
        QCalendarWidget* calendar = date.calendarWidget();
        QCOMPARE(calendar->locale().language(), QLocale::Chinese);
        QCOMPARE(calendar->locale().monthName(12), QString("十二月"));
        QCOMPARE(calendar->locale().dayName(1, QLocale::ShortFormat), QString("周一"));
        date.setDate(QDate(2026, 12, 15));
        emit date.editingFinished();
        QCOMPARE(q.str("rq"), QString("2026-12-15"));
        QCOMPARE(date.text(), QString("2026-12-15"));

        const double amount = q.field("je").asFloat();
        QCOMPARE(amount, 1234567.5);
        QCOMPARE(formatFloat("#,##0.00", amount), QString("1,234,567.50"));
        QCOMPARE(formatFloat("￥#,##0.00", 1234.5), QString("￥1,234.50"));
        QCOMPARE(QString::number(0.5), QString("0.5"));
    }
};

LC_TEST(StartUpTest)
#include "StartUpTest.moc"
