/*
 * Fills a new SQLite account set with generated goods, partners, documents, payments and repair
 * orders, large enough for timing runs. generate() creates the schema in a .part file, lets one
 * Generator fill it and renames the file once it is complete. The Generator writes the master data
 * first and keeps the goods and partner codes in memory, then plans the list of documents, writes
 * them as rows, and reworks those rows with SQL to add settlements, account money and work orders.
 * The random draws come from one seeded engine and later steps build on what earlier ones stored,
 * so the order of the steps is part of the result.
 */
#include "LargeSet.h"

#include "AccountSetData.h"
#include "Arithmetic.h"
#include "Database.h"
#include "DocumentKinds.h"
#include "PasswordHash.h"
#include "Schema.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <random>
#include <tuple>
#include <vector>

namespace LargeSet {
namespace {

// A planned document before it has a number, partner or amount; writeDocuments() gives it those. A
// line count of 0 marks a kind that is written as a header only.
struct Doc {
    QString kind;
    QDate date;
    int lines = 0;
};

// The part of a goods row that document lines copy, kept in memory so that writing a line needs no
// lookup in spda.
struct Goods {
    QString code;
    QString name;
    QString barcode;
    // Base for the prices: inbound lines vary around it by up to 15 percent either way, and
    // selling prices are 1.35 times it.
    double cost = 0;
};

// Codes and names are matched by position, and pickWarehouse() and the transfer arithmetic assume
// exactly three entries, so both arrays and those two places change together.
const char* const kWarehouses[] = {"01", "02", "03"};
const char* const kWarehouseNames[] = {"主仓库", "配件库", "门店仓"};

// Does one complete fill of an empty account set. The steps append to the member vectors and
// insert fixed codes, so an object and its database serve for a single run().
class Generator {
public:
    // The sizes of the set, scaled (these names hide the sizes of the set at scale 1).
    const int kGoods;
    const int kPartners;
    // Covers the documents laid out by planDocuments(), opening stock included; the opening
    // balances and transfers of moveMoney() and the work orders come on top.
    const int kDocuments;
    // The exact line total planDocuments() steers to; allocation lines and pending material lines
    // are added later and are not part of it.
    const int kLines;

    // The fixed seed makes two runs at the same scale draw the same values. The standard leaves
    // the algorithms of the distributions to the library, so another standard library may produce
    // a different set from the same seed.
    Generator(Database& db, double scale)
        : kGoods(scaled(LargeSet::kGoods, scale)), kPartners(scaled(LargeSet::kPartners, scale)),
          kDocuments(scaled(LargeSet::kDocuments, scale)), kLines(scaled(LargeSet::kLines, scale)), m_db(db),
          m_rng(20261215)
    {
    }

    // The order matters. masters() fills the vectors the other steps pick from, and the documents
    // must exist before anything can settle them. moveMoney() sets skje and je on the kind 12
    // documents, so running it after settleCollections() would overwrite the collected sums.
    void run()
    {
        QElapsedTimer clock;
        clock.start();
        masters();
        planDocuments();
        dropDocumentIndexes();
        writeDocuments();
        createDocumentIndexes();
        settlePayments();
        moveMoney();
        settleCollections();
        repairOrders();
        // Comes last so that the planner statistics describe the final row counts and the rebuilt
        // indexes.
        m_db.exec(QStringLiteral("ANALYZE"));
        std::fprintf(stderr, "large set: %d documents, %d lines in %.0f s\n", m_docCount, m_lineCount,
                     clock.elapsed() / 1000.0);
    }

private:
    // Each call advances m_rng, so an added or removed draw changes the values that follow it.
    double uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(m_rng); }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }

    // Popular goods move far more often than the rest.
    int pickGoods() { return std::min(kGoods - 1, int(kGoods * std::pow(uniform(), 2.2))); }
    // Returns an index into kWarehouses: 0 for about 65 percent of the draws, 1 for 25 percent and
    // 2 for the remaining 10 percent.
    int pickWarehouse()
    {
        const double u = uniform();
        return u < 0.65 ? 0 : (u < 0.9 ? 1 : 2);
    }

