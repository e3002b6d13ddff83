/*
 * Turns a report template and its datasets into finished pages: a list of ops per page, each with
 * its text, box and font. Evaluator works out the value of an item or expression from a Context,
 * which says what dataset, row, page and range of rows a band stands for. Layout walks the bands,
 * has build() evaluate and measure one band, checks with ensure() that it fits, and lets put() fix
 * it to the page. Values such as the page number depend on the page, so a band built before a page
 * break is built again after it. The total page count is known last and is filled in at the end of
 * run().
 */
#include "ReportRenderer.h"

#include "DateText.h"
#include "NumberFormat.h"
#include "Query.h"
#include "ReportText.h"

#include <QDateTime>
#include <QRegularExpression>

#include <array>
#include <vector>

namespace ReportRenderer {
namespace {

// Stands in for the page count until all pages exist; the control characters keep it apart from
// ordinary text.
const QString pagesMark = QStringLiteral("\x01PAGES\x01");

// Where the values of a band come from.
struct Context {
    int dataSet = 1;    // the band's dataset
    int row = -1;       // its row; -1: the dataset's current row
    // 0 matches no dataset, so by default sums run over all rows.
    int scopeSet = 0;   // sums over rows [from, to] of this dataset; other datasets sum all rows
    int from = 0;
    int to = -1;
    int page = 0;       // 1-based
    int line = 0;       // number of the row within its section
    bool summary = false;  // a summary band: the totals of its section or of the report
};

// A value as printed, with its number when it is one.
struct Value {
    QString text;
    bool numeric = false;
    double number = 0;
};

// How an item shows its values: a number or date picture, a flag's texts.
struct Look {
    QString picture;
    QString displayValues;
};

// A date picture ("yyyy-MM-dd") names the year, which no number picture does.
bool isDatePicture(const QString& picture)
{
    return picture.contains(QLatin1String("yyyy"));
}

// Reads values without changing the data. Its methods are const, and the mutable members only
// collect unknown names and cache which rows are the report's own.
class Evaluator {
public:
    Evaluator(const ReportData& data, const ReportTemplate* templ = nullptr) : m_data(data)
    {
        // Without a template nothing is declared, so a bare name that is neither a set variable
        // nor a field counts as unknown.
        if (templ) {
            m_declared = templ->variables;
            m_checkBareNames = templ->variablesDeclared;
        }
    }

    // An inactive query is treated like a missing one, so callers test for null alone.
    Query* set(int n) const
    {
        Query* q = m_data.dataSet(n);
        return q && q->isActive() ? q : nullptr;
    }

    int rowOf(int n, const Context& ctx) const
    {
        Query* q = set(n);
        if (!q || q->isEmpty())
            return -1;
        // The band's row applies to the band's own dataset only. In a detail band of dataset 1 at
        // row 5, a field of dataset 2 reads that dataset's current row, or its first row when it
        // stands before it.
        if (n == ctx.dataSet && ctx.row >= 0)
            return std::min(ctx.row, q->recordCount() - 1);
        return std::max(0, q->row());
    }

    // Splits "dsN.field", an alias or a plain field name into dataset and field; false for a plain
    // name that is no field of the default dataset.
    bool fieldRef(const QString& name, int defaultSet, int& n, QString& field) const
    {
        static const QRegularExpression qualified(QStringLiteral("^ds([1-4])\\.(.+)$"), QRegularExpression::CaseInsensitiveOption);
        const auto match = qualified.match(name);
        // "ds2.amount" gives dataset 2 and field "amount". The result is true even when the
        // dataset has no such field; the callers look the column up and report it.
        if (match.hasMatch()) {
            n = match.captured(1).toInt();
            field = match.captured(2).trimmed();
            return true;
        }
        if (m_data.resolveAlias(name, n, field))
            return true;
        // Both outputs are set even when the result is false. item() and token() ignore the result
        // and rely on this to look up and report the name.
        n = defaultSet;
        field = name;
        Query* q = set(n);
        return q && q->hasField(field);
    }

