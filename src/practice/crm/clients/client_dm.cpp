/*
 * Loads one client with its pick lists, counts other clients that share its name or numbers, and
 * saves the client together with the parts that modules register. The constructor only defines the
 * queries and builds the parts; DoLoadData opens them, DoSaveData posts and then applies the
 * cached changes, and DoUnloadData drops what was not applied. FIsNew and FContractorID steer
 * this: they decide whether a row is fetched or appended, and a save updates both. The parts work
 * in this module's transactions, which ties their changes to the client's.
 */
#include "practice/crm/clients/client_dm.h"

#include "core/types/pick_lists.h"
#include "platform/data/required_row.h"
#include "ui/resources/vel_resources.h"

namespace quenley {
namespace {

// The constructor's fields carry these column names. The columns that begin with ADDRESS_ and
// REG_ADDRESS_ are described by the two TAddress members instead, so a new address column has to
// be known there as well.
const Sql kContractor{
    "select CONTRACTOR_ID, CONTRACTOR_CODE, CONTRACTOR_NAME, CONTRACTOR_VATID, CONTRACTOR_UIC, CONTRACTOR_TEL, "
    "CONTRACTOR_FAX, CONTRACTOR_EMAIL, CONTRACTOR_WEB, CONTRACTOR_CHIEFACCOUNTANT, CONTRACTOR_REPRESENTATIVE, "
    "CONTRACTOR_SHORTNAME, OFFICE_ID, PARENT_ID, GROUP_ID, CONTRACTOR_EXT_CODE, CONTRACTOR_EXT_CODE2, "
    "CONTRACTOR_IS_PARTNER, CONTRACTOR_IS_SUPPLIER, CONTRACTOR_STATUS, SECTOR_ID, ACTIVITY_TYPE_ID, OWNERSHIP_ID, "
    "FINANCIAL_INFORMATION, ADDRESS_COUNTRY_CODE, ADDRESS_REGION_ID, ADDRESS_REGION_NAME, ADDRESS_MUNICIPALITY_ID, "
    "ADDRESS_MUNICIPALITY, ADDRESS_CITY_ID, ADDRESS_CITY_NAME, ADDRESS_POSTAL_CODE, ADDRESS_AREA, ADDRESS_LINE, "
    "ADDRESS_HOUSING_ESTATE, ADDRESS_STREET, ADDRESS_STREET_NUMBER, ADDRESS_BLOCK, ADDRESS_ENTRANCE, ADDRESS_FLOOR, "
    "ADDRESS_APPARTMENT, ADDRESS_GPS_LON, ADDRESS_GPS_LAT, CONTRACTOR_ADDRESS_SAME_AS_REG, REG_ADDRESS_COUNTRY_CODE, "
    "REG_ADDRESS_REGION_ID, REG_ADDRESS_REGION_NAME, REG_ADDRESS_MUNICIPALITY_ID, REG_ADDRESS_MUNICIPALITY, "
    "REG_ADDRESS_CITY_ID, REG_ADDRESS_CITY_NAME, REG_ADDRESS_POSTAL_CODE, REG_ADDRESS_AREA, REG_ADDRESS_LINE, "
    "REG_ADDRESS_HOUSING_ESTATE, REG_ADDRESS_STREET, REG_ADDRESS_STREET_NUMBER, REG_ADDRESS_BLOCK, "
    "REG_ADDRESS_ENTRANCE, REG_ADDRESS_FLOOR, REG_ADDRESS_APPARTMENT, REG_ADDRESS_GPS_LON, REG_ADDRESS_GPS_LAT, "
    "DEPARTMENT_ID, ACCOUNT_MANAGER_ID, ACCOUNT_MANAGER_NAME, CONTRACTOR_LANGUAGE, CONTRACTOR_NOTE, PRICELIST_ID, "
    "DATE_ADDED from VIEW_CRM_CONTRACTORS where CONTRACTOR_ID = :CONTRACTOR_ID"};
const Sql kContractorTags{"select CONTRACTOR_ID, TAG_ID, TAG_NAME from VIEW_CRM_CONTRACTOR_TAGS "
                          "where CONTRACTOR_ID = :CONTRACTOR_ID order by TAG_NAME"};

const Sql kOffices{"select OFFICE_ID, OFFICE_NAME from VIEW_ORGANISATION_OFFICES order by OFFICE_NAME"};
// The label of the entry without a group comes in as a parameter, which lets it be translated. The
// rows keep the procedure's own ROW_NO order, because sorting by the prefixed name would tear the
// groups from their parents.
const Sql kGroups{"select GROUP_ID, GROUP_CODE, PREFIX || GROUP_NAME as GROUP_NAME, PARENT_ID, ROW_NO "
                  "from GET_CRM_CONTRACTOR_GROUPS(null, '', :NO_GROUP) order by ROW_NO"};
const Sql kEmployees{"select EMPLOYEE_ID, EMPLOYEE_NAME from VIEW_EMPLOYEE order by EMPLOYEE_NAME"};
const Sql kSectors{"select SECTOR_ID, SECTOR_CODE, SECTOR_NAME from VIEW_CRM_SECTORS_OF_ECONOMY order by SECTOR_NAME"};
const Sql kActivityTypes{"select TYPE_ID, TYPE_CODE, TYPE_NAME from VIEW_CRM_ACTIVITY_TYPES order by TYPE_CODE"};
const Sql kOwnershipTypes{"select OWNERSHIP_ID, OWNERSHIP_CODE, OWNERSHIP_NAME from VIEW_CRM_OWNERSHIP_TYPE "
                          "order by OWNERSHIP_NAME"};
/// The drop-down indents a department below the one above it; the cell names it as it is.
const Sql kDepartments{"select DEPARTMENT_ID, DEPARTMENT_NAME, NODE_PREFIX || DEPARTMENT_NAME as NODE_NAME "
                       "from VIEW_ORGANISATION_STRUCTURE order by NODE_NAME"};
const Sql kPricelists{"select PRICELIST_ID, PRICELIST_NAME from VIEW_CRM_PRICELISTS order by PRICELIST_NAME"};
const Sql kTagList{"select TAG_ID, TAG_NAME from VIEW_NOM_TAGS order by TAG_NAME"};

// Other clients that have the same value.
const Sql kSameName{"select count(*) from CRM_CONTRACTORS where CONTRACTOR_NAME = :VALUE "
                    "and CONTRACTOR_ID is distinct from :CONTRACTOR_ID"};
// The table names this column CONTRACTOR_BULSTAT, whereas the view and the field call it
// CONTRACTOR_UIC. With "is distinct from", a null key still compares as different from a stored
// one, where "<>" would yield unknown and count nothing. If clients 5 and 9 share a number, the
// count for client 5 is 1.
const Sql kSameUIC{"select count(*) from CRM_CONTRACTORS where CONTRACTOR_BULSTAT = :VALUE "
                   "and CONTRACTOR_ID is distinct from :CONTRACTOR_ID"};
const Sql kSameVAT{"select count(*) from CRM_CONTRACTORS where CONTRACTOR_VATID = :VALUE "
                   "and CONTRACTOR_ID is distinct from :CONTRACTOR_ID"};

// FParts is filled in this order, so loading, posting, applying and closing the parts follow it
// too.
const std::vector<TContractorEditPart> kPartOrder{TContractorEditPart::Contacts, TContractorEditPart::Products,
                                                  TContractorEditPart::Markets, TContractorEditPart::Premises};

} // namespace

// A negative number means "none" and becomes a null value, while 0 is kept as a key. With -1 for
// the client and 7 for the group, FIsNew is true, FContractorID is null until loading, and a new
// row starts in group 7.
TCRMContractorsDMContractor::TCRMContractorsDMContractor(qint64 contractorID, const QString& name, qint64 groupID)
    : FContractorID(contractorID < 0 ? Value() : Value(contractorID)),
      FName(name),
      FGroupID(groupID < 0 ? Value() : Value(groupID)),
      FIsNew(contractorID < 0)
{
    fbqOffices.define({.select = kOffices});
    fbqGroups.define({.select = kGroups});
    fbqGroups.setParam("NO_GROUP", tr("<no group>"));
    fbqEmployees.define({.select = kEmployees});
    fbqSectors.define({.select = kSectors});
    fbqActivityTypes.define(
        {.select = kActivityTypes},
        {Field{"TYPE_ID", FieldType::BigInt}, Field{"TYPE_CODE", tr("Code")}, Field{"TYPE_NAME", tr("Activity type")}});
    fbqOwnershipTypes.define({.select = kOwnershipTypes});
    fbqDepartments.define({.select = kDepartments});
    fbqPricelists.define({.select = kPricelists});
    fbqTagList.define({.select = kTagList});
    ParentList.fbdsContractors.field("CONTRACTOR_NAME").label(tr("Client"));

    // A lookup field stores the key and shows the name found in the pick list, so the stored value
    // is the ID even where the user sees a name. ACCOUNT_MANAGER_NAME is only read along with the
    // row; the choice is made through ACCOUNT_MANAGER_ID.
    std::vector<Field> fields{
        Field{"CONTRACTOR_ID", tr("ID")}.readOnly(),
        Field{"CONTRACTOR_CODE", tr("Code")},
        Field{"CONTRACTOR_NAME", tr("Name")}.required(),
        Field{"CONTRACTOR_VATID", tr("VAT ID")},
        Field{"CONTRACTOR_UIC", tr("UIC")},
        Field{"CONTRACTOR_TEL", tr("Phone")},
        Field{"CONTRACTOR_FAX", tr("Fax")},
        Field{"CONTRACTOR_EMAIL", tr("E-mail")},
        Field{"CONTRACTOR_WEB", tr("Website")},
        Field{"CONTRACTOR_CHIEFACCOUNTANT", tr("Chief accountant")},
        Field{"CONTRACTOR_REPRESENTATIVE", tr("Representative")},
        Field{"CONTRACTOR_SHORTNAME", tr("Short name")},
        Field{"OFFICE_ID", tr("Supported by office")}.lookup(fbqOffices, "OFFICE_ID", "OFFICE_NAME"),
        Field{"PARENT_ID", tr("Parent company")}.lookup(ParentList.fbdsContractors, "CONTRACTOR_ID", "CONTRACTOR_NAME",
                                                        TCRMContractorsDMContractorList::ListColumns()),
        Field{"GROUP_ID", tr("Group")}.lookup(fbqGroups, "GROUP_ID", "GROUP_NAME"),
        Field{"CONTRACTOR_EXT_CODE", tr("Ext system code")},
        Field{"CONTRACTOR_EXT_CODE2", tr("Ext system code 2")},
        Field{"CONTRACTOR_IS_PARTNER", tr("Partner")}.boolean(),
        Field{"CONTRACTOR_IS_SUPPLIER", tr("Supplier")}.boolean(),
        Field{"CONTRACTOR_STATUS", tr("Status"), FieldType::Integer}.choices(PickList<TContractorStatus>()),
        Field{"SECTOR_ID", tr("Sector of economy")}.lookup(fbqSectors, "SECTOR_ID", "SECTOR_NAME"),
        Field{"ACTIVITY_TYPE_ID", tr("Activity type")}.lookup(fbqActivityTypes, "TYPE_ID", "TYPE_NAME",
                                                              {"TYPE_CODE", "TYPE_NAME"}),
        Field{"OWNERSHIP_ID", tr("Ownership")}.lookup(fbqOwnershipTypes, "OWNERSHIP_ID", "OWNERSHIP_NAME"),
        TVelDMResources::erCurrencyEditItemInt(Field{"FINANCIAL_INFORMATION", tr("Financial information")}),
        Field{"CONTRACTOR_ADDRESS_SAME_AS_REG", tr("Same as registration address")}.boolean(),
        Field{"DEPARTMENT_ID", tr("Department")}.lookup(fbqDepartments, "DEPARTMENT_ID", "DEPARTMENT_NAME",
                                                        {"NODE_NAME"}),
        Field{"ACCOUNT_MANAGER_ID", tr("Account manager")}.lookup(fbqEmployees, "EMPLOYEE_ID", "EMPLOYEE_NAME"),
        Field{"ACCOUNT_MANAGER_NAME"}.hidden().readOnly(),
        Field{"CONTRACTOR_LANGUAGE", tr("Language")}.lookup(Languages.Languages, "LANG_CODE", "LANG_NAME"),
        Field{"CONTRACTOR_NOTE", tr("Note")}.width(1024),
        Field{"PRICELIST_ID", tr("Pricelist")}.lookup(fbqPricelists, "PRICELIST_ID", "PRICELIST_NAME"),
        Field{"DATE_ADDED", tr("Date added")},
    };
    // Both addresses live in the client's own row and are told apart by prefix, as in ADDRESS_LINE
    // and REG_ADDRESS_LINE. Their fields must be in the vector before it is given to define.
    std::ranges::move(Address.Fields(), std::back_inserter(fields));
    std::ranges::move(RegAddress.Fields(), std::back_inserter(fields));
    // Cached means that a post only reaches memory; the database is written when DoSaveData
    // applies the updates. The second name in the key is the generator that numbers new clients.
    fbdsContractor.define({.select = kContractor,
                           .writeTo = "VIEW_CRM_CONTRACTORS",
                           .key = {"CONTRACTOR_ID", "GEN_CRM_CONTRACTORS_ID"},
                           .cached = true,
                           .refreshAfterWrite = true},
                          std::move(fields));
    // The constructor treats negative keys as no client, so -1 opens an empty data set to which
    // DoLoadData can append the new row.
    fbdsContractor.setParam("CONTRACTOR_ID", FIsNew ? Value(-1) : FContractorID);
    // Runs when a row is begun and gives a new client its first values. An empty name is left null
    // instead of '', so the required field still counts as unfilled. The address flag starts as
    // true, which keeps the contact address disabled in the form until the user clears it.
    fbdsContractor.newRow.add([this] {
        fbdsContractor.setValues({{"CONTRACTOR_NAME", FName.isEmpty() ? Value() : Value(FName)},
                                  {"CONTRACTOR_STATUS", int(ctsLead)},
                                  {"CONTRACTOR_IS_PARTNER", false},
                                  {"CONTRACTOR_IS_SUPPLIER", false},
                                  {"GROUP_ID", FGroupID},
                                  {"CONTRACTOR_ADDRESS_SAME_AS_REG", true}});
    });
    // The lambda copies the pointer, and that points to a string literal, so it remains valid
    // after the loop.
    for (const char* field : {"CONTRACTOR_NAME", "CONTRACTOR_UIC", "CONTRACTOR_VATID"})
        fbdsContractor.onChange(field, [this, field] { CountDuplicates(field); });

    // The key is made of the client and the tag and has no generator: the client's part comes from
    // the master row and the tag's part from the user's choice.
    fbqContractorTags.define({.select = kContractorTags,
                              .writeTo = "VIEW_CRM_CONTRACTOR_TAGS",
                              .key = {"CONTRACTOR_ID;TAG_ID"},
                              .cached = true},
                             {Field{"CONTRACTOR_ID"}.hidden(),
                              Field{"TAG_ID", tr("Tag")}.required().lookup(fbqTagList, "TAG_ID", "TAG_NAME"),
                              Field{"TAG_NAME"}.hidden().readOnly()});
    fbqContractorTags.setMaster(&fbdsContractor, "CONTRACTOR_ID");
    // A tag takes its client's key from the master row, so an edit still open there is posted
    // first. As the client's data set is cached, this writes nothing to the database yet.
    fbqContractorTags.beforeInsert.add([this] {
        if (fbdsContractor.isEditing())
            fbdsContractor.post();
    });

    // These lists only supply choices; they are not edited through this module.
    for (DataSet* list : {&fbqOffices, &fbqGroups, &fbqEmployees, &fbqSectors, &fbqActivityTypes, &fbqOwnershipTypes,
                          &fbqDepartments, &fbqPricelists, &fbqTagList})
        list->setReadOnly(true);

    // The parts hang on the key of a stored client, so a new client gets none. A kind for which no
    // module has registered a maker is skipped, and Part then returns null for it.
    if (!FIsNew) {
        for (const TContractorEditPart kind : kPartOrder) {
            if (const auto make = CRMContractorEditParts().find(kind); make != CRMContractorEditParts().end()) {
                // FOwnedParts owns the object and FParts points to it. The pointer stays valid
                // when the vector grows, since only the unique_ptr is moved and not the part
                // itself.
                FOwnedParts.push_back(make->second());
                FParts.emplace_back(kind, FOwnedParts.back().get());
            }
        }
    }
}

TCRMContractorsDMContractor::~TCRMContractorsDMContractor() = default;

// Returns null for a kind that is not registered, and for a client that was new when this module
// was made. The caller does not own the result.
TCRMContractorsFrameEditPart* TCRMContractorsDMContractor::Part(TContractorEditPart kind) const
{
    const auto part =
        std::ranges::find(FParts, kind, &std::pair<TContractorEditPart, TCRMContractorsFrameEditPart*>::first);
    return part == FParts.end() ? nullptr : part->second;
}

// Has to be called before loading to keep a new client from being begun, because DoLoadData asks
// ReadOnly() before it appends.
void TCRMContractorsDMContractor::SetReadOnly(bool readOnly)
{
    fbdsContractor.setReadOnly(readOnly);
    fbqContractorTags.setReadOnly(readOnly);
    for (const auto& [kind, part] : FParts)
        part->SetReadOnly(readOnly);
}

// Uses find and not the index operator, which would insert an entry and so could not be used in a
// const method. A field not counted yet gives 0.
int TCRMContractorsDMContractor::DuplicateCount(const QString& field) const
{
    const auto count = FDuplicates.find(field);
    return count == FDuplicates.end() ? 0 : count->second;
}

void TCRMContractorsDMContractor::CountDuplicates(const QString& field)
{
    // Before the data set is open there is no value to read, and the count falls to 0 without a
    // query.
    const Value value = fbdsContractor.isOpen() ? fbdsContractor[field] : Value();
    int count = 0;
    if (!value.isNull() && !value.toString().isEmpty()) {
        // Whatever is neither the name nor the UIC is checked as a VAT number, so a further field
        // needs its own query here as well as its place in the lists of watched fields.
        const Sql& check = field == "CONTRACTOR_NAME" ? kSameName : field == "CONTRACTOR_UIC" ? kSameUIC : kSameVAT;
        count = ReadTransaction.scalar(check, {{"VALUE", value}, {"CONTRACTOR_ID", fbdsContractor["CONTRACTOR_ID"]}})
                    .toInt();
    }
    // The new count is stored before the listener is called, so that DuplicateCount already
    // answers with it. A change from 0 to 2 is told, 2 to 2 is not; a first count of 0 is not told
    // either, because a missing entry starts at 0.
    if (std::exchange(FDuplicates[field], count) != count && OnDuplicatesChanged)
        OnDuplicatesChanged();
}

void TCRMContractorsDMContractor::DoLoadData()
{
    // The parent company's name is looked up in this list, so it is opened before the client's
    // row.
    ParentList.OpenDatasets();
    TTemplateDBDataModuleUT::DoLoadData();
    // The row of a stored client is required before its parts are opened for that key.
    if (!FIsNew)
        requireRow(fbdsContractor);
    if (FIsNew) {
        if (!ReadOnly())
            fbdsContractor.append();
    } else {
        // The parts receive this module's transactions instead of using their own; their changes
        // are thereby written or undone along with the client's.
        for (const auto& [kind, part] : FParts)
            part->OpenDataSets(FContractorID.toInt64(), ReadTransaction, UpdateTransaction);
    }
    // Takes the key from the row, which for a new client is the one given when the row was begun.
    FContractorID = fbdsContractor["CONTRACTOR_ID"];
    // Counts the values as they were loaded, so that an existing duplicate is known before the
    // user changes anything.
    for (const char* field : {"CONTRACTOR_NAME", "CONTRACTOR_UIC", "CONTRACTOR_VATID"})
        CountDuplicates(field);
}

void TCRMContractorsDMContractor::DoSaveData()
{
    if (!SaveChanges)
        return;
    // Edits still open are posted to the caches first, here and in the parts, because ApplyUpdates
    // writes only what has been posted. The two loops stay separate so that a row refused by a
    // later part stops the save before an earlier part has been written.
    DatasetList.Post();
    for (const auto& [kind, part] : FParts)
        part->PostEdits();
    for (const auto& [kind, part] : FParts)
        part->ApplyUpdates();
    // The client's own row and its tags follow the parts. That order works because parts exist
    // only for a client whose row is already in the database.
    DatasetList.ApplyUpdates();
    FContractorID = fbdsContractor["CONTRACTOR_ID"];
    // For a new client the parameter still holds -1, and reading the row again would find nothing;
    // from here on it names the saved client. The parts are made only in the constructor, so a
    // client that was new still has none.
    fbdsContractor.setParam("CONTRACTOR_ID", FContractorID);
    FIsNew = false;
}

// Cached changes are dropped before the base class unloads the data. ParentList, opened first, is
// released last.
void TCRMContractorsDMContractor::DoUnloadData()
{
    for (const auto& [kind, part] : FParts)
        part->CloseDataSets();
    DatasetList.CancelUpdates();
    TTemplateDBDataModuleUT::DoUnloadData();
    ParentList.CancelData();
}

} // namespace quenley