    // Writes warehouses, categories, goods and partners in one transaction and fills m_goods,
    // m_suppliers and m_customers in the same order as the rows. Nothing here is random, so these
    // rows depend on the scale alone.
    void masters()
    {
        Transaction t(m_db);
        for (int w = 0; w < 3; ++w)
            m_db.exec(QStringLiteral("insert into ckda (bh, mc) values (:bh, :mc)"),
                      {{"bh", kWarehouses[w]}, {"mc", QString::fromUtf8(kWarehouseNames[w])}});
        // The ten codes 01 to 10 have to match the category computed for the goods below, which is
        // g % 10 + 1.
        for (int c = 1; c <= 10; ++c)
            m_db.exec(QStringLiteral("insert into spfl (bm, bjbm, sjbm, flmc) values (:bm, :bm, '0', :mc)"),
                      {{"bm", QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0'))},
                       {"mc", QStringLiteral("配件类%1").arg(c)}});
        QSqlQuery goods(m_db.handle());
        goods.prepare(QStringLiteral("insert into spda (bh, spmc, gg, dw, sdw, sbz, bdw, bbz, cbdj, xsdj, lxbm, lxmc, txm,"
                                     " maxkc, minkc) values (?, ?, ?, '个', '盒', ?, '箱', ?, ?, ?, ?, ?, ?, 1000, 0)"));
        for (int g = 0; g < kGoods; ++g) {
            Goods item;
            item.code = QStringLiteral("G%1").arg(g + 1, 5, 10, QLatin1Char('0'));
            item.name = QStringLiteral("配件%1").arg(g + 1);
            item.barcode = QStringLiteral("69%1").arg(g + 1, 11, 10, QLatin1Char('0'));
            // Spreads the costs over 5.00 to 499.99 without a random draw: item 0 costs 5.00, item
            // 1 costs 84.19, and item 7 gives 55433 % 49500 = 5933, so 64.33. The 64-bit product
            // keeps large item numbers from overflowing.
            item.cost = 5 + (qint64(g) * 7919 % 49500) / 100.0;
            const int category = g % 10 + 1;
            const QString categoryCode = QStringLiteral("%1").arg(category, 2, 10, QLatin1Char('0'));
            goods.bindValue(0, item.code);
            goods.bindValue(1, item.name);
            goods.bindValue(2, QStringLiteral("型号%1").arg(g % 97));
            // Every third item gets 0 for both sbz and bbz, while the unit names sdw and bdw are
            // filled for all items, so the set holds goods with and without these factors.
            goods.bindValue(3, g % 3 == 0 ? 0 : 5);
            goods.bindValue(4, g % 3 == 0 ? 0 : 20);
            goods.bindValue(5, item.cost);
            goods.bindValue(6, roundMoney(item.cost * 1.35));
            goods.bindValue(7, categoryCode);
            goods.bindValue(8, QStringLiteral("配件类%1").arg(category));
            goods.bindValue(9, item.barcode);
            if (!goods.exec())
                throw DbError(goods.lastError().text());
            m_goods.push_back(item);
        }
        QSqlQuery partner(m_db.handle());
        partner.prepare(QStringLiteral("insert into wldw (bh, mc, sx) values (?, ?, ?)"));
        for (int p = 0; p < kPartners; ++p) {
            // The first three tenths are suppliers and the rest customers. With 500 partners that
            // is 150 suppliers, and the running number goes on across the split: S0150 is followed
            // by C0151. Both groups must be non-empty, since writeDocuments() picks from each.
            const bool supplier = p < kPartners * 3 / 10;
            const QString code = supplier ? QStringLiteral("S%1").arg(p + 1, 4, 10, QLatin1Char('0'))
                                          : QStringLiteral("C%1").arg(p + 1, 4, 10, QLatin1Char('0'));
            partner.bindValue(0, code);
            partner.bindValue(1, (supplier ? QStringLiteral("供应商") : QStringLiteral("客户")) + code);
            partner.bindValue(2, supplier ? QStringLiteral("供应商") : QStringLiteral("客户"));
            if (!partner.exec())
                throw DbError(partner.lastError().text());
            (supplier ? m_suppliers : m_customers).push_back(code);
        }
        // This is an update and not an insert, so it relies on the row being there already.
        m_db.exec(QStringLiteral("update xtpz set kzrq = :d, dwmc = '澜川汽修汽配压力测试'"),
                  {{"d", QString::fromLatin1(kOpeningDate)}});
        t.commit();
    }

    // Kinds, dates and line counts of every document, in the order they are stored.
    void planDocuments()
    {
        const QDate first = QDate::fromString(QString::fromLatin1(kOpeningDate), Qt::ISODate);
        const QDate last = QDate::fromString(QString::fromLatin1(kLastDate), Qt::ISODate);
        // Must be at least 1, because the documents after the opening stock are dated from the day
        // after the first date up to the last one.
        const int days = int(first.daysTo(last));

        // Opening stock: every goods item once, 500 lines a document, in the first days.
        const int openingDocs = kGoods / 500;
        // kGoods is a multiple of 500 thanks to scaled(), so these documents have exactly one line
        // per goods item. They stand at the front of m_docs, and writeDocuments() walks through
        // m_goods with a counter that counts on this total.
        for (int i = 0; i < openingDocs; ++i)
            m_docs.push_back({QStringLiteral("01"), first, 500});

        // One row of the mix: a document kind, its relative frequency and the range of its line
        // count. A maximum of 0 lines means a header only.
        struct Share {
            const char* kind;
            double weight;
            int minLines, maxLines;
        };
        // The weights are relative and need not add up to 100; they add up to 114.7 here, which is
        // why the total is computed below. A kind can be added or changed without touching the
        // others.
        static const Share shares[] = {
            {"06", 24, 2, 16}, {"07", 1.5, 1, 4},  {"10", 30, 2, 14}, {"11", 1.5, 1, 4},  {"13", 22, 1, 6},
            {"14", 2, 1, 10},  {"15", 2, 1, 10},   {"16", 4, 2, 14},  {"18", 0.7, 1, 8},  {"19", 0.7, 1, 8},
            {"23", 1.5, 1, 3}, {"24", 7, 1, 8},    {"25", 1.6, 1, 3}, {"05", 4, 2, 10},   {"09", 4, 2, 10},
            {"17", 0.2, 20, 40}, {"08", 3, 0, 0},  {"12", 3, 0, 0},   {"20", 0.5, 0, 0},  {"21", 0.5, 0, 0},
            {"26", 0.5, 0, 0},   {"27", 0.5, 0, 0},
        };
        double total = 0;
        for (const Share& s : shares)
            total += s.weight;
        const int rest = kDocuments - openingDocs;
        std::vector<Doc> docs;
        docs.reserve(size_t(rest));
        for (int i = 0; i < rest; ++i) {
            // Picks a kind by walking down the weights. A draw of 0.5 gives 57.35; taking off 24,
            // 1.5, 30 and 1.5 leaves 0.35, and the next weight of 22 brings it below zero, so the
            // kind is 13. If rounding never brings it below zero, the last entry stays chosen.
            double u = uniform() * total;
            const Share* s = &shares[0];
            for (const Share& candidate : shares) {
                s = &candidate;
                if ((u -= candidate.weight) < 0)
                    break;
            }
            docs.push_back({QString::fromLatin1(s->kind), first.addDays(1 + between(0, days - 1)),
                            s->maxLines ? between(s->minLines, s->maxLines) : 0});
        }
        // Storing by date makes the row ids grow roughly with time, as they would in a set entered
        // day by day.
        std::sort(docs.begin(), docs.end(), [](const Doc& a, const Doc& b) { return a.date < b.date; });

        // Bring the line total to exactly kLines by taking from or adding to random documents.
        qint64 lines = qint64(openingDocs) * 500;
        for (const Doc& d : docs)
            lines += d.lines;
        // Each hit moves the total by one line, and a document that cannot change is simply drawn
        // again. The target has to be within reach: adjustable documents keep at least 1 line and
        // are filled up to 30 at most.
        while (lines != kLines) {
            Doc& d = docs[size_t(between(0, rest - 1))];
            // Header-only documents must stay without lines, and kind 17 keeps its own range of 20
            // to 40 lines.
            if (d.lines == 0 || d.kind == QLatin1String("17"))
                continue;
            if (lines > kLines && d.lines > 1) {
                --d.lines;
                --lines;
            } else if (lines < kLines && d.lines < 30) {
                ++d.lines;
                ++lines;
            }
        }
        // One document in fifty is entered some days after its date.
        for (Doc& d : docs) {
            // Changes the date but not the place in the list, so row ids and dates disagree for
            // these documents. One planned for 10 March and moved back 20 days takes the next
            // February number, though its row lies among the March ones. The lower limit keeps it
            // after the opening stock.
            if (uniform() < 0.02)
                d.date = std::max(first.addDays(1), d.date.addDays(-between(1, 40)));
        }
        m_docs.insert(m_docs.end(), docs.begin(), docs.end());
    }

    // Removes the indexes of the two document tables so that the mass insert does not have to
    // maintain them row by row. The names come from the schema list, so an index added there is
    // covered here too.
    void dropDocumentIndexes()
    {
        for (const schema::Index& ix : schema::accountSetIndexes())
            if (ix.table == QLatin1String("ywhz") || ix.table == QLatin1String("ywmx"))
                m_db.exec(QStringLiteral("drop index if exists %1").arg(ix.name));
    }

    // Runs the schema's own CREATE statements again instead of repeating them here, so the rebuilt
    // indexes equal those of a fresh account set. It has to come before the settling steps, which
    // read and update the document rows by kind and number.
    void createDocumentIndexes()
    {
        QStringList names;
        for (const schema::Index& ix : schema::accountSetIndexes())
            if (ix.table == QLatin1String("ywhz") || ix.table == QLatin1String("ywmx"))
                names << ix.name;
        for (const QString& statement : schema::createAccountSet(Dialect::SQLite)) {
            if (!statement.startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive) || !statement.contains(QLatin1String("INDEX")))
                continue;
            for (const QString& name : names) {
                // The spaces around the name demand a whole word; without them an index whose name
                // begins with another index's name would match both.
                if (statement.contains(QLatin1Char(' ') + name + QLatin1Char(' '))) {
                    m_db.exec(statement);
                    break;
                }
            }
        }
    }