    // `written` is the name as the template has it, reported when the dataset lacks the field.
    Value fieldValue(int n, const QString& field, const QString& written, const Context& ctx, const Look& look) const
    {
        Query* q = set(n);
        const int column = q ? q->fieldIndex(field) : -1;
        // Reported before the row is looked at, so a wrong field name shows up even when the
        // dataset is empty.
        if (column < 0)
            unknown(written);
        const int row = rowOf(n, ctx);
        if (column < 0 || row < 0)
            return {};
        return format(q->valueAt(row, column), look);
    }

    Value aggregate(const QString& function, int n, const QString& field, const QString& written, const Context& ctx,
                    const Look& look) const
    {
        Query* q = set(n);
        int from = 0;
        int to = q ? q->recordCount() - 1 : -1;
        // Only the scoped dataset is limited to the group, page or section; a sum over another
        // dataset in the same band takes all of its rows.
        if (n == ctx.scopeSet) {
            from = ctx.from;
            to = ctx.to;
        }
        // The report's own rows (its totals, the balance it carries forward) are neither counted
        // nor summed; a summary over rows that carry their own total prints no second one.
        if (function.compare(QLatin1String("COUNT"), Qt::CaseInsensitive) == 0) {
            // Counts rows, not values: the field is neither looked up nor checked, and an empty
            // value counts too. The item's picture is not applied.
            int count = 0;
            for (int r = from; r <= to; ++r)
                count += isOwnRow(n, r) ? 0 : 1;
            return format(QVariant(double(count)), {});
        }
        const int column = q ? q->fieldIndex(field) : -1;
        if (column < 0)
            unknown(written);
        if (ctx.summary && m_data.ownRowsOf(n).carriesTotal())
            return {};
        double sum = 0;
        // The test on column keeps an unknown field from being read; the sum then stays 0.
        for (int r = from; column >= 0 && r <= to; ++r) {
            if (isOwnRow(n, r))
                continue;
            const QVariant v = q->valueAt(r, column);
            // Text columns are summed by parsing each value; text that is no number adds 0, and so
            // does a null.
            sum += v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble() : v.toDouble();
        }
        // Rounding removes the noise of adding doubles, where 0.1 + 0.2 gives 0.30000000000000004.
        // The flag texts are left out, or a sum would print as one of them.
        return format(QVariant(roundHalfAway(sum, 10)), {look.picture, QString()});
    }

    // The order of the tests decides: null prints blank, then flag texts win over any picture, a
    // date picture over a number, and the rest is plain text. Only the number branch sets
    // `numeric`.
    static Value format(const QVariant& v, const Look& look)
    {
        Value out;
        if (v.isNull())
            return out;
        if (!look.displayValues.isEmpty()) {
            bool on = false;
            if (v.typeId() == QMetaType::Bool) {
                on = v.toBool();
            } else {
                const QString t = Query::valueToString(v).trimmed();
                on = t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t.toDouble() != 0;
            }
            // With "Yes;No" a true value prints "Yes" and a false one "No"; any number other than
            // 0 counts as true.
            out.text = look.displayValues.section(QLatin1Char(';'), on ? 0 : 1, on ? 0 : 1);
            return out;
        }
        const QString& picture = look.picture;
        if (isDatePicture(picture)) {
            out.text = formatDate(picture, v);
            return out;
        }
        bool ok = Query::isNumeric(v);
        double number = ok ? v.toDouble() : 0;
        // A text value is tried as a number when the item has a picture, so "12.5" goes through
        // the picture. If it does not parse, ok becomes false and the text prints unchanged.
        if (!ok && !picture.isEmpty() && v.typeId() == QMetaType::QString && !v.toString().trimmed().isEmpty())
            number = v.toString().trimmed().toDouble(&ok);
        if (ok) {
            out.numeric = true;
            out.number = number;
            out.text = picture.isEmpty() ? Query::valueToString(v.typeId() == QMetaType::QString ? QVariant(number) : v)
                                         : formatFloat(picture, number);
            return out;
        }
        out.text = Query::valueToString(v);
        return out;
    }

