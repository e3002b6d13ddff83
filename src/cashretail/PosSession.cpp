#include "PosSession.h"

#include "Arithmetic.h"
#include "Database.h"
#include "DbError.h"
#include "GlobalState.h"
#include "NumberInput.h"
#include "Numbering.h"
#include "Query.h"
#include "Settings.h"
#include "Stock.h"
#include "StoredMasters.h"

#include <cmath>

namespace {
const QString saleTitle = QStringLiteral("零售单");
const QString returnTitle = QStringLiteral("零售退货单");

bool isFlag(const Query& q, const char* name)
{
    return Query::isTrue(q.value(QLatin1String(name)));
}

qint64 cents(double value)
{
    return qint64(std::llround(roundMoney(value) * 100));
}

// Inside a sale's write, with negative stock forbidden: the goods of its lines held and their stock
// read again, all its lines counted (a resumed sale's stored lines given back), so that two
// counters selling the last units are checked one after the other. Refused (nothing written, the
// sale stays on the counter) with the entry's own message.
void requireInStock(Database& db, Query& lines, const QString& warehouseId, const QString& storedNo)
{
    if (OutboundShortLine(OutboundStockWalk(db, lines, warehouseId, QStringLiteral("13"), storedNo)) >= 0)
        throw DbError(DbError::Cause::Other, QStringLiteral("库存不足，不能出库 ！"));
}
} // namespace

PosSettings PosSettings::load(Database& db)
{
    Query q(&db);
    q.open(QStringLiteral("select * from pospz order by rid"));
    PosSettings s;
    if (q.isEmpty())
        return s;
    s.customerId = q.str(QStringLiteral("wlid")).trimmed();
    s.customerName = q.str(QStringLiteral("wldw")).trimmed();
    s.warehouseId = q.str(QStringLiteral("ckid")).trimmed();
    s.warehouseName = q.str(QStringLiteral("ck")).trimmed();
    s.accountId = q.str(QStringLiteral("yhzhid")).trimmed();
    s.accountName = q.str(QStringLiteral("yhzh")).trimmed();
    s.allowCustomerChange = isFlag(q, "dwxg");
    s.allowWarehouseChange = isFlag(q, "ckxg");
    s.allowAccountChange = isFlag(q, "yhxg");
    s.allowQtyChange = isFlag(q, "slxg");
    s.allowDiscountChange = isFlag(q, "zkxg");
    s.allowPriceChange = isFlag(q, "djxg");
    s.allowReturn = isFlag(q, "thxg");
    return s;
}

void PosSettings::save(Database& db, PosSettings s)
{
    // A cleared name clears its code too.
    for (auto [code, name] : {std::pair{&s.customerId, &s.customerName}, std::pair{&s.warehouseId, &s.warehouseName},
                              std::pair{&s.accountId, &s.accountName}}) {
        *code = code->trimmed();
        *name = name->trimmed();
        if (name->isEmpty())
            code->clear();
    }
    const QVariantMap values{{"wlid", s.customerId},
                             {"wldw", s.customerName},
                             {"ckid", s.warehouseId},
                             {"ck", s.warehouseName},
                             {"yhzhid", s.accountId},
                             {"yhzh", s.accountName},
                             {"dwxg", int(s.allowCustomerChange)},
                             {"ckxg", int(s.allowWarehouseChange)},
                             {"yhxg", int(s.allowAccountChange)},
                             {"slxg", int(s.allowQtyChange)},
                             {"zkxg", int(s.allowDiscountChange)},
                             {"djxg", int(s.allowPriceChange)},
                             {"thxg", int(s.allowReturn)}};
    Transaction t(db);
    // The customer, warehouse and account named are stored now, held until the commit; their
    // names as stored.
    QList<QVariantMap> rows{values};
    RequireStoredMasters(db, QStringLiteral("pospz"), rows);
    const QVariantMap& checked = rows.front();
    const int changed = db.exec(QStringLiteral("update pospz set wlid = :wlid, wldw = :wldw, ckid = :ckid, ck = :ck, "
                                               "yhzhid = :yhzhid, yhzh = :yhzh, dwxg = :dwxg, ckxg = :ckxg, yhxg = :yhxg, "
                                               "slxg = :slxg, zkxg = :zkxg, djxg = :djxg, thxg = :thxg"),
                                checked);
    if (changed == 0)
        db.exec(QStringLiteral("insert into pospz (wlid, wldw, ckid, ck, yhzhid, yhzh, dwxg, ckxg, yhxg, slxg, zkxg, djxg, "
                               "thxg) values (:wlid, :wldw, :ckid, :ck, :yhzhid, :yhzh, :dwxg, :ckxg, :yhxg, :slxg, :zkxg, "
                               ":djxg, :thxg)"),
                checked);
    t.commit();
}