    // Turns the plan into rows. The lines of a document go in before its header, because the
    // header carries the total that adds up while the lines are written. Lines and header share
    // only the number and the kind.
    void writeDocuments()
    {
        QSqlQuery header(m_db.handle());
        header.prepare(QStringLiteral("insert into ywhz (dh, djlx, rq, wlid, wldw, ckid, ck, ckid1, ck1, zdrid, zdr, sh, je)"
                                      " values (?, ?, ?, ?, ?, ?, ?, ?, ?, '001', '系统管理员', ?, ?)"));
        QSqlQuery line(m_db.handle());
        line.prepare(QStringLiteral("insert into ywmx (dh, djlx, djlxmc, bh, mc, txm, dw, sl, dj, hsdj, zk, spsl, je,"
                                    " hsje, se) values (?, ?, ?, ?, ?, ?, '个', ?, ?, ?, ?, ?, ?, ?, ?)"));
        // Each kind counts on its own and starts again at 1 in each month. The order of m_docs
        // decides who gets which number, so a backdated document is numbered after those already
        // written for its month.
        QHash<QString, int> sequence;  // kind + yyyymm -> last number
        int openingGoods = 0;
        m_db.begin();
        for (const Doc& d : m_docs) {
            // The result is used without a check, so each kind in the plan must be known to
            // documentKind().
            const DocumentKind* kind = documentKind(d.kind);
            const QString month = d.date.toString(QStringLiteral("yyyyMM"));
            const int seq = ++sequence[d.kind + month];
            // The four digits are a minimum width: number 7 becomes 0007, while number 10000 is
            // written with five digits.
            const QString number = QStringLiteral("%1%2%3").arg(kind->prefix, month).arg(seq, 4, 10, QLatin1Char('0'));
            const bool purchase = d.kind == QLatin1String("05") || d.kind == QLatin1String("06")
                                  || d.kind == QLatin1String("07") || d.kind == QLatin1String("08");
            const bool sales = d.kind == QLatin1String("09") || d.kind == QLatin1String("10")
                               || d.kind == QLatin1String("11") || d.kind == QLatin1String("12");
            const bool retail = d.kind == QLatin1String("13") || d.kind == QLatin1String("23");
            // Stays a null string for kinds that are neither purchase, sales nor retail, such as
            // stock transfers.
            QString partner;
            if (purchase)
                partner = m_suppliers[size_t(between(0, int(m_suppliers.size()) - 1))];
            else if (sales)
                partner = m_customers[size_t(between(0, int(m_customers.size()) - 1))];
            else if (retail)
                partner = m_customers.front();
            const int w = pickWarehouse();
            const bool transfer = d.kind == QLatin1String("16");
            // Adding 1 or 2 modulo 3 can never give the source warehouse again: from 2, a draw of
            // 2 leads to (2 + 2) % 3 = 1. The -1 is no valid index, and w1 is used only when
            // transfer is true.
            const int w1 = transfer ? (w + between(1, 2)) % 3 : -1;
            const bool inbound = kind->stock == StockEffect::In || d.kind == QLatin1String("05");
            const int tax = (purchase || sales) ? 13 : 0;

            double total = 0;
            for (int i = 0; i < d.lines; ++i) {
                // Opening stock takes the goods in sequence so that each item appears once; the
                // other kinds draw by popularity, and an item may occur several times in one
                // document.
                const Goods& g = d.kind == QLatin1String("01") ? m_goods[size_t(openingGoods++)] : m_goods[size_t(pickGoods())];
                LineMoney money;
                money.spsl = tax;
                // About one line in ten gets 95 and the others 100. The draw also happens for
                // opening stock, which then overwrites it with 100.
                money.zk = uniform() < 0.1 ? 95 : 100;
                if (d.kind == QLatin1String("01")) {
                    money.sl = between(10, 60);
                    money.dj = roundMoney(g.cost);
                    money.zk = 100;
                } else if (inbound || transfer || d.kind == QLatin1String("17")) {
                    // For kind 17 the quantity runs from -3 to 3 and can be 0; the other kinds in
                    // this branch get 1 to 40. Its line amounts can therefore be negative as well.
                    money.sl = d.kind == QLatin1String("17") ? between(-3, 3) : between(1, 40);
                    money.dj = roundMoney(g.cost * (0.85 + 0.3 * uniform()));
                } else {
                    money.sl = retail ? between(1, 3) : between(1, 8);
                    // Outgoing goods use the same 1.35 factor as the xsdj written by masters(), so
                    // a line's price agrees with the goods row.
                    money.dj = roundMoney(g.cost * 1.35);
                }
                // Must follow the assignments of quantity, price, discount and rate, since the
                // amounts bound below are filled from them.
                calcLineAmounts(money, 2);
                // Purchase and sales kinds, which carry the rate 13, add up hsje; the others add
                // up je. The header total depends on this choice.
                total += tax ? money.hsje : money.je;
                line.bindValue(0, number);
                line.bindValue(1, d.kind);
                line.bindValue(2, kind->lineName);
                line.bindValue(3, g.code);
                line.bindValue(4, g.name);
                line.bindValue(5, g.barcode);
                line.bindValue(6, money.sl);
                line.bindValue(7, money.dj);
                line.bindValue(8, money.hsdj);
                line.bindValue(9, money.zk);
                line.bindValue(10, money.spsl);
                line.bindValue(11, money.je);
                line.bindValue(12, money.hsje);
                line.bindValue(13, money.se);
                if (!line.exec())
                    throw DbError(line.lastError().text());
                ++m_lineCount;
            }
            header.bindValue(0, number);
            header.bindValue(1, d.kind);
            header.bindValue(2, d.date.toString(Qt::ISODate));
            header.bindValue(3, partner);
            header.bindValue(4, partner);
            // Header-only kinds such as 08 and 12 get null strings for the warehouse, although one
            // was drawn for them above.
            const bool hasWarehouse = d.lines > 0 || d.kind == QLatin1String("05") || d.kind == QLatin1String("09");
            header.bindValue(5, hasWarehouse ? QString::fromLatin1(kWarehouses[w]) : QString());
            header.bindValue(6, hasWarehouse ? QString::fromUtf8(kWarehouseNames[w]) : QString());
            header.bindValue(7, transfer ? QString::fromLatin1(kWarehouses[w1]) : QString());
            header.bindValue(8, transfer ? QString::fromUtf8(kWarehouseNames[w1]) : QString());
            // Sets sh to 1 on about four in five documents and to 0 on the rest.
            header.bindValue(9, uniform() < 0.8 ? 1 : 0);
            header.bindValue(10, roundMoney(total));
            if (!header.exec())
                throw DbError(header.lastError().text());
            ++m_docCount;
            // Commits in batches of 10000 documents to bound the size of a transaction. The check
            // stands after the header insert, so a batch boundary never separates a document from
            // its lines.
            if (m_docCount % 10000 == 0) {
                m_db.commit();
                m_db.begin();
                std::fprintf(stderr, "\r  %d documents", m_docCount);
            }
        }
        m_db.commit();
        std::fprintf(stderr, "\n");
    }

