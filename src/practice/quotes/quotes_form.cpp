/*
 * Builds the lists of quotes and orders on a common base that holds the New, Edit and Delete
 * actions and the reload after them. Each list passes the base its key column and functions that
 * call the documents' module, then defines its dataset from a joined query and its grid columns.
 * An action calls the module, which shows the editor or deletes, and Reload then reads the list
 * again and places the focus. The datasets are read-only, so changes are made through the module
 * and not in the grid.
 */
#include "practice/quotes/quotes_form.h"

#include "core/modules/products.h"
#include "core/types/pick_lists.h"
#include "platform/widgets/messages.h"
#include "practice/crm/clients/client_fields.h"
#include "practice/quotes/order_edit_form.h"
#include "practice/quotes/quote_edit_form.h"

namespace quenley {
namespace {

// The client's columns that a list of documents offers beside those it shows, by the names of VIEW_CRM_CONTRACTORS.
#define CLIENT_COLUMNS                                                                                                  \
    "C.CONTRACTOR_VATID, C.CONTRACTOR_UIC, C.CONTRACTOR_WEB, C.OFFICE_NAME, C.CONTRACTOR_EXT_CODE, "                    \
    "C.CONTRACTOR_EXT_CODE2, C.CONTRACTOR_REPRESENTATIVE, C.CONTRACTOR_SHORTNAME, C.CONTRACTOR_STATUS, C.SECTOR_NAME, " \
    "C.REG_ADDRESS_COUNTRY_NAME, C.REG_ADDRESS_REGION_NAME, C.REG_ADDRESS_MUNICIPALITY, C.REG_ADDRESS_CITY_NAME, "      \
    "C.REG_ADDRESS_POSTAL_CODE, C.REG_ADDRESS_AREA, C.REG_ADDRESS_LINE, C.DEPARTMENT_NAME, C.ACCOUNT_MANAGER_NAME "

// These names serve twice, as dataset fields and as hidden grid columns, and the queries must
// select each of them. A client column added here therefore has to be added to CLIENT_COLUMNS too,
// and the address names from RegisteredAddress have to be covered there as well.
const QStringList kClientColumns = QStringList{"CONTRACTOR_VATID",
                                               "CONTRACTOR_UIC",
                                               "CONTRACTOR_WEB",
                                               "OFFICE_NAME",
                                               "CONTRACTOR_EXT_CODE",
                                               "CONTRACTOR_EXT_CODE2",
                                               "CONTRACTOR_REPRESENTATIVE",
                                               "CONTRACTOR_SHORTNAME",
                                               "CONTRACTOR_STATUS",
                                               "SECTOR_NAME",
                                               "DEPARTMENT_NAME",
                                               "ACCOUNT_MANAGER_NAME"} +
                                   TContractorFields::RegisteredAddress();

// Three joins give a person's name: E the author, A the approver and R the recipient at the
// client. The last two are renamed, because all three columns are called EMPLOYEE_NAME. These are
// left joins, so a quote not yet approved or without a recipient is still listed. CLIENT_COLUMNS
// ends in a space and no comma, as "from" follows it directly.
const Sql kQuotes{
    "select Q.QUOTE_ID, Q.QUOTE_STATE, Q.QUOTE_DATE, Q.QUOTE_VALID_TO, Q.CONTRACTOR_ID, C.CONTRACTOR_CODE, "
    "C.CONTRACTOR_NAME, R.EMPLOYEE_NAME as ATTENTION_OF_NAME, E.EMPLOYEE_NAME, A.EMPLOYEE_NAME as APPROVED_BY_NAME, "
    "Q.QUOTE_TOTAL, Q.QUOTE_NOTES, C.CONTRACTOR_TEL, C.CONTRACTOR_EMAIL, P.PRICELIST_NAME, " CLIENT_COLUMNS
    "from VIEW_FDOCS_QUOTES Q join VIEW_CRM_CONTRACTORS C on C.CONTRACTOR_ID = Q.CONTRACTOR_ID "
    "left join VIEW_EMPLOYEE E on E.EMPLOYEE_ID = Q.EMPLOYEE_ID "
    "left join VIEW_EMPLOYEE A on A.EMPLOYEE_ID = Q.APPROVED_BY "
    "left join VIEW_CRM_PRICELISTS P on P.PRICELIST_ID = Q.PRICELIST_ID "
    "left join VIEW_CRM_CONTRACTOR_EMPLOYEES R on R.EMPLOYEE_ID = Q.ATTENTION_OF "
    "order by Q.QUOTE_DATE desc, Q.QUOTE_ID desc"};
// The engagement is a left join, so an order without one is listed with those columns empty. The
// client is an inner join, so an order is listed only together with its client. Within one date
// the higher key comes first.
const Sql kOrders{
    "select O.ORDER_ID, O.ORDER_STAGE, O.ORDER_DATE, O.ORDER_NO, O.CONTRACTOR_ID, C.CONTRACTOR_NAME, "
    "E.EMPLOYEE_NAME, O.ORDER_TITLE, G.AUDIT_NAME, G.AUDIT_SHIF, G.AUDIT_START_DATE, O.ORDER_NOTE, "
    "P.PRICELIST_NAME, O.CONTRACTOR_EMPLOYEE_ID, C.CONTRACTOR_CODE, C.CONTRACTOR_TEL, C.CONTRACTOR_EMAIL, " CLIENT_COLUMNS
    "from VIEW_FDOCS_ORDERS O join VIEW_CRM_CONTRACTORS C on C.CONTRACTOR_ID = O.CONTRACTOR_ID "
    "left join VIEW_EMPLOYEE E on E.EMPLOYEE_ID = O.EMPLOYEE_ID "
    "left join VIEW_CRM_CONTRACTOR_ENGAGEMENTS G on G.AUDIT_ID = O.ENGAGEMENT_ID "
    "left join VIEW_CRM_PRICELISTS P on P.PRICELIST_ID = O.PRICELIST_ID "
    "order by O.ORDER_DATE desc, O.ORDER_ID desc"};
#undef CLIENT_COLUMNS

/// The list's own fields, then the client's that it offers.
std::vector<Field> WithClientFields(std::vector<Field> own)
{
    // The client fields are fetched by name from the shared definitions, so their captions and
    // types are not repeated here. Both helpers take the list by value and return it extended.
    std::ranges::move(TContractorFields::Named(kClientColumns), std::back_inserter(own));
    return own;
}

/// The list's own columns, then the client's, hidden until the user shows them.
std::vector<GridColumn> WithClientColumns(std::vector<GridColumn> own)
{
    // Follows the same names as the fields, so each column added here has its field in the
    // dataset.
    for (const QString& name : kClientColumns)
        own.push_back(GridColumn{name}.hidden());
    return own;
}

} // namespace

// The actions are initialised before FDocuments, which is declared after them. That works because
// their functions capture only `this` and look into FDocuments when the user runs them, not while
// the form is being built. Edit does not check ReadOnly, unlike New and Delete, so a user who may
// only read can still open a document.
TFDocsListForm::TFDocsListForm(const TListInfo& info, TDocuments documents)
    : TTemplateDBGridForm(info),
      acNew(this, "acNew", tr("New"), "add",
            {.shortcut = "Ctrl+N",
             .run = [this] { Reload(FDocuments.New()); },
             .enabled = [this] { return ibdsMain.isOpen() && !ReadOnly; }}),
      acEdit(this, "acEdit", tr("Edit"), "edit",
             {.run =
                  [this] {
                      // The key is taken before the editor opens, and the same value is used to
                      // find the row again after the reload.
                      const Value id = ibdsMain[FDocuments.Key];
                      if (FDocuments.Edit(id.toInt64()))
                          Reload(id);
                  },
              .enabled = [this] { return ibdsMain.isOpen() && !ibdsMain.isEmpty(); }}),
      acDelete(this, "acDelete", tr("Delete"), "delete",
               {.run =
                    [this] {
                        if (!confirm(tr("Delete record?")))
                            return;
                        // The place among the rows as they are shown, which the user's sort may have rearranged.
                        const int position = dgMainGrid.currentRow();
                        // The position is read first, because after the reload the deleted row can
                        // no longer tell where it stood. No key is passed to Reload, so the
                        // position decides the focus: with row 4 deleted, the row that moved up
                        // into place 4 is chosen.
                        FDocuments.Delete(ibdsMain[FDocuments.Key].toInt64());
                        Reload({}, position);
                    },
                .enabled = [this] { return ibdsMain.isOpen() && !ibdsMain.isEmpty() && !ReadOnly; }}),
      FDocuments(std::move(documents))
{
    CommitAtOnce();
}

// Both lists override MainGrid and call this from there, so the base's MainGrid is named in full:
// an unqualified call would come back to the override and never end. The extra commands follow the
// common three, so the quotes' menu reads New, Edit, Delete, New order.
Grid TFDocsListForm::ListGrid(std::vector<MenuItem> commands)
{
    std::vector<MenuItem> menu{acNew, acEdit, acDelete};
    std::move(commands.begin(), commands.end(), std::back_inserter(menu));
    return TTemplateDBGridForm::MainGrid().readOnly().multiSelect().onActivate(acEdit).contextMenu(std::move(menu));
}

RibbonGroup TFDocsListForm::DocumentsGroup(const QString& name, const QString& caption)
{
    return {name, caption, {ribbon::large(acNew), ribbon::large(acEdit), acDelete}};
}

// With neither a key nor a position there is nothing to do. This is the case of a New that was
// cancelled: it returns null, the position stays at -1, and the list is left as it is without a
// query.
void TFDocsListForm::Reload(const Value& focus, int position)
{
    if (focus.isNull() && position < 0)
        return;
    ReopenDatasets();
    // A document that was created or edited is found by its key, wherever the new reading puts it.
    // If it is no longer in the list and no position was given, the focus is not moved from here.
    if (!focus.isNull() && ibdsMain.locate(FDocuments.Key, focus))
        return;
    // Deleting the only document leaves an empty list, which has no row to move to.
    if (position >= 0 && !ibdsMain.isEmpty())
        dgMainGrid.moveToRow(position);
}

// The functions capture nothing and ask AuditApp for the module at each call. The result of New
// order is dropped, as this list shows no orders and needs no reload. The action is hidden where
// the orders module is not registered, and disabled for a read-only user because it creates a
// document.
TFDocsQuotesForm::TFDocsQuotesForm()
    : TFDocsListForm({.Caption = tr("Quotes"),
                      .Icon = "document",
                      .HelpContext = 701001,
                      .Context = tr("Quotes"),
                      .Permission = "Contractors"},
                     {.Key = "QUOTE_ID",
                      .New = [] { return AuditApp->FDocsQuotes().NewQuote(); },
                      .Edit = [](qint64 id) { return AuditApp->FDocsQuotes().EditQuote(id); },
                      .Delete = [](qint64 id) { AuditApp->FDocsQuotes().DeleteQuote(id); }}),
      acNewOrder(this, "acNewOrder", tr("New order"), "order",
                 {.hint = tr("An order of the client with the lines of this quote"),
                  .run = [this] { AuditApp->FDocsOrders().NewOrderFromQuote(ibdsMain["QUOTE_ID"].toInt64()); },
                  .enabled = [this] { return ibdsMain.isOpen() && !ibdsMain.isEmpty() && !ReadOnly; },
                  .visible = [] { return HasModule<IFDocsOrders>(); }})
{
    // Field names must equal the column names of kQuotes, aliases included, such as
    // ATTENTION_OF_NAME. QUOTE_ID is hidden but has to stay: Edit, Delete and Reload read the
    // document's key from it.
    ibdsMain.define(
        {.select = kQuotes},
        WithClientFields({Field{"QUOTE_ID", tr("ID"), FieldType::BigInt}.hidden(),
                          Field{"QUOTE_STATE", tr("State"), FieldType::Integer}.choices(PickList<TQuoteState>()),
                          Field{"QUOTE_DATE", tr("Date")}, Field{"QUOTE_VALID_TO", tr("Valid to")},
                          Field{"CONTRACTOR_ID", FieldType::BigInt}.hidden(),
                          Field{"CONTRACTOR_CODE", tr("Contractor code")},
                          Field{"CONTRACTOR_NAME", tr("Contractor name")}, Field{"ATTENTION_OF_NAME", tr("Recipient")},
                          Field{"EMPLOYEE_NAME", tr("Created by")}, Field{"APPROVED_BY_NAME", tr("Approved by")},
                          Field{"QUOTE_TOTAL", tr("Total sum"), FieldType::Decimal, 2}.money(),
                          Field{"QUOTE_NOTES", tr("Notes")}, Field{"CONTRACTOR_TEL", tr("Phone")},
                          Field{"CONTRACTOR_EMAIL", tr("E-Mail")}, Field{"PRICELIST_NAME", tr("Pricelist")}}));
    ibdsMain.setReadOnly(true);
}

// The key ranks first in the sort and the date second, so the grid shows quote 7 above quote 8
// whatever their dates, although the query returns the newest first. As keys do not repeat, the
// date has no ties left to settle. The client's code, the approver and the price list start
// hidden, as do the shared client columns added after them.
Grid TFDocsQuotesForm::MainGrid()
{
    return ListGrid({acNewOrder})
        // A person's name is shorter than a firm's: so the client's phone and e-mail stay in sight.
        .columns(
            WithClientColumns({GridColumn{"QUOTE_STATE"}.choices(ImagePickList<TQuoteState>()),
                               GridColumn{"QUOTE_DATE"}.sorted(Qt::DescendingOrder, 2), "QUOTE_VALID_TO",
                               GridColumn{"CONTRACTOR_NAME"}.width(150), GridColumn{"ATTENTION_OF_NAME"}.width(110),
                               GridColumn{"EMPLOYEE_NAME"}.width(110), GridColumn{"QUOTE_TOTAL"}.sum(),
                               GridColumn{"QUOTE_NOTES"}.stretch(), GridColumn{"CONTRACTOR_TEL"}.width(105),
                               GridColumn{"CONTRACTOR_EMAIL"}.fitContent(), GridColumn{"CONTRACTOR_CODE"}.hidden(),
                               GridColumn{"APPROVED_BY_NAME"}.hidden(), GridColumn{"PRICELIST_NAME"}.hidden(),
                               GridColumn{"QUOTE_ID"}.internal().sorted(Qt::AscendingOrder, 1)}));
}

// New order stands in a group of its own, apart from the actions on the quotes themselves, since
// what it creates belongs to the other list.
std::vector<RibbonGroup> TFDocsQuotesForm::RibbonGroups()
{
    return {DocumentsGroup("dxbQuotes", tr("Quotes")),
            {"dxbOrders", tr("Orders"), {ribbon::large(acNewOrder)}},
            {"dxbButtons", tr("List"), {acPrintPreview, acExport}}};
}

// Differs from the quotes in its key, its module and its query. It adds no action of its own and
// depends on the same "Contractors" permission.
TFDocsOrdersForm::TFDocsOrdersForm()
    : TFDocsListForm({.Caption = tr("Orders"),
                      .Icon = "order",
                      .HelpContext = 701101,
                      .Context = tr("Orders"),
                      .Permission = "Contractors"},
                     {.Key = "ORDER_ID",
                      .New = [] { return AuditApp->FDocsOrders().NewOrder(); },
                      .Edit = [](qint64 id) { return AuditApp->FDocsOrders().EditOrder(id); },
                      .Delete = [](qint64 id) { AuditApp->FDocsOrders().DeleteOrder(id); }})
{
    // ORDER_ID has no column in the grid, yet the dataset needs it: it is the key by which an
    // order is opened, deleted and found again after a reload.
    ibdsMain.define(
        {.select = kOrders},
        WithClientFields({Field{"ORDER_ID", tr("ID"), FieldType::BigInt}.hidden(),
                          Field{"ORDER_STAGE", tr("State"), FieldType::Integer}.choices(PickList<TOrderState>()),
                          Field{"ORDER_DATE", tr("Date")},
                          // A number such as 2027001, the year and the order's place in it, shows whole.
                          Field{"ORDER_NO", "№"}.width(12), Field{"CONTRACTOR_ID", FieldType::BigInt}.hidden(),
                          Field{"CONTRACTOR_NAME", tr("Contractor name")}, Field{"EMPLOYEE_NAME", tr("Assigned to")},
                          Field{"ORDER_TITLE", tr("Title")}, Field{"AUDIT_NAME", tr("Engagement name")},
                          Field{"AUDIT_SHIF", tr("Engagement code")}, Field{"AUDIT_START_DATE", tr("Engagement date")},
                          Field{"ORDER_NOTE", tr("Note")}, Field{"PRICELIST_NAME", tr("Pricelist")},
                          Field{"CONTRACTOR_EMPLOYEE_ID", tr("Client employee ID"), FieldType::BigInt},
                          Field{"CONTRACTOR_CODE", tr("Contractor code")}, Field{"CONTRACTOR_TEL", tr("Phone")},
                          Field{"CONTRACTOR_EMAIL", tr("E-Mail")}}));
    ibdsMain.setReadOnly(true);
}

// No column sets a sort here, unlike in the quotes' grid, so the rows start in the order of the
// query: the latest date first. ListGrid is called without extra commands, which leaves New, Edit
// and Delete in the menu.
Grid TFDocsOrdersForm::MainGrid()
{
    return ListGrid().columns(
        WithClientColumns({GridColumn{"ORDER_STAGE"}.choices(ImagePickList<TOrderState>()), "ORDER_DATE", "ORDER_NO",
                           GridColumn{"CONTRACTOR_NAME"}.width(200), "EMPLOYEE_NAME",
                           GridColumn{"ORDER_TITLE"}.stretch(), GridColumn{"AUDIT_NAME"}.width(160),
                           GridColumn{"AUDIT_SHIF"}.hidden(), GridColumn{"AUDIT_START_DATE"}.hidden(),
                           GridColumn{"ORDER_NOTE"}.hidden(), GridColumn{"PRICELIST_NAME"}.hidden(),
                           GridColumn{"CONTRACTOR_EMPLOYEE_ID"}.hidden(), GridColumn{"CONTRACTOR_CODE"}.hidden(),
                           GridColumn{"CONTRACTOR_TEL"}.hidden(), GridColumn{"CONTRACTOR_EMAIL"}.hidden()}));
}

// The first group comes from the base with the three common actions, under a name of this list's
// own. Preview and export are grouped as in the quotes' list.
std::vector<RibbonGroup> TFDocsOrdersForm::RibbonGroups()
{
    return {DocumentsGroup("dxbOrders", tr("Orders")), {"dxbButtons", tr("List"), {acPrintPreview, acExport}}};
}

} // namespace quenley