QString PosSession::stateChanged()
{
    return QStringLiteral("单据状态已被其他工作站改变，请刷新后重试！");
}

QString PosSession::noRight()
{
    return QStringLiteral("您没有该权限，请先获取授权！");
}

PosSession::PosSession(Query* header, Query* lines) : m_header(header), m_lines(lines) {}

Database& PosSession::db() const
{
    return *m_header->database();
}

QString PosSession::title() const
{
    return m_mode == Mode::Sale ? saleTitle : returnTitle;
}

void PosSession::openEmpty()
{
    m_header->close();
    m_header->open(QStringLiteral("select * from ywhz where 1<>1"));
    m_lines->close();
    m_lines->open(QStringLiteral("select * from ywmx where 1<>1"));
    m_stored = false;
    m_storedId.clear();
    m_storedVersion.clear();
    m_storedLines.clear();
    m_takenOver = false;
}

void PosSession::newHeader()
{
    m_header->append();
    m_header->setValue(QStringLiteral("djlx"), QStringLiteral("13"));
    m_header->setValue(QStringLiteral("rq"), G.WorkDate.left(10));
    m_header->setValue(QStringLiteral("zdr"), G.LoginUserName);
    m_header->setValue(QStringLiteral("zdrid"), G.LoginUserId);
    m_header->setValue(QStringLiteral("gb"), 0);
}

QString PosSession::drawNumber() const
{
    // Read on the session's own connection, inside the write's transaction when one is open.
    return m_mode == Mode::Sale ? NewDocumentNumber(db(), QStringLiteral("LS"), QStringLiteral("ywhz"), QStringLiteral("13"))
                                : NewDocumentNumber(db(), QStringLiteral("LT"), QStringLiteral("ywhz"), QStringLiteral("23"));
}

bool PosSession::giveUpTakenOver()
{
    if (!m_takenOver)
        return false;
    startSale();
    return true;
}

bool PosSession::startSale()
{
    openEmpty();
    m_mode = Mode::Sale;
    newHeader();
    const QString number = drawNumber();
    if (number.isEmpty()) {
        m_header->cancelBatch();
        return false;
    }
    m_header->setValue(QStringLiteral("dh"), number);
    G.CurrentDocNo = number;
    applyDefaults();
    return true;
}

void PosSession::adoptSale()
{
    m_mode = Mode::Sale;
    m_stored = false;
    m_storedId.clear();
    m_storedVersion.clear();
    m_storedLines.clear();
    m_takenOver = false;
    applyDefaults();
}

void PosSession::applyDefaults()
{
    // The settings may have been saved since the last sale.
    LoadPosSettings();
    if (m_header->isActive() && !m_header->isEmpty()) {
        m_header->setValue(QStringLiteral("wlid"), G.PosCustomerId);
        m_header->setValue(QStringLiteral("wldw"), G.PosCustomerName);
        m_header->setValue(QStringLiteral("ckid"), G.PosWarehouseId);
        m_header->setValue(QStringLiteral("ck"), G.PosWarehouseName);
        m_header->setValue(QStringLiteral("yhzhid"), G.PosAccountId);
        m_header->setValue(QStringLiteral("yhzh"), G.PosAccountName);
    }
    resetEntry();
}

void PosSession::resetEntry()
{
    m_quantity = 1;
    m_discount = 100;
    m_price = 0;
}