    // The cash and bank accounts: an opening balance each, every money document paid into or out of
    // one of them (the cash box takes most), amounts on the documents that carry none, and transfers
    // between the accounts; retail sales carry an account too, which moves nothing.
    void moveMoney()
    {
        const char* const codes[] = {"01", "02", "03", "04"};
        const char* const names[] = {"现金", "工商银行", "建设银行", "农业银行"};
        Transaction t(m_db);
        for (int a = 0; a < 4; ++a) {
            m_db.exec(QStringLiteral("insert into yhzh (bh, mc) values (:bh, :mc)"),
                      {{"bh", codes[a]}, {"mc", QString::fromUtf8(names[a])}});
            // The four opening balances fall by account: 80000, 60000, 40000 and 20000. They are
            // stored as documents of kind 04, dated on the opening date.
            m_db.exec(QStringLiteral("insert into ywhz (dh, djlx, rq, yhzhid, yhzh, je) values (:dh, '04', :rq, :bh, :mc, :je)"),
                      {{"dh", QStringLiteral("QC%1").arg(a + 1)}, {"rq", QString::fromLatin1(kOpeningDate)},
                       {"bh", codes[a]}, {"mc", QString::fromUtf8(names[a])}, {"je", 20000.0 * (4 - a)}});
        }
        // The account of a document follows from its id: half of them the cash box.
        const QString account = QStringLiteral("case when id % 8 < 4 then '01' when id % 8 < 6 then '02'"
                                               " when id % 8 = 6 then '03' else '04' end");
        // Taking the account from the id needs no random draw and lets one statement handle all
        // rows. Of the ids 8 to 15, 8 to 11 go to 01, 12 and 13 to 02, 14 to 03 and 15 to 04.
        m_db.exec(QStringLiteral("update ywhz set yhzhid = %1 where djlx in ('05', '06', '07', '08', '09', '10', '11',"
                                 " '12', '13', '20', '21', '23', '26', '27')")
                      .arg(account));
        // The comparison with an empty string also leaves out rows where yhzhid is null. Kind 04
        // is excluded because its name was stored with the insert.
        m_db.exec(QStringLiteral("update ywhz set yhzh = (select mc from yhzh where yhzh.bh = ywhz.yhzhid)"
                                 " where yhzhid <> '' and djlx <> '04'"));
        // Deposits and money on the spot for about a third of the trade documents.
        m_db.exec(QStringLiteral("update ywhz set fkje = round(je * 0.3, 2) where djlx in ('05', '06', '07') and id % 3 = 0"));
        // settleCollections() reads this skje on kind 10 as money already received, so a delivery
        // of 1000 whose id is divisible by 3 starts there with 300 settled.
        m_db.exec(QStringLiteral("update ywhz set skje = round(je * 0.3, 2) where djlx in ('09', '10', '11') and id % 3 = 0"));
        // Gives each collection an amount from 100 to 4999. These are interim values:
        // settleCollections() replaces both columns with the sum it really allocates.
        m_db.exec(QStringLiteral("update ywhz set skje = 100 + id % 4900, je = 100 + id % 4900 where djlx = '12'"));
        // The test for je = 0 protects amounts that are already there; the new ones run from 20 to
        // 2019.
        m_db.exec(QStringLiteral("update ywhz set je = 20 + id % 2000 where djlx in ('20', '21', '26', '27') and je = 0"));
        QSqlQuery transfer(m_db.handle());
        transfer.prepare(QStringLiteral("insert into ywhz (dh, djlx, rq, yhzhid, yhzh, yhzhid1, yhzh1, je, sh)"
                                        " values (?, '22', ?, ?, ?, ?, ?, ?, 1)"));
        const QDate first = QDate::fromString(QString::fromLatin1(kOpeningDate), Qt::ISODate);
        const int days = int(first.daysTo(QDate::fromString(QString::fromLatin1(kLastDate), Qt::ISODate)));
        // The number of transfers is fixed and does not follow the scale.
        for (int i = 1; i <= 3000; ++i) {
            const int from = between(0, 3);
            // An offset of 1 to 3 modulo 4 always lands on another account: from 3 with an offset
            // of 2 it is (3 + 2) % 4 = 1.
            const int to = (from + between(1, 3)) % 4;
            transfer.bindValue(0, QStringLiteral("CQ%1").arg(i, 6, 10, QLatin1Char('0')));
            transfer.bindValue(1, first.addDays(between(0, days)).toString(Qt::ISODate));
            transfer.bindValue(2, QString::fromLatin1(codes[from]));
            transfer.bindValue(3, QString::fromUtf8(names[from]));
            transfer.bindValue(4, QString::fromLatin1(codes[to]));
            transfer.bindValue(5, QString::fromUtf8(names[to]));
            transfer.bindValue(6, double(between(1, 200) * 100));
            if (!transfer.exec())
                throw DbError(transfer.lastError().text());
        }
        t.commit();
    }

