#include "CategoryTree.h"
#include "Database.h"
#include "DocumentWindow.h"
#include "GlobalState.h"
#include "Query.h"
#include "SimpleMasterEditor.h"
#include "SimpleMasterList.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "Tfrm_qtfyzl.h"
#include "Tfrm_spda.h"
#include "Tfrm_spzl.h"
#include "Tfrm_szzhqc.h"
#include "Tfrm_szzhqclb.h"
#include "WindowRegistry.h"

#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

LC_BOTH_BACKENDS

// An amount that an editor shows to the cent is written back as stored when it was not typed over:
// changing only the remark of an opening balance, a goods file or a fee keeps the stored figure to
// its last decimal, and an amount typed is stored as typed.
namespace {

const QString kRemark = QStringLiteral("只改了备注");

// What an editor left stored: the amount (or amounts) and the remark.
struct Stored {
    QList<double> amounts;
    QString remark;
};

// Types the text over the whole of the edit, key by key, as a clerk does.
void typeOver(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// 收支帐户期初: an opening balance of the cash account, changed through the list's 修改.
Stored accountOpening(Database& db, double stored, const QString& typed)
{
    db.exec("insert into yhzh (bh, mc) values ('01', '现金')");
    db.exec("insert into ywhz (dh, djlx, rq, yhzhid, yhzh, wlid, wldw, je, bz, zdr, zdrid, sh, xz)"
            " values ('', '04', '2026-12-01', '01', '现金', '', '', :je, '期初', :zdr, :zdrid, 0, 0)",
            {{"je", stored}, {"zdr", G.LoginUserName}, {"zdrid", G.LoginUserId}});
    auto* list = WindowRegistry::instance<Tfrm_szzhqclb>();
    list->show();
    ModalDriver editor([&](QDialog* d) {
        auto* e = qobject_cast<Tfrm_szzhqc*>(d);
        if (!e)
            return 0;
        if (!typed.isEmpty())
            typeOver(e->DBEditEh1, typed);
        e->DBEditEh2->setText(kRemark);
        e->BitBtn1Click();
        return 0;
    });
    list->ado_szzhqc->first();
    list->ToolButton3Click();
    list->hide();
    return {{db.scalar("select je from ywhz where djlx = '04'").toDouble()},
            db.scalar("select bz from ywhz where djlx = '04'").toString()};
}

// 商品资料: both prices of a goods stored with the amount; the typed text goes into 销售单价.
Stored goodsPrices(Database& db, double stored, const QString& typed)
{
    db.exec("insert into dw (mc) values ('桶')");
    db.exec("insert into spfl (bm, bjbm, sjbm, flmc) values ('01', '01', '0', '油品')");
    db.exec("insert into spda (bh, spmc, dw, lxbm, lxmc, cbdj, xsdj, bz) values ('A1', '机油', '桶', '01', '油品', :p, :p, '')",
            {{"p", stored}});
    auto* w = WindowRegistry::instance<Tfrm_spda>();
    w->selectPage(w->TabSheet2);
    w->show();
    if (QTreeWidgetItem* node = CategoryTree::findNode(w->TreeView2, "01"))
        w->TreeView2->setCurrentItem(node);
    if (!w->ado_spda->locate("bh", "A1"))
        return {};
    MessageRecorder messages;
    ModalDriver editor([&](QDialog* d) {
        auto* e = qobject_cast<Tfrm_spzl*>(d);
        if (!e)
            return 0;
        if (!typed.isEmpty())
            typeOver(e->xsdjEdit, typed);
        e->bzEdit->setText(kRemark);
        e->BitBtn1Click();
        return 0;
    });
    w->ToolButton3Click();
    w->hide();
    return {{db.scalar("select cbdj from spda where bh = 'A1'").toDouble(),
             db.scalar("select xsdj from spda where bh = 'A1'").toDouble()},
            db.scalar("select bz from spda where bh = 'A1'").toString()};
}

// 其他费用资料: a fee's amount in the repair catalogue.
Stored feeAmount(Database& db, double stored, const QString& typed)
{
    db.exec("insert into qtfy (bh, mc, je, bz) values ('x1', '拖车费', :je, '')", {{"je", stored}});
    auto* l = qobject_cast<SimpleMasterList*>(WindowRegistry::window("Tfrm_qtfy"));
    l->show();
    l->dataSet->open("select * from qtfy order by bh");
    MessageRecorder messages;
    ModalDriver editor([&](QDialog* d) {
        auto* e = qobject_cast<Tfrm_qtfyzl*>(d);
        if (!e)
            return 0;
        if (!typed.isEmpty())
            typeOver(e->jeEdit, typed);
        e->remarkEdit->setText(kRemark);
        e->BitBtn1Click();
        return 0;
    });
    l->ToolButton3Click();
    l->hide();
    return {{db.scalar("select je from qtfy where bh = 'x1'").toDouble()},
            db.scalar("select bz from qtfy where bh = 'x1'").toString()};
}

// 应收期初单: the amount in the header of a stored opening receivable, changed with 修改 and 保存.
Stored openingReceivable(Database& db, double stored, const QString& typed)
{
    db.exec("insert into wldw (bh, mc, sx) values ('K1', '客户甲', '客户')");
    db.exec("insert into ywhz (dh, djlx, rq, wlid, wldw, je, bz, zdr, zdrid, sh, xz)"
            " values ('YS2025120001', '02', '2025-12-31', 'K1', '客户甲', :je, '', :zdr, :zdrid, 0, 0)",
            {{"je", stored}, {"zdr", G.LoginUserName}, {"zdrid", G.LoginUserId}});
    auto* w = qobject_cast<DocumentWindow*>(WindowRegistry::window("Tfrm_ysqcd"));
    MessageRecorder messages;
    w->config().header->open("select * from ywhz where djlx = '02'");
    w->ReloadDocument();
    w->show();
    w->ToolButton3Click();
    if (!typed.isEmpty())
        w->commitField("je", typed);
    w->commitField("bz", kRemark);
    w->ToolButton4Click();
    w->setEditState(DocumentWindow::EditState::Browse);
    w->hide();
    return {{db.scalar("select je from ywhz where djlx = '02'").toDouble()},
            db.scalar("select bz from ywhz where djlx = '02'").toString()};
}

} // namespace

class OpeningAmountsKeptTest : public QObject {
    Q_OBJECT
private slots:
    void init() { LC_REQUIRE_BACKEND(); }
    void cleanup() { WindowRegistry::destroyAll(); }

