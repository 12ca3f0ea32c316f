/*
 * Lets the user pick which of several clients remains and has the database merge the others into
 * it. LoadIDs writes the chosen ids to GTT_ID, and the grid and the check for shared products read
 * them back through the same transaction, FTransaction. The user's choice is kept apart from the
 * clients, in the single row of Target. Merge posts that choice, checks it, runs the stored
 * procedure and closes the form. The ids must be loaded before the form is shown, since both the
 * grid and the choice of the remaining client draw on them.
 */
#include "practice/crm/merge/merge_form.h"

#include "core/database/vel_dm.h"
#include "core/types/pick_lists.h"
#include "platform/data/errors.h"
#include "platform/grid/grid.h"
#include "platform/widgets/busy.h"

namespace quenley {
namespace {

// Marks the ids in GTT_ID when they are written and when they are read, and names the table to
// merge. Sharing one constant keeps these uses in step: a different OBJECT on either side would
// leave the grid empty.
constexpr auto kClients = "CRM_CONTRACTORS";

const Sql kHold{"insert into GTT_ID (ID, OBJECT) values (:ID, :OBJECT)"};
// The join keeps the list to the ids held under OBJECT, so rows that GTT_ID holds for another
// purpose do not appear.
const Sql kHeld{
    "select C.CONTRACTOR_ID, C.CONTRACTOR_STATUS, C.CONTRACTOR_CODE, C.CONTRACTOR_NAME, C.CONTRACTOR_VATID, "
    "C.CONTRACTOR_UIC, C.CONTRACTOR_TEL, C.CONTRACTOR_EMAIL, C.CONTRACTOR_REPRESENTATIVE, "
    "C.CONTRACTOR_CHIEFACCOUNTANT, C.CONTRACTOR_WEB, C.OFFICE_NAME, C.CONTRACTOR_EXT_CODE, C.CONTRACTOR_EXT_CODE2, "
    "C.CONTRACTOR_FAX, C.CONTRACTOR_IS_PARTNER, C.CONTRACTOR_IS_SUPPLIER, C.SECTOR_NAME, C.ACTIVITY_TYPE_NAME, "
    "C.OWNERSHIP_NAME, C.FINANCIAL_INFORMATION, C.DEPARTMENT_NAME, C.CONTRACTOR_ADDRESS_SAME_AS_REG, "
    "C.REG_ADDRESS_COUNTRY_NAME, C.REG_ADDRESS_REGION_NAME, C.REG_ADDRESS_CITY_NAME, C.REG_ADDRESS_LINE "
    "from VIEW_CRM_CONTRACTORS C join GTT_ID G on G.ID = C.CONTRACTOR_ID and G.OBJECT = :OBJECT "
    "order by C.CONTRACTOR_CODE, C.CONTRACTOR_NAME"};
// Only the table name and the remaining client are passed. The ids to be merged are not arguments,
// so they must already be held when this runs.
const Sql kMerge{"execute procedure MERGE_NOM_FIELDS_ID(:NOM_NAME, :MERGE_TO_ID)"};
// A client is linked to a product once: the products that two of the clients being merged are linked to. Products
// of one name are different products.
const Sql kSharedProducts{
    "select P.PRODUCT_NAME, list(C.CONTRACTOR_NAME, ', ') as CLIENTS from VIEW_CRM_CONTRACTOR_PRODUCTS L "
    "join CRM_PRODUCTS P on P.PRODUCT_ID = L.PRODUCT_ID "
    "join VIEW_CRM_CONTRACTORS C on C.CONTRACTOR_ID = L.CONTRACTOR_ID "
    "where L.CONTRACTOR_ID = :MERGE_TO_ID or L.CONTRACTOR_ID in (select ID from GTT_ID where OBJECT = :OBJECT) "
    "group by P.PRODUCT_ID, P.PRODUCT_NAME having count(*) > 1 order by P.PRODUCT_NAME"};

} // namespace

// FTransaction is declared ahead of Clients in the class and so is built first; Clients needs it
// at construction.
TCRMContractorsFormMergeContractors::TCRMContractorsFormMergeContractors()
    : TTemplateSDILayoutControlForm(
          {.Caption = tr("Merge clients"), .Icon = "merge", .HelpContext = 400323, .Size = {120, 30}}),
      FTransaction(VelDM->cnVel),
      Clients(FTransaction),
      acOK(this, "acOK", tr("OK"), "ok", {.run = [this] { Merge(); }, .primary = true}),
      acCancel(this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); })
{
    Clients.define({.select = kHeld},
                   {Field{"CONTRACTOR_ID", tr("ID")}.hidden(),
                    Field{"CONTRACTOR_STATUS", tr("Status"), FieldType::Integer}.choices(PickList<TContractorStatus>()),
                    Field{"CONTRACTOR_CODE", tr("Code")},
                    Field{"CONTRACTOR_NAME", tr("Name")}.width(30),
                    Field{"CONTRACTOR_VATID", tr("VAT ID")},
                    Field{"CONTRACTOR_UIC", tr("UIC")},
                    Field{"CONTRACTOR_TEL", tr("Phone")},
                    Field{"CONTRACTOR_EMAIL", tr("E-mail")},
                    Field{"CONTRACTOR_REPRESENTATIVE", tr("Representative")},
                    Field{"CONTRACTOR_CHIEFACCOUNTANT", tr("Chief accountant")},
                    Field{"CONTRACTOR_WEB", tr("Website")},
                    Field{"OFFICE_NAME", tr("Supporting office")},
                    Field{"CONTRACTOR_EXT_CODE", tr("Ext system code")},
                    Field{"CONTRACTOR_EXT_CODE2", tr("Ext system code 2")},
                    Field{"CONTRACTOR_FAX", tr("Fax")},
                    Field{"CONTRACTOR_IS_PARTNER", tr("Partner")}.boolean(),
                    Field{"CONTRACTOR_IS_SUPPLIER", tr("Supplier")}.boolean(),
                    Field{"SECTOR_NAME", tr("Sector")},
                    Field{"ACTIVITY_TYPE_NAME", tr("Activity type")},
                    Field{"OWNERSHIP_NAME", tr("Ownership")},
                    Field{"FINANCIAL_INFORMATION", tr("Financial information")},
                    Field{"DEPARTMENT_NAME", tr("Department")},
                    Field{"CONTRACTOR_ADDRESS_SAME_AS_REG", tr("Same as registration address")}.boolean(),
                    Field{"REG_ADDRESS_COUNTRY_NAME", tr("Country")},
                    Field{"REG_ADDRESS_REGION_NAME", tr("Region")},
                    Field{"REG_ADDRESS_CITY_NAME", tr("City")},
                    Field{"REG_ADDRESS_LINE", tr("Address")}.hidden()});
    // Set once here; LoadIDs opens the set with these same parameters.
    Clients.setParam("OBJECT", kClients);
    Clients.setReadOnly(true);
    // Target has no query behind it. Its lookup reads from Clients, so the user can choose only a
    // client that takes part in the merge.
    Target.createTable({Field{"MERGE_TO_ID", tr("To client"), FieldType::BigInt}.lookup(
        Clients, "CONTRACTOR_ID", "CONTRACTOR_NAME",
        {"CONTRACTOR_CODE", "CONTRACTOR_NAME", "CONTRACTOR_EXT_CODE", "CONTRACTOR_EXT_CODE2"})});
    // The input needs a row to edit, and Merge reads its answer from this one.
    Target.append();
    // The bold mark in the grid depends on Target, not on the grid's own data, so the grid has to
    // be told when the choice changes.
    Target.onChange("MERGE_TO_ID", [this] { grClients.refilter(); });
}