    // Each purchase payment settles the oldest open receipts of its supplier dated up to its own
    // date, one to three of them, the last one in part, as the payment window stores it: the
    // allocation lines, the payment's amount and total, the receipts' settled amounts.
    void settlePayments()
    {
        // A receipt in its supplier's queue: total is fixed, while settled grows with each payment
        // until the entry is removed.
        struct Open {
            QString number;
            QString date;
            double total = 0;
            double settled = 0;
        };
        // The whole list is read into memory before the first write, so the updates below do not
        // run against an open query on the same table.
        std::vector<std::pair<QString, QString>> order;  // kind and number, by date
        // These maps are keyed by the number alone, which requires that receipts and payments
        // never share one.
        QHash<QString, QString> partnerOf, dateOf;
        QHash<QString, double> totalOf;
        {
            QSqlQuery docs = m_db.run(QStringLiteral("select djlx, dh, rq, wlid, je from ywhz where djlx in ('06', '08')"
                                                     " order by rq, id"));
            while (docs.next()) {
                const QString number = docs.value(1).toString();
                order.emplace_back(docs.value(0).toString(), number);
                dateOf[number] = docs.value(2).toString();
                partnerOf[number] = docs.value(3).toString();
                totalOf[number] = docs.value(4).toDouble();
            }
        }
        QHash<QString, std::deque<Open>> open;  // per supplier, oldest first
        QHash<QString, double> settledOf;
        QSqlQuery line(m_db.handle());
        line.prepare(QStringLiteral("insert into ywmx (dh, djlx, djlxmc, cgrq, cgdh, djlx1, je, jsje, wfkje, fkje)"
                                    " values (?, '08', '采购付款单', ?, ?, '采购入库单', ?, ?, ?, ?)"));
        QSqlQuery header(m_db.handle());
        header.prepare(QStringLiteral("update ywhz set fkje = ?, je = ? where djlx = '08' and dh = ?"));
        m_db.begin();
        // Walking in date order enforces the date rule by itself: when a payment comes up, its
        // supplier's queue holds only receipts sorted before it. On the same day the lower id
        // comes first.
        for (const auto& [kind, number] : order) {
            const QString supplier = partnerOf.value(number);
            if (kind == QLatin1String("06")) {
                open[supplier].push_back({number, dateOf.value(number), totalOf.value(number), 0});
                continue;
            }
            std::deque<Open>& queue = open[supplier];
            double paid = 0;
            // With n = 2 and open receipts of 1000 and 500, the first is paid in full and the
            // second in part; a draw of 0.5 gives 500 * 0.65 = 325 and leaves 175 at the front for
            // the next payment. If the queue runs out before n reaches 1, all the receipts taken
            // are paid in full.
            for (int n = between(1, 3); n > 0 && !queue.empty(); --n) {
                Open& r = queue.front();
                const double rest = roundMoney(r.total - r.settled);
                const double amount = n == 1 ? roundMoney(rest * (0.3 + 0.7 * uniform())) : rest;
                // Drops a receipt with nothing to pay, such as one with a total of 0, which would
                // otherwise block the front of the queue. The skipped entry still uses up one of
                // the n turns.
                if (amount <= 0) {
                    queue.pop_front();
                    continue;
                }
                line.bindValue(0, number);
                line.bindValue(1, r.date);
                line.bindValue(2, r.number);
                line.bindValue(3, r.total);
                // Records what was settled before this payment, so it has to be bound before
                // r.settled is raised below.
                line.bindValue(4, r.settled);
                line.bindValue(5, rest);
                line.bindValue(6, amount);
                if (!line.exec())
                    throw DbError(line.lastError().text());
                ++m_lineCount;
                r.settled = roundMoney(r.settled + amount);
                settledOf[r.number] = r.settled;
                paid = roundMoney(paid + amount);
                // Treats a remainder below half a cent as paid, since differences of doubles need
                // not be exactly zero. r refers to the front element and must not be used after
                // the pop, which is why this comes last.
                if (r.total - r.settled < 0.005)
                    queue.pop_front();
            }
            // A payment that found no open receipt gets 0 in both columns and has no allocation
            // lines.
            header.bindValue(0, paid);
            header.bindValue(1, paid);
            header.bindValue(2, number);
            if (!header.exec())
                throw DbError(header.lastError().text());
        }
        QSqlQuery receipt(m_db.handle());
        receipt.prepare(QStringLiteral("update ywhz set fkje2 = ? where djlx = '06' and dh = ?"));
        // Writes each receipt once with its final sum instead of after each payment. Receipts that
        // no payment reached are not in the map and keep their stored value.
        for (auto it = settledOf.cbegin(); it != settledOf.cend(); ++it) {
            receipt.bindValue(0, it.value());
            receipt.bindValue(1, it.key());
            if (!receipt.exec())
                throw DbError(receipt.lastError().text());
        }
        m_db.commit();
    }

