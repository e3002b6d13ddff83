#pragma once
#include "DbError.h"
#include "GlobalState.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <iostream>
#include <string>
#include <unistd.h>

namespace SeatProcessDetail {
inline const QByteArray kMark = "seat> ";

// An answer on one line: backslashes and line breaks escaped.
inline QByteArray encode(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return t.toUtf8();
}

inline QString decode(const QByteArray& line)
{
    const QString t = QString::fromUtf8(line);
    QString out;
    for (int i = 0; i < t.size(); ++i) {
        if (t.at(i) == QLatin1Char('\\') && i + 1 < t.size()) {
            ++i;
            out += t.at(i) == QLatin1Char('n') ? QLatin1Char('\n') : t.at(i);
        } else {
            out += t.at(i);
        }
    }
    return out;
}

inline void say(const QString& text)
{
    std::cout << kMark.constData() << encode(text).constData() << std::endl;
}

// The account set as TestAccountSet leaves it for the test: the data module on the set, operator
// "001" logged in, the working date and period, the settings read from the set.
inline void join(const QString& prefix, const QString& code)
{
    resetGlobalState();
    WindowRegistry::destroyAll();
    delete dm;
    dm = new Tdm;
    Database& conn = *dm->ADOConnection1;
    conn.open(prefix + code);
    G.ConnectionPrefix = prefix;
    G.AccountSetCode = code;
    G.LoginResult = QStringLiteral("1");
    G.AccountSetName = QStringLiteral("测试帐套");
    G.LoginUserId = QStringLiteral("001");
    G.LoginUserName = QStringLiteral("系统管理员");
    G.WorkDate = QStringLiteral("2026-12-15");
    G.PeriodStart = QDate(2026, 12, 1);
    G.PeriodEnd = QDate(2026, 12, 31);
    G.OpeningDate = QStringLiteral("2026-01-01");
    G.CompanyName = QStringLiteral("测试汽修厂");
    G.CostMethod = conn.scalar(QStringLiteral("select cbhs from xtpz")).toString();
    G.PriceDecimals = qint16(conn.scalar(QStringLiteral("select djxs from xtpz")).toInt());
    G.DefaultTaxRate = qint16(conn.scalar(QStringLiteral("select slxs from xtpz")).toInt());
    G.PriceFormat = G.PriceDecimals > 0 ? QStringLiteral("0.") + QString(G.PriceDecimals, QLatin1Char('0')) : QStringLiteral("0");
}
} // namespace SeatProcessDetail

// Another workstation in a process of its own: the test program started again, joined to the
// account set of the running test (operator "001" logged in, the global state as TestAccountSet
// sets it) on a connection of its own, where it runs the program's own code, windows and all.
// It takes one command a line and answers each with one line, so that the test can let several
// seats act at the same moment and see what each was told.
//
// A test class that has seats serves them from initTestCase:
//     void initTestCase() { SeatProcess::serveIfSeat(&seatCommand); }
// In a seat process that call never returns; in the test itself it returns false at once.
class SeatProcess {
public:
    using Serve = std::function<QString(const QString& command)>;

    // Starts a seat on the account set that the data module is connected to: this program again,
    // with the test class (whose initTestCase serves it) and one of its functions.
    SeatProcess(const QString& testClass, const QString& testFunction);
    // Tells the seat to end and waits for it.
    ~SeatProcess();
    SeatProcess(const SeatProcess&) = delete;
    SeatProcess& operator=(const SeatProcess&) = delete;

    // True once the seat has joined the account set.
    bool ready() const { return m_ready; }
    void send(const QString& command);
    // The answer to the command sent last; "seat lost: …" when the seat ended or did not answer
    // within two minutes.
    QString answer();
    QString ask(const QString& command)
    {
        send(command);
        return answer();
    }

    // In a seat process: joins the account set, answers each command with `serve` (a DbError or
    // other exception thrown is answered with its text) until "end", and ends the process. Anywhere
    // else: false.
    static bool serveIfSeat(const Serve& serve);

private:
    QProcess m_process;
    bool m_ready = false;
};


inline SeatProcess::SeatProcess(const QString& testClass, const QString& testFunction)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANCHUAN_SEAT_PREFIX"), G.ConnectionPrefix);
    env.insert(QStringLiteral("LANCHUAN_SEAT_SET"), G.AccountSetCode);
    // The seat lives as long as the test needs it, longer than one test function may take.
    env.insert(QStringLiteral("QTEST_FUNCTION_TIMEOUT"), QStringLiteral("1800000"));
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QCoreApplication::applicationFilePath(), {testClass, testFunction});
    m_ready = m_process.waitForStarted(60000) && answer() == QLatin1String("ready");
}

inline SeatProcess::~SeatProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    send(QStringLiteral("end"));
    if (!m_process.waitForFinished(60000)) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

inline void SeatProcess::send(const QString& command)
{
    m_process.write(command.toUtf8() + '\n');
    m_process.waitForBytesWritten(10000);
}

inline QString SeatProcess::answer()
{
    const QDeadlineTimer deadline(120000);
    for (;;) {
        while (m_process.canReadLine()) {
            const QByteArray line = m_process.readLine().chopped(1);
            if (line.startsWith(SeatProcessDetail::kMark))
                return SeatProcessDetail::decode(line.mid(SeatProcessDetail::kMark.size()));
        }
        if (m_process.state() == QProcess::NotRunning)
            return QStringLiteral("seat lost: ended with %1").arg(m_process.exitCode());
        if (deadline.hasExpired())
            return QStringLiteral("seat lost: no answer");
        m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
}

inline bool SeatProcess::serveIfSeat(const Serve& serve)
{
    const QString prefix = qEnvironmentVariable("LANCHUAN_SEAT_PREFIX");
    if (prefix.isEmpty())
        return false;
    try {
        SeatProcessDetail::join(prefix, qEnvironmentVariable("LANCHUAN_SEAT_SET"));
    } catch (const DbError& e) {
        SeatProcessDetail::say(QStringLiteral("seat lost: %1").arg(e.message()));
        std::fflush(stdout);
        ::_exit(1);
    }
    SeatProcessDetail::say(QStringLiteral("ready"));
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString command = QString::fromUtf8(line.data(), qsizetype(line.size())).trimmed();
        if (command == QLatin1String("end"))
            break;
        QString reply;
        try {
            reply = serve(command);
        } catch (const DbError& e) {
            reply = e.message();
        } catch (const std::exception& e) {
            reply = QString::fromUtf8(e.what());
        }
        QCoreApplication::processEvents();
        SeatProcessDetail::say(reply);
    }
    WindowRegistry::destroyAll();
    delete dm;
    dm = nullptr;
    std::fflush(stdout);
    ::_exit(0);
}