QString PosSession::headerCheck() const
{
    if (!m_header->isActive() || m_header->isEmpty())
        return QStringLiteral("单位不能为空！");
    if (m_header->str(QStringLiteral("wlid")).trimmed().isEmpty())
        return QStringLiteral("单位不能为空！");
    if (m_header->str(QStringLiteral("ckid")).trimmed().isEmpty())
        return QStringLiteral("仓库不能为空！");
    if (m_header->str(QStringLiteral("yhzhid")).trimmed().isEmpty())
        return QStringLiteral("收款帐户不能为空！");
    return {};
}

PosSession::Outcome PosSession::setQuantity(const QString& typed)
{
    if (!G.PosAllowQtyChange)
        return Outcome::refused(noRight());
    const TypedNumber n = ReadTypedNumber(typed, NumberKind::Integer, QStringLiteral("数量"));
    if (!n.ok || n.empty)
        return Outcome::refused(QStringLiteral("请输入正确的数量！"));
    m_quantity = int(n.value);
    return Outcome::done();
}

PosSession::Outcome PosSession::setDiscount(const QString& typed)
{
    if (!G.PosAllowDiscountChange)
        return Outcome::refused(noRight());
    const TypedNumber n = ReadTypedNumber(typed, NumberKind::Integer, QStringLiteral("折扣"));
    if (!n.ok || n.empty || n.value < 1 || n.value > 100)
        return Outcome::refused(QStringLiteral("请输入正确的折扣！"));
    m_discount = int(n.value);
    return Outcome::done();
}

PosSession::Outcome PosSession::setPrice(const QString& typed)
{
    if (!G.PosAllowPriceChange)
        return Outcome::refused(noRight());
    const TypedNumber n = ReadTypedNumber(typed, NumberKind::Money, QStringLiteral("单价"));
    if (!n.ok || n.empty)
        return Outcome::refused(QStringLiteral("请输入正确的单价！"));
    m_price = n.value;
    return Outcome::done();
}

PosSession::Outcome PosSession::addGoods(const QString& typed)
{
    const QString value = typed.trimmed();
    if (value.isEmpty())
        return Outcome::done();
    Query goods(&db());
    QString byField = QStringLiteral("bh");
    goods.open(QStringLiteral("select * from spda where bh = :v"), {{"v", value}});
    if (goods.isEmpty()) {
        byField = QStringLiteral("txm");
        goods.open(QStringLiteral("select * from spda where txm = :v"), {{"v", value}});
    }
    if (goods.isEmpty())
        return Outcome::refused(QStringLiteral("没有检索到指定商品！"));

    // Only stored documents count: lines already on this sale do not.
    if (m_mode == Mode::Sale && !G.AllowNegativeStock
        && m_quantity > CurrentStock(byField, value, m_header->str(QStringLiteral("ckid")))) {
        Outcome o = Outcome::refused(QStringLiteral("库存不足，不能出库 ！"), true);
        o.caption = QStringLiteral("提示");
        return o;
    }
    const double salePrice = goods.field(QStringLiteral("xsdj")).asFloat();
    if (m_price == 0 && salePrice == 0)
        return Outcome::refused(QStringLiteral("单价不能为0！"), true);
    const double price = m_price != 0 ? m_price : salePrice;
    const double amount = m_quantity * price * (m_discount / 100.0);
    if (!FitsNumberKind(amount, NumberKind::Money))
        return Outcome::refused(QStringLiteral("金额超出范围！"), true);

    m_lines->append();
    m_lines->setValue(QStringLiteral("dh"), m_header->str(QStringLiteral("dh")));
    m_lines->setValue(QStringLiteral("djlx"), kind());
    m_lines->setValue(QStringLiteral("djlxmc"), title());
    m_lines->setValue(QStringLiteral("bh"), goods.str(QStringLiteral("bh")).trimmed());
    m_lines->setValue(QStringLiteral("mc"), goods.str(QStringLiteral("spmc")));
    for (const char* f : {"txm", "gg", "dw", "lxbm", "lxmc", "bdw", "sdw"})
        m_lines->setValue(QLatin1String(f), goods.str(QLatin1String(f)));
    m_lines->setValue(QStringLiteral("bbz1"), goods.field(QStringLiteral("bbz")).asInteger());
    m_lines->setValue(QStringLiteral("sbz1"), goods.field(QStringLiteral("sbz")).asInteger());
    m_lines->setValue(QStringLiteral("js"), QString());
    for (const char* f : {"bbz", "sbz", "sjs", "spsl", "gb"})
        m_lines->setValue(QLatin1String(f), 0);
    m_lines->setValue(QStringLiteral("sl"), m_quantity);
    m_lines->setValue(QStringLiteral("dj"), price);
    m_lines->setValue(QStringLiteral("zk"), m_discount);
    m_lines->setValue(QStringLiteral("je"), amount);
    m_lines->post();
    resetEntry();
    return Outcome::done();
}

