#include "financials/ledgers/ledger_form.h"

#include "core/database/db_connection.h"
#include "core/modules/engagement.h"
#include "core/services/vel_services.h"
#include "financials/benford/benford_form.h"
#include "financials/trial_balance/trial_balance_settings.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "util/grid/dialogs/columns_visibility_dialog.h"

#include <QScopeGuard>
#include <QTimer>

namespace quenley {
namespace {

/// A ledger paints once it has read this many rows, and reads the rest in parts of the second size while the user
/// looks.
constexpr int kFirstRows = 2000;
constexpr int kPartRows = 50000;

/// The journal opens by date and document number, and within them as its entries were entered; the VAT logs by period
/// and sequence number. The server hands the rows over in that order from an index, so that nothing sorts them here.
QString OrderOf(TLedgerKind kind)
{
    return kind == TLedgerKind::OperationsLog ? "DOC_DATE, DOC_NUMBER, TRANSACTION_NUM, DATA_ROW, DIARY_ID"
                                              : "PERIOD, SEQUENTAL_NUMBER, ROW_ID";
}

/// The purchases log shows two sums of its amounts beside them, an empty amount counting as 0.
Value SumOf(const Row& row, std::initializer_list<const char*> fields)
{
    Decimal sum;
    for (const char* field : fields)
        if (!row[field].isNull())
            sum += row[field].toDecimal();
    return sum;
}

} // namespace

TLedgerForm::TLedgerForm(TLedgerKind kind, IAuditDataMethod& engagement, const TListInfo& info)
    : TTemplateDBGridForm(info),
      acImportData(this, "acImportData", kind == TLedgerKind::OperationsLog ? tr("Import data") : tr("Import"),
                   "import",
                   {.run = [this] { ImportData(); },
                    .enabled = [this] { return !ReadOnly && ibdsMain.isOpen(); },
                    .visible = [] { return HasModule<IDataImportTypes>(); }}),
      acSamples(this, "acSamples", tr("Samples"), "sample",
                {.run = [this] { ToggleSamples(!FSamples); }, .checked = [this] { return bool(FSamples); }}),
      acStatistics(this, "acStatistics", tr("Statistics"), "statistics", Handler{}),
      acBenford(this, "acBenford", tr("Benford"), "chart",
                {.hint = tr("Analysis based on Benford's law"),
                 .run =
                     [this] {
                         FetchAll();
                         ShowBenford(dgMainGrid);
                     },
                 .enabled = [this] { return ibdsMain.isOpen(); }}),
      FInfo(LedgerInfo(kind)),
      FAuditID(engagement.AuditID()),
      FSamplesHost(new QWidget)
{
    FSamplesHost->setObjectName("pnSamples");
    // The ledgers and their samples change as the trial balance does (CHECK_CAN_CHANGE_LEDGER): only a member with full
    // access at the root, while the engagement is open. A reader is offered no change that the server would refuse.
    // An offline copy's return carries the samples back but not the ledger's rows, which are for reading there: rows
    // typed or imported on the copy would stay behind without a word. A login that may only read engagements is
    // granted no write of the ledgers' views nor of the samples' procedures, whatever access the team gives him (the
    // template has already made the window read-only for him).
    FSamplesReadOnly = ReadOnly || !ReadTrialBalanceSettings(engagement).CanChange();
    ReadOnly = FSamplesReadOnly || VelServices->GetDBConnection().IsOffline();
    std::vector<Field> fields{Field{FInfo.KeyField, FieldType::BigInt}.hidden(),
                              Field{"AUDIT_ID", FieldType::BigInt}.hidden()};
    for (const TLedgerColumn& column : FInfo.Columns) {
        Field field = column.MakeField();
        if (FInfo.Amounts.contains(column.Name))
            field.initially(Decimal());
        fields.push_back(std::move(field));
    }
    ibdsMain.define({.select = SqlText::dynamic(
                         QString("select %1 from %2 where AUDIT_ID = :AUDIT_ID").arg(FInfo.KeyField, FInfo.View)),
                     .writeTo = FInfo.View,
                     .key = {FInfo.KeyField, FInfo.Generator},
                     .scope = {"AUDIT_ID"},
                     .cached = kind != TLedgerKind::VatPurchases},
                    std::move(fields));
    ibdsMain.setParam("AUDIT_ID", FAuditID);
    ibdsMain.setFirstRows(kFirstRows);
    ibdsMain.newRow.add([this] { ibdsMain.set("AUDIT_ID", FAuditID); });
    // A ledger is read a part at a time along the index of its order while others commit, and read committed would
    // miss a row moved from behind the reading to before it. Read as of one moment, it holds every row once, and a
    // save of a row that another changed meanwhile fails as a conflict where it would have overwritten his change.
    // The purchases ledger commits each row as it is posted, in a transaction beside the one it reads in; a row that
    // it reads again by its key is read there, as it now stands.
    if (kind == TLedgerKind::VatPurchases) {
        CommitAtOnce();
        // Its rows are written at their Post, so a new one that holds no entry goes there, as the others' go at the
        // apply.
        ibdsMain.beforePost.add([this] {
            if (ibdsMain.state() == DataSet::State::Insert && HoldsNoEntry(ibdsMain.current()))
                ibdsMain.cancel();
        });
    }
    IBTransaction.setOptions({.readOnly = ReadOnly || kind == TLedgerKind::VatPurchases, .snapshot = true});
}

QString TLedgerForm::StoragePath() const
{
    return TTemplateDBGridForm::StoragePath() + QString("Project-%1/").arg(FAuditID);
}

Layout TLedgerForm::BuildLayout()
{
    return Column{Splitter{Item{FSamplesHost}.width(40).visibleWhen([this] { return bool(FSamples); }), MainGrid()}}
        .flush();
}

void TLedgerForm::ToggleSamples(bool on)
{
    if (!on) {
        FSamples.reset();
        FReadsForSamples = false;
        return;
    }
    if (FSamples)
        return;
    if (ibdsMain.hasChanges() && ask(tr("Apply updates?"), {Answer::Yes, Answer::No}) != Answer::Yes)
        return;
    // A sample takes its values from a column that the window may not show, and lists the others beside them.
    FReadsForSamples = true;
    const auto shown = qScopeGuard([this] { FReadsForSamples = bool(FSamples); });
    if (ibdsMain.hasChanges())
        ApplyAndReopen(true);
    else
        ReopenDatasets();
    // The samples go over every row.
    FetchAll();
    FSamples = std::make_unique<TSamplesSupportObject>(*FSamplesHost, ibdsMain, FInfo.Table, FAuditID, FInfo.KeyField,
                                                       FSamplesReadOnly);
}

Grid TLedgerForm::MainGrid()
{
    std::vector<GridColumn> columns;
    for (const TLedgerColumn& column : FInfo.Columns) {
        GridColumn each{column.Name};
        each.title(column.Caption);
        if (column.Money)
            each.sum();
        columns.push_back(std::move(each));
    }
    for (GridColumn& extra : ExtraColumns())
        columns.push_back(std::move(extra));
    return TTemplateDBGridForm::MainGrid().columns(std::move(columns)).multiSelect().searchPanel().groupPanel();
}

std::vector<RibbonGroup> TLedgerForm::RibbonGroups()
{
    std::vector<RibbonGroup> groups = TTemplateDBGridForm::RibbonGroups();
    groups.insert(groups.begin() + 1, {"dxbLedger",
                                       tr("Ledger"),
                                       {ribbon::large(acImportData), ribbon::large(acSamples),
                                        ribbon::large(RibbonItem(acStatistics).withSubMenu({&acBenford}))}});
    return groups;
}

QStringList TLedgerForm::ReadColumns() const
{
    QStringList names;
    for (const TLedgerColumn& column : FInfo.Columns)
        names << column.Name;
    return names;
}

void TLedgerForm::BuildCommands()
{
    QStringList select{FInfo.KeyField, "AUDIT_ID"};
    select += ReadColumns();
    DataSource source = ibdsMain.source();
    source.select = SqlText::dynamic(QString("select %1 from %2 where AUDIT_ID = :AUDIT_ID order by %3")
                                         .arg(select.join(", "), FInfo.View, OrderOf(FInfo.Kind)));
    source.refresh = SqlText::dynamic(
        QString("select %1 from %2 where %3 = :%3").arg(select.join(", "), FInfo.View, FInfo.KeyField));
    ibdsMain.setSource(std::move(source));
}

void TLedgerForm::BeforeOpenDatasets()
{
    TTemplateDBGridForm::BeforeOpenDatasets();
    BuildCommands();
}

void TLedgerForm::AfterOpenDatasets()
{
    TTemplateDBGridForm::AfterOpenDatasets();
    // Refresh reads the samples beside the rows again too, with those that colleagues added or deleted.
    if (FSamples)
        FSamples->Frame().ReadAgain();
    if (!ibdsMain.isFetchedWhole())
        QTimer::singleShot(0, this, [this] { guard([this] { FetchNextPart(); }); });
}

void TLedgerForm::FetchNextPart()
{
    if (ibdsMain.fetchMore(kPartRows))
        QTimer::singleShot(0, this, [this] { guard([this] { FetchNextPart(); }); });
}

void TLedgerForm::FetchAll()
{
    ibdsMain.fetchMore(0);
}

void TLedgerForm::BeforeApplyUpdates()
{
    // Saving ends the transaction that the rest of the rows is read in.
    FetchAll();
    TTemplateDBGridForm::BeforeApplyUpdates();
}

void TLedgerForm::BeforeApplyDataset(DataSet& dataSet, bool save)
{
    TTemplateDBGridForm::BeforeApplyDataset(dataSet, save);
    if (!save || &dataSet != &ibdsMain)
        return;
    for (const Change& change : ibdsMain.changes()) {
        if (change.kind == ChangeKind::Insert && HoldsNoEntry(change.row))
            ibdsMain.remove(change.row.id());
    }
}

bool TLedgerForm::HoldsNoEntry(const Row& row) const
{
    // A new row that holds nothing is no entry of the ledger. The grid drops one that nothing was set in at its Post;
    // this takes one whose every value was typed and cleared again, or left at a zero amount.
    return std::ranges::all_of(FInfo.Columns, [&](const TLedgerColumn& column) {
        const Value value = row[column.Name];
        return value.isNull() || (FInfo.Amounts.contains(column.Name) && value.toDecimal().isZero());
    });
}

void TLedgerForm::ImportData()
{
    FetchAll();
    if (!FImport)
        FImport = AuditApp->Get<IDataImportTypes>().GetDataImport("Data", FInfo.ImportType, ibdsMain,
                                                                  TAllowedImportOperation::aioAppend);
    FImport->ShowImports();
}

TAuditReportDataOperationsLogForm::TAuditReportDataOperationsLogForm(IAuditDataMethod& engagement)
    : TLedgerForm(TLedgerKind::OperationsLog, engagement,
                  {.Caption = tr("Transaction log"),
                   .Icon = "log",
                   .HelpContext = 204400,
                   .Context = tr("Statements"),
                   .Permission = "Audits"}),
      acColumns(this, "acColumns", tr("Columns"), "columns",
                {.hint = tr("Configure fields"), .run = [this] { ConfigureColumns(); }})
{
}

QStringList TAuditReportDataOperationsLogForm::ReadColumns() const
{
    if (ReadsForSamples())
        return TLedgerForm::ReadColumns();
    QStringList names;
    for (const GridColumn* column : dgMainGrid.columns().all()) {
        if (column->isVisible() && column->field() && !column->field()->isCalculated() &&
            column->field()->name() != Info().KeyField)
            names << column->field()->name();
    }
    return names;
}

std::vector<RibbonGroup> TAuditReportDataOperationsLogForm::RibbonGroups()
{
    std::vector<RibbonGroup> groups = TLedgerForm::RibbonGroups();
    // Beside the import: which columns the journal reads and shows, before the work on its rows.
    groups[1].items.insert(groups[1].items.begin() + 1, acColumns);
    return groups;
}

void TAuditReportDataOperationsLogForm::ConfigureColumns()
{
    if (ShowColumnsVisibilityDialog(dgMainGrid))
        ColumnsChanged();
}

void TAuditReportDataOperationsLogForm::ColumnsChanged()
{
    if (ask(tr("Reload data?"), {Answer::Yes, Answer::No}) != Answer::Yes) {
        // The rows stay as read: a column shown now holds nothing read, and is written only where it is edited.
        BuildCommands();
        return;
    }
    bool save = true;
    if (ibdsMain.hasChanges()) {
        const Answer answer = ask(tr("Save changes?"), {Answer::Yes, Answer::No, Answer::Cancel});
        if (answer == Answer::Cancel)
            return;
        save = answer == Answer::Yes;
    }
    ApplyAndReopen(save);
}

TAuditReportDataVATPurchasesForm::TAuditReportDataVATPurchasesForm(IAuditDataMethod& engagement)
    : TLedgerForm(TLedgerKind::VatPurchases, engagement,
                  {.Caption = tr("Purchases log"),
                   .Icon = "order",
                   .HelpContext = 204501,
                   .Context = tr("Statements"),
                   .Permission = "Audits"})
{
    ibdsMain.addField(Field{"FIELD_03_3031", "03-30+31", FieldType::Decimal, 2}.money().calculated([](const Row& row) {
        return SumOf(row, {"FIELD_03_30", "FIELD_03_31"});
    }));
    ibdsMain.addField(
        Field{"FIELD_03_303141", "03-30+31+41", FieldType::Decimal, 2}.money().calculated([](const Row& row) {
            return SumOf(row, {"FIELD_03_30", "FIELD_03_31", "FIELD_03_41"});
        }));
}

std::vector<GridColumn> TAuditReportDataVATPurchasesForm::ExtraColumns() const
{
    return {GridColumn{"FIELD_03_3031"}.sum(), GridColumn{"FIELD_03_303141"}.sum()};
}

TAuditReportDataVATSellsForm::TAuditReportDataVATSellsForm(IAuditDataMethod& engagement)
    : TLedgerForm(TLedgerKind::VatSells, engagement,
                  {.Caption = tr("Sales log"),
                   .Icon = "money",
                   .HelpContext = 204502,
                   .Context = tr("Statements"),
                   .Permission = "Audits"})
{
}

TAuditReportDataVATDocumentsForm::TAuditReportDataVATDocumentsForm(IAuditDataMethod& engagement)
    : TLedgerForm(TLedgerKind::VatDocuments, engagement,
                  {.Caption = tr("Document log"),
                   .Icon = "documents",
                   .HelpContext = 204503,
                   .Context = tr("Statements"),
                   .Permission = "Audits"})
{
    // The ledger files that the documents log is imported from carry a document's tax base and tax, not its sum.
    ibdsMain.beforePost.add([this] {
        const Value sum = ibdsMain["DOCUMENT_SUM"];
        if (sum.isNull() || sum.toDecimal() == Decimal())
            ibdsMain.set("DOCUMENT_SUM", SumOf(ibdsMain.current(), {"DOCUMENT_SUM_BASE", "DOCUMENT_SUM_TAX"}));
    });
}

} // namespace quenley