    // A bare name: a variable set for this print, a field, or a variable the template declares.
    Value name(const QString& e, const Context& ctx, const Look& look) const
    {
        // Comes first, so a variable that is set hides a field of the same name. A declared
        // variable that is not set ends up blank and is not reported.
        if (m_data.hasVariable(e))
            return {m_data.variable(e)};
        int n = 0;
        QString field;
        if (fieldRef(e, std::max(1, ctx.dataSet), n, field))
            return fieldValue(n, field, e, ctx, look);
        if (!m_declared.contains(e) && m_checkBareNames)
            unknown(e);
        return {};
    }

    // One "[...]" of a text item.
    Value token(const QString& expr, const Context& ctx, const Look& look) const
    {
        const QString e = expr.trimmed();
        // These words are matched in capitals only; "[page]" is looked up as a bare name. SUM and
        // COUNT are matched in either case.
        if (e == QLatin1String("PAGE"))
            return {QString::number(ctx.page), true, double(ctx.page)};
        if (e == QLatin1String("PAGES"))
            return {pagesMark};
        if (e == QLatin1String("DATE"))
            return {QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))};
        if (e == QLatin1String("TIME"))
            return {QTime::currentTime().toString(QStringLiteral("hh:mm"))};
        if (e == QLatin1String("LINE"))
            return {QString::number(ctx.line), true, double(ctx.line)};
        static const QRegularExpression call(QStringLiteral("^(SUM|COUNT)\\s*\\((.*)\\)$"), QRegularExpression::CaseInsensitiveOption);
        const auto match = call.match(e);
        if (match.hasMatch()) {
            int n = 0;
            QString field;
            const QString written = match.captured(2).trimmed();
            fieldRef(written, std::max(1, ctx.dataSet), n, field);
            return aggregate(match.captured(1), n, field, written, ctx, look);
        }
        return name(e, ctx, look);
    }

    // Replaces each "[...]" by its value and copies the text between them. A "[" without a closing
    // "]" prints as it stands, with all that follows it. "[LINE]" alone stays numeric, while "No.
    // [LINE]" is plain text.
    Value text(const QString& text, const Context& ctx, const Look& look) const
    {
        Value out;
        int single = 0;  // a text that is exactly one expression keeps its number
        QString result;
        int pos = 0;
        while (pos < text.size()) {
            const int open = int(text.indexOf(QLatin1Char('['), pos));
            const int close = open < 0 ? -1 : int(text.indexOf(QLatin1Char(']'), open + 1));
            if (open < 0 || close < 0) {
                result += text.mid(pos);
                break;
            }
            result += text.mid(pos, open - pos);
            const Value v = token(text.mid(open + 1, close - open - 1), ctx, look);
            result += v.text;
            if (open == 0 && close == text.size() - 1 && v.numeric) {
                single = 1;
                out.number = v.number;
            }
            pos = close + 1;
        }
        out.text = result;
        out.numeric = single == 1;
        return out;
    }

    Value item(const ReportItem& it, const Context& ctx) const
    {
        // The item's own dataset goes before the band's, for fields and sums. Expressions inside a
        // text item resolve plain names by the band's dataset instead.
        const int defaultSet = it.dataSet > 0 ? it.dataSet : std::max(1, ctx.dataSet);
        const Look look{it.picture, it.displayValues};
        const QString written = it.text.trimmed();
        switch (it.kind) {
        case ReportItemKind::Text:
            return text(it.text, ctx, look);
        case ReportItemKind::Variable:
            if (!m_data.hasVariable(written) && !m_declared.contains(written) && m_checkBareNames)
                unknown(written);
            return {m_data.variable(written)};
        case ReportItemKind::Field: {
            int n = 0;
            QString field;
            fieldRef(written, defaultSet, n, field);
            return fieldValue(n, field, written, ctx, look);
        }
        case ReportItemKind::Sum: {
            int n = 0;
            QString field;
            fieldRef(written, defaultSet, n, field);
            return aggregate(it.function, n, field, written, ctx, look);
        }
        }
        return {};
    }