void TCRMContractorsFormMergeContractors::LoadIDs(const QList<qint64>& contractorIDs)
{
    // Each id becomes one row: 7 and 9 give (7, CRM_CONTRACTORS) and (9, CRM_CONTRACTORS).
    // Repeated ids are not filtered here, so callers should pass distinct ones.
    for (const qint64 id : contractorIDs)
        FTransaction.execute(kHold, {{"ID", id}, {"OBJECT", kClients}});
    // Opened only after the inserts, because the query finds its clients through the rows just
    // written.
    Clients.open(Clients.params());
}

Layout TCRMContractorsFormMergeContractors::BuildLayout()
{
    return Column{Grid{grClients, Clients}
                      .readOnly()
                      .multiSelect()
                      .columns({"CONTRACTOR_STATUS",
                                "CONTRACTOR_CODE",
                                GridColumn{"CONTRACTOR_NAME"}.stretch(),
                                "CONTRACTOR_VATID",
                                "CONTRACTOR_UIC",
                                "CONTRACTOR_TEL",
                                "CONTRACTOR_EMAIL",
                                "CONTRACTOR_REPRESENTATIVE",
                                "CONTRACTOR_CHIEFACCOUNTANT",
                                "CONTRACTOR_WEB",
                                "OFFICE_NAME",
                                "CONTRACTOR_EXT_CODE",
                                "CONTRACTOR_EXT_CODE2",
                                "CONTRACTOR_FAX",
                                "CONTRACTOR_IS_PARTNER",
                                "CONTRACTOR_IS_SUPPLIER",
                                "SECTOR_NAME",
                                "ACTIVITY_TYPE_NAME",
                                "OWNERSHIP_NAME",
                                "FINANCIAL_INFORMATION",
                                "DEPARTMENT_NAME",
                                "CONTRACTOR_ADDRESS_SAME_AS_REG",
                                "REG_ADDRESS_COUNTRY_NAME",
                                "REG_ADDRESS_REGION_NAME",
                                "REG_ADDRESS_CITY_NAME",
                                GridColumn{"REG_ADDRESS_LINE"}.hidden()})
                      .style([this](const GridCell& cell, CellStyle& style) {
                          // Marks the client that will remain: with MERGE_TO_ID 7, the row whose
                          // CONTRACTOR_ID is 7 turns bold. Until a choice is made the null test
                          // keeps every row plain.
                          style.bold =
                              !Target["MERGE_TO_ID"].isNull() && cell.row["CONTRACTOR_ID"] == Target["MERGE_TO_ID"];
                      }),
                  Input{"MERGE_TO_ID"}.of(Target), Buttons{acOK, acCancel}};
}

