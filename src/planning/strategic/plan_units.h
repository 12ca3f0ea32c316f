#pragma once

#include <QString>

namespace quenley {

/// How a plan shows and takes its hours: all are stored as whole hours, and a plan kept in days shows hours
/// divided by its hours per day, rounded up, and multiplies the days typed by them. A plan whose hours per day are
/// zero or missing cannot turn days into hours, and shows and takes hours.
class TPlanUnits
{
public:
    TPlanUnits() = default;
    TPlanUnits(bool useDays, int workhoursPerDay);

    bool InDays() const { return FInDays; }
    int WorkhoursPerDay() const { return FWorkhoursPerDay; }

    /// Hours as shown: rounded up to whole days in days mode (-3.2 days show as -3).
    int Shown(int hours) const;
    /// What was typed, as hours.
    int Entered(int typed) const { return FInDays ? typed * FWorkhoursPerDay : typed; }
    /// The text of a cell: empty for 0.
    QString Text(int hours) const;
    /// The number that typed text gives: 0 when it is not a whole number.
    static int ReadTyped(const QString& text);

    /// x / divisor rounded up, for a positive divisor.
    static int DivideUp(int x, int divisor);

private:
    bool FInDays = false;
    int FWorkhoursPerDay = 8;
};

} // namespace quenley