    void amountKeptUnlessTyped_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("typed");  // "" where only the remark changes
        QTest::addColumn<QList<double>>("expected");
        const struct {
            const char* editor;
            const char* name;
            int amounts;
        } editors[] = {{"szzhqc", "opening balance", 1},
                       {"spzl", "goods prices", 2},
                       {"qtfy", "fee", 1},
                       {"ysqcd", "opening receivable", 1}};
        for (const auto& e : editors) {
            const auto same = [&](double v) { return QList<double>(e.amounts, v); };
            const auto typedOne = [&](double stored, double typed) {
                QList<double> v(e.amounts, stored);
                v.last() = typed;
                return v;
            };
            const QString name = QString::fromLatin1(e.name);
            QTest::newRow(qPrintable(name + ": a thousandth kept")) << e.editor << 0.004 << "" << same(0.004);
            QTest::newRow(qPrintable(name + ": four decimals kept")) << e.editor << 1234.5678 << "" << same(1234.5678);
            QTest::newRow(qPrintable(name + ": a half cent kept")) << e.editor << 99.995 << "" << same(99.995);
            QTest::newRow(qPrintable(name + ": a new amount stored as typed"))
                << e.editor << 1234.5678 << "1300.25" << typedOne(1234.5678, 1300.25);
            QTest::newRow(qPrintable(name + ": three decimals typed")) << e.editor << 12.5 << "0.125" << typedOne(12.5, 0.125);
            // The figure shown, typed again, is what the clerk asked for.
            QTest::newRow(qPrintable(name + ": the cents typed over the stored figure"))
                << e.editor << 1234.5678 << "1234.57" << typedOne(1234.5678, 1234.57);
        }
    }
    void amountKeptUnlessTyped()
    {
        QFETCH(QString, editor);
        QFETCH(double, stored);
        QFETCH(QString, typed);
        QFETCH(QList<double>, expected);
        TestAccountSet set;
        Stored after;
        if (editor == "szzhqc")
            after = accountOpening(set.db(), stored, typed);
        else if (editor == "spzl")
            after = goodsPrices(set.db(), stored, typed);
        else if (editor == "qtfy")
            after = feeAmount(set.db(), stored, typed);
        else
            after = openingReceivable(set.db(), stored, typed);
        // The change was saved: the remark is the new one.
        QCOMPARE(after.remark, kRemark);
        QCOMPARE(after.amounts.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(after.amounts.at(i) == expected.at(i),
                     qPrintable(QStringLiteral("%1 stored, %2 expected").arg(after.amounts.at(i), 0, 'g', 17).arg(expected.at(i), 0, 'g', 17)));
    }
};

LC_TEST(OpeningAmountsKeptTest)
#include "OpeningAmountsKeptTest.moc"
