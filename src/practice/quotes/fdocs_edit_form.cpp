/*
 * Runs the editor for a document made of one header and its priced lines, with the SQL and column
 * names supplied by FKind. The base constructor defines the lists and the lines, and a derived
 * constructor completes the set by calling DefineHeader. On loading, the header comes first,
 * because its client decides which contacts are listed and its price list and date decide which
 * prices are read. Line sums are not kept here but calculated from mtPrices whenever they are
 * asked for. Saving settles pending edits in memory, checks and numbers the lines, then writes
 * through WriteTransaction and keeps the resulting key in FID.
 */
#include "practice/quotes/fdocs_edit_form.h"

#include "core/database/vel_dm.h"
#include "platform/data/value_format.h"
#include "platform/system/error.h"
#include "platform/widgets/busy.h"

namespace quenley {
namespace {

// A null parameter lists all clients, a set one just that client, so an editor opened for one
// client offers no other.
const Sql kContractors{"select CONTRACTOR_ID, CONTRACTOR_NAME from VIEW_CRM_CONTRACTORS "
                       "where :CONTRACTOR_ID is null or CONTRACTOR_ID = :CONTRACTOR_ID order by CONTRACTOR_NAME"};
const Sql kContacts{"select EMPLOYEE_ID, EMPLOYEE_NAME, EMPLOYEE_POSITION, EMPLOYEE_EMAIL, EMPLOYEE_PHONE "
                    "from VIEW_CRM_CONTRACTOR_EMPLOYEES where CONTRACTOR_ID = :CONTRACTOR_ID order by EMPLOYEE_NAME"};
const Sql kPricelists{"select PRICELIST_ID, PRICELIST_NAME, PRICELIST_CURRENCY from VIEW_CRM_PRICELISTS "
                      "order by PRICELIST_NAME"};
// The prices that the document's lines take: its own list's, on its own date.
const Sql kPrices{"select PRODUCT_ID, PRODUCT_CODE, PRODUCT_NAME, PRODUCT_PRICE, PRODUCT_QTY, PRODUCT_MIN_QTY, "
                  "PRODUCT_PRICE_CALC from GET_CRM_PRODUCT_PRICES(:PRICELIST_ID, null, :PRICE_DATE) "
                  "where PRODUCT_TYPE <> 0 order by PRODUCT_NAME"};

Decimal DecimalOf(const Value& value)
{
    return value.isNull() ? Decimal() : value.toDecimal();
}

} // namespace

Value LineSum(const Value& quantity, const Value& price, const Value& priceQuantity, const Value& minimumQuantity)
{
    // Null rather than zero, so that a missing price stays distinguishable from a price of 0,
    // which is valid and gives a sum of 0.
    if (price.isNull())
        return {};
    // Rounding comes before the zero test: a quantity of 0.00004 becomes 0 here and is then
    // replaced by 1, so the division below has no zero divisor.
    Decimal per = DecimalOf(priceQuantity).rounded(4);
    if (per.isZero())
        per = Decimal(1);
    // A missing minimum counts as zero, which also means that a negative quantity gives a base of
    // 0.
    const Decimal base = std::max(DecimalOf(quantity), DecimalOf(minimumQuantity));
    // With a quantity of 3, a minimum of 5 and a price of 10 for 4 pieces, the base is 5 and the
    // sum is 5 * 10 / 4 = 12.50. Rounding to cents waits until the end.
    return (base * price.toDecimal() / per).rounded(2);
}

Decimal Discounted(const Decimal& sum, int discount)
{
    // 15 percent off 19.99 is 19.99 * 85 / 100 = 16.9915, rounded to 16.99.
    return (sum * Decimal(100 - discount) / Decimal(100)).rounded(2);
}

// The header table is left undefined here, since its lookups may refer to tables of the derived
// class, which do not exist until this constructor has finished. The derived constructor therefore
// has to call DefineHeader. `kind` is moved from, so the body reads FKind.
TFDocsEditForm::TFDocsEditForm(const TWindowInfo& info, TFDocsKind kind, qint64 id, const Value& contractorID)
    : TTemplatePDBSDIForm(info),
      ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      WriteTransaction(VelDM->cnVel),
      mtContractors(ReadTransaction),
      mtContacts(ReadTransaction),
      mtPricelists(ReadTransaction),
      mtPrices(ReadTransaction),
      mtHeader(ReadTransaction, WriteTransaction),
      mtLines(ReadTransaction, WriteTransaction),
      acPrint(this, "acPrint", tr("Print"), "print", [this] { GetReportTemplate()->ShowReports(); }),
      FKind(std::move(kind)),
      FID(id),
      FFixedContractor(contractorID)
{
    mtContractors.define({.select = kContractors},
                         {Field{"CONTRACTOR_ID", FieldType::BigInt}, Field{"CONTRACTOR_NAME", tr("Client")}});
    mtContractors.setReadOnly(true);
    mtContacts.define({.select = kContacts},
                      {Field{"EMPLOYEE_ID", FieldType::BigInt}, Field{"EMPLOYEE_NAME", tr("Name")},
                       Field{"EMPLOYEE_POSITION", tr("Position")}, Field{"EMPLOYEE_EMAIL", tr("E-Mail")},
                       Field{"EMPLOYEE_PHONE", tr("Phone")}});
    mtContacts.setReadOnly(true);
    // Lookups open these as soon as a field is shown: until the header is loaded they list nothing.
    mtContacts.setParam("CONTRACTOR_ID", Value());
    mtContractors.setParam("CONTRACTOR_ID", Value());
    mtPricelists.define({.select = kPricelists},
                        {Field{"PRICELIST_ID", FieldType::BigInt}, Field{"PRICELIST_NAME", tr("Pricelist")}});
    mtPricelists.setReadOnly(true);
    mtPrices.define({.select = kPrices}, {Field{"PRODUCT_ID", FieldType::BigInt}, Field{"PRODUCT_CODE", tr("Code")},
                                          Field{"PRODUCT_NAME", tr("Product")},
                                          Field{"PRODUCT_PRICE", tr("Price"), FieldType::Decimal, 4}.money()});
    mtPrices.setReadOnly(true);
    mtPrices.setParams({{"PRICELIST_ID", Value()}, {"PRICE_DATE", Value()}});
    // A new document's header and first lines, which the window fills in as it loads, are no change of the user's.
    TrackChanges({&mtHeader, &mtLines});

    // Looks the price up at each call, so the calculated fields follow mtPrices when it is
    // reopened. A line without a price yields null. The lambdas end up in field definitions that
    // outlive this constructor, hence the captures by value.
    const auto price = [this](const Row& line, const char* field) {
        const Row found = PriceOf(line);
        return found ? found[field] : Value();
    };
    const auto calculated = [price](const Row& line) {
        // PRODUCT_QTY appears twice with different meanings: in the line it is the quantity
        // ordered, in the price row the quantity that the price is for.
        return LineSum(line["PRODUCT_QTY"], price(line, "PRODUCT_PRICE"), price(line, "PRODUCT_QTY"),
                       price(line, "PRODUCT_MIN_QTY"));
    };
    // LINE_NO is the shown position counted from 1, whereas the stored ITEM_NO counts from 0 and
    // is brought up to date in DoSaveData.
    mtLines.define(
        {.select = FKind.Lines,
         .key = {"ITEM_ID"},
         .insert = FKind.AddLine,
         .update = FKind.UpdateLine,
         .remove = FKind.DeleteLine,
         .cached = true},
        {Field{"ITEM_ID", FieldType::BigInt}.hidden(), Field{FKind.Key, FieldType::BigInt}.hidden(),
         Field{"ITEM_NO", FieldType::Integer}.hidden(),
         Field{"LINE_NO", "№", FieldType::Integer}.calculated(
             [](const Row& line) { return Value(line.dataSet().positionOf(line.id()) + 1); }),
         Field{"PRODUCT_ID", tr("Product"), FieldType::BigInt}.required().lookup(
             mtPrices, "PRODUCT_ID", "PRODUCT_NAME", {"PRODUCT_CODE", "PRODUCT_NAME", "PRODUCT_PRICE"}),
         Field{"PRODUCT_QTY", tr("Qty"), FieldType::Decimal, 2}.required().initially(Decimal(1)),
         Field{"PRODUCT_DISCOUNT", tr("% Discount"), FieldType::Integer}.required().initially(0).range(
             0, 100, tr("A discount is from 0 to 100 percent.")),
         Field{"PRODUCT_UNPRICE", tr("Price"), FieldType::Decimal, 4}.money().calculated(
             [price](const Row& line) { return price(line, "PRODUCT_PRICE"); }),
         Field{"PRODUCT_PRICE_QTY", tr("Price for"), FieldType::Decimal, 2}.calculated(
             [price](const Row& line) { return price(line, "PRODUCT_QTY"); }),
         Field{"PRODUCT_PRICE_MINQTY", tr("Min. quantity"), FieldType::Decimal, 2}.calculated(
             [price](const Row& line) { return price(line, "PRODUCT_MIN_QTY"); }),
         Field{"PRODUCT_CALCULATED_PRICE", tr("Calculated sum"), FieldType::Decimal, 2}.money().calculated(calculated),
         Field{"PRODUCT_TOTAL_SUM", tr("Sum with discount"), FieldType::Decimal, 2}.money().calculated(
             [calculated](const Row& line) {
                 const Value sum = calculated(line);
                 return sum.isNull() ? Value() : Value(Discounted(sum.toDecimal(), line["PRODUCT_DISCOUNT"].toInt()));
             }),
         Field{"PRODUCT_SUM", FieldType::Decimal, 2}.hidden(),
         Field{"PRODUCT_NOTE", tr("Note"), FieldType::String, 255}});
    mtLines.setReadOnly(ReadOnly);
    // The key is supplied when a line is written, not when it is added, because a new document has
    // none until its header is inserted. SavedID then returns the key that the insert brought
    // back.
    mtLines.beforeWrite.add([this](const Change&, Query& statement) { statement.set(Record{{FKind.Key, SavedID()}}); });
    // A line needs its document: a new one is written first within the same save.
    mtLines.beforeInsert.add([this] {
        if (mtHeader.isEditing())
            mtHeader.post();
    });
}

void TFDocsEditForm::DefineHeader(std::vector<Field> own)
{
    std::vector<Field> fields{Field{FKind.Key, FieldType::BigInt}.hidden(),
                              // The key that the server gave a new document, which its lines are written with.
                              Field{"NEW_" + FKind.Key, FieldType::BigInt}.hidden(),
                              Field{FKind.DateField, tr("Date"), FieldType::Date}.required(),
                              Field{"CONTRACTOR_ID", tr("Client"), FieldType::BigInt}.required().lookup(
                                  mtContractors, "CONTRACTOR_ID", "CONTRACTOR_NAME"),
                              Field{"CONTRACTOR_NAME", tr("Client"), FieldType::String, 255}.lookedUp(
                                  "CONTRACTOR_ID", mtContractors, "CONTRACTOR_ID", "CONTRACTOR_NAME"),
                              Field{"PRICELIST_ID", tr("Pricelist"), FieldType::BigInt}.required().lookup(
                                  mtPricelists, "PRICELIST_ID", "PRICELIST_NAME")};
    std::move(own.begin(), own.end(), std::back_inserter(fields));
    // No remove statement is given: the editor adds and changes documents but does not delete
    // them.
    mtHeader.define({.select = FKind.Header,
                     .key = {FKind.Key},
                     .insert = FKind.AddHeader,
                     .update = FKind.UpdateHeader,
                     .cached = true},
                    std::move(fields));
    mtHeader.setReadOnly(ReadOnly);
    // The call is virtual, so the lists that a derived class keeps by client follow the change as
    // well.
    mtHeader.onChange("CONTRACTOR_ID", [this] { ContractorChanged(); });
    mtHeader.onChange("PRICELIST_ID", [this] { ReloadPrices(); });
    mtHeader.onChange(FKind.DateField, [this] { ReloadPrices(); });
}

Grid TFDocsEditForm::LinesGrid()
{
    return Grid{dgLines, mtLines}
        .columns({GridColumn{"LINE_NO"}.width(30), GridColumn{"PRODUCT_ID"}.width(220).count(), "PRODUCT_QTY",
                  "PRODUCT_DISCOUNT", "PRODUCT_UNPRICE", GridColumn{"PRODUCT_PRICE_QTY"}.hidden(),
                  GridColumn{"PRODUCT_PRICE_MINQTY"}.hidden(), GridColumn{"PRODUCT_CALCULATED_PRICE"}.sum(),
                  GridColumn{"PRODUCT_TOTAL_SUM"}.sum(), GridColumn{"PRODUCT_NOTE"}.stretch()})
        .navigator()
        .newItemRow();
}

void TFDocsEditForm::ContractorChanged()
{
    // Without a header or a client the parameter is null, which equals nothing in SQL, so the list
    // comes out empty.
    mtContacts.open({{"CONTRACTOR_ID", mtHeader.isEmpty() ? Value() : mtHeader["CONTRACTOR_ID"]}});
}

void TFDocsEditForm::ReloadPrices()
{
    if (mtHeader.isEmpty())
        return;
    // Replaces the rows that PriceOf searches. Price list and date together determine a price, so
    // a change of either leads here.
    mtPrices.open({{"PRICELIST_ID", mtHeader["PRICELIST_ID"]}, {"PRICE_DATE", mtHeader[FKind.DateField]}});
    // Nothing in mtLines has changed, just the prices behind its calculated columns, so the grid
    // has to be prompted explicitly.
    dgLines.refilter();
}

Row TFDocsEditForm::PriceOf(const Row& line) const
{
    // DoLoadData opens the lines before the prices, so a calculated field may be asked for while
    // mtPrices is still closed. The empty row becomes a null price and a null sum.
    if (!mtPrices.isOpen() || line["PRODUCT_ID"].isNull())
        return {};
    return mtPrices.find("PRODUCT_ID", line["PRODUCT_ID"]);
}

void TFDocsEditForm::CheckPrices() const
{
    // Stops at the first line without a price. The test is for null, so a price of 0 passes.
    for (const Row& line : mtLines.rows())
        if (line["PRODUCT_UNPRICE"].isNull())
            throw Error(
                tr("\"%1\" has no price in the pricelist \"%2\" on %3. Enter its price, or choose another "
                   "pricelist or date.")
                    .arg(line.text("PRODUCT_ID"), mtHeader.text("PRICELIST_ID"), mtHeader.text(FKind.DateField)));
}

Value TFDocsEditForm::SavedID() const
{
    // A save that failed after the document was added is rolled back, and the next one adds it again under a new key.
    const Value added = mtHeader.isEmpty() ? Value() : mtHeader["NEW_" + FKind.Key];
    // A key fresh from an insert wins over FID. An existing document with FID 42 has a null NEW_
    // column and yields 42; an unsaved one with FID 0 yields null.
    return !added.isNull() ? added : FID > 0 ? Value(FID) : Value();
}

void TFDocsEditForm::DoLoadData()
{
    const WaitCursor wait;
    // Stays open until UnloadData, so the lists, the header and the later price lookups share one
    // transaction.
    if (!ReadTransaction.isActive())
        ReadTransaction.start();
    mtContractors.open({{"CONTRACTOR_ID", FFixedContractor}});
    mtPricelists.open();
    mtHeader.open({{FKind.Key, FID}});
    mtLines.open({{FKind.Key, FID}});
    // A reader gets no new document: it could not be saved.
    if (mtHeader.isEmpty() && !ReadOnly) {
        // The order matters: the date and the fixed client are set after NewHeader's values and so
        // replace any that it supplied.
        Record values = NewHeader();
        values.set(FKind.DateField, QDate::currentDate());
        if (!FFixedContractor.isNull())
            values.set("CONTRACTOR_ID", FFixedContractor);
        // Posted only once the required fields are filled in.
        mtHeader.append();
        mtHeader.setValues(values);
    }
    // Both calls take their parameters from the header, so it has to be loaded or filled in by
    // now.
    ContractorChanged();
    ReloadPrices();
    // An existing document whose lines were all removed stays empty; starting lines are for new
    // documents.
    if (FID < 1 && mtLines.isEmpty() && !ReadOnly)
        for (const Record& line : NewLines())
            mtLines.append(line);
}

void TFDocsEditForm::DoSaveData()
{
    // Pending edits are posted first, so that the price check and the numbering below see the
    // values as typed.
    if (mtHeader.isEditing())
        mtHeader.post();
    if (mtLines.isEditing())
        mtLines.post();
    CheckPrices();
    // The lines are numbered in the order they are shown.
    int number = 0;
    for (const Row& row : mtLines.rows()) {
        if (row["ITEM_NO"].isNull() || row["ITEM_NO"].toInt() != number)
            mtLines.update(row.id(), {{"ITEM_NO", number}});
        ++number;
    }
    SaveScope save(WriteTransaction);
    // Another price list or date prices the stored lines again on the server, so the removed ones go first. One that a
    // colleague deleted meanwhile is refused rather than taken off as deleted by this user.
    for (const Change& change : mtLines.changes())
        if (change.kind == ChangeKind::Delete) {
            // FID serves here instead of SavedID(): a line that is already stored belongs to a
            // document that already has its key.
            WriteTransaction.executeOnRow(FKind.DeleteLine,
                                          {{"OLD_ITEM_ID", change.row.oldValue("ITEM_ID")}, {FKind.Key, FID}});
            // Marks the row as already deleted on the server, so that applyUpdates does not delete
            // it a second time.
            mtLines.deletedAhead(change.row.id());
        }
    // The header goes before the lines, whose statements need the key that its insert returns.
    applyUpdates({&mtHeader, &mtLines});
    // Set last, so a save that throws leaves FID as it was. From here on a new document counts as
    // an existing one.
    FID = SavedID().toInt64();
}

void TFDocsEditForm::UnloadData()
{
    TTemplatePDBSDIForm::UnloadData();
    // The tables are closed before the transactions that they read through are ended.
    for (DataSet* table : {&mtLines, &mtHeader, &mtPrices, &mtPricelists, &mtContacts, &mtContractors})
        table->close();
    // A write transaction still active at this point belongs to a save that did not complete, so
    // its work is discarded.
    if (WriteTransaction.isActive())
        WriteTransaction.rollback();
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
}

std::unique_ptr<TReportTemplate> TFDocsEditForm::GetReportTemplate()
{
    // The report is fed from the tables in memory, so it shows unsaved edits too, including the
    // value being typed. Posting puts them in the cache; the server gets them in DoSaveData.
    if (mtHeader.isEditing())
        mtHeader.post();
    if (mtLines.isEditing())
        mtLines.post();
    auto report = std::make_unique<TReportTemplate>("CRM", FKind.ReportType);
    report->DatasetList.AddDataSet(mtHeader, FKind.HeaderName, FKind.HeaderName);
    report->DatasetList.AddDataSet(mtLines, FKind.LinesName, FKind.LinesName);
    report->DatasetList.AddDataSet(mtContacts, "ContractorEmployees", "ContractorEmployees");
    // Lets a derived class add its own tables after the common three.
    AddReportData(*report);
    return report;
}

void TFDocsEditForm::AddReportData(TReportTemplate&) {}

} // namespace quenley
