/*
 * Writes a year of sales invoices into the journal, derives VAT log entries from the first quarter
 * of them, and draws and records an audit sample over them all. The list of invoices built while
 * the journal is written carries the row ids, amounts, dates and customers to the two later steps,
 * so the journal has to come first. The amounts follow from a fixed formula rather than from
 * chance, so that repeated runs give the same invoices. The journal and the VAT logs go in through
 * one database object and the sample through the assistant's.
 */
#include "app/sample/sample_journal.h"

#include "app/sample/sample_fieldwork.h"
#include "financials/sampling/sample_kinds.h"
#include "platform/data/data_set.h"
#include "platform/data/decimal.h"

#include <QHash>

namespace quenley {
namespace {

// The name under which the sample and its records refer to the journal; the invoices themselves
// are inserted through the view VIEW_USER_AD_DOC_DIARY.
const char* const kJournal = "AD_DOC_DIARY";

// What the later steps need of a journal row, kept in memory so that they need not read the
// journal back. The id is the DIARY_ID that the insert returned, by which the sample refers to the
// invoice.
struct Invoice
{
    qint64 id;
    Decimal amount;
    QString number;
    QDate day;
    QString customer;
};

/// The year's sales as the client's ledger exported them: four invoices a month to its five customers, debtors
/// against sales, which add up to the turnover of the trial balance. The last of December, 20417, is the January
/// delivery that the cut-off test found.
std::vector<Invoice> addSalesJournal(SampleDatabase& db, qint64 engagement, const SampleYears& years)
{
    const char* const customers[] = {"Northgate Retail", "Pennine Outfitters", "Aire Valley Mills", "Moorside Textiles",
                                     "Ribble Home Furnishings"};
    // Four for each of twelve months. The month is worked out as index / 4 + 1, so a 49th invoice
    // would fall in month 13.
    constexpr int kInvoices = 48;
    const Decimal turnover(412900);
    std::vector<Invoice> invoices;
    Decimal total;
    for (int index = 0; index < kInvoices; ++index) {
        const bool last = index == kInvoices - 1;
        const int month = index / 4 + 1;
        // Invoices fall on the 3rd, 10th, 17th and 24th of each month. The last one, index 47,
        // gets five more days: 3 + 21 + 5 is 29 December.
        const QDate day = years.date(2025, month, 3 + (index % 4) * 7 + (last ? 5 : 0));
        // Amounts that differ from invoice to invoice, in whole pounds and pence; the last makes up the year's total.
        Decimal amount =
            last ? Decimal(1850) : Decimal::fromUnits(335000 + ((index * 7919) % 23) * 47000 + (index % 3) * 12500, 2);
        // The invoice before the last takes whatever the others leave of the turnover, so it must
        // be worked out before its own amount joins the total. The first 46 come to 397,545, which
        // leaves 412,900 - 397,545 - 1,850 = 13,505. As an example of those, index 1 gives 3,350 +
        // 7 * 470 + 125 = 6,765. A change to the formula or the number of invoices moves this
        // balance, which could even turn negative.
        if (index == kInvoices - 2)
            amount = turnover - total - Decimal(1850);
        total = total + amount;
        const QString number = QString::number(20370 + index);
        const qint64 id = insertRow(db, "VIEW_USER_AD_DOC_DIARY",
                                    {{"AUDIT_ID", engagement},
                                     {"DATA_ROW", index + 1},
                                     {"TRANSACTION_NUM", 1000 + index},
                                     {"DOC_NUMBER", number},
                                     {"DOC_DATE", day},
                                     {"DOC_DATE_ACCOUNT", day},
                                     {"DOC_DESC", "Woollen fabric"},
                                     {"DOC_CONTRACTOR", customers[index % 5]},
                                     {"DOC_TYPE", "Invoice"},
                                     {"KONT_ROW", 1},
                                     {"KONT_DT_SMETKA", "1100"},
                                     {"KONT_DT_SMETKA_NAME", "Trade debtors"},
                                     {"KONT_DT_PARTIDA", customers[index % 5]},
                                     {"KONT_SUM_DT", amount},
                                     {"KONT_KT_SMETKA", "4000"},
                                     {"KONT_KT_SMETKA_NAME", "Sales of fabric"},
                                     {"KONT_SUM_KT", amount},
                                     {"KONT_SUM", amount}},
                                    "DIARY_ID")
                              .toInt64();
        invoices.push_back({id, amount, number, day, customers[index % 5]});
    }
    return invoices;
}

/// A monetary-unit sample of the sales at 95% with a precision of 75,000, so an invoice every 25,000 pounds, drawn
/// by the sampling module as its window draws it. The assistant has reviewed the first five invoices it chose, and
/// added the last one of December, which went out before its delivery, as an error.
void drawSample(SampleDatabase& db, qint64 engagement, const std::vector<Invoice>& invoices, const SampleYears& years)
{
    TMonetarySample sample(engagement);
    sample.FieldName = "KONT_SUM";
    sample.SetConfidence(95);
    sample.Precision = Decimal(75000);
    sample.StartValue = Decimal(1000);

    // The sampler works on a data set in memory with just the id, the amount and the mark
    // IN_SAMPLE, which starts at 0 for every invoice.
    DataSet rows;
    rows.define({}, {Field{"DIARY_ID", FieldType::BigInt}, Field{"KONT_SUM", FieldType::Decimal, 2},
                     Field{"IN_SAMPLE", FieldType::Integer}});
    rows.open();
    for (const Invoice& invoice : invoices)
        rows.append({{"DIARY_ID", invoice.id}, {"KONT_SUM", invoice.amount}, {"IN_SAMPLE", 0}});
    // The marks in IN_SAMPLE are read back below to tell which invoices were chosen.
    sample.ApplySample(rows, rows.rowIds());

    const Value id = db.scalar("select NEW_SAMPLE_ID from UPDATE_AD_SAMPLES(null, :AUDIT_ID, null, :DATA, :NAME, "
                               ":DESCRIPTION, :TABLE, :TYPE)",
                               {{"AUDIT_ID", engagement},
                                {"DATA", sample.GetAsXML()},
                                {"NAME", years.text("Sales MUS 2025")},
                                {"DESCRIPTION", "Existence and accuracy of the year's sales"},
                                {"TABLE", kJournal},
                                {"TYPE", TMonetarySample::Name()}});
    // Counts the chosen invoices in journal order, so that the first five are recorded as reviewed
    // and the rest as still to do.
    int reviewed = 0;
    for (size_t position = 0; position < invoices.size(); ++position) {
        // The rows were appended in the order of the invoices, so the same position means the same
        // invoice in both lists.
        const Row row = rows.row(rows.rowIds()[position]);
        // The last invoice, 20370 + 47. It is found by its number, so a new first number or
        // another count of invoices means a change here too.
        const bool error = invoices[position].number == "20417";
        if (!row["IN_SAMPLE"].toBool() && !error)
            continue;
        // For the error the counter is not touched, since the right side of the "or" is then
        // skipped: it is reviewed without taking one of the five places.
        const bool review = error || reviewed++ < 5;
        db.execute("execute procedure UPDATE_SAMPLE_RECORD(:SAMPLE_ID, :AUDIT_ID, :TABLE, :RECORD_ID, 1, :REVIEWED, "
                   ":ERROR, :DESCRIPTION)",
                   {{"SAMPLE_ID", id},
                    {"AUDIT_ID", engagement},
                    {"TABLE", kJournal},
                    {"RECORD_ID", invoices[position].id},
                    {"REVIEWED", review ? 1 : 0},
                    {"ERROR", error ? 1 : 0},
                    {"DESCRIPTION",
                     error ? Value(years.text("Delivered on 6 January 2026: the sale of the next year.")) : Value()}});
    }
}

/// The first quarter's VAT as the client's returns declared it under its own VAT number: its sales invoices at 20% on
/// the journal's amounts, the purchase invoices of its yarn, dyes and power, and both kinds in the log of VAT
/// documents.
void addVatLogs(SampleDatabase& db, qint64 engagement, const std::vector<Invoice>& invoices, const SampleYears& years)
{
    const QString vatID = "GB193847562";
    // Year and month of the document, such as 202501 for January 2025.
    const auto period = [](const QDate& day) { return day.toString("yyyyMM"); };
    // Twenty units with two decimals are 0.20, and the tax is rounded to the penny: 2,843.15 gives
    // 568.63.
    const auto tax = [](const Decimal& base) { return (base * Decimal::fromUnits(20, 2)).rounded(2); };
    // The keys must match the customer names of the sales journal letter for letter; a name not
    // found here would give an empty VAT number without any error.
    const QHash<QString, QString> customerVat{{"Northgate Retail", "GB318440926"},
                                              {"Pennine Outfitters", "GB642017385"},
                                              {"Aire Valley Mills", "GB259873014"},
                                              {"Moorside Textiles", "GB771305268"},
                                              {"Ribble Home Furnishings", "GB486529137"}};
    // Three months of four invoices: the journal is in date order, so its first twelve are January
    // to March.
    constexpr int kQuarter = 12;
    for (int index = 0; index < kQuarter; ++index) {
        const Invoice& invoice = invoices[index];
        const Decimal vat = tax(invoice.amount);
        const Record head{{"AUDIT_ID", engagement},
                          {"VATID", vatID},
                          {"PERIOD", period(invoice.day)},
                          {"DIVISION_CODE", 0},
                          {"SEQUENTAL_NUMBER", index + 1},
                          {"DOCUMENT_TYPE", "01"},
                          {"DOCUMENT_NUMBER", invoice.number},
                          {"DOCUMENT_DATE", invoice.day},
                          {"CONTRACTOR_VATID", customerVat.value(invoice.customer)},
                          {"CONTRACTOR_NAME", invoice.customer},
                          {"ITEMS_DESC", "Woollen fabric"}};
        // The log entry and the document each start from their own copy of the shared fields, so
        // what is set on one does not reach the other.
        Record sale = head;
        for (const auto& [field, amount] : {std::pair{"FIELD_02_10", invoice.amount},
                                            {"FIELD_02_20", vat},
                                            {"FIELD_02_11", invoice.amount},
                                            {"FIELD_02_21", vat}})
            sale.set(field, amount);
        insertRow(db, "VIEW_USER_AD_RD_DDS_PRODAGBI", sale, "ROW_ID");
        Record document = head;
        document.set("ITEMS_DESC", "Sale of woollen fabric");
        document.set("DOCUMENT_KIND", "Sales invoice");
        document.set("DOCUMENT_SUM_BASE", invoice.amount);
        document.set("DOCUMENT_SUM_TAX", vat);
        document.set("DOCUMENT_SUM", invoice.amount + vat);
        insertRow(db, "VIEW_USER_AD_RD_VAT_DOCUMENTS", document, "ROW_ID");
    }
    const struct
    {
        const char* number; ///< the supplier's: the power company's names the day, "E" and yyMMdd
        int month, day;
        const char* supplier;
        const char* vat;
        const char* items;
        // The price before VAT: 612540 is 6,125.40, to which 1,225.08 of tax is added.
        qint64 pence;
    } purchases[] = {
        {"Y-5531", 1, 6, "Bradford Yarn Spinners", "GB407118253", "Worsted yarn", 4126000},
        {"DC/0192", 1, 14, "Calder Dyes and Chemicals", "GB552903174", "Dyes and fixing agents", 612540},
        {"E", 1, 31, "Northern Power Supply", "GB198264407", "Electricity, January", 284315},
        {"Y-5602", 2, 10, "Bradford Yarn Spinners", "GB407118253", "Worsted yarn", 3987500},
        {"E", 2, 28, "Northern Power Supply", "GB198264407", "Electricity, February", 261980},
        {"Y-5688", 3, 12, "Bradford Yarn Spinners", "GB407118253", "Worsted yarn", 4290000},
        {"DC/0241", 3, 18, "Calder Dyes and Chemicals", "GB552903174", "Dyes and fixing agents", 587310},
    };
    // Purchases are numbered from 1 in their own log, apart from the sales.
    int sequence = 0;
    for (const auto& purchase : purchases) {
        const QDate day = years.date(2025, purchase.month, purchase.day);
        // The comparison is of the text, not of the pointers. The electricity bill of 31 January
        // 2025 becomes E250131, and moves with the year of work as its date does.
        const QString number = purchase.number == QLatin1String("E") ? "E" + day.toString("yyMMdd") : purchase.number;
        const Decimal base = Decimal::fromUnits(purchase.pence, 2);
        const Decimal vat = tax(base);
        const Record head{{"AUDIT_ID", engagement},
                          {"VATID", vatID},
                          {"PERIOD", period(day)},
                          {"DIVISION_CODE", 0},
                          {"SEQUENTAL_NUMBER", ++sequence},
                          {"DOCUMENT_TYPE", "01"},
                          {"DOCUMENT_NUMBER", number},
                          {"DOCUMENT_DATE", day},
                          {"CONTRACTOR_VATID", purchase.vat},
                          {"CONTRACTOR_NAME", purchase.supplier},
                          {"ITEMS_DESC", purchase.items}};
        Record bought = head;
        // The tax base and the tax with full credit.
        bought.set("FIELD_03_31", base);
        bought.set("FIELD_03_41", vat);
        insertRow(db, "VIEW_USER_AD_RD_DDS_POKUPKI", bought, "ROW_ID");
        Record document = head;
        // The log of documents holds both kinds, so purchases go on after the twelve sales there:
        // the first is 13 and the seventh 19.
        document.set("SEQUENTAL_NUMBER", kQuarter + sequence);
        document.set("DOCUMENT_KIND", "Purchase invoice");
        document.set("DOCUMENT_SUM_BASE", base);
        document.set("DOCUMENT_SUM_TAX", vat);
        document.set("DOCUMENT_SUM", base + vat);
        insertRow(db, "VIEW_USER_AD_RD_VAT_DOCUMENTS", document, "ROW_ID");
    }
}

} // namespace

// The sample is drawn last and through the assistant's own database object, so that it is recorded
// as her work, while the invoices and the VAT logs are written through the other.
void addSampleJournal(SampleDatabase& db, SampleDatabase& assistant, const SampleFirm& firm)
{
    const std::vector<Invoice> invoices = addSalesJournal(db, firm.engagement, firm.years);
    addVatLogs(db, firm.engagement, invoices, firm.years);
    drawSample(assistant, firm.engagement, invoices, firm.years);
}

} // namespace quenley
