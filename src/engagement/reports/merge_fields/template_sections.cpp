/*
 * Fills the contract, audit, client, employee and organisation sections of a document template and
 * publishes their values under the names that templates use. Each section's Load() takes values
 * from data sets into members: contract, audit and client through one LoadFromRow call, employees
 * and organisation column by column through Column(). describe() then registers those members and
 * does not go back to the data sets, so a change in the data shows after another Load(). Many
 * texts pass through SpaceIfEmpty on the way in, so that a missing one is a single blank. Stored
 * kinds stay numbers in the members and become translated captions when their lambda runs.
 */
#include "engagement/reports/merge_fields/template_sections.h"

#include "core/modules/common_datasets.h"
#include "platform/data/data_set.h"
#include "ui/templates/data/db_fields.h"

#include <utility>

namespace quenley {

namespace merge_fields {

// The result of field() is dropped; the call stands for its own effect and comes before the value
// is read. TAuditDataTemplateEmployee::Load makes the same call by hand where it reads from a
// found row instead of a data set.
Value Column(const DataSet& dataSet, const QString& name)
{
    dataSet.field(name);
    return dataSet[name];
}

// A null QString counts as empty too. Text that already consists of blanks comes back unchanged,
// so applying this twice still gives one blank.
QString SpaceIfEmpty(const QString& text)
{
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

// Joins first, middle and last name with single blanks and skips a null middle or last name:
// "Ana", null, "Petrova" gives "Ana Petrova". The result can be empty, since it is not padded
// here; a caller that needs a blank must add it.
QString FullName(const DataSet& person)
{
    QString name = Column(person, "EMPLOYEE_FIRSTNAME").toString();
    for (const char* part : {"EMPLOYEE_MIDDLENAME", "EMPLOYEE_LASTNAME"}) {
        const Value value = Column(person, part);
        if (value.isNull())
            continue;
        // The separator waits until there is text before it, so an empty first name leaves no
        // leading blank.
        if (!name.isEmpty())
            name += ' ';
        name += value.toString();
    }
    return name;
}

} // namespace merge_fields

using namespace merge_fields;

namespace {

/// The caption of a stored kind, or its number for one outside the table.
QString Caption(const char* context, std::initializer_list<const char*> captions, int value)
{
    // The stored value is the position in the list, counted from 0, so the order of the captions
    // is part of the data's meaning: a new caption goes at the end. With five captions, 4 gives
    // the last one, while 5 and -1 come out as "5" and "-1".
    if (value < 0 || value >= int(captions.size()))
        return QString::number(value);
    // QT_TR_NOOP only marks the literals for translation; the lookup happens here, on each call.
    // The context passed in must be the one under which the captions were collected, or the
    // untranslated text is returned.
    return QCoreApplication::translate(context, captions.begin()[value]);
}

// Replaces each argument in place, left to right, so it takes variables and not temporaries.
template <class... Texts>
void FillEmpty(Texts&... texts)
{
    ((texts = SpaceIfEmpty(texts)), ...);
}

} // namespace

// Takes the row on which the data set stands, so the caller positions it first. The texts are kept
// as loaded, without the blank for empty ones that the audit and client sections put in.
void TEngagementContractParameters::Load(const DataSet& contract)
{
    LoadFromRow(contract.current(), {{"CONTRACT_PAYMENT_TYPE", FPaymentType},
                                     {"ADDITIONAL_SERVICES_PAYMENT", FAdditionalServicesPaument},
                                     {"PRICELIST_NAME", FPricelist},
                                     {"PRICELIST_CURRENCY", FPricelistCurrency},
                                     {"PRICELIST_VERSION_NAME", FPricelistVersion},
                                     {"PRICELIST_VERSION_VALID_FROM", FPriceListValidFrom, DBFieldAttribute::Text},
                                     {"LIMIT_TYPE", FLimitType},
                                     {"LIMIT_HOURS", FLimitHours},
                                     {"LIMIT_AMOUNT", FLimitAmount}});
}

// The caption lambdas capture this, so they must not be called after the section is gone. The
// other members are passed as const, which keeps a template's properties from writing into them.
void TEngagementContractParameters::describe(reflect::Properties& p)
{
    p.add("PaymentType", [this] {
        return Caption("TEngagementContractParameters",
                       {QT_TR_NOOP("Unassigned"), QT_TR_NOOP("One time"), QT_TR_NOOP("Monthly"), QT_TR_NOOP("Yearly"),
                        QT_TR_NOOP("In stages")},
                       FPaymentType);
    });
    // Four captions cover 0 to 3, so a stored 3 reads "End of the month" and a 4 would show as
    // "4".
    p.add("AdditionalServicesPaument", [this] {
        return Caption("TEngagementContractParameters",
                       {QT_TR_NOOP("Unassigned"), QT_TR_NOOP("Immediately"), QT_TR_NOOP("With next invoice"),
                        QT_TR_NOOP("End of the month")},
                       FAdditionalServicesPaument);
    });
    p.add("Pricelist", std::as_const(FPricelist));
    p.add("PricelistCurrency", std::as_const(FPricelistCurrency));
    p.add("PricelistVersion", std::as_const(FPricelistVersion));
    p.add("PriceListValidFrom", std::as_const(FPriceListValidFrom));
    // The order differs from that of PaymentType: here 2 is "Yearly" and 3 is "Monthly", there it
    // is the other way round. The two lists cannot be shared.
    p.add("LimitType", [this] {
        return Caption("TEngagementContractParameters",
                       {QT_TR_NOOP("No limit"), QT_TR_NOOP("Entire contract"), QT_TR_NOOP("Yearly"),
                        QT_TR_NOOP("Monthly"), QT_TR_NOOP("Weekly")},
                       FLimitType);
    });
    p.add("LimitHours", std::as_const(FLimitHours));
    p.add("LimitAmount", std::as_const(FLimitAmount));
}

// AUDIT_PERIOD is loaded twice, into the financial year and into the period, because templates
// know it under both names. The materiality object is not read from the row: the pointer is kept,
// and describe() offers the very object the caller passed.
void TAuditDataTemplateAudit::Load(const DataSet& audit, reflect::Object* materiality)
{
    using Text = DBFieldAttribute;
    LoadFromRow(audit.current(), {{"AUDIT_PERIOD", FFinancialYear},
                                  {"AUDIT_CONTRACTUAL_HOURS", FContractualHours},
                                  {"AUDIT_CONTRACTUAL_AMOUNT", FContractualSum},
                                  {"AUDIT_PREVIOUS_AUDITOR", FPreviousAuditor},
                                  {"AUDIT_PREVIOUS_PERIOD", FPreviousFinancialYear},
                                  {"AUDIT_START_DATE", FAuditDate, Text::Text},
                                  {"AUDIT_PERIOD", FPeriod},
                                  {"AUDIT_PERIOD_FROM", FPeriodStart, Text::Text},
                                  {"AUDIT_PERIOD_TO", FPeriodEnd, Text::Text},
                                  {"AUDIT_SHIF", FAuditShif},
                                  {"AUDIT_NAME", FAuditName},
                                  {"ENTITY_CODE", FEntityCode},
                                  {"ENTITY_NAME", FEntityName},
                                  {"AUDIT_IS_PROJECT", FIsProject},
                                  {"AUDIT_TYPE", FAuditType},
                                  {"AUDIT_NOTE", FNote},
                                  {"AUDIT_PRELIMINARY_REPORT_DATE", FPreliminaryReportDate, Text::Text},
                                  {"AUDIT_PLANNED_END_DATE", FPlannedEnd, Text::Text},
                                  {"AUDIT_ACCOUNTING_TYPE", FAccountingSettings},
                                  {"AUDIT_REPORTING_CURRENCY", FReportingCurrencyCode},
                                  {"AUDIT_REPORTING_CURRENCY_NAME", FReportingCurrencyName},
                                  {"AUDIT_PLANNED_FIELDWORK_START", FPlannedFieldWorkStart, Text::Text},
                                  {"AUDIT_PLANNED_FIELDWORK_END", FPlannedFieldWorkEnd, Text::Text},
                                  {"STEP_NAME", FApproachName},
                                  {"PROCESSES_NAME", FProcessesName},
                                  {"STRUCTURE_NAME", FStructureName}});
    // No column supplies this level; each load sets it back to one blank.
    FDisclosureRiskLevel = " ";
    FMateriality = materiality;
    // Has to follow LoadFromRow, which would otherwise overwrite the blanks. The dates can stand
    // in this list because they were loaded as text. The years, FPeriod, the hours and the sum are
    // not in it and stay as loaded.
    FillEmpty(FAuditName, FNote, FPeriodStart, FPeriodEnd, FPlannedEnd, FPlannedFieldWorkEnd, FPlannedFieldWorkStart,
              FPreliminaryReportDate, FPreviousAuditor, FReportingCurrencyCode, FReportingCurrencyName, FAuditShif,
              FAuditDate, FEntityCode, FEntityName, FApproachName, FProcessesName, FStructureName);
}

void TAuditDataTemplateAudit::describe(reflect::Properties& p)
{
    p.add("FinancialYear", std::as_const(FFinancialYear));
    p.add("ContractualHours", std::as_const(FContractualHours));
    p.add("ContractualSum", std::as_const(FContractualSum));
    p.add("PreviousAuditor", std::as_const(FPreviousAuditor));
    p.add("PreviousFinancialYear", std::as_const(FPreviousFinancialYear));
    p.add("AuditDate", std::as_const(FAuditDate));
    p.add("DisclosureRiskLevel", std::as_const(FDisclosureRiskLevel));
    p.add("Materiality", FMateriality);
    p.add("Period", std::as_const(FPeriod));
    p.add("PeriodStart", std::as_const(FPeriodStart));
    p.add("PeriodEnd", std::as_const(FPeriodEnd));
    p.add("AuditShif", std::as_const(FAuditShif));
    p.add("AuditName", std::as_const(FAuditName));
    p.add("EntityCode", std::as_const(FEntityCode));
    p.add("EntityName", std::as_const(FEntityName));
    p.add("IsProject", std::as_const(FIsProject));
    // Derived from the same flag as IsProject, so the two properties cannot disagree.
    p.add("EngagementType", [this] { return FIsProject ? tr("Project") : tr("Audit"); });
    p.add("AuditType", [this] {
        return Caption("TAuditDataTemplateAudit",
                       {QT_TR_NOOP("Initial"), QT_TR_NOOP("Subsequent"), QT_TR_NOOP("Intermediate"),
                        QT_TR_NOOP("Follow-up"), QT_TR_NOOP("Other")},
                       FAuditType);
    });
    p.add("Note", std::as_const(FNote));
    p.add("PreliminaryReportDate", std::as_const(FPreliminaryReportDate));
    p.add("PlannedEnd", std::as_const(FPlannedEnd));
    // With two captions, 0 is the 6-column balance and 1 the 1-column one; other values show as
    // their number.
    p.add("AccountingSettings", [this] {
        return Caption("TAuditDataTemplateAudit",
                       {QT_TR_NOOP("6-column trial balance"), QT_TR_NOOP("1-column trial balance")},
                       FAccountingSettings);
    });
    p.add("ReportingCurrencyCode", std::as_const(FReportingCurrencyCode));
    p.add("ReportingCurrencyName", std::as_const(FReportingCurrencyName));
    p.add("PlannedFieldWorkStart", std::as_const(FPlannedFieldWorkStart));
    p.add("PlannedFieldWorkEnd", std::as_const(FPlannedFieldWorkEnd));
    p.add("ApproachName", std::as_const(FApproachName));
    // Load() above does not touch this section, so it has to be filled on its own.
    p.add("ContractParameters", FContractParameters);
    p.add("Processes", std::as_const(FProcessesName));
    p.add("Structures", std::as_const(FStructureName));
}

namespace {

// Serves two tables. kCustomerColumns runs parallel to FTexts: row i describes FTexts[i]. It needs
// exactly kTextCount rows, because missing ones would be filled with null pointers that the loops
// below then read.
struct TCustomerColumn
{
    const char* property;
    // In kCustomerColumns this is a column of the data set; in kCustomerAliases it is the property
    // name of the row that the second name stands for.
    const char* column;
};

// The client's texts in the order in which templates list them; ID comes first, before them all.
constexpr std::array<TCustomerColumn, TAuditDataTemplateCustomer::kTextCount> kCustomerColumns{{
    {"Code", "CONTRACTOR_CODE"},
    {"Name", "CONTRACTOR_NAME"},
    {"VatID", "CONTRACTOR_VATID"},
    {"UIC", "CONTRACTOR_UIC"},
    {"Tel", "CONTRACTOR_TEL"},
    {"email", "CONTRACTOR_EMAIL"},
    {"Web", "CONTRACTOR_WEB"},
    {"Fax", "CONTRACTOR_FAX"},
    {"ChiefAccountant", "CONTRACTOR_CHIEFACCOUNTANT"},
    {"Representative", "CONTRACTOR_REPRESENTATIVE"},
    {"Shortname", "CONTRACTOR_SHORTNAME"},
    {"Note", "CONTRACTOR_NOTE"},
    {"AccountManager", "ACCOUNT_MANAGER_NAME"},
    {"Department", "DEPARTMENT_NAME"},
    {"Office", "OFFICE_NAME"},
    {"ExtCode", "CONTRACTOR_EXT_CODE"},
    {"ExtCode2", "CONTRACTOR_EXT_CODE2"},
    {"Sector", "SECTOR_NAME"},
    {"ActivityType", "ACTIVITY_TYPE_NAME"},
    {"Ownership", "OWNERSHIP_NAME"},
    {"DateAdded", "DATE_ADDED"},
    {"AddressCountry", "ADDRESS_COUNTRY_NAME"},
    {"AddressRegionName", "ADDRESS_REGION_NAME"},
    {"AddressMunicipality", "ADDRESS_MUNICIPALITY"},
    {"AddressCity", "ADDRESS_CITY_NAME"},
    {"AddressPostalCode", "ADDRESS_POSTAL_CODE"},
    {"AddressArea", "ADDRESS_AREA"},
    {"AddressLine", "ADDRESS_LINE"},
    {"AddressHousingEstate", "ADDRESS_HOUSING_ESTATE"},
    {"AddressStreet", "ADDRESS_STREET"},
    {"AddressStreetNumber", "ADDRESS_STREET_NUMBER"},
    {"AddressBlock", "ADDRESS_BLOCK"},
    {"AddressEntrance", "ADDRESS_ENTRANCE"},
    {"AddressFloor", "ADDRESS_FLOOR"},
    {"AddressAppartment", "ADDRESS_APPARTMENT"},
    {"RegAddressCountry", "REG_ADDRESS_COUNTRY_NAME"},
    {"RegAddressRegionName", "REG_ADDRESS_REGION_NAME"},
    {"RegAddressMunicipality", "REG_ADDRESS_MUNICIPALITY"},
    {"RegAddressCity", "REG_ADDRESS_CITY_NAME"},
    {"RegAddressPostalCode", "REG_ADDRESS_POSTAL_CODE"},
    {"RegAddressArea", "REG_ADDRESS_AREA"},
    {"RegAddressLine", "REG_ADDRESS_LINE"},
    {"RegAddressHousingEstate", "REG_ADDRESS_HOUSING_ESTATE"},
    {"RegAddressStreet", "REG_ADDRESS_STREET"},
    {"RegAddressStreetNumber", "REG_ADDRESS_STREET_NUMBER"},
    {"RegAddressBlock", "REG_ADDRESS_BLOCK"},
    {"RegAddressEntrance", "REG_ADDRESS_ENTRANCE"},
    {"RegAddressFloor", "REG_ADDRESS_FLOOR"},
    {"RegAddressAppartment", "REG_ADDRESS_APPARTMENT"},
}};

// Second names that older templates use.
constexpr std::array<TCustomerColumn, 4> kCustomerAliases{{
    {"Town", "AddressCity"},
    {"Bulstat", "UIC"},
    {"RegistrationAddress", "RegAddressLine"},
    {"Address", "AddressLine"},
}};

// Compares characters, and case counts. The -1 for an unknown name is not tested where describe()
// uses the result as an index, so each alias must point to a property present in kCustomerColumns.
int CustomerIndex(std::string_view property)
{
    for (int i = 0; i < int(kCustomerColumns.size()); ++i)
        if (property == kCustomerColumns[i].property)
            return i;
    return -1;
}

} // namespace

void TAuditDataTemplateCustomer::Load(const DataSet& contractor)
{
    // The ID is set apart from the texts: it has its own member and is not padded.
    std::vector<DBFieldAttribute> members{{"CONTRACTOR_ID", FID}};
    for (int i = 0; i < kTextCount; ++i) {
        // The one date among the texts is recognised by its column name, so renaming it in the
        // table means renaming it here. The string_view makes this a comparison of characters and
        // not of pointers.
        const bool isDate = std::string_view(kCustomerColumns[i].column) == "DATE_ADDED";
        members.emplace_back(kCustomerColumns[i].column, FTexts[i],
                             isDate ? DBFieldAttribute::Text : DBFieldAttribute::Content);
    }
    LoadFromRow(contractor.current(), members);
    for (QString& text : FTexts)
        text = SpaceIfEmpty(text);
}

void TAuditDataTemplateCustomer::describe(reflect::Properties& p)
{
    p.add("ID", std::as_const(FID));
    for (int i = 0; i < kTextCount; ++i)
        p.add(kCustomerColumns[i].property, std::as_const(FTexts[i]));
    // An alias registers the same element again: "Bulstat" leads to "UIC", row 3, and so to
    // FTexts[3]; "Town" leads to "AddressCity", row 24.
    for (const TCustomerColumn& alias : kCustomerAliases)
        p.add(alias.property, std::as_const(FTexts[CustomerIndex(alias.column)]));
}

// Loads the current user, team leader, manager and partner from data sets of their own; the expert
// is looked up in the team by employee ID. A negative ID means that there is no expert.
void TAuditDataTemplateEmployee::Load(IAuditDataCommonDatasets& common, qint64 expert)
{
    const auto text = [](const DataSet& person, const char* column) {
        return SpaceIfEmpty(Column(person, column).toString());
    };

    const DataSet& user = common.CurrentUser();
    // Name and family name are taken without padding, so unlike the initials, email and
    // qualification they can be empty.
    FName = FullName(user);
    FFamilyName = Column(user, "EMPLOYEE_LASTNAME").toString();
    FInitials = text(user, "SIGN_INITIALS");
    FEmail = text(user, "EMPLOYEE_EMAIL");
    FQualification = text(user, "EMPLOYEE_QUALIFICATION");

    const DataSet& leader = common.TeamLeader();
    FLeadName = FullName(leader);
    FLeadInitials = text(leader, "SIGN_INITIALS");
    FLeadEmail = text(leader, "EMPLOYEE_EMAIL");
    FLeadQualification = text(leader, "EMPLOYEE_QUALIFICATION");
    FLeaderDiploma = text(leader, "DIPLOMA_NUMBER");

    const DataSet& manager = common.Manager();
    FManagerName = FullName(manager);
    FManagerInitials = text(manager, "SIGN_INITIALS");
    FManagerEmail = text(manager, "EMPLOYEE_EMAIL");

    const DataSet& partner = common.Partner();
    FPartnerName = FullName(partner);
    FPartnerInitials = text(partner, "SIGN_INITIALS");
    FPartnerEmail = text(partner, "EMPLOYEE_EMAIL");

    // Reset before the early return, so that loading again without an expert leaves nothing of the
    // previous one. In that case the email is empty, while name and qualification are one blank.
    FExpertName = FExpertQualification = " ";
    FExpertEmail.clear();
    if (expert < 0)
        return;
    const DataSet& team = common.Team();
    // Done before the search, so it happens whether or not the expert is in the team.
    for (const char* column :
         {"EMPLOYEE_FIRSTNAME", "EMPLOYEE_MIDDLENAME", "EMPLOYEE_LASTNAME", "EMPLOYEE_QUALIFICATION", "EMPLOYEE_EMAIL"})
        team.field(column);
    const Row member = team.find("EMPLOYEE_ID", expert);
    // Gives a null value when no member was found, so an unknown ID ends with a blank name,
    // qualification and email instead of an access to a missing row.
    const auto found = [&](const char* column) { return member ? member[column] : Value(); };
    QString name;
    // Unlike FullName, the blank follows each part that is present. "Ana", null, "Petrova" gives
    // "Ana Petrova" as well, but without a last name the result is "Ana " with its trailing blank.
    for (const char* part : {"EMPLOYEE_FIRSTNAME", "EMPLOYEE_MIDDLENAME"})
        if (const Value value = found(part); !value.isNull())
            name += value.toString() + ' ';
    if (const Value last = found("EMPLOYEE_LASTNAME"); !last.isNull())
        name += last.toString();
    FExpertName = SpaceIfEmpty(name);
    const Value qualification = found("EMPLOYEE_QUALIFICATION");
    // A present value gets a trailing blank, "Senior" becoming "Senior "; a null one is a single
    // blank. The email below follows the same rule.
    FExpertQualification = qualification.isNull() ? QStringLiteral(" ") : qualification.toString() + ' ';
    const Value email = found("EMPLOYEE_EMAIL");
    FExpertEmail = email.isNull() ? QStringLiteral(" ") : email.toString() + ' ';
}

// Names without a prefix belong to the current user.
void TAuditDataTemplateEmployee::describe(reflect::Properties& p)
{
    p.add("LeadName", std::as_const(FLeadName));
    p.add("LeadInitials", std::as_const(FLeadInitials));
    p.add("LeadEmail", std::as_const(FLeadEmail));
    p.add("LeadQualification", std::as_const(FLeadQualification));
    p.add("LeaderDiploma", std::as_const(FLeaderDiploma));
    p.add("Name", std::as_const(FName));
    p.add("FamilyName", std::as_const(FFamilyName));
    p.add("Initials", std::as_const(FInitials));
    p.add("Email", std::as_const(FEmail));
    p.add("Qualification", std::as_const(FQualification));
    p.add("ExpertName", std::as_const(FExpertName));
    p.add("ExpertQualification", std::as_const(FExpertQualification));
    p.add("ExpertEmail", std::as_const(FExpertEmail));
    p.add("ManagerName", std::as_const(FManagerName));
    p.add("ManagerInitials", std::as_const(FManagerInitials));
    p.add("ManagerEmail", std::as_const(FManagerEmail));
    p.add("PartnerName", std::as_const(FPartnerName));
    p.add("PartnerInitials", std::as_const(FPartnerInitials));
    p.add("PartnerEmail", std::as_const(FPartnerEmail));
}

// Name, numbers, address, town, representative and logo come from the organisation, while email,
// web and phone come from its head office.
void TAuditDataTemplateOrganisation::Load(const DataSet& organisation, const DataSet& headOffice)
{
    const auto text = [](const DataSet& dataSet, const char* column) {
        return SpaceIfEmpty(Column(dataSet, column).toString());
    };
    FName = text(organisation, "ORGANISATION_NAME");
    FVatID = text(organisation, "ORGANIZATION_VAT");
    FBulstat = text(organisation, "ORGANISATION_BULSTAT");
    FRegistrationAddress = text(organisation, "REGISTRATION_ADDRESS");
    // Both address properties show the same text, copied after padding.
    FAddress = FRegistrationAddress;
    FTown = text(organisation, "ORGANIZATION_CITY");
    FRepresentative = text(organisation, "ORGANIZATION_REPRESENTATIVE");
    const Value logo = Column(organisation, "ORGANISATION_LOGO");
    // The lines below are appended, so a second load would otherwise add to the old logo. Without
    // a logo the text stays empty and gets no blank.
    FLogo.clear();
    if (!logo.isNull()) {
        // The layout of MIME: lines of 76 characters.
        const QString base64 = QString::fromLatin1(logo.toBytes().toBase64());
        // For 150 bytes the encoded text has 200 characters and becomes lines of 76, 76 and 48;
        // mid() stops at the end of the text by itself.
        for (qsizetype at = 0; at < base64.size(); at += 76) {
            // The break goes before each line but the first, so the text does not end with one.
            if (at > 0)
                FLogo += "\r\n";
            FLogo += base64.mid(at, 76);
        }
    }
    FEmail = text(headOffice, "ADDRESS_EMAIL");
    FWeb = text(headOffice, "OFFICE_WEB");
    FTel = text(headOffice, "ADDRESS_PHONE");
}

void TAuditDataTemplateOrganisation::describe(reflect::Properties& p)
{
    p.add("Name", std::as_const(FName));
    p.add("RegistrationAddress", std::as_const(FRegistrationAddress));
    p.add("VatID", std::as_const(FVatID));
    p.add("Tel", std::as_const(FTel));
    p.add("email", std::as_const(FEmail));
    p.add("Logo", std::as_const(FLogo));
    p.add("Web", std::as_const(FWeb));
    p.add("Address", std::as_const(FAddress));
    p.add("Town", std::as_const(FTown));
    p.add("Representative", std::as_const(FRepresentative));
    p.add("Bulstat", std::as_const(FBulstat));
}

} // namespace quenley