    // Whether a row of dataset n is one of the report's own; read once per dataset.
    bool isOwnRow(int n, int row) const
    {
        if (n < 1 || n > 4)
            return false;
        std::vector<bool>& own = m_ownRows[size_t(n)];
        // The flag is set even when the dataset has no rule; its list then stays empty and no row
        // counts as the report's own. The datasets must not change while the report is laid out,
        // since the list is not read again.
        if (!m_ownRowsRead[size_t(n)]) {
            m_ownRowsRead[size_t(n)] = true;
            const ReportOwnRows rule = m_data.ownRowsOf(n);
            Query* q = set(n);
            if (q && !rule.isEmpty()) {
                own.assign(size_t(q->recordCount()), false);
                for (int r = 0; r < q->recordCount(); ++r)
                    own[size_t(r)] = rule.isOwnRow(q, r);
            }
        }
        return row >= 0 && size_t(row) < own.size() && own[size_t(row)];
    }

    // Keeps each name once, in the order met, although bands are built many times.
    void unknown(const QString& written) const
    {
        if (!written.isEmpty() && !m_unknown.contains(written))
            m_unknown << written;
    }
    QStringList unknownNames() const { return m_unknown; }

private:
    // A reference, so the data has to outlive the evaluator.
    const ReportData& m_data;
    QStringList m_declared;
    bool m_checkBareNames = true;
    mutable QStringList m_unknown;
    // Indexed by dataset number 1 to 4; entry 0 stays unused.
    mutable std::array<std::vector<bool>, 5> m_ownRows;
    mutable std::array<bool, 5> m_ownRowsRead{};
};

// A band as it prints at one place: its items with their values, boxes relative to the band's top.
struct PrintedBand {
    int bandIndex = -1;
    QVector<ReportOp> ops;
    double height = 0;
};

// Lays out one report and is used for a single run(), since pages, position and serial numbers
// carry on from their last state. m_y is the place of the next band, in millimetres from the top
// of the paper.
class Layout {
public:
    Layout(const ReportTemplate& templ, const ReportData& data) : m_t(templ), m_eval(data, &templ)
    {
        m_out.layout = templ.pageLayout();
        m_pageHeight = templ.pageSizeMM().height();
    }

    PreparedReport run()
    {
        if (m_t.isEmpty())
            return m_out;
        const ReportBand* title = find(ReportBandType::Title);
        m_pageHeader = find(ReportBandType::PageHeader);
        m_pageFooter = find(ReportBandType::PageFooter);

        // The title is handed to the first page only, where it prints above the page header.
        startPage(title);
        for (int i = 0; i < m_t.bands.size(); ++i)
            if (m_t.bands.at(i).type == ReportBandType::Detail)
                section(i);
        for (int i = 0; i < m_t.bands.size(); ++i) {
            const ReportBand& b = m_t.bands.at(i);
            // A summary for dataset 0 closes the whole report. Its scopeSet stays 0, so its sums
            // take all rows; summaries of a dataset are placed by section().
            if (b.type == ReportBandType::Summary && b.dataSet == 0) {
                Context ctx;
                ctx.dataSet = 1;
                place(i, ctx);
            }
        }
        endPage();

        // The count is final only after the last endPage().
        const QString total = QString::number(m_out.pageCount());
        for (ReportPage& page : m_out.pages)
            for (ReportOp& op : page.ops)
                if (op.text.contains(pagesMark))
                    op.text.replace(pagesMark, total);
        m_out.unknownNames = m_eval.unknownNames();
        return m_out;
    }

private:
    const ReportBand* find(ReportBandType type) const
    {
        for (const ReportBand& b : m_t.bands)
            if (b.type == type)
                return &b;
        return nullptr;
    }

    int indexOf(ReportBandType type, int dataSet) const
    {
        for (int i = 0; i < m_t.bands.size(); ++i)
            if (m_t.bands.at(i).type == type && m_t.bands.at(i).dataSet == dataSet)
                return i;
        return -1;
    }

    // The lowest place a band may reach: on paper 297 mm high with a 10 mm margin and an 8 mm
    // footer it is 279.
    double bottom() const
    {
        return m_pageHeight - m_t.margins.bottom() - (m_pageFooter ? m_pageFooter->height : 0);
    }

