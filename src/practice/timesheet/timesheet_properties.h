#pragma once

#include "platform/data/row.h"
#include "platform/reflect/reflect.h"

#include <QCoreApplication>
#include <QString>

#include <map>

namespace quenley {

/// One text that a list of records may show for a client or an activity.
struct TTimesheetDisplayTokenItem
{
    QString SelectField;
    QString GroupByField;
    int FieldSize = 0;
    QString Caption;
};

/// By key, in the order that the option page offers them.
using TTimesheetDisplayTokens = std::vector<std::pair<QString, TTimesheetDisplayTokenItem>>;

const TTimesheetDisplayTokens& ContractorDisplayTokens();
const TTimesheetDisplayTokens& ActivityDisplayTokens();

/// The user's timesheet settings, kept with his other settings.
class TTimesheetProperties : public reflect::Object
{
    Q_DECLARE_TR_FUNCTIONS(TTimesheetProperties)

public:
    /// Token keys separated by ";"; an empty text stores "name".
    QString ContractorDisplay() const { return FContractorDisplay; }
    void SetContractorDisplay(const QString& value);
    QString ActivityDisplay() const { return FActivityDisplay; }
    void SetActivityDisplay(const QString& value);

    bool DefaultToBeInvoiced = false;
    /// Choosing a client fills the record's engagement with the client's first one.
    bool DefaultUseFirstProject = false;
    /// Asks before a save replaces a time to bill that differs from the rounded time.
    bool TimeToInvoiceAskForUpdate = false;
    /// A save fills an empty time to bill with the rounded time.
    bool TimeToInvoiceAutoSet = true;

    /// The client's display text as one column named CONTRACTOR_NAME; `alias` qualifies every column. A setting
    /// that names no known key becomes "name".
    QString GetContractorSelectFields(const QString& alias = {});
    QString GetContractorGroupByFields();
    int GetContractorFieldSize();
    QString GetActivitySelectFields();
    int GetActivityFieldSize();

    /// The same texts made from a row that has the token columns.
    QString ContractorText(const Row& row);
    QString ActivityText(const Row& row);

    void Assign(const TTimesheetProperties& other);
    void describe(reflect::Properties& p) override;

private:
    QString FContractorDisplay = QStringLiteral("name");
    QString FActivityDisplay = QStringLiteral("name");
};

TTimesheetProperties& TimesheetProperties();

void RegisterTimesheetProperties();

} // namespace quenley