    // Each collection settles the oldest open deliveries of its customer dated up to its own date,
    // one to three of them, the last one in part, as the collection window stores it: the
    // allocation lines, the collection's money and total, the deliveries' settled amounts (what was
    // taken on the spot and what the collections give them). Runs after the money is placed, so a
    // delivery's money on the spot is known.
    void settleCollections()
    {
        struct Open {
            QString number;
            QString date;
            double total = 0;
            double settled = 0;
        };
        // Like the list in settlePayments(), this is complete before the first update, and its
        // order by date and id is what keeps later deliveries out of a collection.
        std::vector<std::pair<QString, QString>> order;  // kind and number, by date
        QHash<QString, QString> partnerOf, dateOf;
        QHash<QString, double> totalOf, spotOf;
        {
            QSqlQuery docs = m_db.run(QStringLiteral("select djlx, dh, rq, wlid, je, skje from ywhz where djlx in ('10', '12')"
                                                     " order by rq, id"));
            while (docs.next()) {
                const QString number = docs.value(1).toString();
                order.emplace_back(docs.value(0).toString(), number);
                dateOf[number] = docs.value(2).toString();
                partnerOf[number] = docs.value(3).toString();
                totalOf[number] = docs.value(4).toDouble();
                // A null skje reads as 0, so deliveries without money on the spot start fully
                // open.
                spotOf[number] = docs.value(5).toDouble();
            }
        }
        QHash<QString, std::deque<Open>> open;  // per customer, oldest first
        QHash<QString, double> settledOf;
        QSqlQuery line(m_db.handle());
        line.prepare(QStringLiteral("insert into ywmx (dh, djlx, djlxmc, xsrq, xsdh, djlx1, je, jsje, wskje, skje)"
                                    " values (?, '12', '销售收款单', ?, ?, '销售出库单', ?, ?, ?, ?)"));
        QSqlQuery header(m_db.handle());
        header.prepare(QStringLiteral("update ywhz set skje = ?, je = ? where djlx = '12' and dh = ?"));
        m_db.begin();
        for (const auto& [kind, number] : order) {
            const QString customer = partnerOf.value(number);
            if (kind == QLatin1String("10")) {
                // The money on the spot is the starting value of settled. A delivery of 1000 with
                // 300 taken on the spot gets a first allocation line with jsje 300 and wskje 700.
                open[customer].push_back({number, dateOf.value(number), totalOf.value(number), spotOf.value(number)});
                continue;
            }
            std::deque<Open>& queue = open[customer];
            double collected = 0;
            // The same scheme as for payments: full settlement while n is above 1, then 30 to 100
            // percent of the rest for the last one.
            for (int n = between(1, 3); n > 0 && !queue.empty(); --n) {
                Open& d = queue.front();
                const double rest = roundMoney(d.total - d.settled);
                const double amount = n == 1 ? roundMoney(rest * (0.3 + 0.7 * uniform())) : rest;
                if (amount <= 0) {
                    queue.pop_front();
                    continue;
                }
                line.bindValue(0, number);
                line.bindValue(1, d.date);
                line.bindValue(2, d.number);
                line.bindValue(3, d.total);
                line.bindValue(4, d.settled);
                line.bindValue(5, rest);
                line.bindValue(6, amount);
                if (!line.exec())
                    throw DbError(line.lastError().text());
                ++m_lineCount;
                d.settled = roundMoney(d.settled + amount);
                settledOf[d.number] = d.settled;
                collected = roundMoney(collected + amount);
                if (d.total - d.settled < 0.005)
                    queue.pop_front();
            }
            // Overwrites the interim amounts of moveMoney() on each collection, with 0 where the
            // customer had no open delivery.
            header.bindValue(0, collected);
            header.bindValue(1, collected);
            header.bindValue(2, number);
            if (!header.exec())
                throw DbError(header.lastError().text());
        }
        QSqlQuery delivery(m_db.handle());
        delivery.prepare(QStringLiteral("update ywhz set skje2 = ? where djlx = '10' and dh = ?"));
        for (auto it = settledOf.cbegin(); it != settledOf.cend(); ++it) {
            delivery.bindValue(0, it.value());
            delivery.bindValue(1, it.key());
            if (!delivery.exec())
                throw DbError(delivery.lastError().text());
        }
        m_db.commit();
    }

