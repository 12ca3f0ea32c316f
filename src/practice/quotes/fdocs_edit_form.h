#pragma once

#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/grid/grid.h"
#include "services/reports/report_template.h"
#include "ui/templates/data/load_save_form.h"

namespace quenley {

/// What a line of a quote or an order comes to before its discount: the quantity, or the price's minimum when that is
/// more, at the price for the quantity that the price is for (one when none is given). Null without a price. The
/// server stores the same amount when the line is saved.
Value LineSum(const Value& quantity, const Value& price, const Value& priceQuantity, const Value& minimumQuantity);
/// The amount less `discount` percent, to the cent.
Decimal Discounted(const Decimal& sum, int discount);

/// In an update of a document's view, a column that the editor left as it read it keeps what is stored: a colleague
/// may have changed it since the editor opened, which the value read would put back. COLUMN's value from the table's
/// column of that name.
#define QUENLEY_FDOCS_KEPT(TABLE, COLUMN)                                                                              \
    COLUMN " = iif(cast(:" COLUMN " as type of column " TABLE "." COLUMN ") is not distinct from cast(:OLD_" COLUMN    \
           " as type of column " TABLE "." COLUMN "), " COLUMN ", :" COLUMN ")"

/// The names that tell a quote from an order.
struct TFDocsKind
{
    QString Key;       ///< "QUOTE_ID"
    QString DateField; ///< "QUOTE_DATE": the day whose prices the lines take
    SqlText Header, AddHeader, UpdateHeader;
    SqlText Lines, AddLine, UpdateLine, DeleteLine;
    QString ReportType, HeaderName, LinesName; ///< "Quote", "Quote", "QuoteItems"
};

/// The editor of a quote or an order: a header and its numbered lines of products, each priced from the document's own
/// price list as it stood on the document's date, with the discounted sums in the footer before anything is saved.
/// Save writes the header and the lines in one transaction; when the server refuses any of it, nothing is stored and
/// the window keeps the edits. A line whose product has no price there is refused before anything is written.
/// Documents are the clients' business: for a user who may only read the clients the editor only shows the document.
class TFDocsEditForm : public TTemplatePDBSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TFDocsEditForm)

public:
    /// The key of the document once saved; null for a new one before.
    Value SavedID() const;
    std::unique_ptr<TReportTemplate> GetReportTemplate();

    Transaction ReadTransaction;
    Transaction WriteTransaction;
    DataSet mtContractors, mtContacts, mtPricelists, mtPrices, mtHeader, mtLines;
    DataGrid dgLines{"dgLines"};
    Action acPrint;

protected:
    /// `id` below 1 is a new document, of `contractorID` when that is not null.
    TFDocsEditForm(const TWindowInfo& info, TFDocsKind kind, qint64 id, const Value& contractorID);

    /// The header with, before its own fields, the key, the client, the price list and the date.
    void DefineHeader(std::vector<Field> own);
    /// The lines' grid with its footer.
    Grid LinesGrid();
    /// A new header's values, besides the client, the price list and the date.
    virtual Record NewHeader() = 0;
    /// The lines that a new document starts with.
    virtual std::vector<Record> NewLines() { return {}; }
    /// Follows the header's client: the contact persons, and whatever else a kind lists by client.
    virtual void ContractorChanged();
    virtual void AddReportData(TReportTemplate& report);

    void DoLoadData() override;
    void DoSaveData() override;
    void UnloadData() override;

    TFDocsKind FKind;
    qint64 FID;
    Value FFixedContractor;

private:
    void ReloadPrices();

    Row PriceOf(const Row& line) const;
    void CheckPrices() const;
};

} // namespace quenley