int PosSession::lineCount() const
{
    return m_lines->isActive() ? m_lines->recordCount() : 0;
}

void PosSession::cancelLines()
{
    m_lines->cancelBatch();
}

bool PosSession::deleteLine(int n)
{
    if (n < 1 || n > lineCount())
        return false;
    m_lines->setRow(n - 1);
    m_lines->remove();
    return true;
}

double PosSession::due() const
{
    double sum = 0;
    if (!m_lines->isActive())
        return sum;
    const int column = m_lines->fieldIndex(QStringLiteral("je"));
    for (int r = 0; r < m_lines->recordCount(); ++r)
        sum += m_lines->cell(r, column).toDouble();
    return sum;
}

PosSession::Outcome PosSession::canSwitchMode() const
{
    if (lineCount() > 0)
        return Outcome::refused(QString());
    if (!G.PosAllowReturn)
        return Outcome::refused(noRight());
    return Outcome::done();
}

bool PosSession::switchMode()
{
    if (!canSwitchMode().ok)
        return false;
    const Mode before = m_mode;
    m_mode = m_mode == Mode::Sale ? Mode::Return : Mode::Sale;
    const QString number = drawNumber();
    if (number.isEmpty()) {
        m_mode = before;
        return false;
    }
    if (m_stored) {
        // A resumed sale changes kind: it becomes a new document, the stored one stays suspended.
        const QVariantMap values = [this] {
            QVariantMap v;
            for (const QString& f : m_header->fieldNames())
                if (f != QLatin1String("id"))
                    v.insert(f, m_header->value(f));
            return v;
        }();
        openEmpty();
        newHeader();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            m_header->setValue(it.key(), it.value());
    }
    m_header->setValue(QStringLiteral("djlx"), kind());
    m_header->setValue(QStringLiteral("zdr"), G.LoginUserName);
    m_header->setValue(QStringLiteral("zdrid"), G.LoginUserId);
    m_header->setValue(QStringLiteral("dh"), number);
    G.CurrentDocNo = number;
    return true;
}

bool PosSession::covers(const QString& tender) const
{
    const TypedNumber t = ReadTypedNumber(tender, NumberKind::Money, QStringLiteral("收款金额"));
    if (!t.ok || t.empty)
        return false;
    return cents(t.value) >= cents(due());
}

double PosSession::change(const QString& tender) const
{
    const TypedNumber t = ReadTypedNumber(tender, NumberKind::Money, QStringLiteral("收款金额"));
    if (!t.ok || t.empty)
        return 0;
    return double(cents(t.value) - cents(due())) / 100.0;
}

bool PosSession::pay(const QString& tender)
{
    if (!covers(tender))
        return false;
    write(false);
    startSale();
    return true;
}

void PosSession::suspend()
{
    write(true);
    startSale();
}

void PosSession::setLineNumbers(const QString& number)
{
    const int column = m_lines->fieldIndex(QStringLiteral("dh"));
    for (int r = 0; r < m_lines->recordCount(); ++r)
        if (m_lines->cell(r, column).toString() != number)
            m_lines->setValueAt(r, column, number);
}

