/*
 * Reads an engagement's data into seventeen data sets that share one read-only transaction, and
 * hands them to caption masks, reports, XML files and scripts. Define sets up queries and fields.
 * Each load then goes through Reopen, which queues requests that arrive while another runs and,
 * after reading the engagement's row, lets FollowParties compare its firm and client with the
 * loaded ones. Database events come back through HandleEvent to the same Reopen. The event names
 * hold the ids of the firm and client, so those rows have to be loaded before the events are
 * registered. Without an engagement the module has its fields but reads nothing.
 */
#include "engagement/common/audit_data_common_dm.h"

#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/modules/caption_objects.h"
#include "core/modules/template_data.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "engagement/common/audit_data_info.h"
#include "engagement/common/data_set_helper.h"
#include "engagement/model/archive_settings.h"
#include "engagement/model/output_text.h"
#include "engagement/reports/audit_report_template.h"
#include "platform/system/files.h"
#include "platform/widgets/busy.h"
#include "services/reports/report_data.h"
#include "util/templates/mustache.h"

#include <QFile>
#include <QMenu>
#include <QScopeGuard>

namespace quenley {
namespace {

// The view spells its columns both ORGANISATION_ and ORGANIZATION_. Define's fields and BuildXML's
// attributes repeat these spellings letter for letter, so a rename has to be made in all three
// places.
const Sql kOrganisation{"select first 1 ORGANISATION_ID, ORGANISATION_NAME, ORGANISATION_BULSTAT, ORGANIZATION_CITY, "
                        "REGISTRATION_ADDRESS, REGISTRATION_DATA, ORGANIZATION_ZIP, ORGANIZATION_REPRESENTATIVE, "
                        "ORGANIZATION_VAT, ORGANISATION_LOGO, ORGANISATION_REGION_NAME, COUNTRY_NAME "
                        "from VIEW_USER_AUDIT_ORGANISATION where AUDIT_ID = :AUDIT_ID"};
// This query has no :AUDIT_ID parameter, which is why Define leaves qryHeadOffice out when it sets
// that parameter.
const Sql kHeadOffice{"select * from VIEW_AUDIT_HEAD_OFFICE"};
const Sql kAudit{"select * from VIEW_USER_AUDIT_DETAILS where AUDIT_ID = :AUDIT_ID"};
// The %role% placeholder takes a different ending in each variant, and Define picks them by
// position: 0 is the whole team sorted by name, 1 the team leader, 2 the manager, 3 the partner
// and 4 the current user. Variant 1 thus ends "where AUDIT_ID = :AUDIT_ID and TEAM_LEADER = 1".
// Reordering the list would fill the wrong data sets without an error.
const Sql kTeam{"select * from VIEW_USER_AUDIT_TEAM where AUDIT_ID = :AUDIT_ID %role%",
                {{{"role", "order by EMPLOYEE_FIRSTNAME, EMPLOYEE_MIDDLENAME, EMPLOYEE_LASTNAME"}},
                 {{"role", "and TEAM_LEADER = 1"}},
                 {{"role", "and MANAGER = 1"}},
                 {{"role", "and PARTNER = 1"}},
                 {{"role", "and EMPLOYEE_ID = (select EMPLOYEE_ID from VIEW_CURRENT_EMPLOYEE)"}}}};
// Variant 0 reads the client and variant 1 a subsidiary. "first 1" with the sort by name leaves at
// most one row in either, so WriteContractor can write the current row without a loop.
const Sql kContractor{"select first 1 * from VIEW_USER_AUDIT_CONTRACTORS where AUDIT_ID = :AUDIT_ID "
                      "and IS_SUBSIDIARY = %subsidiary% order by CONTRACTOR_NAME",
                      {{{"subsidiary", "0"}}, {{"subsidiary", "1"}}}};

const Sql kContractorStructure{
    "select * from VIEW_USER_AUDIT_CONTR_STRUCTURE where AUDIT_ID = :AUDIT_ID order by AUDITEE_CODE, AUDITEE_NAME"};
const Sql kContractorProcesses{
    "select * from VIEW_USER_AUDIT_CONTR_PROCESSES where AUDIT_ID = :AUDIT_ID order by PROCESS_CODE, PROCESS_NAME"};
// The sort by name is also the order in which TContractorEmployeesXML writes its rows.
const Sql kContractorEmployees{
    "select * from VIEW_USER_AUDIT_CONTR_EMPLOYEES where AUDIT_ID = :AUDIT_ID order by EMPLOYEE_NAME"};
const Sql kContractParameters{"select * from VIEW_USER_AUDIT_CONTRACT_PARAMS where AUDIT_ID = :AUDIT_ID"};
const Sql kContractOffices{"select * from VIEW_USER_AUDIT_CNTRCT_CNTR_OFC where AUDIT_ID = :AUDIT_ID"};
const Sql kContractProducts{"select * from VIEW_USER_AUDIT_CONTRACT_PROD where AUDIT_ID = :AUDIT_ID"};
const Sql kContractStages{
    "select * from VIEW_USER_AUDIT_CONTRACT_STAGES where AUDIT_ID = :AUDIT_ID order by STAGE_CODE, STAGE_NAME"};

// One entry of the field tables below: the database column, its caption before translation, and
// its type. An entry that gives no type passes Unknown on to the field.
struct TLabel
{
    const char* name;
    const char* label;
    FieldType type = FieldType::Unknown;
};

// Turns a table of plain literals into fields. Captions are translated here, when the data sets
// are defined, so they carry the language in use at that moment.
std::vector<Field> Fields(std::initializer_list<TLabel> labels)
{
    std::vector<Field> fields;
    for (const TLabel& label : labels)
        fields.emplace_back(label.name, TAuditDataCommonDM::tr(label.label), label.type);
    return fields;
}

// The member columns for three uses: both flags for the whole team (19 fields), `user` alone for
// the current user (15), neither for the leader, manager and partner (13). `team` brings the
// `user` columns as well. BuildXML reads TEAM_LEADER, MANAGER and PARTNER from the whole team's
// set, so they have to stay in that form.
std::vector<Field> TeamFields(bool user, bool team)
{
    std::vector<Field> fields = Fields({{"EMPLOYEE_ID", "ID"},
                                        {"EMPLOYEE_FIRSTNAME", "First name"},
                                        {"EMPLOYEE_MIDDLENAME", "Middle name"},
                                        {"EMPLOYEE_LASTNAME", "Last name"},
                                        {"EMPLOYEE_SPECIALITY", "Speciality"},
                                        {"EMPLOYEE_EDUCATION", "Education"},
                                        {"DIPLOMA_NUMBER", "Diploma number"},
                                        {"SIGN_INITIALS", "Initials"},
                                        {"EMPLOYEE_CODE", "Code"},
                                        {"EMPLOYEE_QUALIFICATION", "Qualification"},
                                        {"EMPLOYEE_EMAIL", "e-mail"},
                                        {"EMPLOYEE_PHONE", "Phone"},
                                        {"POSITION_NAME", "Position"}});
    if (user || team) {
        fields.emplace_back("TEAM_LEADER", TAuditDataCommonDM::tr("Team leader"));
        fields.emplace_back("EDIT_METHOD", TAuditDataCommonDM::tr("Edit method"));
    }
    if (team) {
        fields.emplace_back("MANAGER", TAuditDataCommonDM::tr("Is Manager"));
        fields.emplace_back("PARTNER", TAuditDataCommonDM::tr("Is Partner"));
        fields.emplace_back("EMPLOYEE_MOBILE", TAuditDataCommonDM::tr("Mobile"));
        fields.emplace_back("EMPLOYEE_MESSENGER", TAuditDataCommonDM::tr("Messenger"));
    }
    return fields;
}

/// The address columns with this prefix; the contact address's captions start "C: ".
void AddAddressFields(std::vector<Field>& fields, const QString& prefix, const QString& captionPrefix)
{
    // The entries are column endings, completed by the prefix: "REG_ADDRESS_" and "CITY_NAME" give
    // REG_ADDRESS_CITY_NAME, which WriteContractor reads. They follow the database's spelling,
    // APPARTMENT included. The captions are only marked for translation here, because the table is
    // static and is built once; the translation happens at each call below.
    static const std::pair<const char*, const char*> address[] = {
        {"COUNTRY_CODE", QT_TRANSLATE_NOOP("TAuditDataCommonDM", "Country code")},
        {"COUNTRY_NAME", QT_TRANSLATE_NOOP("TAuditDataCommonDM", "Country")},
        {"REGION_ID", QT_TRANSLATE_NOOP("TAuditDataCommonDM", "Region ID")},
        {"REGION_NAME", QT_TRANSLATE_NOOP("TAuditDataCommonDM", "Region")},
        {"MUNICIPALITY_ID", QT_TRANSLATE_NOOP("TAuditDataCommonDM", "Municipality ID")},
        {"MUNICIPALITY", QT_TRANSLATE_NOOP("TAuditDataCommonDM", "Municipality")},
        {"CITY_ID", QT_TRANSLATE_NOOP("TAuditDataCommonDM", "City ID")},
        {"CITY_NAME", QT_TRANSLATE_NOOP("TAuditDataCommonDM", "City")},
        {"POSTAL_CODE", QT_TRANSLATE_NOOP("TAuditDataCommonDM", "Postal code")},
        {"AREA", QT_TRANSLATE_NOOP("TAuditDataCommonDM", "Area")},
        {"LINE", QT_TRANSLATE_NOOP("TAuditDataCommonDM", "Address")},
        {"HOUSING_ESTATE", QT_TRANSLATE_NOOP("TAuditDataCommonDM", "Housing estate")},
        {"STREET", QT_TRANSLATE_NOOP("TAuditDataCommonDM", "Street")},
        {"STREET_NUMBER", QT_TRANSLATE_NOOP("TAuditDataCommonDM", "Str. No")},
        {"BLOCK", QT_TRANSLATE_NOOP("TAuditDataCommonDM", "Block")},
        {"ENTRANCE", QT_TRANSLATE_NOOP("TAuditDataCommonDM", "Entrance")},
        {"FLOOR", QT_TRANSLATE_NOOP("TAuditDataCommonDM", "Floor")},
        {"APPARTMENT", QT_TRANSLATE_NOOP("TAuditDataCommonDM", "Apartment")},
        {"GPS_LON", QT_TRANSLATE_NOOP("TAuditDataCommonDM", "GPS Longitude")},
        {"GPS_LAT", QT_TRANSLATE_NOOP("TAuditDataCommonDM", "GPS Latitude")},
    };
    for (const auto& [column, caption] : address)
        fields.emplace_back(prefix + column, captionPrefix + TAuditDataCommonDM::tr(caption));
}

// Client and subsidiary share these columns and both addresses. `client` adds the account manager,
// the note and the date of entry, which the subsidiary's set does not declare.
std::vector<Field> ContractorFields(bool client)
{
    std::vector<Field> fields = Fields({{"CONTRACTOR_ID", "ID"},
                                        {"CONTRACTOR_CODE", "Code"},
                                        {"CONTRACTOR_NAME", "Client name"},
                                        {"CONTRACTOR_VATID", "VAT ID"},
                                        {"CONTRACTOR_UIC", "UIC"},
                                        {"CONTRACTOR_TEL", "Phone"},
                                        {"CONTRACTOR_EMAIL", "e-mail"},
                                        {"CONTRACTOR_WEB", "Website"},
                                        {"CONTRACTOR_CHIEFACCOUNTANT", "Chief accountant"},
                                        {"OFFICE_NAME", "Support office"},
                                        {"PARENT_ID", "Parent ID"},
                                        {"GROUP_ID", "Group ID"},
                                        {"CONTRACTOR_EXT_CODE", "Ext system code"},
                                        {"CONTRACTOR_FAX", "Fax"},
                                        {"CONTRACTOR_IS_PARTNER", "Is partner"},
                                        {"CONTRACTOR_IS_SUPPLIER", "Is supplier"},
                                        {"CONTRACTOR_EXT_CODE2", "Ext system code 2"},
                                        {"CONTRACTOR_REPRESENTATIVE", "Representative"},
                                        {"CONTRACTOR_SHORTNAME", "Short name"},
                                        {"CONTRACTOR_STATUS", "Status"},
                                        {"SECTOR_ID", "Sector ID"},
                                        {"SECTOR_NAME", "Sector"},
                                        {"ACTIVITY_TYPE_ID", "Activity Type ID"},
                                        {"ACTIVITY_TYPE_NAME", "Activity type"},
                                        {"OWNERSHIP_ID", "Ownership ID"},
                                        {"OWNERSHIP_NAME", "Ownership"},
                                        {"FINANCIAL_INFORMATION", "Financial information"},
                                        {"CONTRACTOR_ADDRESS_SAME_AS_REG", "Same as registration and contact address"},
                                        {"DEPARTMENT_ID", "Department ID"},
                                        {"DEPARTMENT_NAME", "Department"}});
    // The two prefixes keep the addresses apart in one row: REG_ADDRESS_LINE is the registration
    // address and ADDRESS_LINE the contact address. The caption mark on the second does the same
    // for the reader, since the twenty captions are otherwise equal.
    AddAddressFields(fields, "REG_ADDRESS_", {});
    AddAddressFields(fields, "ADDRESS_", "C: ");
    if (client)
        for (Field& field : Fields({{"ACCOUNT_MANAGER_ID", "Account manager ID"},
                                    {"ACCOUNT_MANAGER_NAME", "Account manager"},
                                    {"CONTRACTOR_NOTE", "Note"},
                                    {"DATE_ADDED", "Date added"}}))
            fields.push_back(std::move(field));
    return fields;
}

// Gives the text for the number held in AUDIT_TYPE: 0 becomes "Initial", 4 becomes "Other", and 7
// would come out as "7".
QString AuditTypeCaption(const Value& type)
{
    // The position in this array is the stored number, so a new caption belongs at the end, and
    // the bound of 5 in the return below has to grow with it.
    static const char* const captions[] = {
        QT_TRANSLATE_NOOP("TAuditDataCommonDM", "Initial"),      QT_TRANSLATE_NOOP("TAuditDataCommonDM", "Subsequent"),
        QT_TRANSLATE_NOOP("TAuditDataCommonDM", "Intermediate"), QT_TRANSLATE_NOOP("TAuditDataCommonDM", "Follow-up"),
        QT_TRANSLATE_NOOP("TAuditDataCommonDM", "Other"),
    };
    // An engagement without a type gets an empty caption, which keeps it apart from type 0,
    // "Initial".
    if (type.isNull())
        return {};
    const qint64 ordinal = type.toInt64();
    // The database holds no other value; one that came from elsewhere is shown as it is.
    return ordinal >= 0 && ordinal < 5 ? TAuditDataCommonDM::tr(captions[ordinal]) : QString::number(ordinal);
}

} // namespace

// With an engagement the module is loaded and listening when the constructor returns. With null it
// has its fields alone, which is what TAuditCaptionObjects needs to list the objects before there
// is any engagement; the id is then -1.
TAuditDataCommonDM::TAuditDataCommonDM(IAuditDataMethod* method)
    : FMethod(method), FAuditID(method ? method->AuditID() : -1), ReadTransaction(VelDM->cnVel, Transaction::ReadOnly)
{
    Define();
    if (!FMethod)
        return;
    // This first load supplies the ids of the firm and the client that BuildEventNames puts into
    // the names.
    LoadAll();
    FEventNames = BuildEventNames();
    FEventsID =
        VelServices->GetDBConnection().RegisterEvent(FEventNames, [this](const QString& name) { HandleEvent(name); });
    // Loads a second time because a change saved between the first load and the registration
    // raised no event here. If that change gave the engagement another firm or client,
    // FollowParties, which runs at the end of this load, registers the new names.
    LoadAll();
}

// The registered handler captures `this`, so it is withdrawn before anything else goes.
// VelServices is checked because the services may already be gone when the last module is
// destroyed.
TAuditDataCommonDM::~TAuditDataCommonDM()
{
    if (FEventsID >= 0 && VelServices)
        VelServices->GetDBConnection().UnregisterEvent(FEventsID);
    FEventsID = -1;
    // The parser's objects were made over the data sets of this module, so they are dropped while
    // those still exist.
    FMustacheParser.reset();
}

// Gives each data set its transaction, query, fields and parameter, without reading a row. It runs
// in both forms of the module, so nothing in it may depend on an engagement beyond FAuditID.
void TAuditDataCommonDM::Define()
{
    // All the sets read through the one transaction that Reopen starts and commits. A new data set
    // joins in by being listed in Named.
    for (const TNamed& named : Named())
        named.dataSet->setTransaction(ReadTransaction);

    // The logo is declared as a blob because BuildXML and SaveToAuditArchive take its raw bytes.
    qryOrganisation.define({.select = kOrganisation}, Fields({{"ORGANISATION_ID", "ID"},
                                                              {"ORGANISATION_NAME", "Name"},
                                                              {"ORGANISATION_BULSTAT", "UIC"},
                                                              {"ORGANIZATION_CITY", "Place"},
                                                              {"REGISTRATION_ADDRESS", "Registration address"},
                                                              {"REGISTRATION_DATA", "Registration data"},
                                                              {"ORGANIZATION_ZIP", "ZIP"},
                                                              {"ORGANIZATION_REPRESENTATIVE", "Representative"},
                                                              {"ORGANIZATION_VAT", "Vat ID"},
                                                              {"ORGANISATION_LOGO", "Logo", FieldType::Blob},
                                                              {"ORGANISATION_REGION_NAME", "State/Region"},
                                                              {"COUNTRY_NAME", "Country"}}));
    qryHeadOffice.define({.select = kHeadOffice}, Fields({{"OFFICE_ID", "Premise ID"},
                                                          {"OFFICE_NAME", "Name"},
                                                          {"HEAD_OFFICE", "Head office"},
                                                          {"OFFICE_CONTACT_PERSON", "Contact person"},
                                                          {"OFFICE_PHONE2", "Phone 2"},
                                                          {"OFFICE_FAX", "Fax"},
                                                          {"OFFICE_WEB", "Website"},
                                                          {"ADDRESS_COUNTRY_NAME", "Country"},
                                                          {"ADDRESS_REGION_NAME", "Region"},
                                                          {"ADDRESS_MUNICIPALITY", "Municipality"},
                                                          {"ADDRESS_CITY_NAME", "City"},
                                                          {"ADDRESS_POSTAL_CODE", "Postal code"},
                                                          {"ADDRESS_AREA", "Area"},
                                                          {"ADDRESS_LINE", "Address line"},
                                                          {"ADDRESS_HOUSING_ESTATE", "Housing estate"},
                                                          {"ADDRESS_STREET", "Street"},
                                                          {"ADDRESS_STREET_NUMBER", "Street No"},
                                                          {"ADDRESS_BLOCK", "Block"},
                                                          {"ADDRESS_ENTRANCE", "Entrance"},
                                                          {"ADDRESS_FLOOR", "Floor"},
                                                          {"ADDRESS_APPARTMENT", "Appartment"},
                                                          {"ADDRESS_GPS_LON", "GPS Longitude"},
                                                          {"ADDRESS_GPS_LAT", "GPS Latitude"},
                                                          {"ADDRESS_PHONE", "Phone"},
                                                          {"ADDRESS_EMAIL", "Email"}}));

    // The declared types matter beyond display: SetShortDateFormats below is asked for the Date
    // fields, and XmlText chooses its text form by the type.
    std::vector<Field> audit = Fields({{"AUDIT_SHIF", "Code"},
                                       {"AUDIT_NAME", "Name"},
                                       {"AUDIT_PERIOD", "Period"},
                                       {"AUDIT_PERIOD_FROM", "Period start", FieldType::Date},
                                       {"AUDIT_PERIOD_TO", "Period end", FieldType::Date},
                                       {"AUDIT_CONTRACTUAL_HOURS", "Contracted hours"},
                                       {"AUDIT_CONTRACTUAL_AMOUNT", "Contracted amount"},
                                       {"AUDIT_PREVIOUS_AUDITOR", "Previous auditor"},
                                       {"AUDIT_PREVIOUS_PERIOD", "Previous period"},
                                       {"AUDIT_START_DATE", "Start date", FieldType::Date},
                                       {"AUDIT_NOTE", "Note"},
                                       {"AUDIT_FINISHED", "Finished", FieldType::Date},
                                       {"STEP_NAME", "Main step name"},
                                       {"STEP_ID", "Method ID"},
                                       {"ENTITY_ID", "Entity ID"},
                                       {"ENTITY_CODE", "Entity code"},
                                       {"ENTITY_NAME", "Entity name"},
                                       {"AUDIT_TYPE", "Audit type code"},
                                       {"AUDIT_IS_PROJECT", "Is Project", FieldType::Boolean},
                                       {"AUDIT_PRELIMINARY_REPORT_DATE", "Preliminary report date", FieldType::Date},
                                       {"AUDIT_PLANNED_END_DATE", "Planned end date", FieldType::Date},
                                       {"AUDIT_ACCOUNTING_TYPE", "Accounting settings"},
                                       {"AUDIT_REPORTING_CURRENCY", "Reporting currency code"},
                                       {"AUDIT_REPORTING_CURRENCY_NAME", "Reporting currency name"},
                                       {"AUDIT_PLANNED_FIELDWORK_START", "Planned fieldwork start", FieldType::Date},
                                       {"AUDIT_PLANNED_FIELDWORK_END", "Planned fieldwork end", FieldType::Date},
                                       {"AUDIT_PLANNED_HOURS", "Planned hours"},
                                       {"PROCESSES_NAME", "Processes"},
                                       {"STRUCTURE_NAME", "Structure"}});
    // These two ids are kept as fields but marked hidden, so that code can read them.
    audit.push_back(Field{"AUDIT_STEP_ID"}.hidden());
    audit.push_back(Field{"AUDIT_PREVIOUS_ID"}.hidden());
    // AuditType is worked out from AUDIT_TYPE in the same row and is not a column of the view. The
    // two names differ only in form: AUDIT_TYPE holds the number, such as 1, and AuditType its
    // caption, "Subsequent".
    audit.push_back(Field{"AuditType", tr("Audit type"), FieldType::String, 100}.calculated(
        [](const Row& row) { return Value(AuditTypeCaption(row["AUDIT_TYPE"])); }));
    qryAudit.define({.select = kAudit}, std::move(audit));

    // The variant numbers here are positions in kTeam, and the flags choose the fields that go
    // with each: a set for a single role needs no role columns of its own.
    qryTeam.define({.select = kTeam.variant(0)}, TeamFields(true, true));
    qryTeamLeader.define({.select = kTeam.variant(1)}, TeamFields(false, false));
    qryManager.define({.select = kTeam.variant(2)}, TeamFields(false, false));
    qryPartner.define({.select = kTeam.variant(3)}, TeamFields(false, false));
    qryCurrentUser.define({.select = kTeam.variant(4)}, TeamFields(true, false));
    qryContractor.define({.select = kContractor.variant(0)}, ContractorFields(true));
    qryContractorSubsidiaries.define({.select = kContractor.variant(1)}, ContractorFields(false));
    qryContractorStructure.define(
        {.select = kContractorStructure},
        Fields({{"AUDITEE_ID", "Auditee ID"}, {"AUDITEE_CODE", "Code"}, {"AUDITEE_NAME", "Name"}}));
    qryContractorProcesses.define(
        {.select = kContractorProcesses},
        Fields({{"PROCESS_ID", "Process ID"}, {"PROCESS_CODE", "Code"}, {"PROCESS_NAME", "Name"}}));
    qryContractorEmployees.define({.select = kContractorEmployees}, Fields({{"EMPLOYEE_ID", "Employee ID"},
                                                                            {"EMPLOYEE_NAME", "Name"},
                                                                            {"EMPLOYEE_EMAIL", "e-mail"},
                                                                            {"EMPLOYEE_PHONE", "Phone"},
                                                                            {"EMPLOYEE_MOBILE", "Mobile"},
                                                                            {"EMPLOYEE_POSITION", "Position"},
                                                                            {"EMPLOYEE_DESC", "Notes"}}));
    qryContractParameters.define({.select = kContractParameters},
                                 Fields({{"CONTRACT_PAYMENT_TYPE", "Payment type"},
                                         {"ADDITIONAL_SERVICES_PAYMENT", "Additional products payment"},
                                         {"PRICELIST_ID", "Pricelist ID"},
                                         {"PRICELIST_NAME", "Pricelist name"},
                                         {"PRICELIST_CURRENCY", "Pricelist currency"},
                                         {"PRICELIST_VERSION_ID", "Pricelist version ID"},
                                         {"PRICELIST_VERSION_NAME", "Pricelist version name"},
                                         {"PRICELIST_VERSION_VALID_FROM", "Pricelist version valid from"},
                                         {"LIMIT_TYPE", "Limit type"},
                                         {"LIMIT_HOURS", "Hours limit"},
                                         {"LIMIT_AMOUNT", "Amount limit"}}));
    std::vector<Field> offices = Fields({{"CONTRACTOR_OFFICE_ID", "Contractor premise ID"},
                                         {"CONTRACTOR_OFFICE_NAME", "Contractor premise name"},
                                         {"OFFICE_ID", "Office ID"},
                                         {"OFFICE_NAME", "Office name"},
                                         {"NOTE", "Note"},
                                         {"CONTRACTOR_OFFICE_TYPE", "Type"}});
    // A premise has one address here, so its captions need no mark to tell them from another's.
    AddAddressFields(offices, "ADDRESS_", {});
    // Drops ADDRESS_REGION_ID, ADDRESS_MUNICIPALITY_ID, ADDRESS_CITY_ID and ADDRESS_COUNTRY_CODE,
    // leaving 16 of the 20 address fields with their readable names. Both ends of the name are
    // tested because OFFICE_ID and CONTRACTOR_OFFICE_ID also end in _ID and have to stay.
    std::erase_if(offices, [](const Field& field) {
        return (field.name().endsWith("_ID") && field.name().startsWith("ADDRESS_")) ||
               field.name() == "ADDRESS_COUNTRY_CODE";
    });
    qryContractContractorOffices.define({.select = kContractOffices}, std::move(offices));
    qryContractProducts.define({.select = kContractProducts},
                               Fields({{"ITEM_ID", "Item ID"},
                                       {"PRODUCT_ID", "Product ID"},
                                       {"PRODUCT_CODE", "Code"},
                                       {"PRODUCT_NAME", "Name"},
                                       {"PRODUCT_TYPE", "Type"},
                                       {"CONTRACTED_PRICE", "Contracted price"},
                                       {"INCLUDED_QTY", "Included qty"},
                                       {"CONTRACTOR_OFFICE_ID", "Contractor premise ID"},
                                       {"CONTRACTOR_OFFICE_NAME", "Contractor premise name"},
                                       {"OFFICE_ID", "Office ID"},
                                       {"OFFICE_NAME", "Office name"},
                                       {"NOTE", "Note"},
                                       {"PRODUCT_GROUP_ID", "Group ID"},
                                       {"PRODUCT_GROUP_NAME", "Group Name"},
                                       {"PRODUCT_GROUP_CODE", "Group Code"},
                                       {"PRODUCT_UNIT", "Unit"}}));
    qryContractStages.define({.select = kContractStages}, Fields({{"STAGE_ID", "Stage ID"},
                                                                  {"STAGE_CODE", "Code"},
                                                                  {"STAGE_NAME", "Name"},
                                                                  {"STAGE_DEADLINE", "Deadline"},
                                                                  {"STAGE_PAYMENT_VALUE", "Payment amount"}}));

    // The parameter is set once, since the engagement of a module does not change; every later
    // reopen uses the same value.
    for (const TNamed& named : Named())
        if (named.dataSet != &qryHeadOffice)
            named.dataSet->setParam("AUDIT_ID", FAuditID);

    const FieldType dates[] = {FieldType::Date};
    TDataSetHelper::SetShortDateFormats(qryAudit, dates);
}

// The one list of the data sets with the names by which masks and callers know them. It is built
// at the first call, which comes from Define. The entries point at members of this object, so they
// hold only as long as the module stays where it is.
const std::vector<TAuditDataCommonDM::TNamed>& TAuditDataCommonDM::Named()
{
    if (FNamed.empty())
        FNamed = {{&qryOrganisation, "qryOrganisation"},
                  {&qryContractor, "qryContractor"},
                  {&qryContractorSubsidiaries, "qryContractorSubsidiaries"},
                  {&qryAudit, "qryAudit"},
                  {&qryTeam, "qryTeam"},
                  {&qryTeamLeader, "qryTeamLeader"},
                  {&qryManager, "qryManager"},
                  {&qryPartner, "qryPartner"},
                  {&qryCurrentUser, "qryCurrentUser"},
                  {&qryHeadOffice, "qryHeadOffice"},
                  {&qryContractorProcesses, "qryContractorProcesses"},
                  {&qryContractorEmployees, "qryContractorEmployees"},
                  {&qryContractorStructure, "qryContractorStructure"},
                  {&qryContractParameters, "qryContractParameters"},
                  {&qryContractContractorOffices, "qryContractContractorOffices"},
                  {&qryContractProducts, "qryContractProducts"},
                  {&qryContractStages, "qryContractStages"}};
    return FNamed;
}

// Finds a data set by its exact name, case included, and returns null for any other. The "cds"
// names that Objects adds are known to the mask parser alone: "cdsAudit" gives null here.
DataSet* TAuditDataCommonDM::GetDataset(const QString& name)
{
    for (const TNamed& named : Named())
        if (name == QLatin1String(named.name))
            return named.dataSet;
    return nullptr;
}

// Only the client's own set is described as the client. Any other name, the subsidiaries' and
// unknown ones included, is described as the engagement.
QString TAuditDataCommonDM::GetDatasetDesc(const QString& name) const
{
    return name == QLatin1String("qryContractor") ? tr("Client") : tr("Audit");
}

// Joins the nine event names with commas for a single registration. For engagement 12 the list
// starts "TEAM_CHANGED_12". HandleEvent builds the same names again to recognise them, so a name
// added or changed here has to be changed there too.
QString TAuditDataCommonDM::BuildEventNames() const
{
    const QString audit = QString::number(FAuditID);
    return QStringList{"TEAM_CHANGED_" + audit,
                       "USER_CHANGED_" + QString::number(VelServices->GetUser().GetID()),
                       "TEAMLEADER_CHANGED_" + audit,
                       "MANAGER_CHANGED_" + audit,
                       "PARTNER_CHANGED_" + audit,
                       "AUDIT_CHANGED_" + audit,
                       "ORGANISATION_CHANGED_" + qryOrganisation["ORGANISATION_ID"].toString(),
                       "ORGHEADOFFICE_CHANGED_" + qryOrganisation["ORGANISATION_ID"].toString(),
                       "CONTRACTOR_CHANGED_" + qryContractor["CONTRACTOR_ID"].toString()}
        .join(',');
}

// Finds the data sets that an event concerns and reads them again. The name has to match one in
// the table as a whole, except for case; an event that matches none, such as a late one for a
// former client, is ignored.
void TAuditDataCommonDM::HandleEvent(const QString& name)
{
    if (!FMethod)
        return;
    // The names are put together anew for each event because FollowParties can change the firm and
    // the client while the module lives.
    const QString audit = QString::number(FAuditID);
    const QString organisation = qryOrganisation["ORGANISATION_ID"].toString();
    // One event may touch several sets. The processes and structures are listed under both the
    // engagement and the client, so a change of either refreshes them. The engagement's event
    // includes qryAudit and therefore also leads Reopen to FollowParties.
    const std::pair<QString, std::vector<DataSet*>> table[] = {
        {"TEAM_CHANGED_" + audit, {&qryTeam}},
        {"USER_CHANGED_" + QString::number(VelServices->GetUser().GetID()), {&qryCurrentUser}},
        {"TEAMLEADER_CHANGED_" + audit, {&qryTeamLeader}},
        {"MANAGER_CHANGED_" + audit, {&qryManager}},
        {"PARTNER_CHANGED_" + audit, {&qryPartner}},
        {"AUDIT_CHANGED_" + audit, {&qryAudit, &qryContractorProcesses, &qryContractorStructure}},
        {"ORGANISATION_CHANGED_" + organisation, {&qryOrganisation}},
        {"ORGHEADOFFICE_CHANGED_" + organisation, {&qryHeadOffice}},
        {"CONTRACTOR_CHANGED_" + qryContractor["CONTRACTOR_ID"].toString(),
         {&qryContractor, &qryContractorSubsidiaries, &qryContractorProcesses, &qryContractorEmployees,
          &qryContractorStructure}},
    };
    for (const auto& [event, dataSets] : table) {
        if (name.compare(event, Qt::CaseInsensitive) == 0) {
            // The table is local and its texts are complete by now, so rereading the firm's or the
            // client's row here does not disturb the search. At most one entry applies, hence the
            // return.
            Reopen(dataSets);
            return;
        }
    }
}

// Reads the given sets again, in the given order, as one unit. Every load in the module comes
// through here. After a call made while another reopen runs, the sets are only queued, so a caller
// in that position cannot count on fresh rows when it returns.
void TAuditDataCommonDM::Reopen(const std::vector<DataSet*>& dataSets)
{
    // Without an engagement there is nothing to read, so the sets stay closed, whichever load was
    // called.
    if (!FMethod)
        return;
    // A reopen that comes in while another runs, from an event or a handler of the data sets, waits for it to return:
    // on the one thread there is, waiting inside it would never end.
    if (FInUpdate) {
        // A set already waiting is not queued twice: however many events ask for qryTeam during
        // one reopen, it is read once more afterwards.
        for (DataSet* dataSet : dataSets)
            if (std::ranges::find(FPending, dataSet) == FPending.end())
                FPending.push_back(dataSet);
        return;
    }
    {
        WaitCursor wait;
        FInUpdate = true;
        // The transaction is started and committed here only if it was idle. When it is already
        // active, it is left running for whoever started it.
        const bool started = !ReadTransaction.isActive();
        if (started)
            ReadTransaction.start();
        // The guard does its work even when an open fails with an exception. Without it FInUpdate
        // would stay set, and each later reopen would be queued and never run.
        const auto done = qScopeGuard([&] {
            if (started && ReadTransaction.isActive())
                ReadTransaction.commit();
            FInUpdate = false;
        });
        for (DataSet* dataSet : dataSets) {
            // An open set is closed first so that opening it runs the query again and fetches the
            // current rows.
            dataSet->close();
            dataSet->open();
        }
    }
    // The block above has ended, so FInUpdate is clear and this call reads instead of queueing.
    // The list is emptied before the call, and whatever arrives during it starts a new list.
    if (!FPending.empty())
        Reopen(std::exchange(FPending, {}));
    // Comes after the transaction is finished, because following the parties may call Reopen
    // again. Only this call's own list is checked: a qryAudit that waited in the queue has been
    // followed by the nested call above.
    if (std::ranges::find(dataSets, &qryAudit) != dataSets.end())
        FollowParties();
}

// The engagement's row names its firm and its client. One given another while the engagement is open is read, and
// its events are heard in place of the former's.
void TAuditDataCommonDM::FollowParties()
{
    // With no row for the engagement there is nothing to compare, so the parties loaded before and
    // their events are kept.
    if (qryAudit.isEmpty())
        return;
    // In the usual case the ids agree and nothing is read. LoadContractor and LoadOrganisation do
    // not reopen qryAudit, so these calls cannot lead back here.
    if (qryAudit["CONTRACTOR_ID"] != qryContractor["CONTRACTOR_ID"])
        LoadContractor();
    // The firm and its head office are separate sets, and LoadOrganisation reads only the first,
    // so both are asked for.
    if (qryAudit["ORGANISATION_ID"] != qryOrganisation["ORGANISATION_ID"]) {
        LoadOrganisation();
        LoadHeadOffice();
    }
    // During the constructor's first load no events are registered yet; the constructor does that
    // itself once the load returns.
    if (FEventsID < 0)
        return;
    const QString names = BuildEventNames();
    // An unchanged list means the same parties, so the registration is left alone. This is the way
    // out after an ordinary change of the engagement's row.
    if (names == FEventNames)
        return;
    IVelDBConnection& connection = VelServices->GetDBConnection();
    // The new names are registered before the old registration is withdrawn, so there is no moment
    // in which a change of the team or the engagement goes unheard. When client 5 gives way to 8,
    // CONTRACTOR_CHANGED_8 takes the place of CONTRACTOR_CHANGED_5. If registering throws,
    // FEventsID still holds the old id.
    const int previous =
        std::exchange(FEventsID, connection.RegisterEvent(names, [this](const QString& name) { HandleEvent(name); }));
    connection.UnregisterEvent(previous);
    // Kept for the comparison above at the next change.
    FEventNames = names;
}

// Reads all seventeen sets in a single Reopen, and so under one transaction. The four contract
// sets are refreshed here alone: no event and none of the narrower loads below includes them.
void TAuditDataCommonDM::LoadAll()
{
    Reopen({&qryAudit, &qryOrganisation, &qryContractor, &qryContractorSubsidiaries, &qryTeamLeader, &qryManager,
            &qryPartner, &qryTeam, &qryCurrentUser, &qryHeadOffice, &qryContractorProcesses, &qryContractorEmployees,
            &qryContractorStructure, &qryContractParameters, &qryContractContractorOffices, &qryContractProducts,
            &qryContractStages});
}

// The same five sets as for the client's event, since the subsidiary, employees, processes and
// structures all belong with the client.
void TAuditDataCommonDM::LoadContractor()
{
    Reopen({&qryContractor, &qryContractorSubsidiaries, &qryContractorEmployees, &qryContractorProcesses,
            &qryContractorStructure});
}

void TAuditDataCommonDM::LoadCurrentUser()
{
    Reopen({&qryCurrentUser});
}

void TAuditDataCommonDM::LoadHeadOffice()
{
    Reopen({&qryHeadOffice});
}

void TAuditDataCommonDM::LoadManager()
{
    Reopen({&qryManager});
}

// Reading the engagement's row also sets off FollowParties, so this may load another client or
// firm too. The processes and structures are not read with it, as they are on the engagement's
// event.
void TAuditDataCommonDM::LoadMethod()
{
    Reopen({&qryAudit});
}

// Leaves the head office as it is; a caller that moves to another firm has to call LoadHeadOffice
// as well, as FollowParties does.
void TAuditDataCommonDM::LoadOrganisation()
{
    Reopen({&qryOrganisation});
}

void TAuditDataCommonDM::LoadPartner()
{
    Reopen({&qryPartner});
}

void TAuditDataCommonDM::LoadTeam()
{
    Reopen({&qryTeam});
}

void TAuditDataCommonDM::LoadTeamLeader()
{
    Reopen({&qryTeamLeader});
}

// The objects that a caption mask can name, built with their parser at the first call and then
// kept. It needs only the defined fields, so it works in a module without an engagement. Thirteen
// sets are offered; the four contract sets are for reports alone.
TMustacheObjectList& TAuditDataCommonDM::Objects()
{
    if (!FMustacheParser) {
        FMustacheParser = std::make_unique<TMustacheParser>();
        TMustacheObjectList& list = FMustacheParser->List();
        const std::pair<DataSet*, const char*> objects[] = {
            {&qryOrganisation, QT_TR_NOOP("Organisation")},
            {&qryContractor, QT_TR_NOOP("Client")},
            {&qryContractorSubsidiaries, QT_TR_NOOP("Client's subsidiaries")},
            {&qryContractorProcesses, QT_TR_NOOP("Client's processes")},
            {&qryContractorStructure, QT_TR_NOOP("Client's structures")},
            {&qryContractorEmployees, QT_TR_NOOP("Client's employees")},
            {&qryAudit, QT_TR_NOOP("Audit")},
            {&qryTeam, QT_TR_NOOP("Team")},
            {&qryTeamLeader, QT_TR_NOOP("Team leader")},
            {&qryManager, QT_TR_NOOP("Manager")},
            {&qryPartner, QT_TR_NOOP("Partner")},
            {&qryCurrentUser, QT_TR_NOOP("User")},
            {&qryHeadOffice, QT_TR_NOOP("Head office")},
        };
        for (const auto& [dataSet, caption] : objects) {
            // The search result is used without a check, so each set in this table has to be in
            // Named as well.
            const QString name = QLatin1String(std::ranges::find(Named(), dataSet, &TNamed::dataSet)->name);
            list.AddObject(tr(caption), name, *dataSet);
        }
        // Masks written for the earlier names of these objects, "cdsAudit" for "qryAudit", keep working. They stay
        // out of the menu, which offers each object once.
        for (const auto& [dataSet, caption] : objects) {
            // mid(3) cuts off "qry": "qryTeamLeader" becomes "TeamLeader" and then
            // "cdsTeamLeader". This relies on every name in Named starting with those three
            // letters.
            const QString name = QLatin1String(std::ranges::find(Named(), dataSet, &TNamed::dataSet)->name);
            // An object already listed under the older name is left in place, and no second one is
            // added beside it.
            if (!list.GetItemByName("cds" + name.mid(3)))
                list.Add(std::make_unique<TMustacheDataSetItem>(QString(), "cds" + name.mid(3), *dataSet));
        }
    }
    return FMustacheParser->List();
}

// Fills a mask with the values of the current rows.
QString TAuditDataCommonDM::GetCaption(const QString& mask)
{
    // Called for its effect: it creates the parser, which is still null if nobody has asked for
    // the objects before.
    Objects();
    return FMustacheParser->Parse(mask);
}

// The menu is made without a parent, so the caller owns it through the returned pointer and has to
// keep it while it is shown. `addItem` is handed on to the menu to receive the choice.
std::unique_ptr<QMenu> TAuditDataCommonDM::GetParamsPopupMenu(std::function<void(const QString&)> addItem)
{
    return std::unique_ptr<QMenu>(Objects().CreatePopupMenu(nullptr, std::move(addItem)));
}

// Offers all seventeen sets to a report, each with a translated caption for the user and a second
// name that is the same in every language. Report templates can rely on that second name, so
// changing one would break those that use it.
void TAuditDataCommonDM::AddDatasetsToReport(TReportDatasetList& report)
{
    const std::pair<DataSet*, std::pair<const char*, const char*>> datasets[] = {
        {&qryOrganisation, {QT_TR_NOOP("Organisation"), "Organisation"}},
        {&qryContractor, {QT_TR_NOOP("Client"), "Client"}},
        {&qryContractorSubsidiaries, {QT_TR_NOOP("Client's subsidiaries"), "ClientSubsidiaries"}},
        {&qryContractorProcesses, {QT_TR_NOOP("Client's processes"), "ClientProcesses"}},
        {&qryContractorStructure, {QT_TR_NOOP("Client's structures"), "ClientStructures"}},
        {&qryContractorEmployees, {QT_TR_NOOP("Client's employees"), "ClientEmployees"}},
        {&qryAudit, {QT_TR_NOOP("Audit"), "Audit"}},
        {&qryTeam, {QT_TR_NOOP("Team"), "Team"}},
        {&qryTeamLeader, {QT_TR_NOOP("Team leader"), "TeamLeader"}},
        {&qryManager, {QT_TR_NOOP("Manager"), "Manager"}},
        {&qryPartner, {QT_TR_NOOP("Partner"), "Partner"}},
        {&qryCurrentUser, {QT_TR_NOOP("User"), "CurrentUser"}},
        {&qryHeadOffice, {QT_TR_NOOP("Head office"), "HeadOffice"}},
        {&qryContractParameters, {QT_TR_NOOP("Contract parameters"), "ContractParameters"}},
        {&qryContractContractorOffices, {QT_TR_NOOP("Contract client premises"), "ContractClientPremises"}},
        {&qryContractProducts, {QT_TR_NOOP("Contract products"), "ContractProducts"}},
        {&qryContractStages, {QT_TR_NOOP("Contract stages"), "ContractStages"}},
    };
    for (const auto& [dataSet, names] : datasets)
        report.AddDataSet(*dataSet, tr(names.first), QString::fromLatin1(names.second));
}

namespace {

/// The invariant form of the common page: "yyyy/mm/dd", with the time when there is one; null is the zero date.
QString XmlDateText(const Value& value)
{
    // A null date becomes 1899/12/30, and having no time of day it is written without one.
    const QDateTime date = value.isNull() ? QDateTime(QDate(1899, 12, 30), QTime(0, 0)) : value.toDateTime();
    QString text = date.date().toString("yyyy/MM/dd");
    // Half past two on 5 March 2024 gives "2024/03/05 14:30:00". A moment at exactly midnight
    // gives "2024/03/05", the same text as a plain date.
    if (date.time() != QTime(0, 0))
        text += date.time().toString(" hh:mm:ss");
    return text;
}

/// A column's value as the common page writes it; a column that the row lacks reads as empty.
QString XmlText(const DataSet& dataSet, const QString& column)
{
    // A closed or empty set is treated like a lacking column, so BuildXML can write its attributes
    // without checking for a row first. A date is then empty too; the zero date below is for a row
    // whose date is null.
    if (!dataSet.hasField(column) || !dataSet.isOpen() || dataSet.rowCount() == 0)
        return {};
    const Value value = dataSet[column];
    // Null is handled before the switch because the two cases part here: a date column still gets
    // a date text, any other type an empty one.
    if (value.isNull())
        return dataSet.field(column).type() == FieldType::Date || dataSet.field(column).type() == FieldType::DateTime
                   ? XmlDateText(value)
                   : QString();
    switch (dataSet.field(column).type()) {
    case FieldType::Date:
    case FieldType::DateTime:
        return XmlDateText(value);
    // Only fields declared as Boolean are written as words. The team's flags are not declared so,
    // which is why BuildXML turns them into "true" and "false" itself.
    case FieldType::Boolean:
        return value.toBool() ? "true" : "false";
    default:
        return value.toString();
    }
}

// Writes one attribute for each pair of attribute name and column, from the current row. An
// attribute is written even when its value is empty, so a reader finds the same set on each
// element.
void SetAttributes(const xml::Element& element, const DataSet& dataSet,
                   std::initializer_list<std::pair<const char*, const char*>> attributes)
{
    for (const auto& [attribute, column] : attributes)
        element.setAttribute(attribute, XmlText(dataSet, column));
}

// Writes the client or the subsidiary in the same form. Town and ZIP come from the registration
// address, while the element Address holds the line of the contact address and RegAddress that of
// the registration. The lines go in as character data, where free text needs no escaping of markup
// signs.
void WriteContractor(const xml::Element& element, const DataSet& dataSet)
{
    SetAttributes(element, dataSet,
                  {{"ID", "CONTRACTOR_ID"},
                   {"Name", "CONTRACTOR_NAME"},
                   {"UIC", "CONTRACTOR_UIC"},
                   {"VatID", "CONTRACTOR_VATID"},
                   {"Phone", "CONTRACTOR_TEL"},
                   {"email", "CONTRACTOR_EMAIL"},
                   {"web", "CONTRACTOR_WEB"},
                   {"Town", "REG_ADDRESS_CITY_NAME"},
                   {"ZIP", "REG_ADDRESS_POSTAL_CODE"},
                   {"Representative", "CONTRACTOR_REPRESENTATIVE"},
                   {"ChiefAccountant", "CONTRACTOR_CHIEFACCOUNTANT"}});
    element.appendChild("Address").appendCData(XmlText(dataSet, "ADDRESS_LINE"));
    element.appendChild("RegAddress").appendCData(XmlText(dataSet, "REG_ADDRESS_LINE"));
}

} // namespace

// Builds the common page from the engagement, the firm, the client, the subsidiary and the team.
// `withLogo` puts the logo's bytes into the document itself; without it the page just names the
// picture file.
xml::Document TAuditDataCommonDM::BuildXML(bool withLogo)
{
    // Opens just those of the five sets that are closed and takes the others as they stand,
    // without refreshing them.
    for (DataSet* dataSet : {&qryAudit, &qryOrganisation, &qryContractor, &qryContractorSubsidiaries, &qryTeam})
        if (!dataSet->isOpen())
            Reopen({dataSet});
    xml::Document document;
    // The stylesheet is named without a folder, so a saved file is shown with it only when
    // common.xsl lies beside it.
    document.addProcessingInstruction("xml-stylesheet", "type=\"text/xsl\" href=\"common.xsl\"");
    const xml::Element common = document.ensureRoot("Common");

    const xml::Element audit = common.appendChild("Audit").setAttribute("ID", QString::number(FAuditID));
    SetAttributes(audit, qryAudit,
                  {{"Shif", "AUDIT_SHIF"},
                   {"Name", "AUDIT_NAME"},
                   {"Period", "AUDIT_PERIOD"},
                   {"PeriodFrom", "AUDIT_PERIOD_FROM"},
                   {"PeriodTo", "AUDIT_PERIOD_TO"},
                   {"ContractualHours", "AUDIT_CONTRACTUAL_HOURS"},
                   {"ContractualAmount", "AUDIT_CONTRACTUAL_AMOUNT"},
                   {"PreviousAuditor", "AUDIT_PREVIOUS_AUDITOR"},
                   {"PreviousPeriod", "AUDIT_PREVIOUS_PERIOD"},
                   {"StartDate", "AUDIT_START_DATE"},
                   {"MethodName", "STEP_NAME"},
                   {"MethodID", "STEP_ID"}});
    // Trimming removes the joining space when one part is missing: code "12" and name "Sales" give
    // "12 Sales", the name alone gives "Sales", and neither gives an empty attribute.
    audit.setAttribute("Entity", (XmlText(qryAudit, "ENTITY_CODE") + ' ' + XmlText(qryAudit, "ENTITY_NAME")).trimmed());
    audit.setAttribute("AuditTypeName", XmlText(qryAudit, "AuditType"));
    const QString type = XmlText(qryAudit, "AUDIT_TYPE");
    // A missing type is written as "0", which is also the number of "Initial". AuditTypeName,
    // written just before, tells the two apart, as it is empty for the missing type.
    audit.setAttribute("AuditType", type.isEmpty() ? "0" : type);
    SetAttributes(audit, qryAudit,
                  {{"PreliminaryReportDate", "AUDIT_PRELIMINARY_REPORT_DATE"},
                   {"PlannedEndDate", "AUDIT_PLANNED_END_DATE"},
                   {"FieldWorkStart", "AUDIT_PLANNED_FIELDWORK_START"},
                   {"FieldWorkEnd", "AUDIT_PLANNED_FIELDWORK_END"},
                   {"AccountingType", "AUDIT_ACCOUNTING_TYPE"},
                   {"CurrencyCode", "AUDIT_REPORTING_CURRENCY"},
                   {"CurrencyName", "AUDIT_REPORTING_CURRENCY_NAME"},
                   {"SectorID", "SECTOR_ID"},
                   {"AuditTypeID", "AUDIT_TYPE_ID"},
                   {"PlannedHours", "AUDIT_PLANNED_HOURS"},
                   {"TeamLeaderID", "AUDIT_TEAM_LEADER"},
                   {"ManagerID", "AUDIT_MANAGER"},
                   {"PartnerID", "AUDIT_PARTNER"}});
    audit.appendChild("Note").appendCData(XmlText(qryAudit, "AUDIT_NOTE"));

    const xml::Element organisation = common.appendChild("Organisation");
    SetAttributes(organisation, qryOrganisation,
                  {{"Name", "ORGANISATION_NAME"},
                   {"UIC", "ORGANISATION_BULSTAT"},
                   {"ID", "ORGANISATION_ID"},
                   {"VatID", "ORGANIZATION_VAT"},
                   {"RegData", "REGISTRATION_DATA"}});
    // Base64 makes the picture's bytes fit into an attribute. With no row for the firm the
    // attribute is there but empty.
    if (withLogo)
        organisation.setAttribute("LogoData",
                                  QString::fromLatin1(qryOrganisation.rowCount() > 0
                                                          ? qryOrganisation["ORGANISATION_LOGO"].toBytes().toBase64()
                                                          : QByteArray()));
    // The name is fixed and matches the file that SaveToAuditArchive puts beside the page.
    organisation.setAttribute("Logo", "logo.bmp");
    SetAttributes(organisation, qryOrganisation,
                  {{"ZIP", "ORGANIZATION_ZIP"},
                   {"Representative", "ORGANIZATION_REPRESENTATIVE"},
                   {"Town", "ORGANIZATION_CITY"}});
    organisation.appendChild("Address").appendCData(XmlText(qryOrganisation, "REGISTRATION_ADDRESS"));

    WriteContractor(common.appendChild("Contractor"), qryContractor);
    // The viewer reads the element under this spelling.
    WriteContractor(common.appendChild("ContractorSubsidaries"), qryContractorSubsidiaries);

    const xml::Element team = common.appendChild("Team");
    // Reads the row that is current when it is called, so it has a meaning only inside the loop
    // below. The value 1 gives "true" and any other "false".
    const auto flag = [this](const char* column) { return qryTeam[column].toInt() == 1 ? "true" : "false"; };
    // Moves the data set's own cursor and leaves it past the last member, so a caller that needs a
    // certain row of qryTeam has to find it again. An empty team gives a Team element without
    // children.
    for (bool more = qryTeam.first(); more; more = qryTeam.next()) {
        const xml::Element employee = team.appendChild("Employee");
        SetAttributes(employee, qryTeam,
                      {{"ID", "EMPLOYEE_ID"},
                       {"FirstName", "EMPLOYEE_FIRSTNAME"},
                       {"MiddleName", "EMPLOYEE_MIDDLENAME"},
                       {"LastName", "EMPLOYEE_LASTNAME"},
                       {"Speciality", "EMPLOYEE_SPECIALITY"},
                       {"Education", "EMPLOYEE_EDUCATION"},
                       {"DiplomNumber", "DIPLOMA_NUMBER"},
                       {"SignInitials", "SIGN_INITIALS"},
                       {"Shif", "EMPLOYEE_CODE"},
                       {"Qualification", "EMPLOYEE_QUALIFICATION"},
                       {"email", "EMPLOYEE_EMAIL"},
                       {"Phone", "EMPLOYEE_PHONE"}});
        employee.setAttribute("IsTeamLeader", flag("TEAM_LEADER"));
        employee.setAttribute("IsManager", flag("MANAGER"));
        employee.setAttribute("IsPartner", flag("PARTNER"));
        employee.setAttribute("Position", XmlText(qryTeam, "POSITION_NAME"));
    }
    return document;
}

// Writes one file that carries the logo inside, as nothing is saved beside it.
void TAuditDataCommonDM::SaveToXML(const QString& fileName)
{
    BuildXML(true).save(fileName);
}

// Adds the common page to the archive, as XML or as finished HTML according to the settings, and
// enters just the one file that remains in the archive's list.
void TAuditDataCommonDM::SaveToAuditArchive(TAuditDataArchiveSettings& settings)
{
    // The logo is left out of the document because it is saved below as a file of its own.
    const xml::Document document = BuildXML(false);
    // "items" is appended directly, so DestFolder has to end with its separator.
    const QString folder = makeFolder(settings.DestFolder() + "items");
    const QString base = folder + "/common";
    if (qryOrganisation.rowCount() > 0)
        replaceFile(folder + "/logo.bmp", qryOrganisation["ORGANISATION_LOGO"].toBytes());
    // Saved in both cases: it is the result when no HTML is wanted, and the input that the
    // transformation reads back when it is.
    document.save(base + ".xml");
    if (!settings.CreateHTMLFiles()) {
        settings.AddFile("S-Common", {}, tr("Common audit information"), tr("System"), "common.xml", "xml", {});
        return;
    }
    // The stylesheet is read from the archive's own folder, so common.xsl has to be there before
    // this is called.
    const xml::Document stylesheet = xml::Document::fromFile(folder + "/common.xsl");
    WriteUtf8WithBom(base + ".html", xml::Document::fromFile(base + ".xml").transformToText(stylesheet));
    settings.AddFile("S-Common", {}, tr("Common audit information"), tr("System"), "common.html", "html", {});
    // Once the HTML is written the XML has served its purpose. It is removed last, since the
    // transformation read it from the disk.
    QFile::remove(base + ".xml");
}

namespace {

/// The rows of a data set as "Row" elements with an attribute for each column, read afresh each time the text is asked
/// for.
class TContractorEmployeesXML : public IAuditDataXMLDataObject, public IScriptObject
{
public:
    // Keeps a reference and no rows of its own, so the data set has to outlive this object.
    explicit TContractorEmployeesXML(DataSet& employees) : FEmployees(employees) {}

