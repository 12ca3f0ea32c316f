#pragma once

#include "platform/data/decimal_property.h"
#include "platform/data/value.h"
#include "platform/reflect/reflect.h"

#include <QCoreApplication>

#include <array>

namespace quenley {

class DataSet;
class IAuditDataCommonDatasets;

/// The contract terms of the engagement. Its empty texts stay empty.
class TEngagementContractParameters : public reflect::Object
{
    Q_DECLARE_TR_FUNCTIONS(TEngagementContractParameters)

public:
    /// From the current row; a column that the data set lacks leaves its value as it is.
    void Load(const DataSet& contract);
    void describe(reflect::Properties& p) override;

private:
    int FPaymentType = 0;
    int FAdditionalServicesPaument = 0;
    QString FPricelist, FPricelistCurrency, FPricelistVersion, FPriceListValidFrom;
    int FLimitType = 0;
    int FLimitHours = 0;
    Decimal FLimitAmount;
};

/// The engagement's row as it was when the tree was made. Every text that comes out empty is a single space.
class TAuditDataTemplateAudit : public reflect::Object
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataTemplateAudit)

public:
    /// `materiality` is the engagement's, or null when no feature keeps one.
    void Load(const DataSet& audit, reflect::Object* materiality);
    TEngagementContractParameters& ContractParameters() { return FContractParameters; }
    void describe(reflect::Properties& p) override;

private:
    Decimal FContractualSum, FContractualHours;
    bool FIsProject = false;
    QString FAuditName, FNote;
    int FFinancialYear = 0, FPeriod = 0;
    QString FPeriodStart, FPeriodEnd, FPlannedEnd, FPlannedFieldWorkEnd, FPlannedFieldWorkStart, FPreliminaryReportDate,
        FPreviousAuditor;
    int FPreviousFinancialYear = 0;
    QString FReportingCurrencyCode, FReportingCurrencyName, FAuditShif, FAuditDate, FEntityCode, FEntityName,
        FApproachName;
    int FAuditType = 0, FAccountingSettings = 0;
    QString FProcessesName, FStructureName, FDisclosureRiskLevel;
    reflect::Object* FMateriality = nullptr;
    TEngagementContractParameters FContractParameters;
};

/// The client's row; every text that comes out empty is a single space.
class TAuditDataTemplateCustomer : public reflect::Object
{
public:
    void Load(const DataSet& contractor);
    void describe(reflect::Properties& p) override;

    static constexpr int kTextCount = 49;

private:
    qint64 FID = 0;
    std::array<QString, kTextCount> FTexts;
};

/// The team leader, the current user, the member who completed the paper, the manager and the partner.
class TAuditDataTemplateEmployee : public reflect::Object
{
public:
    /// `expert` is the member who completed the paper, or -1 when it is not completed.
    void Load(IAuditDataCommonDatasets& common, qint64 expert);
    void describe(reflect::Properties& p) override;

private:
    QString FLeadName, FLeadInitials, FLeadEmail, FLeadQualification, FLeaderDiploma;
    QString FName, FFamilyName, FInitials, FEmail, FQualification;
    QString FExpertName, FExpertQualification, FExpertEmail;
    QString FManagerName, FManagerInitials, FManagerEmail;
    QString FPartnerName, FPartnerInitials, FPartnerEmail;
};

/// The firm that audits, and its head office.
class TAuditDataTemplateOrganisation : public reflect::Object
{
public:
    void Load(const DataSet& organisation, const DataSet& headOffice);
    void describe(reflect::Properties& p) override;

private:
    QString FName, FRegistrationAddress, FVatID, FTel, FEmail, FLogo, FWeb, FAddress, FTown, FRepresentative, FBulstat;
};

/// A section without properties, kept because templates name it.
class TAuditDataTemplateEmpty : public reflect::Object
{
public:
    void describe(reflect::Properties& /*p*/) override {}
};

namespace merge_fields {

/// The value of a column of the current row, null when there is none. A column that the data set lacks is an error.
Value Column(const DataSet& dataSet, const QString& name);
/// The text, or a single space for an empty one.
QString SpaceIfEmpty(const QString& text);
/// First, middle and last name joined by single spaces, those that are null left out.
QString FullName(const DataSet& person);

} // namespace merge_fields

} // namespace quenley
