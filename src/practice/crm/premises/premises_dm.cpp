/*
 * Lists a contractor's premises and offers commands to add, edit and delete them. New and Edit
 * open the premise window and then bring the list up to date, while Delete removes rows from the
 * list, where the deletions wait until the client editor writes them. Because of these waiting
 * deletions, the methods take care over when the whole list may be read again.
 */
#include "practice/crm/premises/premises_dm.h"

#include "platform/widgets/messages.h"
#include "practice/crm/premises/premises.h"
#include "util/grid/grid_selection.h"

namespace quenley {
namespace {

// The sorting is part of this condition because the list needs it and the reading of a single
// premise does not.
const Macros kOfClient{{"condition", "CONTRACTOR_ID = :CONTRACTOR_ID order by OFFICE_NAME"}};
const Macros kOne{{"condition", "OFFICE_ID = :OFFICE_ID"}};
// Variant 0 reads all premises of a contractor and variant 1 a single one. Both return the same
// columns, which lets New load a row from variant 1 into the list filled by variant 0.
const Sql kPremises{"select OFFICE_ID, CONTRACTOR_ID, OFFICE_NAME, OFFICE_TYPE, ADDRESS_COUNTRY_NAME, "
                    "ADDRESS_REGION_NAME, ADDRESS_MUNICIPALITY, ADDRESS_CITY_NAME, ADDRESS_POSTAL_CODE, ADDRESS_AREA, "
                    "ADDRESS_LINE, ADDRESS_HOUSING_ESTATE, ADDRESS_STREET, ADDRESS_STREET_NUMBER, ADDRESS_BLOCK, "
                    "ADDRESS_ENTRANCE, ADDRESS_FLOOR, ADDRESS_APPARTMENT, ADDRESS_GPS_LON, ADDRESS_GPS_LAT "
                    "from VIEW_CRM_CONTRACTOR_OFFICES where &condition",
                    {kOfClient, kOne}};
const Sql kDeletePremise{"delete from VIEW_CRM_CONTRACTOR_OFFICES where OFFICE_ID = :OLD_OFFICE_ID"};

} // namespace

// A null OFFICE_ID stands for having no current premise, so Edit and Delete are disabled on an
// empty list. New needs no row, but it does need an open list and a contractor with a key to
// attach the premise to.
TCRMContractorsDMOffices::TCRMContractorsDMOffices()
    : TCRMContractorsDMClientList("tvOffices"),
      acNew(this, "acOfficeNew", tr("New"), "add",
            {.run = [this] { New(); },
             .enabled = [this] { return IsOpen() && !ContractorID().isNull() && !ReadOnly(); }}),
      acEdit(this, "acOfficeEdit", tr("Edit"), "edit",
             {.run = [this] { Edit(); }, .enabled = [this] { return !List["OFFICE_ID"].isNull(); }}),
      acDelete(this, "acOfficeDelete", tr("Delete"), "delete",
               {.run = [this] { Delete(); }, .enabled = [this] { return !List["OFFICE_ID"].isNull() && !ReadOnly(); }})
{
    // Deleting is the one change given a statement here, as additions and edits are stored by the
    // premise window.
    List.define({.select = kPremises.variant(0), .key = {"OFFICE_ID"}, .remove = kDeletePremise},
                {Field{"OFFICE_ID", tr("ID")}.hidden(),
                 Field{"CONTRACTOR_ID"}.hidden(),
                 Field{"OFFICE_NAME", tr("Name")}.width(20),
                 Field{"OFFICE_TYPE", tr("Type")},
                 Field{"ADDRESS_COUNTRY_NAME", tr("Country")},
                 Field{"ADDRESS_REGION_NAME", tr("Region")},
                 Field{"ADDRESS_MUNICIPALITY", tr("Municipality")},
                 Field{"ADDRESS_CITY_NAME", tr("City")},
                 Field{"ADDRESS_POSTAL_CODE", tr("Postal code")}.width(10),
                 Field{"ADDRESS_AREA", tr("Area")},
                 Field{"ADDRESS_LINE", tr("Address")}.width(32),
                 Field{"ADDRESS_HOUSING_ESTATE", tr("Housing estate")},
                 Field{"ADDRESS_STREET", tr("Street")},
                 Field{"ADDRESS_STREET_NUMBER", tr("Str. No")},
                 Field{"ADDRESS_BLOCK", tr("Block")},
                 Field{"ADDRESS_ENTRANCE", tr("Entrance")},
                 Field{"ADDRESS_FLOOR", tr("Floor")},
                 Field{"ADDRESS_APPARTMENT", tr("Apartment")},
                 Field{"ADDRESS_GPS_LON", tr("GPS Longitude")},
                 Field{"ADDRESS_GPS_LAT", tr("GPS Latitude")}});
}

// Nine columns are visible at first, and the detailed address parts and coordinates start hidden.
// Selecting several rows is allowed because Delete works on the whole selection.
Grid TCRMContractorsDMOffices::ViewLayout()
{
    return Grid{View, List}
        .columns({GridColumn{"OFFICE_NAME"}.fitContent(), "OFFICE_TYPE", "ADDRESS_COUNTRY_NAME", "ADDRESS_REGION_NAME",
                  "ADDRESS_MUNICIPALITY", "ADDRESS_CITY_NAME", "ADDRESS_POSTAL_CODE", "ADDRESS_AREA", "ADDRESS_LINE",
                  GridColumn{"ADDRESS_HOUSING_ESTATE"}.hidden(), GridColumn{"ADDRESS_STREET"}.hidden(),
                  GridColumn{"ADDRESS_STREET_NUMBER"}.hidden(), GridColumn{"ADDRESS_BLOCK"}.hidden(),
                  GridColumn{"ADDRESS_ENTRANCE"}.hidden(), GridColumn{"ADDRESS_FLOOR"}.hidden(),
                  GridColumn{"ADDRESS_APPARTMENT"}.hidden(), GridColumn{"ADDRESS_GPS_LON"}.hidden(),
                  GridColumn{"ADDRESS_GPS_LAT"}.hidden()})
        .readOnly()
        .multiSelect()
        .navigator()
        .onActivate(acEdit);
}

// Ends in one of three ways: nothing happens after a cancel, the whole list is read again when it
// holds no unsaved changes, or the new premise alone is added to the rows already there.
void TCRMContractorsDMOffices::New()
{
    const Value premise = NewContractorOffice(ContractorID().toInt64());
    if (premise.isNull())
        return;
    // Reading all rows again would drop the deletions that the client editor has not yet written.
    if (!List.hasChanges())
        return List.refresh();
    // Suppose two premises are marked for deletion and a third is created: a full read would bring
    // the two back, while loading one row leaves them deleted. If the query finds no such premise,
    // the list stays as it is.
    if (const std::optional<Record> row = List.readTransaction()->row(kPremises.variant(1), {{"OFFICE_ID", premise}}))
        List.moveTo(List.load(*row));
}

void TCRMContractorsDMOffices::Edit()
{
    // Reading just the edited row again leaves deletions waiting elsewhere in the list untouched.
    if (EditContractorOffice(ContractorID().toInt64(), List["OFFICE_ID"].toInt64()))
        List.refreshRow();
}

// Asks once for the whole selection, however many premises it holds.
void TCRMContractorsDMOffices::Delete()
{
    if (!confirm(tr("Delete record?")))
        return;
    // The keys are copied out before the first removal, because removing rows changes what is
    // selected in the view.
    const QList<qint64> premises = GetListOfSelectedRecordsInt64(View, "OFFICE_ID");
    // Lives until the method returns and so spans all the removals in the loop.
    const DataSet::Batch batch(List);
    for (const qint64 premise : premises) {
        // Each row is looked up by its key at its turn, and a premise no longer in the list is
        // skipped.
        if (const Row row = List.find("OFFICE_ID", premise))
            List.remove(row.id());
    }
}

} // namespace quenley