    // Work orders of the repair workshop. Nine in ten material requisitions (kind 24) serve an order
    // registered up to three days before them: their lines are the order's material lines, stamped
    // with the requisition, so stock and costing see them as before. Orders come with labour and fee
    // lines; one order in eight also has material lines not yet issued, and as many further orders
    // have no materials at all. The order's amount is the sum of its lines.
    void repairOrders()
    {
        static const char* const states[] = {"已出厂", "已出厂", "已出厂", "已结算", "已完工", "在修", "待修"};
        Transaction t(m_db);
        // Read completely before the loop, which updates the same rows and inserts into related
        // tables.
        std::vector<std::tuple<qint64, QString, QDate>> issues;  // id, number, date
        {
            QSqlQuery q = m_db.run(QStringLiteral("select id, dh, rq from ywhz where djlx = '24' order by id"));
            while (q.next())
                issues.emplace_back(q.value(0).toLongLong(), q.value(1).toString(),
                                    QDate::fromString(q.value(2).toString().left(10), Qt::ISODate));
        }
        QSqlQuery order(m_db.handle());
        order.prepare(QStringLiteral("insert into wxhz (dh, djlx, rq, zt, fx, jsrq, wgrq, je, bh, cph, wlid, wldw, lxr, sxr,"
                                     " zdrid, zdr) values (?, '99', ?, ?, 0, ?, ?, 0, ?, ?, ?, ?, '联系人', '送修人', '001',"
                                     " '系统管理员')"));
        // Links the lines of an existing requisition to a work order without adding any. They keep
        // their own number and kind, so they belong to both documents.
        QSqlQuery stamp(m_db.handle());
        stamp.prepare(QStringLiteral("update ywmx set wxdjlx = '99', wxdh = ?, xz1 = '维修' where dh = ? and djlx = '24'"));
        QSqlQuery handler(m_db.handle());
        handler.prepare(QStringLiteral("update ywhz set jbrid = ?, jbr = ? where id = ?"));
        QSqlQuery labour(m_db.handle());
        labour.prepare(QStringLiteral("insert into wxxmmx (dh, bh, mc, xz, gs, dj, je, wxr, wgrq) values (?, ?, ?, '维修', ?, 60, ?, ?, ?)"));
        QSqlQuery fee(m_db.handle());
        fee.prepare(QStringLiteral("insert into wxfymx (dh, bh, mc, je) values (?, ?, ?, ?)"));
        // These lines have an empty number and kind, so only wxdh ties them to their order and no
        // document header matches them.
        QSqlQuery pending(m_db.handle());
        pending.prepare(QStringLiteral("insert into ywmx (dh, djlx, djlxmc, wxdjlx, wxdh, bh, mc, dw, xz1, sl, dj, zk, je, hsje)"
                                       " values ('', '', '', '99', ?, ?, ?, '个', '维修', ?, ?, 100, ?, ?)"));
        // QSqlQuery reports failure only by its return value; throwing here leaves the function
        // before the commit.
        const auto exec = [](QSqlQuery& q) {
            if (!q.exec())
                throw DbError(q.lastError().text());
        };
        QHash<QString, int> sequence;  // yyyymm -> last number
        // Inserts an order header with labour and sometimes fee lines and returns its number, so
        // the caller can attach materials. The amount starts at 0 and is filled by the update at
        // the end.
        const auto addOrder = [&](const QDate& date) {
            const QString month = date.toString(QStringLiteral("yyyyMM"));
            const QString dh = QStringLiteral("QX%1%2").arg(month).arg(++sequence[month], 4, 10, QLatin1Char('0'));
            const QString state = QString::fromUtf8(states[between(0, 6)]);
            const bool settled = state == QLatin1String("已出厂") || state == QLatin1String("已结算");
            const QString customer = m_customers[size_t(between(0, int(m_customers.size()) - 1))];
            const int vehicle = between(1, kPartners * 2);
            order.bindValue(0, dh);
            order.bindValue(1, date.toString(Qt::ISODate));
            order.bindValue(2, state);
            order.bindValue(3, settled ? date.addDays(between(0, 5)).toString(Qt::ISODate) + QStringLiteral(" 16:00:00") : QVariant());
            order.bindValue(4, date.addDays(2).toString(Qt::ISODate));
            order.bindValue(5, QStringLiteral("CL%1").arg(vehicle, 5, 10, QLatin1Char('0')));
            order.bindValue(6, QStringLiteral("川A%1").arg(vehicle, 5, 10, QLatin1Char('0')));
            order.bindValue(7, customer);
            order.bindValue(8, customer);
            exec(order);
            for (int i = between(1, 3); i > 0; --i) {
                const int item = between(1, 200);
                // Half-hour steps from 0.5 to 4 hours. The amount uses the same 60 that the
                // prepared insert stores as dj, so 2.5 hours give 150; change both together.
                const double hours = between(1, 8) * 0.5;
                labour.bindValue(0, dh);
                labour.bindValue(1, QStringLiteral("XM%1").arg(item, 3, 10, QLatin1Char('0')));
                labour.bindValue(2, QStringLiteral("维修项目%1").arg(item));
                labour.bindValue(3, hours);
                labour.bindValue(4, roundMoney(hours * 60));
                labour.bindValue(5, QStringLiteral("维修工%1").arg(between(1, 20)));
                labour.bindValue(6, state == QLatin1String("待修") || state == QLatin1String("在修")
                                        ? QVariant()
                                        : QVariant(date.addDays(1).toString(Qt::ISODate)));
                exec(labour);
            }
            if (uniform() < 0.4) {
                const int item = between(1, 30);
                fee.bindValue(0, dh);
                fee.bindValue(1, QStringLiteral("FY%1").arg(item, 2, 10, QLatin1Char('0')));
                fee.bindValue(2, QStringLiteral("其他费用%1").arg(item));
                fee.bindValue(3, double(between(1, 40) * 10));
                exec(fee);
            }
            return dh;
        };
        // Adds one to three material lines to an existing order. Price and amount follow the
        // outgoing lines of writeDocuments(), but without discount or tax, so je and hsje are
        // equal.
        const auto addPending = [&](const QString& dh) {
            for (int i = between(1, 3); i > 0; --i) {
                const Goods& g = m_goods[size_t(pickGoods())];
                const int sl = between(1, 4);
                const double dj = roundMoney(g.cost * 1.35);
                pending.bindValue(0, dh);
                pending.bindValue(1, g.code);
                pending.bindValue(2, g.name);
                pending.bindValue(3, sl);
                pending.bindValue(4, dj);
                pending.bindValue(5, roundMoney(sl * dj));
                pending.bindValue(6, roundMoney(sl * dj));
                exec(pending);
            }
        };
        const QDate first = QDate::fromString(QString::fromLatin1(kOpeningDate), Qt::ISODate);
        for (const auto& [id, number, date] : issues) {
            if (uniform() < 0.1)
                continue;  // a requisition for the workshop's own use
            // The order is dated up to three days before the requisition, but not before the
            // opening date.
            const QString dh = addOrder(std::max(first, date.addDays(-between(0, 3))));
            stamp.bindValue(0, dh);
            stamp.bindValue(1, number);
            exec(stamp);
            const int employee = between(1, 20);
            handler.bindValue(0, QStringLiteral("Y%1").arg(employee, 3, 10, QLatin1Char('0')));
            handler.bindValue(1, QStringLiteral("领料员%1").arg(employee));
            handler.bindValue(2, id);
            exec(handler);
            if (uniform() < 0.125)
                addPending(dh);
            // The returned number is dropped on purpose: nothing is attached to this order, so its
            // amount comes from labour and fees alone.
            if (uniform() < 0.125)
                addOrder(date);  // an order without materials
        }
        // Has to run after all lines are stamped or inserted. A sum over no rows is null and would
        // turn the whole amount null, so each part falls back to 0; orders without materials or
        // fees depend on that.
        m_db.exec(QStringLiteral(
            "update wxhz set je = coalesce((select sum(je) from wxxmmx where wxxmmx.dh = wxhz.dh), 0)"
            " + coalesce((select sum(je) from ywmx where ywmx.wxdjlx = '99' and ywmx.wxdh = wxhz.dh), 0)"
            " + coalesce((select sum(je) from wxfymx where wxfymx.dh = wxhz.dh), 0)"));
        t.commit();
    }

