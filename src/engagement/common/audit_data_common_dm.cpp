#include "engagement/common/audit_data_common_dm.h"

#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/modules/caption_objects.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/widgets/busy.h"
#include "util/templates/mustache.h"

#include <QScopeGuard>

namespace quenley {
namespace {

const Sql kOrganisation{"select first 1 ORGANISATION_ID, ORGANISATION_NAME, ORGANISATION_BULSTAT, ORGANIZATION_CITY, "
                        "REGISTRATION_ADDRESS, REGISTRATION_DATA, ORGANIZATION_ZIP, ORGANIZATION_REPRESENTATIVE, "
                        "ORGANIZATION_VAT, ORGANISATION_LOGO, ORGANISATION_REGION_NAME, COUNTRY_NAME "
                        "from VIEW_USER_AUDIT_ORGANISATION where AUDIT_ID = :AUDIT_ID"};
const Sql kHeadOffice{"select * from VIEW_AUDIT_HEAD_OFFICE"};
const Sql kAudit{"select * from VIEW_USER_AUDIT_DETAILS where AUDIT_ID = :AUDIT_ID"};
const Sql kTeam{"select * from VIEW_USER_AUDIT_TEAM where AUDIT_ID = :AUDIT_ID %role%",
                {{{"role", "order by EMPLOYEE_FIRSTNAME, EMPLOYEE_MIDDLENAME, EMPLOYEE_LASTNAME"}},
                 {{"role", "and TEAM_LEADER = 1"}},
                 {{"role", "and MANAGER = 1"}},
                 {{"role", "and PARTNER = 1"}},
                 {{"role", "and EMPLOYEE_ID = (select EMPLOYEE_ID from VIEW_CURRENT_EMPLOYEE)"}}}};
const Sql kContractor{"select first 1 * from VIEW_USER_AUDIT_CONTRACTORS where AUDIT_ID = :AUDIT_ID "
                      "and IS_SUBSIDIARY = %subsidiary% order by CONTRACTOR_NAME",
                      {{{"subsidiary", "0"}}, {{"subsidiary", "1"}}}};

struct TLabel
{
    const char* name;
    const char* label;
    FieldType type = FieldType::Unknown;
};

std::vector<Field> Fields(std::initializer_list<TLabel> labels)
{
    std::vector<Field> fields;
    for (const TLabel& label : labels)
        fields.emplace_back(label.name, TAuditDataCommonDM::tr(label.label), label.type);
    return fields;
}

std::vector<Field> TeamFields(bool user, bool team)
{
    std::vector<Field> fields = Fields({{"EMPLOYEE_ID", "ID"},
                                        {"EMPLOYEE_FIRSTNAME", "First name"},
                                        {"EMPLOYEE_MIDDLENAME", "Middle name"},
                                        {"EMPLOYEE_LASTNAME", "Last name"},
                                        {"EMPLOYEE_CODE", "Code"},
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

std::vector<Field> ContractorFields()
{
    return Fields({{"CONTRACTOR_ID", "ID"},
                   {"CONTRACTOR_CODE", "Code"},
                   {"CONTRACTOR_NAME", "Client name"},
                   {"CONTRACTOR_VATID", "VAT ID"},
                   {"CONTRACTOR_UIC", "UIC"},
                   {"CONTRACTOR_TEL", "Phone"},
                   {"CONTRACTOR_EMAIL", "e-mail"},
                   {"CONTRACTOR_WEB", "Website"},
                   {"CONTRACTOR_CHIEFACCOUNTANT", "Chief accountant"},
                   {"CONTRACTOR_REPRESENTATIVE", "Representative"},
                   {"CONTRACTOR_SHORTNAME", "Short name"},
                   {"PARENT_ID", "Parent ID"},
                   {"REG_ADDRESS_COUNTRY_NAME", "Country"},
                   {"REG_ADDRESS_CITY_NAME", "City"},
                   {"REG_ADDRESS_POSTAL_CODE", "Postal code"},
                   {"REG_ADDRESS_LINE", "Address"},
                   {"ADDRESS_CITY_NAME", "C: City"},
                   {"ADDRESS_POSTAL_CODE", "C: Postal code"},
                   {"ADDRESS_LINE", "C: Address"}});
}

QString AuditTypeCaption(const Value& type)
{
    static const char* const captions[] = {
        QT_TRANSLATE_NOOP("TAuditDataCommonDM", "Initial"),      QT_TRANSLATE_NOOP("TAuditDataCommonDM", "Subsequent"),
        QT_TRANSLATE_NOOP("TAuditDataCommonDM", "Intermediate"), QT_TRANSLATE_NOOP("TAuditDataCommonDM", "Follow-up"),
        QT_TRANSLATE_NOOP("TAuditDataCommonDM", "Other"),
    };
    if (type.isNull())
        return {};
    const qint64 ordinal = type.toInt64();
    // The database holds no other value; one that came from elsewhere is shown as it is.
    return ordinal >= 0 && ordinal < 5 ? TAuditDataCommonDM::tr(captions[ordinal]) : QString::number(ordinal);
}

} // namespace

TAuditDataCommonDM::TAuditDataCommonDM(IAuditDataMethod* method)
    : FMethod(method), FAuditID(method ? method->AuditID() : -1), ReadTransaction(VelDM->cnVel, Transaction::ReadOnly)
{
    Define();
    if (!FMethod)
        return;
    LoadAll();
    FEventNames = BuildEventNames();
    FEventsID =
        VelServices->GetDBConnection().RegisterEvent(FEventNames, [this](const QString& name) { HandleEvent(name); });
    LoadAll();
}

TAuditDataCommonDM::~TAuditDataCommonDM()
{
    if (FEventsID >= 0 && VelServices)
        VelServices->GetDBConnection().UnregisterEvent(FEventsID);
    FEventsID = -1;
    FMustacheParser.reset();
}

void TAuditDataCommonDM::Define()
{
    for (DataSet* dataSet : {&qryOrganisation, &qryContractor, &qryContractorSubsidiaries, &qryAudit, &qryTeam,
                             &qryTeamLeader, &qryManager, &qryPartner, &qryCurrentUser, &qryHeadOffice})
        dataSet->setTransaction(ReadTransaction);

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
                                                          {"ADDRESS_CITY_NAME", "City"},
                                                          {"ADDRESS_POSTAL_CODE", "Postal code"},
                                                          {"ADDRESS_LINE", "Address line"},
                                                          {"ADDRESS_PHONE", "Phone"},
                                                          {"ADDRESS_EMAIL", "Email"}}));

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
                                       {"AUDIT_TYPE", "Audit type code"},
                                       {"AUDIT_IS_PROJECT", "Is Project"},
                                       {"AUDIT_PRELIMINARY_REPORT_DATE", "Preliminary report date", FieldType::Date},
                                       {"AUDIT_PLANNED_END_DATE", "Planned end date", FieldType::Date},
                                       {"AUDIT_ACCOUNTING_TYPE", "Accounting settings"},
                                       {"AUDIT_REPORTING_CURRENCY", "Reporting currency code"},
                                       {"AUDIT_PLANNED_FIELDWORK_START", "Planned fieldwork start", FieldType::Date},
                                       {"AUDIT_PLANNED_FIELDWORK_END", "Planned fieldwork end", FieldType::Date},
                                       {"AUDIT_PLANNED_HOURS", "Planned hours"}});
    audit.push_back(Field{"AUDIT_STEP_ID"}.hidden());
    audit.push_back(Field{"AUDIT_PREVIOUS_ID"}.hidden());
    audit.push_back(Field{"AuditType", tr("Audit type"), FieldType::String, 100}.calculated(
        [](const Row& row) { return Value(AuditTypeCaption(row["AUDIT_TYPE"])); }));
    qryAudit.define({.select = kAudit}, std::move(audit));

    qryTeam.define({.select = kTeam.variant(0)}, TeamFields(true, true));
    qryTeamLeader.define({.select = kTeam.variant(1)}, TeamFields(false, false));
    qryManager.define({.select = kTeam.variant(2)}, TeamFields(false, false));
    qryPartner.define({.select = kTeam.variant(3)}, TeamFields(false, false));
    qryCurrentUser.define({.select = kTeam.variant(4)}, TeamFields(true, false));
    qryContractor.define({.select = kContractor.variant(0)}, ContractorFields());
    qryContractorSubsidiaries.define({.select = kContractor.variant(1)}, ContractorFields());

    for (DataSet* dataSet : {&qryOrganisation, &qryContractor, &qryContractorSubsidiaries, &qryAudit, &qryTeam,
                             &qryTeamLeader, &qryManager, &qryPartner, &qryCurrentUser})
        dataSet->setParam("AUDIT_ID", FAuditID);
}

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
                  {&qryHeadOffice, "qryHeadOffice"}};
    return FNamed;
}