    void startPage(const ReportBand* title = nullptr)
    {
        m_out.pages.append(ReportPage());
        m_y = m_t.margins.top();
        // From -1 to -2 is an empty range, so the footer of a page without rows sums nothing.
        // Equal values would make it read row -1.
        m_pageFrom.fill(-1);
        m_pageTo.fill(-2);
        Context ctx;
        if (title)
            put(build(int(title - m_t.bands.data()), ctx));
        if (m_pageHeader)
            put(build(int(m_pageHeader - m_t.bands.data()), ctx));
        // Set only while the rows of a section print, so a page begun between sections gets no
        // column header.
        if (m_columnHeader >= 0 && m_t.bands.at(m_columnHeader).repeatOnEveryPage) {
            Context c;
            c.dataSet = m_t.bands.at(m_columnHeader).dataSet;
            put(build(m_columnHeader, c));
        }
        // Marks where the content starts below the headings; ensure() uses it to tell whether the
        // page is still empty.
        m_pageTop = m_y;
    }

    // Has to run before startPage(), which clears the row ranges that the footer's page sums use.
    // The footer goes to its fixed place at the foot of the page, however far the bands reached.
    void endPage()
    {
        if (!m_pageFooter)
            return;
        Context ctx;
        ctx.dataSet = std::max(1, m_pageFooter->dataSet);
        ctx.scopeSet = ctx.dataSet;
        ctx.from = m_pageFrom[ctx.dataSet];
        ctx.to = m_pageTo[ctx.dataSet];
        m_y = m_pageHeight - m_t.margins.bottom() - m_pageFooter->height;
        put(build(int(m_pageFooter - m_t.bands.data()), ctx));
    }

    void newPage()
    {
        endPage();
        startPage();
    }

    // Starts a new page when a band of this height does not fit on the rest of this one; true when
    // it did.
    bool ensure(double height)
    {
        // With the bottom at 279, a band 6 high at 275 moves to a new page. A band that is too
        // high even for an empty page stays where it is, as another page would not help. The 1e-6
        // absorbs rounding in the added heights.
        if (m_y + height > bottom() + 1e-6 && m_y > m_pageTop + 1e-6) {
            newPage();
            return true;
        }
        return false;
    }