    // Held by reference, so the database must stay open for as long as the generator runs.
    Database& m_db;
    // The one source of randomness. Its state carries over from step to step, so an extra draw in
    // planDocuments() also changes the payments and work orders.
    std::mt19937_64 m_rng;
    std::vector<Goods> m_goods;
    // Codes only. The first customer also serves as the partner of all retail documents.
    std::vector<QString> m_suppliers, m_customers;
    // The order of this list is the insertion order, and with it the order of the row ids.
    std::vector<Doc> m_docs;
    // Counted in writeDocuments(), where it also sets the commit rhythm; opening balances,
    // transfers and work orders are not included.
    int m_docCount = 0;
    // Counts the planned lines and the allocation lines of both settling steps, but not the
    // pending material lines of repairOrders().
    int m_lineCount = 0;
};

} // namespace

int scaled(int size, double scale)
{
    // Whole opening-stock documents of 500 goods each.
    return std::max(500, int(std::llround(size * scale / 500.0)) * 500);
}

// Replaces the file at path only after a complete run. If a step throws, the old file is still
// there and the unfinished .part file is removed by the next run.
void generate(const QString& path, double scale)
{
    const QString work = path + QStringLiteral(".part");
    QFile::remove(work);
    {
        Database db;
        db.openSqliteFile(work, Database::OpenMode::Create);
        // Gives up protection against power loss for speed, which is acceptable because an
        // unfinished file is never renamed and can be generated again.
        db.exec(QStringLiteral("PRAGMA synchronous=OFF"));
        // A negative value is a size in KiB, so this is a page cache of 256 MiB.
        db.exec(QStringLiteral("PRAGMA cache_size=-262144"));
        AccountSetData::createSchema(db);
        AccountSetData::seedTemplate(db, PasswordHash::hash(QString()));
        Generator(db, scale).run();
        // Leaves any write-ahead mode before closing. That mode is stored in the file and can keep
        // data in a separate -wal file, which the rename below would not take along.
        db.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        db.close();
    }
    // QFile::rename() does not overwrite an existing file, so the old one has to go first. The
    // block above has ended by now, so the database is closed before its file is moved.
    QFile::remove(path);
    if (!QFile::rename(work, path))
        throw DbError(QStringLiteral("cannot write %1").arg(path));
}

} // namespace LargeSet