DataSet* TAuditDataCommonDM::GetDataset(const QString& name)
{
    for (const TNamed& named : Named())
        if (name == QLatin1String(named.name))
            return named.dataSet;
    return nullptr;
}

QString TAuditDataCommonDM::GetDatasetDesc(const QString& name) const
{
    return name == QLatin1String("qryContractor") ? tr("Client") : tr("Audit");
}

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

void TAuditDataCommonDM::HandleEvent(const QString& name)
{
    if (!FMethod)
        return;
    const QString audit = QString::number(FAuditID);
    const QString organisation = qryOrganisation["ORGANISATION_ID"].toString();
    const std::pair<QString, std::vector<DataSet*>> table[] = {
        {"TEAM_CHANGED_" + audit, {&qryTeam}},
        {"USER_CHANGED_" + QString::number(VelServices->GetUser().GetID()), {&qryCurrentUser}},
        {"TEAMLEADER_CHANGED_" + audit, {&qryTeamLeader}},
        {"MANAGER_CHANGED_" + audit, {&qryManager}},
        {"PARTNER_CHANGED_" + audit, {&qryPartner}},
        {"AUDIT_CHANGED_" + audit, {&qryAudit}},
        {"ORGANISATION_CHANGED_" + organisation, {&qryOrganisation}},
        {"ORGHEADOFFICE_CHANGED_" + organisation, {&qryHeadOffice}},
        {"CONTRACTOR_CHANGED_" + qryContractor["CONTRACTOR_ID"].toString(),
         {&qryContractor, &qryContractorSubsidiaries}},
    };
    for (const auto& [event, dataSets] : table) {
        if (name.compare(event, Qt::CaseInsensitive) == 0) {
            Reopen(dataSets);
            return;
        }
    }
}

