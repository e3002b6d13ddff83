#pragma once
#include <QString>

class Query;

// Money and pack arithmetic of a document line.
//
// Prices are rounded to the decimals of G.PriceFormat, amounts to two decimals, both half away
// from zero on the 15-significant-digit decimal form of the value as computed (roundHalfAway), so
// 2 x 19.75 with 17% tax is 46.22 and 6 x 5.55 less 5% is 31.64. The tax rate `spsl` and the discount `zk`
// are whole percents; a discount of 100 means none. Each amount is rounded from the unrounded
// base, so the tax-inclusive amount need not equal the amount plus the tax.

// The money columns of one line.
struct LineMoney {
    int sl = 0;       // quantity in base units
    double dj = 0;    // unit price without tax
    double hsdj = 0;  // unit price with tax
    int zk = 100;     // discount percent
    int spsl = 0;     // tax percent
    double je = 0;    // amount without tax
    double hsje = 0;  // amount with tax
    double se = 0;    // tax
};

// The pack columns of one line: the factors and unit names copied from the goods, the counts and
// the text derived from the quantity.
struct LinePacks {
    int sl = 0;
    int bbz1 = 0;  // base units per big pack
    int sbz1 = 0;  // base units per small pack
    int bbz = 0;   // big packs
    int sbz = 0;   // small packs
    int sjs = 0;   // loose base units
    QString bdw, sdw, dw;
    QString js;
};

// Pack factors and unit names of a goods record (spda.bbz, spda.sbz are factors there).
struct GoodsPacks {
    int bbz = 0;
    int sbz = 0;
    QString bdw, sdw, dw;
};

// The pure rules, with the number of price decimals given.
double roundPrice(double value, int priceDecimals);
double roundMoney(double value);
void priceFromNet(LineMoney& line, int priceDecimals);
void priceFromGross(LineMoney& line, int priceDecimals);
void calcLineAmounts(LineMoney& line, int priceDecimals);
void packBreakdown(LinePacks& line);
QString goodsPackText(const GoodsPacks& goods, int quantity);

// Decimals of the loaded price format (G.PriceFormat, or G.PriceDecimals before it is set).
int currentPriceDecimals();

// The routines the line grids call on the current row of a line dataset (in Edit or Insert
// state). They write the row and never post it.
//   after dj changes:   PriceFromNet, CalcLineAmounts
//   after hsdj changes: PriceFromGross, CalcLineAmounts
//   after sl changes:   CalcLineAmounts, PackBreakdownText
//   after zk or spsl:   CalcLineAmounts
void PriceFromNet(Query* lines);
void PriceFromGross(Query* lines);
void CalcLineAmounts(Query* lines);
void PackBreakdownText(Query* lines);
// PackBreakdownText on a goods line that takes no quantity below one: such a quantity has nothing
// to pack and gets no pack text and no pack counts (the breakdown of its absolute value would
// read as a quantity).
void TakenQuantityPackText(Query* lines);

// Breakdown text of a quantity of the goods `code` ("2箱1盒4个"), read from spda on the given query
// (left open on the goods row); empty when the goods does not exist or the quantity is 0.
QString PackBreakdownForItem(const QString& code, int quantity, Query* query);