    // Prints one detail band for all rows of its dataset: column header, rows with their group
    // headers and footers, then the summary. An empty or missing dataset still gets its column
    // header and summary.
    void section(int detailIndex)
    {
        const ReportBand& detail = m_t.bands.at(detailIndex);
        const int n = detail.dataSet;
        Query* q = m_eval.set(n);
        const int rows = q ? q->recordCount() : 0;
        const int header = indexOf(ReportBandType::ColumnHeader, n);
        const int groupHeader = indexOf(ReportBandType::GroupHeader, n);
        const int groupFooter = indexOf(ReportBandType::GroupFooter, n);
        const int summary = indexOf(ReportBandType::Summary, n);
        QString groupField;
        // The group header's field goes before the footer's. If the dataset lacks the field, the
        // name is reported and the rows print without group bands.
        if (groupHeader >= 0)
            groupField = m_t.bands.at(groupHeader).groupField;
        if (groupField.isEmpty() && groupFooter >= 0)
            groupField = m_t.bands.at(groupFooter).groupField;
        const int groupColumn = q && !groupField.isEmpty() ? q->fieldIndex(groupField.trimmed()) : -1;
        if (q && !groupField.trimmed().isEmpty() && groupColumn < 0)
            m_eval.unknown(groupField.trimmed());
        const auto groupKey = [&](int r) { return Query::valueToString(q->valueAt(r, groupColumn)); };

        Context base;
        base.dataSet = n;
        Context totals = base;
        totals.scopeSet = n;
        totals.from = 0;
        totals.to = rows - 1;
        const auto rowContext = [&](int r) {
            Context ctx = base;
            ctx.row = r;
            ctx.line = r + 1;
            return ctx;
        };
        // What follows the last row and stays on its page: the last group's footer and the summary.
        const auto closingHeight = [&] {
            double h = 0;
            if (rows > 0 && groupColumn >= 0 && groupFooter >= 0)
                h += m_t.bands.at(groupFooter).height;
            if (summary >= 0)
                h += build(summary, totals).height;
            return h;
        };

        if (header >= 0) {
            const PrintedBand titles = build(header, base);
            // Keeps the column header together with the first row, or with the closing bands when
            // there are no rows.
            ensure(titles.height + (rows > 0 ? build(detailIndex, rowContext(0)).height : closingHeight()));
            put(titles);
            // Set after put(); if it were set sooner, a page break in ensure() would repeat the
            // header and put() would print it a second time.
            m_columnHeader = header;
        }
        int groupStart = 0;
        for (int r = 0; r < rows; ++r) {
            // Compares neighbouring rows only, so the dataset has to be sorted by the group field:
            // keys A, A, B, A make three groups. The old group's footer goes first, while
            // groupStart still points at its first row.
            if (groupColumn >= 0 && (r == 0 || groupKey(r) != groupKey(r - 1))) {
                if (r > 0 && groupFooter >= 0)
                    placeGroup(groupFooter, n, groupStart, r - 1, r - 1);
                groupStart = r;
                if (groupHeader >= 0) {
                    // Looks ahead to the end of the group, so that sums in the group header cover
                    // rows not printed yet.
                    int end = r;
                    while (end + 1 < rows && groupKey(end + 1) == groupKey(r))
                        ++end;
                    // Keeps a group header from standing at the foot of a page without a row below
                    // it, judged by the heights in the template.
                    ensure(m_t.bands.at(groupHeader).height + detail.height);
                    placeGroup(groupHeader, n, r, end, r);
                }
            }
            const Context ctx = rowContext(r);
            PrintedBand row = build(detailIndex, ctx);
            bool moved = false;
            // With the bottom at 279, the last row 6 high at 265 and a summary of 10, the end
            // would lie at 281, so the row moves too. It moves only when the page already holds a
            // row of this dataset; otherwise the page left behind would have none.
            if (r == rows - 1 && m_pageFrom[n] >= 0 && m_y + row.height + closingHeight() > bottom() + 1e-6) {
                // The totals would stand alone: the last row goes over with them.
                newPage();
                moved = true;
            } else {
                moved = ensure(row.height);
            }
            // Built again because the page number has changed.
            if (moved)
                row = build(detailIndex, ctx);
            put(row);
            // Noted after the page break, which clears both ends of the range.
            if (m_pageFrom[n] < 0)
                m_pageFrom[n] = r;
            m_pageTo[n] = r;
        }
        if (rows > 0 && groupColumn >= 0 && groupFooter >= 0)
            placeGroup(groupFooter, n, groupStart, rows - 1, rows - 1);
        if (summary >= 0)
            place(summary, totals);
        m_columnHeader = -1;
    }

    // The range feeds the sums, while `row` decides which record plain fields show: the first of
    // the group for a header, the last for a footer.
    void placeGroup(int band, int n, int from, int to, int row)
    {
        Context ctx;
        ctx.dataSet = n;
        ctx.row = row;
        ctx.scopeSet = n;
        ctx.from = from;
        ctx.to = to;
        place(band, ctx);
    }

    // Prints a band at the current place, on a new page when it does not fit on this one.
    void place(int bandIndex, const Context& ctx)
    {
        PrintedBand band = build(bandIndex, ctx);
        if (ensure(band.height))
            band = build(bandIndex, ctx);
        put(band);
    }