void PosSession::write(bool suspended)
{
    m_takenOver = false;
    // Counters that drew the same number: the unique index refuses all but the first to store
    // it, and each refused one draws the next free number and writes again. Every refusal means
    // another counter stored that number, so the numbers drawn move on; a clash that a new number
    // does not mend (the same number drawn again) is not about the number and is reported.
    for (;;) {
        const QString before = m_header->str(QStringLiteral("dh")).trimmed();
        try {
            // A run that lost a deadlock or serialization failure to another counter is run again.
            db().writeRetrying([this, suspended] { writeOnce(suspended); });
            return;
        } catch (const DbError& e) {
            // A resumed sale whose lines another counter deleted or changed since.
            if (m_stored && e.isStale())
                m_takenOver = true;
            const QString clashed = m_header->str(QStringLiteral("dh")).trimmed();
            const bool retry = e.isUniqueViolation() && !m_stored;
            const QString number = retry || (!m_stored && clashed != before) ? drawAfterRefusal() : QString();
            if (!retry || number.isEmpty() || number == clashed) {
                if (!m_stored && clashed != before)
                    showNumber(number.isEmpty() ? before : number);
                throw;
            }
            m_header->setValue(QStringLiteral("dh"), number);
        }
    }
}

QString PosSession::drawAfterRefusal() const
{
    try {
        return drawNumber();
    } catch (const DbError&) {
        return {};  // the refusal is what is told
    }
}

void PosSession::showNumber(const QString& number)
{
    // A number drawn inside a write that was rolled back is no number of the books: the sale
    // shows one drawn as they stand now (or the one it had), and so do its lines.
    m_header->setValue(QStringLiteral("dh"), number);
    setLineNumbers(number);
}

