#pragma once

#include "platform/data/field.h"

#include <QCoreApplication>

namespace quenley {

/// The planning risk levels 1 to 5, "Low" to "High".
std::vector<Choice> PlanningRiskLevels();

/// How a risk-hours version shows an effort. Efforts are stored in whole hours; a version in days shows the hours
/// divided by its hours per day, rounded half to even, and stores typed days times that number.
struct TEffortUnit
{
    Q_DECLARE_TR_FUNCTIONS(TEffortUnit)

public:
    bool Days = false;
    int HoursPerDay = 8;

    /// "Hours" or "Days".
    QString Caption() const;
    /// Empty for an empty value, and in days without a positive number of hours per day.
    QString Text(const Value& hours) const;
    /// The hours for typed text. Refuses, with a message for the user, text that is no whole number of at least 0,
    /// and days without a positive number of hours per day.
    Value Hours(const QString& text) const;
    /// Shows and reads the field's hours by this rule.
    void Apply(Field& field) const;
};

} // namespace quenley