void TAuditDataCommonDM::Reopen(const std::vector<DataSet*>& dataSets)
{
    if (!FMethod)
        return;
    // A reopen that comes in while another runs, from an event or a handler of the data sets, waits for it to return:
    // on the one thread there is, waiting inside it would never end.
    if (FInUpdate) {
        for (DataSet* dataSet : dataSets)
            if (std::ranges::find(FPending, dataSet) == FPending.end())
                FPending.push_back(dataSet);
        return;
    }
    {
        WaitCursor wait;
        FInUpdate = true;
        const bool started = !ReadTransaction.isActive();
        if (started)
            ReadTransaction.start();
        const auto done = qScopeGuard([&] {
            if (started && ReadTransaction.isActive())
                ReadTransaction.commit();
            FInUpdate = false;
        });
        for (DataSet* dataSet : dataSets) {
            dataSet->close();
            dataSet->open();
        }
    }
    if (!FPending.empty())
        Reopen(std::exchange(FPending, {}));
}

void TAuditDataCommonDM::LoadAll()
{
    Reopen({&qryAudit, &qryOrganisation, &qryContractor, &qryContractorSubsidiaries, &qryTeamLeader, &qryManager,
            &qryPartner, &qryTeam, &qryCurrentUser, &qryHeadOffice});
}

void TAuditDataCommonDM::LoadContractor()
{
    Reopen({&qryContractor, &qryContractorSubsidiaries});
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

void TAuditDataCommonDM::LoadMethod()
{
    Reopen({&qryAudit});
}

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

TMustacheObjectList& TAuditDataCommonDM::Objects()
{
    if (!FMustacheParser) {
        FMustacheParser = std::make_unique<TMustacheParser>();
        TMustacheObjectList& list = FMustacheParser->List();
        const std::pair<DataSet*, const char*> objects[] = {
            {&qryOrganisation, QT_TR_NOOP("Organisation")},
            {&qryContractor, QT_TR_NOOP("Client")},
            {&qryContractorSubsidiaries, QT_TR_NOOP("Client's subsidiaries")},
            {&qryAudit, QT_TR_NOOP("Audit")},
            {&qryTeam, QT_TR_NOOP("Team")},
            {&qryTeamLeader, QT_TR_NOOP("Team leader")},
            {&qryManager, QT_TR_NOOP("Manager")},
            {&qryPartner, QT_TR_NOOP("Partner")},
            {&qryCurrentUser, QT_TR_NOOP("User")},
            {&qryHeadOffice, QT_TR_NOOP("Head office")},
        };
        for (const auto& [dataSet, caption] : objects) {
            const QString name = QLatin1String(std::ranges::find(Named(), dataSet, &TNamed::dataSet)->name);
            list.AddObject(tr(caption), name, *dataSet);
        }
        // Masks written for the earlier names of these objects, "cdsAudit" for "qryAudit", keep working. They stay
        // out of the menu, which offers each object once.
        for (const auto& [dataSet, caption] : objects) {
            const QString name = QLatin1String(std::ranges::find(Named(), dataSet, &TNamed::dataSet)->name);
            if (!list.GetItemByName("cds" + name.mid(3)))
                list.Add(std::make_unique<TMustacheDataSetItem>(QString(), "cds" + name.mid(3), *dataSet));
        }
    }
    return FMustacheParser->List();
}

QString TAuditDataCommonDM::GetCaption(const QString& mask)
{
    Objects();
    return FMustacheParser->Parse(mask);
}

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
        return {module, &module->Objects()};
    }
};

} // namespace

void RegisterEngagementCommonData()
{
    RegisterEngagementPart<IAuditDataCommonDatasets, TAuditDataCommonDatasets>();
    RegisterModule<IAuditCaptionObjects, TAuditCaptionObjects>();
}

} // namespace quenley