void PosSession::writeOnce(bool suspended)
{
    m_header->post();
    m_lines->post();
    Database& d = db();
    const double amount = due();
    Transaction t(d);
    // The sale's rows as they will be written, but for a new sale's number: the codes they store
    // are checked once, below, and stand as checked when they are written.
    if (!m_stored) {
        for (const char* f : {"wlid", "wldw", "ckid", "ck", "yhzhid", "yhzh", "bz"})
            m_header->setValue(QLatin1String(f), m_header->str(QLatin1String(f)).trimmed());
        m_header->setValue(QStringLiteral("gb"), suspended ? 1 : 0);
        m_header->setValue(QStringLiteral("je"), amount);
        m_header->post();
    }
    for (int r = 0; r < m_lines->recordCount(); ++r) {
        m_lines->setRow(r);
        if (m_lines->rowStatus(r) != Query::RowStatus::Unchanged)
            m_lines->setValue(QStringLiteral("bh"), m_lines->str(QStringLiteral("bh")).trimmed());
    }
    m_lines->post();
    // The records the sale names first, then the sale's own rows: the one order of every write.
    // The goods of a sale are locked exclusively, every line's, in the order of their codes, as
    // every write that takes goods out of stock locks them first: the check of the codes below then
    // finds them held, and the stock check after it too. Every code the sale stores names a record
    // stored now, checked here, before the sale's rows, and held until the commit; the records
    // that its rows named as resumed are held with them.
    HoldNamedMasters({m_header, m_lines}, kind(), true);
    const bool stockChecked = m_mode == Mode::Sale && !G.AllowNegativeStock;
    RequireStoredMasters(*m_header, kind());
    RequireStoredMasters(*m_lines, kind());
    if (m_stored) {
        // Claimed with the state it was resumed in: still suspended, as stored when it was resumed
        // (its version), with the same stored lines. Of the customer, warehouse, account and
        // remark only what this counter changed is written: a name that stands as resumed stays as
        // stored, where a rename of its record may have carried a new one since. A code changed
        // goes with its record's name, as the check above took it from the record stored now,
        // also where it reads as the one resumed.
        const auto claim = [&] {
            QVariantMap values{{"id", m_storedId}, {"gb", suspended ? 1 : 0}, {"je", amount}, {"k", kind()}};
            QString sets = QStringLiteral("gb = :gb, je = :je");
            const QStringList fields{"wlid", "wldw", "ckid", "ck", "yhzhid", "yhzh", "bz"};
            QStringList written;
            for (const QString& field : fields)
                if (m_header->str(field).trimmed() != Query::valueToString(m_header->originalValue(field)).trimmed())
                    written << field << Query::copiesOfCode(QStringLiteral("ywhz"), field);
            for (const QString& field : fields) {
                if (!written.contains(field))
                    continue;
                sets += QStringLiteral(", %1 = :%1").arg(field);
                values.insert(field, m_header->str(field).trimmed());
            }
            QString asResumed;
            if (m_storedVersion.isValid()) {
                asResumed = QStringLiteral(" and %1 = :read").arg(Query::versionField());
                values.insert(QStringLiteral("read"), m_storedVersion);
            }
            return d.exec(QStringLiteral("update ywhz set %1 where id = :id and djlx = :k and gb = 1").arg(sets) + asResumed,
                          values)
                == 1;
        };
        bool claimed = claim();
        // Moved since only by what a master record's save carried onto it (its account or partner
        // renamed): the sale as resumed, claimed over the stored version with the stored names.
        if (!claimed && m_storedVersion.isValid()) {
            const int row = m_header->row();
            if (const auto stored = Query::storedMovedOnlyByCopies(d, QStringLiteral("ywhz"), QStringLiteral("id"),
                                                                   m_storedId, m_header->readValues(row));
                stored && m_header->takeStoredCopies(row, *stored)) {
                m_storedVersion = stored->value(Query::versionField());
                claimed = claim();
            }
        }
        // Another counter paid, deleted or changed it since: this counter no longer holds it.
        if (!claimed) {
            m_takenOver = true;
            throw DbError(stateChanged());
        }
        Query stored(&d);
        stored.open(QStringLiteral("select id from ywmx where djlx = :k and dh = :dh"),
                    {{"k", kind()}, {"dh", m_header->str(QStringLiteral("dh"))}});
        QSet<qint64> ids;
        for (bool more = stored.first(); more; more = stored.next())
            ids.insert(stored.field(QStringLiteral("id")).asLargeInt());
        if (ids != m_storedLines) {
            m_takenOver = true;
            throw DbError(stateChanged());
        }
        setLineNumbers(m_header->str(QStringLiteral("dh")));
    }
    if (stockChecked)
        requireInStock(d, *m_lines, m_header->str(QStringLiteral("ckid")),
                       m_stored ? m_header->str(QStringLiteral("dh")) : QString());
    if (!m_stored) {
        // The number last, so that the numbers are held for the shortest time: the number drawn
        // when the sale started may have been stored by another counter since, and another counter
        // that started with the same number draws after this one's commit.
        HoldDocumentNumbers(d, QStringLiteral("ywhz"), kind());
        QString number = m_header->str(QStringLiteral("dh")).trimmed();
        const QVariant taken = d.scalar(QStringLiteral("select count(*) from ywhz where djlx = :k and dh = :dh"),
                                        {{"k", kind()}, {"dh", number}});
        if (taken.toInt() > 0) {
            number = drawNumber();
            if (number.isEmpty())
                throw DbError(QStringLiteral("单据号超出范围！"));
        }
        m_header->setValue(QStringLiteral("dh"), number);
        setLineNumbers(number);
        // The number is the sale's own, the code of no other record: what the check above found
        // and holds is what the rows store, and their writes do not check it again under the lock
        // of the numbers.
        m_header->post();
        m_lines->post();
        m_header->markChecked();
        m_lines->markChecked();
        m_header->updateBatch();
    }
    m_lines->updateBatch();
    t.commit();
}

namespace {
// The prefix under which the suspended-sales list carries its sale's header columns.
const QString kListedHeader = QStringLiteral("h_");
} // namespace

