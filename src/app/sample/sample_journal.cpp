#include "app/sample/sample_journal.h"

#include "app/sample/sample_fieldwork.h"
#include "financials/sampling/sample_kinds.h"
#include "platform/data/data_set.h"
#include "platform/data/decimal.h"

namespace quenley {
namespace {

const char* const kJournal = "AD_DOC_DIARY";

struct Invoice
{
    qint64 id;
    Decimal amount;
    QString number;
};

/// The year's sales as the client's ledger exported them: four invoices a month to its five customers, debtors
/// against sales, which add up to the turnover of the trial balance. The last of December, 20417, is the January
/// delivery that the cut-off test found.
std::vector<Invoice> addSalesJournal(SampleDatabase& db, qint64 engagement)
{
    const char* const customers[] = {"Northgate Retail", "Pennine Outfitters", "Aire Valley Mills", "Moorside Textiles",
                                     "Ribble Home Furnishings"};
    constexpr int kInvoices = 48;
    const Decimal turnover(412900);
    std::vector<Invoice> invoices;
    Decimal total;
    for (int index = 0; index < kInvoices; ++index) {
        const bool last = index == kInvoices - 1;
        const int month = index / 4 + 1;
        const QDate day(2025, month, 3 + (index % 4) * 7 + (last ? 5 : 0));
        // Amounts that differ from invoice to invoice, in whole pounds and pence; the last makes up the year's total.
        Decimal amount =
            last ? Decimal(1850) : Decimal::fromUnits(335000 + ((index * 7919) % 23) * 47000 + (index % 3) * 12500, 2);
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
        invoices.push_back({id, amount, number});
    }
    return invoices;
}

/// A monetary-unit sample of the sales at 95% with a precision of 75,000, so an invoice every 25,000 pounds, drawn
/// by the sampling module as its window draws it. The assistant has reviewed the first five invoices it chose, and
/// added the last one of December, which went out before its delivery, as an error.
void drawSample(SampleDatabase& db, qint64 engagement, const std::vector<Invoice>& invoices)
{
    TMonetarySample sample(engagement);
    sample.FieldName = "KONT_SUM";
    sample.SetConfidence(95);
    sample.Precision = Decimal(75000);
    sample.StartValue = Decimal(1000);

    DataSet rows;
    rows.define({}, {Field{"DIARY_ID", FieldType::BigInt}, Field{"KONT_SUM", FieldType::Decimal, 2},
                     Field{"IN_SAMPLE", FieldType::Integer}});
    rows.open();
    for (const Invoice& invoice : invoices)
        rows.append({{"DIARY_ID", invoice.id}, {"KONT_SUM", invoice.amount}, {"IN_SAMPLE", 0}});
    sample.ApplySample(rows, rows.rowIds());

    const Value id = db.scalar("select NEW_SAMPLE_ID from UPDATE_AD_SAMPLES(null, :AUDIT_ID, null, :DATA, :NAME, "
                               ":DESCRIPTION, :TABLE, :TYPE)",
                               {{"AUDIT_ID", engagement},
                                {"DATA", sample.GetAsXML()},
                                {"NAME", "Sales MUS 2025"},
                                {"DESCRIPTION", "Existence and accuracy of the year's sales"},
                                {"TABLE", kJournal},
                                {"TYPE", TMonetarySample::Name()}});
    int reviewed = 0;
    for (size_t position = 0; position < invoices.size(); ++position) {
        const Row row = rows.row(rows.rowIds()[position]);
        const bool error = invoices[position].number == "20417";
        if (!row["IN_SAMPLE"].toBool() && !error)
            continue;
        const bool review = error || reviewed++ < 5;
        db.execute(
            "execute procedure UPDATE_SAMPLE_RECORD(:SAMPLE_ID, :AUDIT_ID, :TABLE, :RECORD_ID, 1, :REVIEWED, "
            ":ERROR, :DESCRIPTION)",
            {{"SAMPLE_ID", id},
             {"AUDIT_ID", engagement},
             {"TABLE", kJournal},
             {"RECORD_ID", invoices[position].id},
             {"REVIEWED", review ? 1 : 0},
             {"ERROR", error ? 1 : 0},
             {"DESCRIPTION", error ? Value("Delivered on 6 January 2026: the sale of the next year.") : Value()}});
    }
}

} // namespace

void addSampleJournal(SampleDatabase& db, SampleDatabase& assistant, const SampleFirm& firm)
{
    drawSample(assistant, firm.engagement, addSalesJournal(db, firm.engagement));
}

} // namespace quenley
