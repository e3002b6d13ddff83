/*
 * Runs typed numbers through ReadTypedNumber on its own, then through the grid, the window and the
 * header fields of a sample receipt, and compares values, messages and stored rows. fillNew builds
 * the same receipt for the window tests, with values of its line replaced where a row asks for it,
 * and lineFigures turns a line into a list of texts that can be compared whole. The line tests
 * take those figures after fillNew or from the row, edit one cell and then save, so they cover
 * both the line in memory and its row in ywmx. The recorded messages are compared as whole lists,
 * so an extra box fails a test just as a missing one does.
 */
#include "Arithmetic.h"
#include "DBControls.h"
#include "GlobalState.h"
#include "Grid.h"
#include "NumberInput.h"
#include "Query.h"
#include "SampleDocument.h"
#include "Tdm.h"
#include "TestRegistry.h"
#include "TestSupport.h"

LC_BOTH_BACKENDS

namespace {
// A new receipt with one line of goods A1: 2 at 600.00 with 17% tax.
void fillNew(SampleDocument& w, const QVariantMap& line)
{
    QVERIFY(w.startNewDocument());
    w.ApplyEditState();
    Query* h = w.config().header;
    // The supplier, warehouse and goods it names are stored.
    Database& db = *h->database();
    StoreRecord(db, "wldw", "bh", {{"bh", "G1"}, {"mc", "供货公司"}});
    StoreRecord(db, "ckda", "bh", {{"bh", "C1"}, {"mc", "一号库"}});
    StoreRecord(db, "spda", "bh", {{"bh", "A1"}, {"spmc", "机油"}});
    // Supplier and warehouse are each set by code and by name, and both must agree with the
    // records stored above.
    h->setValue("wlid", "G1");
    h->setValue("wldw", "供货公司");
    h->setValue("ckid", "C1");
    h->setValue("ck", "一号库");
    Query* l = w.config().lines;
    l->append();
    QVariantMap values{{"bh", "A1"}, {"mc", "机油"}, {"sl", 2}, {"dj", 600.0}, {"spsl", 17}, {"zk", 100}};
    // Inserting a map replaces the values of keys already there, so a row giving spsl -100 gets
    // that instead of 17 while the other defaults stay.
    values.insert(line);
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        l->setValue(it.key(), it.value());
    PriceFromNet(l);
    CalcLineAmounts(l);
    // The grid of the sample shows the quantity only; the price, tax and discount cells join it.
    for (const char* field : {"dj", "hsdj", "spsl", "zk"})
        w.DBGridEh1->addColumn(QLatin1String(field), QLatin1String(field));
    w.DBGridEh1->applyColumns();
}

// The order is fixed and the tests rely on it: the quantity comes first, and the figures of
// extremesAreStored_data are listed the same way. It reads by field name, so it serves the
// window's lines and a query on ywmx alike.
QStringList lineFigures(Query* l)
{
    QStringList figures;
    for (const char* field : {"sl", "dj", "hsdj", "spsl", "zk", "je", "hsje", "se"})
        figures << l->str(QLatin1String(field));
    return figures;
}
} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data adds,
// calling init before each of these runs.
class NumberInputTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }

    void readTypedNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("refusal");
        const int whole = int(NumberKind::Whole), integer = int(NumberKind::Integer), money = int(NumberKind::Money);
        QTest::newRow("quantity") << " 12 " << whole << true << 12.0 << "";
        QTest::newRow("quantity with a fraction") << "-2.5" << whole << false << 0.0 << "'-2.5'不是有效的整数！";
        QTest::newRow("largest quantity") << "2147483647" << whole << true << 2147483647.0 << "";
        QTest::newRow("smallest quantity") << "-2147483648" << whole << true << -2147483648.0 << "";
        QTest::newRow("quantity above 2^31") << "2147483648" << whole << false << 0.0 << "数量超出范围！";
        QTest::newRow("barcode as a quantity") << "6901234567890" << whole << false << 0.0 << "数量超出范围！";
        // This text breaks two rules, the fraction and the range, and the range message is the one
        // expected. "-2.5" breaks only the first and gets the message about whole numbers.
        QTest::newRow("quantity rounding out of range") << "2147483647.5" << whole << false << 0.0 << "数量超出范围！";
        // Blank text is accepted as 0 and not refused; the empty flag, compared in
        // readTypedNumber, tells it from a typed 0.
        QTest::newRow("empty") << "  " << whole << true << 0.0 << "";
        QTest::newRow("no number") << "十二" << whole << false << 0.0 << "请输入数字！";
        QTest::newRow("thousands separator") << "1,000" << money << false << 0.0 << "请输入数字！";
        QTest::newRow("inf") << "inf" << money << false << 0.0 << "请输入数字！";
        QTest::newRow("-inf") << "-inf" << money << false << 0.0 << "请输入数字！";
        QTest::newRow("nan") << "nan" << money << false << 0.0 << "请输入数字！";
        // The text is a well-formed number too large for a double, so it must be reported as out
        // of range, while "inf" typed as a word counts as no number.
        QTest::newRow("1e309") << "1e309" << money << false << 0.0 << "数量超出范围！";
        QTest::newRow("largest amount") << "1000000000000" << money << true << 1e12 << "";
        // Doubles near 1e12 lie about 0.0001 apart, so the extra 0.01 survives the conversion and
        // the limit can be tested this closely.
        QTest::newRow("amount above 1e12") << "1000000000000.01" << money << false << 0.0 << "数量超出范围！";
        QTest::newRow("negative amount above 1e12") << "-1e13" << money << false << 0.0 << "数量超出范围！";
        QTest::newRow("amount with decimals") << "12.345" << money << true << 12.345 << "";
        QTest::newRow("amount with six decimals") << "-0.000001" << money << true << -0.000001 << "";
        QTest::newRow("amount with seven decimals") << "1.1234567" << money << false << 0.0
                                                    << "'1.1234567'的小数位数不能超过6位！";
        QTest::newRow("a ten-millionth") << "0.0000001" << money << false << 0.0 << "'0.0000001'的小数位数不能超过6位！";
        // Eight decimals are typed, but trailing zeros do not count towards the limit of six, so
        // this reads as 2.5.
        QTest::newRow("trailing zeros past six decimals") << "2.50000000" << money << true << 2.5 << "";
        QTest::newRow("integer") << "123" << integer << true << 123.0 << "";
        QTest::newRow("integer with a fraction") << "3.5" << integer << false << 0.0 << "'3.5'不是有效的整数！";
        // An Integer quotes the text that is no number, where a Whole or Money asks for a number;
        // the range message in the next row is the same for all three kinds.
        QTest::newRow("integer, no number") << "abc" << integer << false << 0.0 << "'abc'不是有效的整数！";
        QTest::newRow("integer out of range") << "6901234567890" << integer << false << 0.0 << "数量超出范围！";
    }
    void readTypedNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(bool, ok);
        QFETCH(double, value);
        QFETCH(QString, refusal);
        const TypedNumber n = ReadTypedNumber(text, NumberKind(kind), QStringLiteral("数量"));
        QCOMPARE(n.ok, ok);
        // QCOMPARE allows doubles a relative difference of about one part in 1e12, but an expected
        // 0 must be matched exactly, so a refused text has to leave the value at 0.
        QCOMPARE(n.value, value);
        QCOMPARE(n.refusal, refusal);
        QCOMPARE(n.empty, text.trimmed().isEmpty());
        // The flag is checked against the ending of the expected message, so a new range message
        // must keep that ending or this line has to change with it.
        QCOMPARE(n.outOfRange, refusal.endsWith(QStringLiteral("超出范围！")));
    }

    // A number typed into a line cell that the line cannot hold is refused with a message, by the
    // grid before it is stored and by the window alike; the line keeps the figures that stood, and
    // the document still saves them, on either back end.
    void refusedLineInputs_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariantMap>("line");  // values of the line beside 2 x 600.00 at 17%
        QTest::addColumn<QString>("message");
        const QVariantMap none;
        QTest::newRow("barcode into the quantity") << "sl" << "6901234567890" << none << "数量超出范围！";
        QTest::newRow("quantity above 2^31") << "sl" << "2147483648" << none << "数量超出范围！";
        QTest::newRow("quantity below -2^31") << "sl" << "-2147483649" << none << "数量超出范围！";
        QTest::newRow("quantity, no number") << "sl" << "两个" << none << "请输入数字！";
        // The quantity itself fits 32 bits; it is refused for 2000000000 x 600.00 = 1.2e12.
        QTest::newRow("quantity taking the amount beyond 1e12") << "sl" << "2000000000" << none << "金额超出范围！";
        QTest::newRow("price inf") << "dj" << "inf" << none << "请输入数字！";
        QTest::newRow("price nan") << "dj" << "nan" << none << "请输入数字！";
        QTest::newRow("price 1e309") << "dj" << "1e309" << none << "单价超出范围！";
        QTest::newRow("price above 1e12") << "dj" << "1000000000001" << none << "单价超出范围！";
        // The typed price is below the limit, but 900000000000 x 1.17 = 1.053e12 is not.
        QTest::newRow("net price whose gross price is beyond 1e12") << "dj" << "900000000000" << none << "单价超出范围！";
        // The gross price of 585000000000 still fits, and the net amount is exactly 1e12, which
        // extremesAreStored accepts without tax. The gross amount of 1.17e12 is what goes beyond.
        QTest::newRow("price taking the amount beyond 1e12") << "dj" << "500000000000" << none << "金额超出范围！";
        QTest::newRow("gross price -1e13") << "hsdj" << "-1e13" << none << "含税单价超出范围！";
        // Going from gross to net divides by 1 + rate / 100, which is 0 at -100%, so this has a
        // message of its own.
        QTest::newRow("gross price with tax -100%")
            << "hsdj" << "5" << QVariantMap{{"spsl", -100}} << "税率为-100%，不能由含税单价计算单价！";
        QTest::newRow("tax rate beyond 32 bits") << "spsl" << "3000000000" << none << "税率超出范围！";
        // The rate fits 32 bits, but 100000 x (1 + 20000000) is about 2e12, so the price is the
        // figure named in the message.
        QTest::newRow("tax rate taking the gross price beyond 1e12")
            << "spsl" << "2000000000" << QVariantMap{{"dj", 100000.0}} << "单价超出范围！";
        QTest::newRow("discount beyond 32 bits") << "zk" << "1e10" << none << "扣率超出范围！";
    }
    void refusedLineInputs()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QVariantMap, line);
        QFETCH(QString, message);
        TestAccountSet set;
        // Set before the window is made and filled, so that no stock warning joins the messages
        // compared below.
        G.WarnSafeStock = false;
        SampleDocument w;
        fillNew(w, line);
        Query* l = w.config().lines;
        // Taken after fillNew has calculated the line and before any edit; both refusals must
        // leave exactly these texts.
        const QStringList stood = lineFigures(l);
        MessageRecorder messages;

        QueryModel* model = w.DBGridEh1->queryModel();
        // setData returning false is how the model reports the refusal to the grid; the message
        // must come once and not again from the window.
        QVERIFY(!model->setData(model->index(0, w.DBGridEh1->columnIndex(field)), text, Qt::EditRole));
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(lineFigures(l), stood);

        messages.clear();
        // Calls the window's handler directly, without the grid's check in front of it, so the
        // window has to refuse the text by itself.
        w.lineCellEdited(field, text);
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(lineFigures(l), stood);

        messages.clear();
        w.ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        // Saving must write the quantity that stood, which is the first of the figures and "2" in
        // every row here.
        const QVariant saved = set.db().scalar("select sl from ywmx where djlx = '06' and bh = 'A1'");
        QCOMPARE(saved.toString(), stood.first());
    }

    // The extremes a line can hold are taken through the grid and stored on either back end.
    void extremesAreStored_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariantMap>("line");
        QTest::addColumn<QStringList>("figures");  // sl, dj, hsdj, spsl, zk, je, hsje, se
        // 2147483647 x 0.01 = 21474836.47, and with no tax the net and gross amounts are equal.
        QTest::newRow("largest quantity") << "sl" << "2147483647" << QVariantMap{{"dj", 0.01}, {"spsl", 0}}
                                          << QStringList{"2147483647", "0.01", "0.01", "0", "100", "21474836.47",
                                                         "21474836.47", "0"};
        // 2 x 500000000000 is exactly 1e12, so the limit itself is allowed; the tax of 0 keeps the
        // gross amount from passing it.
        QTest::newRow("amount of 1e12") << "dj" << "500000000000" << QVariantMap{{"spsl", 0}}
                                        << QStringList{"2", "500000000000", "500000000000", "0", "100", "1000000000000",
                                                       "1000000000000", "0"};
    }
    void extremesAreStored()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QVariantMap, line);
        QFETCH(QStringList, figures);
        TestAccountSet set;
        G.WarnSafeStock = false;
        SampleDocument w;
        fillNew(w, line);
        MessageRecorder messages;
        QueryModel* model = w.DBGridEh1->queryModel();
        QVERIFY(model->setData(model->index(0, w.DBGridEh1->columnIndex(field)), text, Qt::EditRole));
        QCOMPARE(lineFigures(w.config().lines), figures);
        w.ToolButton4Click();
        QCOMPARE(messages.texts(), QStringList{"存盘完成！"});
        // A fresh query reads the saved row, so the figures are compared as the database holds
        // them and not as the window remembers them.
        Query stored(&set.db());
        stored.open("select * from ywmx where djlx = '06' and bh = 'A1'");
        QCOMPARE(lineFigures(&stored), figures);
    }

    // An amount typed into a header field that no column holds is refused, and the field shows the
    // amount that stood, whether it is left by Enter, by leaving the field or by saving.
    void refusedHeaderAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");
        QTest::newRow("above 1e12") << "10000000000000" << "金额超出范围！" << "0";
        QTest::newRow("no number") << "1.2.3" << "请输入数字！" << "0";
        QTest::newRow("an amount") << "12.5" << "" << "12.5";
    }
    void refusedHeaderAmount()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        TestAccountSet set;
        SampleDocument w;
        fillNew(w, {});
        Query* h = w.config().header;
        MessageRecorder messages;
        // An empty message in the row means the amount is accepted, which must give no boxes at
        // all instead of one box with empty text.
        const QStringList expected = message.isEmpty() ? QStringList{} : QStringList{message};

        w.commitField("fkje", text);
        QCOMPARE(messages.texts(), expected);
        QCOMPARE(h->str("fkje"), stored);
        QCOMPARE(w.editorOf("fkje")->plainText(), stored);

        // Puts the amount back to 0, so that the accepted 12.5 has to be stored again by the
        // second route and cannot pass on what commitField left.
        h->setValue("fkje", 0);
        messages.clear();
        DBEdit* edit = w.editorOf("fkje");
        edit->setText(text);
        // A Qt line edit emits this signal on Enter and on losing the keyboard, so emitting it
        // stands for both.
        emit edit->editingFinished();
        QCOMPARE(messages.texts(), expected);
        QCOMPARE(h->str("fkje"), stored);
        QCOMPARE(edit->plainText(), stored);
    }
};

LC_TEST(NumberInputTest)
#include "NumberInputTest.moc"