    // The band's items with their values for the current page; texts that do not fit their boxes are
    // shrunk, or wrapped with the band grown to hold them.
    PrintedBand build(int bandIndex, Context ctx)
    {
        const ReportBand& band = m_t.bands.at(bandIndex);
        // The page number is the count of pages so far, so a band must be built while its page is
        // the last one. ctx is a copy, and the caller's context stays as it was.
        ctx.page = int(m_out.pages.size());
        ctx.summary = band.type == ReportBandType::Summary;
        if (ctx.dataSet <= 0)
            ctx.dataSet = std::max(1, band.dataSet);
        PrintedBand out;
        out.bandIndex = bandIndex;
        out.height = band.height;
        out.ops.reserve(band.items.size());
        for (const ReportItem& it : band.items) {
            const Value v = m_eval.item(it, ctx);
            ReportOp op;
            // Adds the left margin only; the vertical place stays relative to the band until
            // put().
            op.rect = it.rect.translated(m_t.margins.left(), 0);
            op.text = v.text;
            op.font = it.font;
            op.alignment = it.alignment;
            op.frame = it.frame;
            op.frameWidth = it.frameWidth;
            op.wordWrap = it.wordWrap;
            op.numeric = v.numeric;
            op.number = v.number;
            op.picture = it.picture;
            op.band = band.type;
            op.bandIndex = bandIndex;
            if (!op.text.isEmpty()) {
                const QRectF inner = ReportText::innerRect(op.rect);
                // Numbers are never wrapped, which could split their digits over two lines; they
                // are shrunk to the width like texts without wrapping.
                if (op.wordWrap && !op.numeric) {
                    // Measured a little narrower than the box: a device may draw it a little wider.
                    const double width = inner.width() * 0.98;
                    if (ReportText::width(op.font, op.text) > width || op.text.contains(QLatin1Char('\n'))) {
                        const double needed = ReportText::wrappedHeight(op.font, op.text, width)
                                              + (op.rect.height() - inner.height());
                        // The band has to hold the item's top, the wrapped text with the box's
                        // padding, and the space the template leaves below the item. The highest
                        // need among the items wins.
                        out.height = std::max(out.height, it.rect.top() + needed + std::max(0.0, band.height - it.rect.bottom()));
                    }
                } else {
                    op.fontScale = ReportText::fitScale(op.font, op.text, inner.width());
                }
            }
            out.ops.append(op);
        }
        if (out.height > band.height + 1e-6) {
            // Growth stops at the height between the top margin and the bottom, but the band never
            // gets lower than in the template.
            out.height = std::min(out.height, std::max(band.height, bottom() - m_t.margins.top()));
            const double grow = out.height - band.height;
            for (int i = 0; i < out.ops.size(); ++i)
                if (band.items.at(i).rect.bottom() >= band.height - 0.01)
                    out.ops[i].rect.setHeight(out.ops[i].rect.height() + grow);
        }
        return out;
    }

    // Does not check the room left; callers use ensure() first where it matters. Ops of one
    // printed band share a serial number, which tells two rows of the same detail band apart.
    void put(PrintedBand band)
    {
        ++m_serial;
        ReportPage& page = m_out.pages.last();
        for (ReportOp& op : band.ops) {
            op.rect.translate(0, m_y);
            op.bandSerial = m_serial;
            page.ops.append(op);
        }
        m_y += band.height;
    }

    const ReportTemplate& m_t;
    Evaluator m_eval;
    PreparedReport m_out;
    const ReportBand* m_pageHeader = nullptr;
    const ReportBand* m_pageFooter = nullptr;
    double m_pageHeight = 297;
    double m_y = 0;
    double m_pageTop = 0;
    int m_columnHeader = -1;  // the column header to repeat on a new page, while its rows print
    int m_serial = 0;
    std::array<int, 5> m_pageFrom{};  // rows of each dataset printed on the current page
    std::array<int, 5> m_pageTo{};
};

} // namespace

// An empty template gives a result with the page layout but no pages. Names that could not be
// resolved come back in unknownNames, and the layout goes on with blanks or zeros for them.
PreparedReport prepare(const ReportTemplate& templ, const ReportData& data)
{
    return Layout(templ, data).run();
}

// Evaluates one text outside any layout: PAGE is 1, sums take all rows, and unknown names are
// dropped with the evaluator. Row -1 reads the dataset's current row, and LINE is then 0.
QString evaluate(const QString& text, const ReportData& data, int dataSet, int row)
{
    Context ctx;
    ctx.dataSet = dataSet;
    ctx.row = row;
    ctx.page = 1;
    ctx.line = row + 1;
    return Evaluator(data).text(text, ctx, Look()).text;
}

} // namespace ReportRenderer
