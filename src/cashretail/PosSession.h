#pragma once
#include <QSet>
#include <QString>
#include <QVariant>

class Database;
class Query;

// The retail counter's settings: the one row of `pospz` (flags stored 0/1). The counter reads
// them through the global copies (LoadPosSettings), re-read at each sale it starts.
struct PosSettings {
    QString customerId, customerName;
    QString warehouseId, warehouseName;
    QString accountId, accountName;
    bool allowCustomerChange = false;
    bool allowWarehouseChange = false;
    bool allowAccountChange = false;
    bool allowQtyChange = false;
    bool allowDiscountChange = false;
    bool allowPriceChange = false;
    bool allowReturn = false;

    // The stored row (an empty table reads as empty texts and cleared flags).
    static PosSettings load(Database& db);
    // Writes the one row (made when the table is empty); the codes and names trimmed, a blank name
    // empties its code. Throws DbError when the write fails.
    static void save(Database& db, PosSettings settings);
};

// The sale on the counter, apart from any window: the header (one ywhz row) and its lines (ywmx)
// in two datasets, the entry values for the next line, and the writes of a suspend, a payment and
// the delete of a suspended sale, each in one transaction.
//
// A new sale's number is re-checked (and, when another counter has stored it meanwhile, drawn
// again) inside the write. A resumed suspended sale is written only while it is still suspended
// as it was resumed, with the lines it was resumed with: another counter that paid, deleted or
// changed it meanwhile makes the write fail with StateChanged and nothing is stored; the counter
// then gives that sale up (giveUpTakenOver) and goes on with a new one.
class PosSession {
public:
    enum class Mode { Sale, Return };

    // What a key or an entry did: ok, or refused with a message (caption "信息" unless given).
    struct Outcome {
        bool ok = true;
        QString message;
        QString caption = QStringLiteral("信息");
        bool keepEntry = false;  // the typed text stays in the entry box
        static Outcome done() { return {}; }
        static Outcome refused(const QString& text, bool keep = false)
        {
            return {false, text, QStringLiteral("信息"), keep};
        }
    };

    static QString stateChanged();   // "单据状态已被其他工作站改变，请刷新后重试！"
    static QString noRight();        // "您没有该权限，请先获取授权！"

    // The session works on the given datasets (the window passes the data module's ado_lsd and
    // ado_lsdmx, which the goods picker also appends to).
    PosSession(Query* header, Query* lines);

    Query* header() const { return m_header; }
    Query* lines() const { return m_lines; }
    Mode mode() const { return m_mode; }
    QString title() const;  // "零售单" or "零售退货单"
    QString kind() const { return m_mode == Mode::Sale ? QStringLiteral("13") : QStringLiteral("23"); }

    // A new sale (kind 13, a fresh "LS" number, the working date, the operator, the settings read
    // again and their defaults); false when no number is left this month.
    bool startSale();
    // Takes over a header prepared elsewhere (the menu prepares the first one): sale mode and the
    // defaults, as when the counter is shown.
    void adoptSale();
    // The settings' defaults into the header and the entry values back to 1, 100, 0.
    void applyDefaults();
    void resetEntry();

    // The header check that every key but Esc makes: "" when customer, warehouse and account are set.
    QString headerCheck() const;

    // Entry values of the next line.
    int quantity() const { return m_quantity; }
    int discount() const { return m_discount; }
    double price() const { return m_price; }
    Outcome setQuantity(const QString& typed);   // */F2
    Outcome setDiscount(const QString& typed);   // /
    Outcome setPrice(const QString& typed);      // End

    // Enter with a typed code: the goods by code, else by barcode; stock and price checks; a line.
    Outcome addGoods(const QString& typed);

    int lineCount() const;
    // Discards the unsaved changes of the lines (F7); the header stays.
    void cancelLines();
    // Deletes line n (1-based); false when n is out of range.
    bool deleteLine(int n);
    // The amount due: the unrounded sum of the unrounded line amounts.
    double due() const;

    // F12 with no lines: refused without the right; otherwise the other mode with a new number.
    Outcome canSwitchMode() const;
    bool switchMode();

    // True when the tender (as typed) covers the amount due, compared in cents; empty or not a
    // number: false.
    bool covers(const QString& tender) const;
    // The change as a number, 0 when the tender is not a number.
    double change(const QString& tender) const;
    // Payment: writes the sale as paid and starts the next one. false (nothing written) when the
    // tender is short. Throws DbError when the write fails (the sale stays on the counter).
    bool pay(const QString& tender);
    // Suspend (F8): writes the sale as suspended and starts the next one. Throws DbError.
    void suspend();

    // True after a payment or suspend of a resumed sale was refused because another counter paid,
    // deleted or changed that sale since it was resumed here: the counter no longer holds it.
    bool takenOver() const { return m_takenOver; }
    // After such a refusal: the sale is given up (nothing of it written, its lines off the counter)
    // and a new one started; true then. Otherwise nothing happens and false is returned.
    bool giveUpTakenOver();

    // The suspended sales, one row per line: rq, dh, bh, mc, je (and djlx, hver: the version of
    // the sale as read, and the sale's header as read, for listedHeader).
    static void loadSuspended(Query* list);
    // The header of the sale on the list's current row as the list read it, by column name.
    static QVariantMap listedHeader(const Query& list);
    // Resumes a suspended sale; false with the message when it is no longer suspended.
    Outcome resume(const QString& number, const QString& kind = QStringLiteral("13"));
    // Deletes a suspended sale (header and lines, one transaction). Throws DbError
    // (stateChanged() when it is no longer suspended, or, given the version `read` that a list read
    // of it, when it was written since: moved only by a rename of a record it names counts as
    // read, given the header as listed, `listed`).
    static void deleteSuspended(Database& db, const QString& number, const QString& kind = QStringLiteral("13"),
                                const QVariant& read = {}, const QVariantMap& listed = {});

private:
    void openEmpty();
    void newHeader();
    QString drawNumber() const;
    // A number drawn after a write was refused; empty when none could be drawn.
    QString drawAfterRefusal() const;
    // Gives the new sale and its lines the number shown after a refused write.
    void showNumber(const QString& number);
    void write(bool suspended);
    void writeOnce(bool suspended);
    void setLineNumbers(const QString& number);
    Database& db() const;

    Query* m_header;
    Query* m_lines;
    Mode m_mode = Mode::Sale;
    int m_quantity = 1;
    int m_discount = 100;
    double m_price = 0;
    bool m_stored = false;        // the header is a resumed, stored sale
    QVariant m_storedId;          // its id
    QVariant m_storedVersion;     // its row version when it was resumed
    bool m_takenOver = false;     // its last write was refused: another counter has it
    QSet<qint64> m_storedLines;   // the ids of its lines when it was resumed
};