// With no client chosen the merge is skipped and the form still closes with mrOk, so that result
// tells how the window was closed, not that clients were merged. An exception leaves the form
// open, since Close is not reached.
void TCRMContractorsFormMergeContractors::Merge()
{
    // A choice still being edited is posted first, so that the value read next is the one on the
    // screen.
    if (Target.isEditing())
        Target.post();
    if (const Value target = Target["MERGE_TO_ID"]; !target.isNull()) {
        const WaitCursor wait;
        RefuseSharedProducts(target);
        try {
            // Declared inside the try block, so the scope has ended before the handler runs and
            // the repeated check is made outside it.
            const SaveScope save(FTransaction);
            FTransaction.execute(kMerge, {{"NOM_NAME", kClients}, {"MERGE_TO_ID", target}});
        } catch (const DatabaseError& refusal) {
            // A link that a colleague made after the look above: the server refuses it in general words, and the
            // look, taken again, names it.
            if (refusal.exceptionName() == "ERRMERGELINKEDTWICE")
                RefuseSharedProducts(target);
            // Reached for any other database error, and also when the repeated check finds no
            // shared product. If it does find one, its ValidationError leaves the handler in place
            // of the server's error.
            throw;
        }
    }
    Close(mrOk);
}

/// The client that remains would hold a product's link twice, which the server refuses in its own words; the user is
/// told which product and which clients, before anything is moved.
void TCRMContractorsFormMergeContractors::RefuseSharedProducts(const Value& target)
{
    QStringList shared;
    // The query counts links per product over the held clients and the target together. If clients
    // A and B are both linked to product X, the row has CLIENTS "A, B" and adds the text "X" (A,
    // B); a product linked to one client gives no row. Grouping by PRODUCT_ID keeps two products
    // of the same name apart.
    for (const Query& row : FTransaction.query(kSharedProducts, {{"MERGE_TO_ID", target}, {"OBJECT", kClients}}))
        shared << tr("\"%1\" (%2)").arg(row["PRODUCT_NAME"].toString(), row["CLIENTS"].toString());
    // With nothing shared the method simply returns, and the merge goes ahead.
    if (!shared.isEmpty())
        throw ValidationError(tr("The clients cannot be merged: some of them are linked to the same product, which "
                                 "the client that remains can be linked to only once: %1. Remove the link from all "
                                 "but one of them, then merge.")
                                  .arg(shared.join("; ")),
                              {});
}

bool ShowMergeContractors(const QList<qint64>& contractorIDs)
{
    TInstance<TCRMContractorsFormMergeContractors> form;
    form.LoadIDs(contractorIDs);
    return form.ShowModal() == mrOk;
}

} // namespace quenley