void PosSession::loadSuspended(Query* list)
{
    // Returns suspended at the counter are offered again too, by their own kind.
    list->close();
    // Each row carries its sale's header as read (the version as hver, every column under h_),
    // which a delete from the list names.
    QStringList header;
    for (const QString& column : list->database()->columnsOf(QStringLiteral("ywhz")))
        header << QStringLiteral("a.%1 as %2%1").arg(column, kListedHeader);
    list->open(QStringLiteral("select a.rq, a.dh, a.djlx, b.bh, b.mc, b.je, a.rowver as hver, %1 from ywhz a left join ywmx b "
                              "on b.dh = a.dh and b.djlx = a.djlx where a.djlx in ('13', '23') and a.gb = 1 "
                              "order by a.rq, a.id, b.id")
                   .arg(header.join(QStringLiteral(", "))));
}

QVariantMap PosSession::listedHeader(const Query& list)
{
    QVariantMap header;
    if (list.isEmpty())
        return header;
    for (const QString& field : list.fieldNames())
        if (field.startsWith(kListedHeader))
            header.insert(field.mid(kListedHeader.size()), list.value(field));
    return header;
}

PosSession::Outcome PosSession::resume(const QString& number, const QString& kindCode)
{
    const QString dh = number.trimmed();
    Query header(&db());
    header.open(QStringLiteral("select id from ywhz where djlx = :k and dh = :dh and gb = 1"), {{"k", kindCode}, {"dh", dh}});
    if (header.isEmpty())
        return Outcome::refused(stateChanged());
    m_header->close();
    m_header->open(QStringLiteral("select * from ywhz where djlx = :k and dh = :dh"), {{"k", kindCode}, {"dh", dh}});
    m_lines->close();
    m_lines->open(QStringLiteral("select * from ywmx where djlx = :k and dh = :dh order by id"), {{"k", kindCode}, {"dh", dh}});
    m_stored = true;
    m_storedId = m_header->value(QStringLiteral("id"));
    m_storedVersion = m_header->hasField(Query::versionField()) ? m_header->value(Query::versionField()) : QVariant();
    m_takenOver = false;
    m_storedLines.clear();
    for (int r = 0; r < m_lines->recordCount(); ++r)
        m_storedLines.insert(m_lines->valueAt(r, m_lines->fieldIndex(QStringLiteral("id"))).toLongLong());
    m_mode = kindCode == QLatin1String("23") ? Mode::Return : Mode::Sale;
    G.CurrentDocNo = dh;
    return Outcome::done();
}

void PosSession::deleteSuspended(Database& d, const QString& number, const QString& kindCode, const QVariant& read,
                                 const QVariantMap& listed)
{
    QVariantMap key{{"k", kindCode}, {"dh", number.trimmed()}};
    // Only the sale as it was read: another counter that resumed, changed and suspended it again
    // since has written it, and its delete is refused.
    QString asRead;
    if (read.isValid() && !read.isNull()) {
        asRead = QStringLiteral(" and %1 = :read").arg(Query::versionField());
        key.insert(QStringLiteral("read"), read);
    }
    Transaction t(d);
    const QString remove = QStringLiteral("delete from ywhz where djlx = :k and dh = :dh and gb = 1");
    if (d.exec(remove + asRead, key) == 0) {
        // Moved since only by what a master record's save carried onto it (its account or partner
        // renamed): the sale as listed, deleted over the stored version.
        const QVariant id = listed.value(QStringLiteral("id"));
        const auto stored = asRead.isEmpty() || id.isNull()
            ? std::nullopt
            : Query::storedMovedOnlyByCopies(d, QStringLiteral("ywhz"), QStringLiteral("id"), id,
                                             [&listed](const QString& column) -> std::optional<QVariant> {
                                                 if (!listed.contains(column))
                                                     return std::nullopt;
                                                 return listed.value(column);
                                             });
        if (!stored)
            throw DbError(stateChanged());
        key.insert(QStringLiteral("read"), stored->value(Query::versionField()));
        if (d.exec(remove + asRead, key) == 0)
            throw DbError(stateChanged());
    }
    key.remove(QStringLiteral("read"));
    d.exec(QStringLiteral("delete from ywmx where djlx = :k and dh = :dh"), key);
    t.commit();
}
