/*
 * Describes the four ledgers as data: for each its table, view, key, generator, import type and
 * columns in window order. Small helpers turn a name and a caption into a typed column; Journal,
 * Purchases, Sells and Documents assemble these into a TLedgerInfo, the three VAT logs starting
 * from the shared VatHead. LedgerInfo builds all four at its first call and hands out references.
 * TLedgerForm makes its dataset fields, grid columns and select from the same list, so each name
 * here must be a column of the ledger's view.
 */
#include "financials/ledgers/ledger_columns.h"

#include <QCoreApplication>

namespace quenley {
namespace {

// Looks the text up under the fixed context "TLedgerColumns", which translation files must use for
// these captions; without a translation the text comes back as it is.
QString tr(const char* text)
{
    return QCoreApplication::translate("TLedgerColumns", text);
}

TLedgerColumn Text(const char* name, const QString& caption, int size)
{
    return {name, caption, FieldType::String, size};
}

// Two decimals and the Money flag, which gives the field its money format and the grid column a
// total; Number leaves the flag off and gets neither.
TLedgerColumn Amount(const char* name, const QString& caption)
{
    return {name, caption, FieldType::Decimal, 2, true};
}

TLedgerColumn Number(const char* name, const QString& caption)
{
    return {name, caption, FieldType::Decimal, 4};
}

TLedgerColumn Whole(const char* name, const QString& caption, FieldType type = FieldType::BigInt)
{
    return {name, caption, type};
}

TLedgerColumn Day(const char* name, const QString& caption)
{
    return {name, caption, FieldType::Date};
}

// Gives the columns of one side of an entry, under a band caption such as "Debit|Account". The
// names have to be literals or otherwise outlive the table, since TLedgerColumn keeps a bare const
// char*: one put together in a local QString would dangle once this returns.
std::vector<TLedgerColumn> Side(bool debit)
{
    const QString band = (debit ? tr("Debit") : tr("Credit")) + '|';
    if (debit)
        return {Text("KONT_DT_SMETKA", band + tr("Account"), 20),
                Text("KONT_DT_SMETKA_NAME", band + tr("Account name"), 150),
                Text("KONT_DT_PARTIDA_SHIF", band + tr("Batch code"), 20),
                Text("KONT_DT_PARTIDA", band + tr("Batch"), 150),
                Text("KONT_DT_PARTIDA_SHIF2", band + tr("Batch 2 code"), 20),
                Text("KONT_DT_PARTIDA2", band + tr("Batch 2"), 150),
                Amount("KONT_SUM_DT", band + tr("Sum"))};
    return {Text("KONT_KT_SMETKA", band + tr("Account"), 20),
            Text("KONT_KT_SMETKA_NAME", band + tr("Account name"), 150),
            Text("KONT_KT_PARTIDA_SHIF", band + tr("Batch code"), 20),
            Text("KONT_KT_PARTIDA", band + tr("Batch"), 150),
            Text("KONT_KT_PARTIDA_SHIF2", band + tr("Batch 2 code"), 20),
            Text("KONT_KT_PARTIDA2", band + tr("Batch 2"), 150),
            Amount("KONT_SUM_KT", band + tr("Sum"))};
}

TLedgerInfo Journal()
{
    std::vector<TLedgerColumn> columns{Whole("DATA_ROW", tr("Data row")),
                                       Whole("TRANSACTION_NUM", tr("Transaction ID")),
                                       Text("DOC_NUMBER", tr("Document number"), 60),
                                       Day("DOC_DATE", tr("Date")),
                                       Day("DOC_DATE_ACCOUNT", tr("Date of entry")),
                                       Text("DOC_DESC", tr("Note / Description"), 255),
                                       Text("DOC_CONTRACTOR", tr("Client"), 60),
                                       Text("DOC_CONTRACTOR_VAT", tr("Client UIC/VAT ID"), 20),
                                       Text("DOC_TYPE", tr("Document type"), 30),
                                       Whole("KONT_ROW", tr("Document row №")),
                                       Text("KONT_SMETKA", tr("Account"), 20),
                                       Text("KONT_SMETKA_NAME", tr("Account name"), 150)};
    // Debit columns come before credit ones. The vector that Side returns lives until the inner
    // loop ends, so its elements can be moved out.
    for (bool debit : {true, false})
        for (TLedgerColumn& each : Side(debit))
            columns.push_back(std::move(each));
    for (TLedgerColumn each :
         {Amount("KONT_SUM", tr("Sum")), Number("KONT_QTY", tr("Quantity")), Text("KONT_MEASURE", tr("Measure"), 150),
          Number("KONT_VPA", tr("Unit price")), Text("FILE_NUMBER", tr("File number"), 20),
          Whole("POSITION_IN_FILE", tr("Position in file"), FieldType::Integer)})
        columns.push_back(std::move(each));
    const QString band = tr("User field");
    columns.push_back(Text("USER_FIELD_V1", band + '|' + tr("1 Text"), 255));
    columns.push_back(Text("USER_FIELD_V2", band + '|' + tr("2 Text"), 255));
    columns.push_back(Text("USER_FIELD_V3", band + '|' + tr("3 Text"), 255));
    columns.push_back(Number("USER_FIELD_N1", band + '|' + tr("1 Float number")));
    columns.push_back(Number("USER_FIELD_N2", band + '|' + tr("2 Float number")));
    columns.push_back(Number("USER_FIELD_N3", band + '|' + tr("3 Float number")));
    columns.push_back(Whole("USER_FIELD_I1", band + '|' + tr("1 Integer number"), FieldType::Integer));
    columns.push_back(Whole("USER_FIELD_I2", band + '|' + tr("2 Integer number"), FieldType::Integer));
    columns.push_back(Whole("USER_FIELD_I3", band + '|' + tr("3 Integer number"), FieldType::Integer));
    // The empty last member leaves Amounts without names: the sums of a new journal row start
    // empty and not at 0, and a typed 0 counts as an entry in the form's HoldsNoEntry.
    return {TLedgerKind::OperationsLog, "AD_DOC_DIARY",  "VIEW_USER_AD_DOC_DIARY", "DIARY_ID",
            "GEN_AD_DOC_DIARY_ID",      "OperationsLog", std::move(columns),       {}};
}

/// The head of a VAT log; the purchases and sales logs caption their columns with the ledger's codes.
std::vector<TLedgerColumn> VatHead(const char* prefix, int descriptionSize)
{
    const bool coded = prefix != nullptr;
    const auto caption = [&](const QString& text, int code) {
        // The code is padded to two digits: "Type" with 5 and the prefix "03" gives "Type|03-05".
        // Without a prefix the text stands alone and the code is ignored.
        return coded ? QString("%1|%2-%3").arg(text, prefix).arg(code, 2, 10, QChar('0')) : text;
    };
    const int first = coded && QByteArrayView(prefix) == "03" ? 1 : 0;
    // The purchases log numbers its period 03-01 and its VAT number 03-02; the sales log 02-01 and 02-00.
    const bool purchases = first == 1;
    // From the division on, the sales codes run one behind the purchases codes: the division is
    // 03-03 but 02-02, the description 03-10 but 02-09.
    const int shift = purchases ? 0 : -1;
    return {
        Text("VATID", caption(tr("VAT ID"), purchases ? 2 : 0), 15),
        Text("PERIOD", caption(tr("Period"), 1), 6),
        Whole("DIVISION_CODE", caption(coded ? tr("Division code") : tr("Division"), 3 + shift), FieldType::Integer),
        Whole("SEQUENTAL_NUMBER", caption(tr("Seq №"), 4 + shift)),
        Text("DOCUMENT_TYPE", caption(tr("Type"), 5 + shift), 2),
        Text("DOCUMENT_NUMBER", caption(tr("Document №"), 6 + shift), 20),
        Day("DOCUMENT_DATE", caption(tr("Date"), 7 + shift)),
        Text("CONTRACTOR_VATID", caption(tr("Client VAT ID"), 8 + shift), 15),
        Text("CONTRACTOR_NAME", caption(tr("Client name"), 9 + shift), 50),
        Text("ITEMS_DESC", caption(tr("Description"), 10 + shift), descriptionSize)};
}

TLedgerInfo Purchases()
{
    std::vector<TLedgerColumn> columns = VatHead("03", 30);
    QStringList amounts;
    for (const char* name :
         {"FIELD_03_30", "FIELD_03_31", "FIELD_03_41", "FIELD_03_32", "FIELD_03_42", "FIELD_03_43", "FIELD_03_44"}) {
        // Cuts off the six characters of "FIELD_" and turns the underscore into a dash, so
        // "FIELD_03_30" is captioned "03-30"; names in this list have to start with that prefix.
        columns.push_back(Amount(name, QString(name).mid(6).replace('_', '-')));
        amounts << name;
    }
    columns.push_back(Text("FIELD_03_45", "03-45", 2));
    return {TLedgerKind::VatPurchases,
            "AD_RD_DDS_POKUPKI",
            "VIEW_USER_AD_RD_DDS_POKUPKI",
            "ROW_ID",
            "GEN_AD_RD_DDS_POKUPKI_ID",
            "VatPurchasesLog",
            std::move(columns),
            amounts};
}

TLedgerInfo Sells()
{
    std::vector<TLedgerColumn> columns = VatHead("02", 30);
    // An empty text leaves a column captioned by its code alone, with no band: FIELD_02_10 becomes
    // "Total tax base|02-10", FIELD_02_26 just "02-26".
    const std::vector<std::pair<const char*, QString>> named{{"FIELD_02_10", tr("Total tax base")},
                                                             {"FIELD_02_20", tr("Total tax")},
                                                             {"FIELD_02_11", tr("Tax base 20%")},
                                                             {"FIELD_02_21", tr("Tax 20%")},
                                                             {"FIELD_02_12", tr("Tax base ICA")},
                                                             {"FIELD_02_26", {}},
                                                             {"FIELD_02_22", {}},
                                                             {"FIELD_02_23", {}},
                                                             {"FIELD_02_13", tr("Tax base 9%")},
                                                             {"FIELD_02_24", tr("Tax 9%")},
                                                             {"FIELD_02_14", {}},
                                                             {"FIELD_02_15", {}},
                                                             {"FIELD_02_16", {}},
                                                             {"FIELD_02_17", {}},
                                                             {"FIELD_02_18", {}},
                                                             {"FIELD_02_19", {}},
                                                             {"FIELD_02_25", {}}};
    QStringList amounts;
    for (const auto& [name, text] : named) {
        const QString code = QString(name).mid(6).replace('_', '-');
        columns.push_back(Amount(name, text.isEmpty() ? code : text + '|' + code));
        amounts << name;
    }
    columns.push_back(Text("FIELD_02_27", "02-27", 2));
    return {TLedgerKind::VatSells,
            "AD_RD_DDS_PRODAGBI",
            "VIEW_USER_AD_RD_DDS_PRODAGBI",
            "ROW_ID",
            "GEN_AD_RD_DDS_PRODAGBI_ID",
            "VatSellsLog",
            std::move(columns),
            amounts};
}

TLedgerInfo Documents()
{
    std::vector<TLedgerColumn> columns = VatHead(nullptr, 255);
    // Index 5 is the place of DOCUMENT_NUMBER in VatHead, so the kind lands between the type and
    // the number. A change of order in VatHead has to be matched here.
    columns.insert(columns.begin() + 5, Text("DOCUMENT_KIND", tr("Kind"), 30));
    columns.push_back(Amount("DOCUMENT_SUM_BASE", tr("Sum Base")));
    columns.push_back(Amount("DOCUMENT_SUM_TAX", tr("Sum Tax")));
    columns.push_back(Amount("DOCUMENT_SUM", tr("Sum")));
    // A new row starts with all three amounts at 0; at Post the documents form fills a sum that is
    // null or 0 from base and tax, so 100 and 20 give 120.
    return {TLedgerKind::VatDocuments,
            "AD_RD_VAT_DOCUMENTS",
            "VIEW_USER_AD_RD_VAT_DOCUMENTS",
            "ROW_ID",
            "GEN_AD_RD_VAT_DOCUMENTS_ID",
            "VatDocumentsLog",
            std::move(columns),
            {"DOCUMENT_SUM_BASE", "DOCUMENT_SUM_TAX", "DOCUMENT_SUM"}};
}

} // namespace

Field TLedgerColumn::MakeField() const
{
    // A banded column's label names its band, so that lists of fields tell a debit sum from a credit sum.
    Field field(Name, QString(Caption).replace('|', " / "), Type, Size);
    if (Money)
        field.money();
    // Text widths are held between 8 and 30: a size of 2 gets 8, 20 stays 20 and 255 gets 30. No
    // width is set here for other types.
    if (Type == FieldType::String)
        field.width(std::clamp(Size, 8, 30));
    return field;
}

const TLedgerInfo& LedgerInfo(TLedgerKind kind)
{
    // Built once, at the first call, and kept until the program ends, so callers may hold the
    // reference. The captions are translated at that moment; a translator installed afterwards
    // does not change them.
    static const TLedgerInfo all[] = {Journal(), Purchases(), Sells(), Documents()};
    // The array has to follow the order of TLedgerKind: VatSells is 2 and picks Sells(). A kind
    // added to the enum needs its entry at the same place, or this returns another ledger or reads
    // past the end.
    return all[int(kind)];
}

} // namespace quenley