    // Walks the data set from its first row at each call, so the text follows what the last reopen
    // read. The walk moves the cursor that other users of the set share.
    QString GetXMLData() override
    {
        // Workbooks map these rows by their attributes ("/ContractorEmployees/Row/@Name"); every attribute is there,
        // empty for an empty field.
        static const std::pair<const char*, const char*> attributes[] = {
            {"Name", "EMPLOYEE_NAME"},     {"Email", "EMPLOYEE_EMAIL"},       {"Phone", "EMPLOYEE_PHONE"},
            {"Mobile", "EMPLOYEE_MOBILE"}, {"Position", "EMPLOYEE_POSITION"}, {"Description", "EMPLOYEE_DESC"}};
        xml::Document document;
        const xml::Element root = document.ensureRoot("ContractorEmployees");
        // A set that is closed or has no rows gives the root element alone, which is still a
        // complete document.
        for (bool more = FEmployees.isOpen() && FEmployees.first(); more; more = FEmployees.next()) {
            const xml::Element row = root.appendChild("Row");
            for (const auto& [attribute, column] : attributes)
                row.setAttribute(attribute, FEmployees[column].toString());
        }
        return document.toText();
    }

private:
    DataSet& FEmployees;
};

} // namespace

// Returns a new object at each call, all reading the one data set of this engagement's module. The
// object does not keep that module alive, so it should be used only while the engagement is open.
TScriptObjectPtr TAuditDataCommonDatasets::GetContractorEmployees()
{
    return std::make_shared<TContractorEmployeesXML>(DM().qryContractorEmployees);
}

// Makes an empty report for the common data and fills its list with the module's sets. The caller
// owns the report.
std::unique_ptr<TReportTemplate> TAuditDataCommonDatasets::GetReportTemplate()
{
    auto report = std::make_unique<TAuditDataReportTemplate>("Audit", "Common");
    DM().AddDatasetsToReport(report->DatasetList);
    return report;
}

// Creates the module at the first use and then returns the same one. That first call is the costly
// one: it runs the queries twice and registers the events. An engagement whose common data nobody
// asks for pays nothing.
TAuditDataCommonDM& TAuditDataCommonDatasets::DM()
{
    if (!FDM)
        FDM = std::make_unique<TAuditDataCommonDM>(&FMethod);
    return *FDM;
}

namespace {

/// The objects of an engagement's caption without an engagement: what the settings offer when the caption is set.
class TAuditCaptionObjects : public IAuditCaptionObjects
{
public:
    std::shared_ptr<TMustacheObjectList> EmptyObjects() override
    {
        auto module = std::make_shared<TAuditDataCommonDM>(nullptr);
        // The returned pointer shows the list but shares ownership of the whole module, so the
        // list and the data sets beneath it live as long as the caller holds it. A pointer to the
        // list alone would be left hanging when `module` goes out of scope.
        return {module, &module->Objects()};
    }
};

} // namespace

// Makes the common data known to the rest of the program: as a part of each engagement, as a
// script object for the client's employees, and as the objects offered for captions without an
// engagement.
void RegisterEngagementCommonData()
{
    RegisterEngagementPart<IAuditDataCommonDatasets, TAuditDataCommonDatasets>();
    RegisterEngagementInfoTexts();
    ScriptObjects().RegisterObject("Audit.Customer.Employees",
                                   {.Proc = [](IScriptObject* invoker, const QVariant&) -> TScriptObjectPtr {
                                        // The script object needs an engagement to read from. When
                                        // the invoker is null or something else, the result is
                                        // null and not an error.
                                        auto* engagement = dynamic_cast<IAuditDataMethod*>(invoker);
                                        if (!engagement)
                                            return nullptr;
                                        // The cast to a reference throws std::bad_cast if the part
                                        // is of another class, so this depends on the registration
                                        // of TAuditDataCommonDatasets above.
                                        return dynamic_cast<TAuditDataCommonDatasets&>(
                                                   engagement->Part<IAuditDataCommonDatasets>())
                                            .GetContractorEmployees();
                                    },
                                    .TemplateType = "CommonDM.ContractorEmployees",
                                    .Caption = TAuditDataCommonDM::tr("Contractor employees"),
                                    .Group = "Contractor"});
    RegisterModule<IAuditCaptionObjects, TAuditCaptionObjects>();
}

} // namespace quenley
