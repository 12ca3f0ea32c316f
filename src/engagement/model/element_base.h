#pragma once

#include "core/modules/engagement.h"
#include "engagement/model/access_rules.h"
#include "platform/data/query.h"

#include <QCoreApplication>

#include <vector>

namespace quenley {

/// Writes the marks of these kinds of one element in one save; a completed engagement refuses it.
void WriteReviewMarks(IAuditDataMethod& method, const Sql& statement, const char* keyColumn, qint64 id,
                      const TReviewMarks& marks, const std::vector<TReviewMarkKind>& kinds);

/// What sections and papers keep alike: identity, flags, marks and access, filled from a row of their user view,
/// and the review commands, which store at once and leave the element as it was when storing fails.
template <class Interface>
class TAuditDataElementBase : public Interface
{
public:
    IAuditDataMethod& Method() override { return FMethod; }
    qint64 ID() const override { return FID; }
    QString Shif() const override { return FShif; }
    QString Name() const override { return FName; }
    QString Description() const override { return FDescription; }
    QString ShifName() const override { return (FShif + ' ' + FName).trimmed(); }

    const TReviewMarks& Marks() const override { return FMarks; }
    TAuditDataACL ACL() const override { return FACL; }

    bool Active() const override { return FActive; }
    bool Visible() const override { return FVisible; }
    bool IsActive() const override { return FIsActive; }
    bool IsVisible() const override { return FIsVisible; }
    bool ActIsActive() const override { return FActIsActive; }
    bool ActIsVisible() const override { return FActIsVisible; }
    /// Only in memory.
    void SetActive(bool active)
    {
        if (active == FActive)
            return;
        FActive = active;
        DeriveEffectiveFlags();
    }

    void DoCheck(bool checked, const QDateTime& date) override
    {
        ChangeMark(ReviewMarkOfRole(FMethod.IsPartner(), FMethod.IsManager()), checked, date);
    }

    void DoComplete(bool completed, const QDateTime& date) override
    {
        ChangeMark(TReviewMarkKind::Completed, completed, date);
    }

protected:
    TAuditDataElementBase(IAuditDataMethod& method, qint64 id) : FMethod(method), FID(id)
    {
        if (!EngagementAccessChecked())
            FACL = {aalController, true};
    }

    /// Writes these marks in one save, in this order, through the element's user view.
    virtual void StoreMarks(const std::vector<TReviewMarkKind>& kinds)
    {
        WriteReviewMarks(FMethod, MarkStatement(), KeyColumn(), FID, FMarks, kinds);
    }
    /// The statement that stores one mark, with a variant for each (ReviewMarkVariants), and the element's key in it.
    virtual const Sql& MarkStatement() const = 0;
    virtual const char* KeyColumn() const = 0;

    /// From a query's row or a record.
    template <class Row>
    void ReadMarks(const Row& row)
    {
        const auto read = [&row](const QString& prefix) {
            return TReviewMark{row[prefix].toBool(), row[prefix + "_ON"].toDateTime(), row[prefix + "_BY"].toId()};
        };
        FMarks = {read("COMPLETED"), read("CHECKED"), read("CHECKED_BY_MANAGER"), read("CHECKED_BY_PARTNER")};
    }

    template <class Row>
    void ReadAccess(const Row& row, int lowest = aalRead)
    {
        if (!EngagementAccessChecked()) {
            FACL = {aalController, true};
            return;
        }
        const int level = row["ACTUAL_ACCESS_LEVEL"].toInt();
        FACL = {level >= lowest && level <= aalController ? TAuditAccessLevel(level) : aalDenied,
                row["CAN_SAVE"].toBool()};
    }

    void DeriveEffectiveFlags()
    {
        const bool rulesOff = !(FActIsActive && FActIsVisible) && FMethod.DisabledActivators();
        FIsActive = FActive && (FActIsActive || rulesOff);
        FIsVisible = FVisible && (FActIsVisible || rulesOff);
    }

    IAuditDataMethod& FMethod;
    qint64 FID;
    QString FShif, FName, FDescription;
    TReviewMarks FMarks;
    TAuditDataACL FACL;
    bool FActive = false, FVisible = false, FIsActive = false, FIsVisible = false;
    bool FActIsActive = true, FActIsVisible = true;

private:
    void ChangeMark(TReviewMarkKind kind, bool set, const QDateTime& date)
    {
        const qint64 me = CurrentEmployeeID();
        const TReviewMark& mark = FMarks[kind];
        std::vector<TReviewMarkKind> changed;
        if (!set)
            changed = MarksTakenBack(kind, FMarks, me);
        else if (!mark.Set || mark.On != date || mark.By != me)
            changed.push_back(kind);
        if (changed.empty())
            return;
        FMethod.CheckEditCompleted();
        const TReviewMarks before = FMarks;
        // A manager's or partner's mark stands on the reviewer's check.
        if (set && kind != TReviewMarkKind::Checked && kind != TReviewMarkKind::Completed && !FMarks.Checked.Set) {
            FMarks.Checked = {true, date, me};
            changed.insert(changed.begin(), TReviewMarkKind::Checked);
        }
        for (TReviewMarkKind cleared : changed)
            FMarks[cleared] = set ? TReviewMark{true, date, me} : TReviewMark{};
        try {
            StoreMarks(changed);
        } catch (...) {
            FMarks = before;
            throw;
        }
    }
};

/// The parameters of one mark's write: flag and date, the date null when it is cleared. The server records the writer
/// as the mark's employee, and refuses a mark that his role on the engagement does not give him.
Params MarkParams(const TReviewMark& mark);

/// The variants of a statement that stores one review mark, by the mark's column: completed, checked, checked by
/// the manager, checked by the partner.
std::vector<Macros> ReviewMarkVariants();
/// The variant of such a statement for one mark.
const Macros& ReviewMarkMacros(TReviewMarkKind kind);

} // namespace quenley
