/*
 * Shows, edits and stores the hours of a strategic plan, with a grid row for each audited entity
 * or activity and a group of columns for each year. DoLoadData reads the plan in one transaction,
 * rebuilds the table for its number of years, then connects the handlers that record edits and
 * refresh the sums. An edit leads to RefreshSums, which recalculates that year's totals for the
 * footers, while the row's key and the field's name go into a set. DoSaveData walks these sets, so
 * untouched rows are not written. Hours from before the plan have a table of their own, and their
 * total is mirrored into the first year.
 */
#include "planning/strategic/strategic_plan_form.h"

#include "core/database/vel_dm.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "core/types/pick_lists.h"
#include "platform/data/query.h"
#include "platform/widgets/messages.h"
#include "ui/settings/vel_properties.h"

namespace quenley {
namespace {

const Sql kPlan{"select SPLAN_CODE, SPLAN_NAME, SPLAN_YEAR, SPLAN_PERIOD_YEARS, ASSESSMENT_ID, SPLAN_USE_DAYS, "
                "SPLAN_WORKHOURS_PER_DAY from RA_STRATEGIC_PLAN where SPLAN_ID = :SPLAN_ID"};
// The inner join keeps the entities of the assessment's universe, and the left join also keeps
// those without a result in it. A risk level of 0 becomes null, so it counts as no level.
const Sql kEntities{
    "select E.ENTITY_ID, E.ENTITY_CODE, E.ENTITY_NAME, R.ASSESSMENT_SCORE, "
    "nullif(R.ACCEPTED_RISKLEVEL, 0) as ACCEPTED_RISKLEVEL, R.ACCEPTED_HOURS, R.ACCEPTED_PERIODICITY "
    "from VIEW_PLANNING_ENTITIES E "
    "join RA_ASSESSMENTS A on A.ASSESSMENT_ID = :ASSESSMENT_ID and A.UNIVERSE_ID = E.UNIVERSE_ID "
    "left join AUDITED_ENTITY_RISK_ASSESSMENTS R on R.ASSESSMENT_ID = A.ASSESSMENT_ID and R.ENTITY_ID = E.ENTITY_ID"};
// Offset 0 is the plan's first year; a negative offset holds hours from before it.
const Sql kEntityHours{"select ENTITY_ID, YEAR_OFFSET, HOURS_FOR_AUDIT, HOURS_FOR_FOLLOWUP "
                       "from AUDITED_ENTITY_STRATEGIC_PLAN where SPLAN_ID = :SPLAN_ID"};
const Sql kActivities{"select ACTIVITY_ID, ACTIVITY_NAME from VIEW_RA_PLAN_ACTIVITIES"};
const Sql kActivityHours{"select ACTIVITY_ID, YEAR_OFFSET, PLANNED_HOURS from RA_STRATEGIC_PLAN_ACTIVITIES "
                         "where SPLAN_ID = :SPLAN_ID"};
// The engagements of the plan's years and the year after, of the entities planned.
const Sql kAudits{"select AUDITED_ENTITY_ID, AUDIT_ID, AUDIT_PERIOD, AUDIT_SHIF, AUDIT_NAME, AUDIT_CONTRACTUAL_HOURS, "
                  "AUDIT_TYPE from VIEW_AUDITS where AUDITED_ENTITY_ID is not null "
                  "and AUDIT_PERIOD between :FIRST_YEAR and :LAST_YEAR order by AUDIT_PERIOD, AUDIT_SHIF"};
// A year of a row changed in the window: the columns it changed are written, the others kept as stored, so that a
// colleague's other year or column saved meanwhile stays; a year not stored yet is added whole.
const Sql kStoreEntity{
    "merge into AUDITED_ENTITY_STRATEGIC_PLAN T using RDB$DATABASE on T.SPLAN_ID = :SPLAN_ID "
    "and T.ENTITY_ID = :ENTITY_ID and T.YEAR_OFFSET = :YEAR_OFFSET "
    "when matched and (:AUDIT_CHANGED = 1 or :FOLLOWUP_CHANGED = 1) then update set "
    "HOURS_FOR_AUDIT = iif(:AUDIT_CHANGED = 1, cast(:HOURS_FOR_AUDIT as integer), T.HOURS_FOR_AUDIT), "
    "HOURS_FOR_FOLLOWUP = iif(:FOLLOWUP_CHANGED = 1, cast(:HOURS_FOR_FOLLOWUP as integer), T.HOURS_FOR_FOLLOWUP) "
    "when not matched then insert (SPLAN_ID, ENTITY_ID, YEAR_OFFSET, HOURS_FOR_AUDIT, HOURS_FOR_FOLLOWUP) "
    "values (:SPLAN_ID, :ENTITY_ID, :YEAR_OFFSET, :HOURS_FOR_AUDIT, :HOURS_FOR_FOLLOWUP)"};
// An activity has a single hours column, so one flag decides the update. A stored year whose flag
// is 0 matches neither branch and is left alone. RDB$DATABASE holds one row, which makes the merge
// run once for its parameters.
const Sql kStoreActivity{"merge into RA_STRATEGIC_PLAN_ACTIVITIES T using RDB$DATABASE on T.SPLAN_ID = :SPLAN_ID "
                         "and T.ACTIVITY_ID = :ACTIVITY_ID and T.YEAR_OFFSET = :YEAR_OFFSET "
                         "when matched and :HOURS_CHANGED = 1 then update set PLANNED_HOURS = :PLANNED_HOURS "
                         "when not matched then insert (SPLAN_ID, ACTIVITY_ID, YEAR_OFFSET, PLANNED_HOURS) "
                         "values (:SPLAN_ID, :ACTIVITY_ID, :YEAR_OFFSET, :PLANNED_HOURS)"};

// Tags that tell the year columns apart. They must differ from 0, which StyleCell reads as a
// column outside the years.
constexpr int kAuditColumn = 1;
constexpr int kFollowUpColumn = 2;
constexpr int kPreviousColumn = 3;

// Field names count years from the plan's start, not by the calendar: in a plan from 2024 the
// audit hours of 2026 are in Year2Audit. Loading, sums, columns and saving must all use the same
// name, because FChangedCells is searched by it.
QString AuditField(int k)
{
    return QStringLiteral("Year%1Audit").arg(k);
}

// Activity rows have this field too, loaded as 0 and closed to editing, because both kinds of row
// share one table.
QString FollowUpField(int k)
{
    return QStringLiteral("Year%1FollowUp").arg(k);
}

} // namespace

TAuditPlanningStrategicPlanForm::TAuditPlanningStrategicPlanForm(qint64 planID)
    // Wide enough for a plan of three years with the vertical scroll bar; further years scroll beside the frozen
    // entities.
    : TPlanGridForm({.Caption = tr("Strategic plan"), .Icon = "chart-line", .HelpContext = 600200, .Size = {174, 40}},
                    planID)
{
    // A cell typed and not yet posted is posted into them before closing asks.
    TrackOwnEdits([this] { return !FChangedCells.empty() || !FChangedPrevious.empty(); });
    // One row per entity, under the same ID as its plan row; activities get none. Audit and
    // follow-up hours are kept apart here because the plan grid shows just their sum.
    mtPrevious.createTable({Field{"ID", FieldType::BigInt}, Field{"Audit", tr("Audit"), FieldType::Integer},
                            Field{"FollowUp", tr("Follow-up"), FieldType::Integer}});
    mtAudits.createTable({Field{"AUDITED_ENTITY_ID", FieldType::BigInt}, Field{"AUDIT_ID", FieldType::BigInt},
                          Field{"AUDIT_PERIOD", tr("Period"), FieldType::Integer},
                          Field{"AUDIT_SHIF", tr("Code"), FieldType::String, 20},
                          Field{"AUDIT_NAME", tr("Name"), FieldType::String, 150},
                          Field{"AUDIT_CONTRACTUAL_HOURS", tr("Hours"), FieldType::Decimal, 2},
                          Field{"AUDIT_TYPE", tr("Type"), FieldType::Integer}.choices(PickList<TAuditType>())});
    mtAudits.setReadOnly(true);
    DefineTables();
}

// Lays down the fields that do not depend on the plan. The constructor calls it so that the table
// has a structure before a plan is read, and DoLoadData calls it again before adding the fields of
// the years.
void TAuditPlanningStrategicPlanForm::DefineTables()
{
    mtPlan.createTable({Field{"ID", FieldType::BigInt}.hidden(), Field{"IsEntity", FieldType::Integer}.hidden(),
                        Field{"IsActivity", FieldType::Integer}.hidden(),
                        Field{"CODE", tr("Code"), FieldType::String, 20}.readOnly(),
                        Field{"NAME", tr("Name"), FieldType::String, 150}.readOnly()});
}

Layout TAuditPlanningStrategicPlanForm::BuildLayout()
{
    const Layout grid = PlanGrid([this](const GridCell& cell, CellStyle& style) { StyleCell(cell, style); },
                                 [](const GridCell& cell) {
                                     // Both kinds of row take hours in the Audit column, but only
                                     // an entity takes follow-up hours. The Previous column has a
                                     // tag of its own that fails both tests, so its hours are
                                     // changed through the two inputs below.
                                     return cell.column.tag() == kAuditColumn ||
                                            (cell.column.tag() == kFollowUpColumn && cell.row["IsEntity"].toBool());
                                 })
                            .contextMenu({acSetValue});
    // The inputs edit the mtPrevious row that belongs to the current plan row. Posting it runs
    // PreviousChanged, which brings the new sum into the grid.
    const Layout previous =
        Group{tr("Hours from previous period"), Column{Input{mtPrevious, "Audit"}.readOnly(ReadOnly),
                                                       Input{mtPrevious, "FollowUp"}.readOnly(ReadOnly), Stretch{}}};
    const Layout audits = Group{
        tr("Audits"), Grid{"grAudits", mtAudits}.readOnly().autoWidth().columns(
                          {"AUDIT_PERIOD", "AUDIT_SHIF", GridColumn{"AUDIT_NAME"}.stretch(), "AUDIT_CONTRACTUAL_HOURS",
                           GridColumn{"AUDIT_TYPE"}.choices(ImagePickList<TAuditType>())})};
    const Layout legend = Legend({{tr("Audit"), Colors().TypeInitial},
                                  {tr("Follow-up"), Colors().TypeFollowUp},
                                  {tr("Previous"), Colors().TypePrevious},
                                  {tr("Other activities"), Colors().TypeActivity}},
                                 2);
    // Below the plan, which needs the room for its rows above the eight of its totals.
    return Column{grid, Across{legend, previous, audits}.lines(5), SaveCancelButtons()};
}

// The order of steps matters: the plan's length decides the fields, the fields must exist before
// rows are loaded, and the sums need the loaded rows.
void TAuditPlanningStrategicPlanForm::DoLoadData()
{
    // Keeps the afterSet handlers from recording loaded values as edits. The rollback restores the
    // flag on every exit, including the throw for a missing plan.
    const QScopedValueRollback loading(FLoading, true);
    Transaction transaction(VelDM->cnVel);
    transaction.setOptions(Transaction::ReadOnly);
    transaction.start();
    const std::optional<Record> stored = transaction.row(kPlan, {{"SPLAN_ID", FPlanID}});
    if (!stored)
        throw Error(tr("The strategic plan no longer exists."));
    const Record& plan = *stored;
    setWindowTitle(PlanCaption(plan["SPLAN_CODE"], plan["SPLAN_NAME"]));
    FYear = plan["SPLAN_YEAR"].toInt();
    // The first year is used without further checks, for instance by the Previous column, so a
    // stored period of 0 still gives one year.
    FYears = std::max(plan["SPLAN_PERIOD_YEARS"].toInt(), 1);
    FUnits = TPlanUnits(plan["SPLAN_USE_DAYS"].toBool(), plan["SPLAN_WORKHOURS_PER_DAY"].toInt());
    FYearsData.clear();
    // Each entry covers a calendar year, and its position in FYearsData is the year's offset.
    // RefreshSums takes the available and working hours from here, so a changed cell needs no
    // query.
    for (int k = 0; k < FYears; ++k) {
        const QDate first(FYear + k, 1, 1);
        const QDate last(FYear + k, 12, 31);
        FYearsData.push_back(TPlanResources::Read(transaction, first, last).Between(first, last));
    }

    // The field keeps hours, and only its text is in the plan's unit. In a plan kept in days of 8
    // hours, typing 3 stores 24, and a stored 20 shows as 3. Text that is not a whole number is
    // stored as 0.
    const auto hoursText = [this](const Row&, const Value& value) { return FUnits.Text(value.toInt()); };
    const auto hoursEntry = [this](const QString& text) -> Value {
        return FUnits.Entered(TPlanUnits::ReadTyped(text));
    };
    DefineTables();
    for (Field field :
         {Field{"ASSESSMENT_SCORE", tr("Score"), FieldType::Decimal, 3}.readOnly(),
          Field{"ACCEPTED_RISKLEVEL", tr("Risk Level"), FieldType::Integer}.choices(RiskLevels()).readOnly(),
          Field{"ACCEPTED_HOURS", FUnits.InDays() ? tr("Planned days") : tr("Planned hours"), FieldType::Integer}
              .readOnly()
              .onGetText(hoursText),
          Field{"ACCEPTED_PERIODICITY", tr("Planned audits"), FieldType::Integer}.readOnly().format("0;-0;''"),
          Field{"Year0Previous", tr("Previous"), FieldType::Integer}.readOnly().onGetText(hoursText)})
        mtPlan.addField(field);
    for (int k = 0; k < FYears; ++k) {
        mtPlan.addField(
            Field{AuditField(k), tr("Audit"), FieldType::Integer}.onGetText(hoursText).onSetText(hoursEntry));
        mtPlan.addField(
            Field{FollowUpField(k), tr("Follow-up"), FieldType::Integer}.onGetText(hoursText).onSetText(hoursEntry));
    }
    // Hidden figures derived from the row's audit hours. The last return serves both MinHours and
    // MaxHours, so a further name in this list needs its own branch before it.
    for (const char* name : {"AllocatedHours", "AllocatedAudits", "AverageHours", "MinHours", "MaxHours"})
        mtPlan.addField(
            Field{name, FieldType::Integer}.hidden().calculated([this, name = QString(name)](const Row& row) -> Value {
                // An activity gets an empty value, which keeps it apart from an entity whose
                // allocation is 0.
                if (!row["IsEntity"].toBool())
                    return {};
                const TYearAllocation allocation = AllocationOf(row);
                if (name == "AllocatedHours")
                    return allocation.Hours;
                if (name == "AllocatedAudits")
                    return allocation.Audits;
                if (name == "AverageHours")
                    return allocation.Average;
                return name == "MinHours" ? allocation.Min : allocation.Max;
            }));

    // Row ids by key, so that the stored hours read further down find their rows without a search.
    std::map<qint64, RowId> rows;
    std::map<qint64, RowId> previous;
    mtPrevious.clear();
    {
        const DataSet::Batch batch(mtPlan);
        for (const Query& row : transaction.query(kEntities, {{"ASSESSMENT_ID", plan["ASSESSMENT_ID"]}})) {
            const qint64 key = row["ENTITY_ID"].toInt64();
            Record values{{"ID", key},
                          {"IsEntity", 1},
                          {"IsActivity", 0},
                          {"CODE", row["ENTITY_CODE"]},
                          {"NAME", row["ENTITY_NAME"]},
                          {"ASSESSMENT_SCORE", row["ASSESSMENT_SCORE"]},
                          {"ACCEPTED_RISKLEVEL", row["ACCEPTED_RISKLEVEL"]},
                          {"ACCEPTED_HOURS", row["ACCEPTED_HOURS"].toInt()},
                          {"ACCEPTED_PERIODICITY", row["ACCEPTED_PERIODICITY"].toInt()},
                          {"Year0Previous", 0}};
            // Every year starts at 0, since the stored hours may have no record for it.
            for (int k = 0; k < FYears; ++k) {
                values.set(AuditField(k), 0);
                values.set(FollowUpField(k), 0);
            }
            rows[key] = mtPlan.load(values);
            previous[key] = mtPrevious.load({{"ID", key}, {"Audit", 0}, {"FollowUp", 0}});
        }
        for (const Query& row : transaction.query(kActivities)) {
            // Activity keys are negated so that both kinds of row can share the ID column:
            // activity 7 becomes -7. DoSaveData tells the kinds apart by this sign and turns it
            // back.
            const qint64 key = -row["ACTIVITY_ID"].toInt64();
            Record values{{"ID", key}, {"IsEntity", 0}, {"IsActivity", 1}, {"NAME", row["ACTIVITY_NAME"]}};
            for (int k = 0; k < FYears; ++k) {
                values.set(AuditField(k), 0);
                values.set(FollowUpField(k), 0);
            }
            rows[key] = mtPlan.load(values);
        }
        for (const Query& row : transaction.query(kEntityHours, {{"SPLAN_ID", FPlanID}})) {
            const qint64 key = row["ENTITY_ID"].toInt64();
            const int k = row["YEAR_OFFSET"].toInt();
            // Passes over entities that kEntities did not return and years past the plan's length:
            // with three years, offsets 0 to 2 are kept. Such records stay as stored, since saving
            // merges only rows and years loaded here.
            if (!rows.contains(key) || k >= FYears)
                continue;
            if (k < 0) {
                mtPrevious.store(previous[key], "Audit", row["HOURS_FOR_AUDIT"].toInt());
                mtPrevious.store(previous[key], "FollowUp", row["HOURS_FOR_FOLLOWUP"].toInt());
                // The grid shows the previous period as one figure: 24 audit and 8 follow-up hours
                // give 32.
                mtPlan.store(rows[key], "Year0Previous",
                             row["HOURS_FOR_AUDIT"].toInt() + row["HOURS_FOR_FOLLOWUP"].toInt());
            } else {
                mtPlan.store(rows[key], AuditField(k), row["HOURS_FOR_AUDIT"].toInt());
                mtPlan.store(rows[key], FollowUpField(k), row["HOURS_FOR_FOLLOWUP"].toInt());
            }
        }
        for (const Query& row : transaction.query(kActivityHours, {{"SPLAN_ID", FPlanID}})) {
            const qint64 key = -row["ACTIVITY_ID"].toInt64();
            const int k = row["YEAR_OFFSET"].toInt();
            // Activities have no previous period, so a negative offset is passed over here.
            if (rows.contains(key) && k >= 0 && k < FYears)
                mtPlan.store(rows[key], AuditField(k), row["PLANNED_HOURS"].toInt());
        }
        // IsActivity comes first, 0 before 1, so the entities stand above the activities.
        // Activities are loaded without a code and so are ordered by name.
        mtPlan.setSort("IsActivity;CODE;NAME");
    }
    mtAudits.clear();
    const TACLType audits = VelServices->GetUser().GetACL("Audits");
    const TACLType auditEdit = VelServices->GetUser().GetACL("AuditEdit");
    // One of the two rights, or owning the database, is enough to see the engagements. Otherwise
    // the query is not run and the list stays empty.
    if (audits != aclNone || auditEdit != aclNone || VelServices->GetUser().IsDBOwner()) {
        // Both ends count in the query: a plan of three years from 2024 reads 2024 to 2027.
        Query found = transaction.query(kAudits, {{"FIRST_YEAR", FYear}, {"LAST_YEAR", FYear + FYears}});
        mtAudits.load(found);
    }
    transaction.commit();
    mtPlan.first();
    // From here both detail tables follow the current plan row. On an activity there is no row to
    // edit in mtPrevious, which was filled from entities only.
    mtPrevious.setMaster(&mtPlan, "ID");
    mtAudits.setMaster(&mtPlan, "ID", "AUDITED_ENTITY_ID");
    // The offset is captured by value, so each handler refreshes its own year and leaves the other
    // sums as they are.
    for (int k = 0; k < FYears; ++k) {
        mtPlan.onChange(AuditField(k), [this, k] { RefreshSums(k); });
        mtPlan.onChange(FollowUpField(k), [this, k] { RefreshSums(k); });
    }
    // Records which cell was touched, not its value, which DoSaveData reads from the row. The set
    // holds a cell once however often it is edited, and a cell typed back to its old value stays
    // recorded.
    mtPlan.afterSet.add([this](const Field& field) {
        if (!FLoading)
            FChangedCells.insert({mtPlan["ID"].toInt64(), field.name()});
    });
    mtPrevious.afterSet.add([this](const Field& field) {
        if (!FLoading)
            FChangedPrevious.insert({mtPrevious["ID"].toInt64(), field.name()});
    });
    // Tied to the post rather than to each field, so that changing both inputs updates the plan
    // once.
    mtPrevious.afterPost.add([this] { PreviousChanged(); });
    // Previous hours belong to the entities loaded above, so the abort keeps the inputs from
    // adding a row, for example while an activity is current.
    mtPrevious.beforeInsert.add([] { throw Abort(); });
    FAcceptedSum = 0;
    // Planned hours count once for each planned audit: 40 hours and 3 audits add 120, and an
    // entity with 0 audits adds nothing. Both fields are read-only, so the sum is not refreshed
    // after an edit.
    for (const Row& row : mtPlan.allRows())
        FAcceptedSum += row["ACCEPTED_HOURS"].toInt() * row["ACCEPTED_PERIODICITY"].toInt();
    // Sized before the loop, because RefreshSums returns at once for a year that FSums does not
    // hold.
    FSums.assign(FYears, {});
    FFooters.assign(FYears, {});
    for (int k = 0; k < FYears; ++k)
        RefreshSums(k);
    AddYearColumns();
}

// Gathers the row's audit hours in year order; follow-up and previous hours stay out. The
// calculated fields and the marks in StyleCell both use it, so they rest on the same figures.
TYearAllocation TAuditPlanningStrategicPlanForm::AllocationOf(const Row& row) const
{
    std::vector<int> hours;
    hours.reserve(FYears);
    for (int k = 0; k < FYears; ++k)
        hours.push_back(row[AuditField(k)].toInt());
    return TYearAllocation::Of(hours);
}

// Adds up one year over the rows afresh instead of applying a difference, so the result does not
// depend on earlier edits. It must run after a change to that year's cells and, for year 0, to
// Year0Previous.
void TAuditPlanningStrategicPlanForm::RefreshSums(int k)
{
    if (k >= static_cast<int>(FSums.size()))
        return;
    TYearSums sums;
    int previous = 0;
    // Field positions are looked up once, ahead of the loop over the rows.
    const int audit = mtPlan.fieldIndex(AuditField(k));
    const int followUp = mtPlan.fieldIndex(FollowUpField(k));
    const int activity = mtPlan.fieldIndex("IsActivity");
    const int previousField = mtPlan.fieldIndex("Year0Previous");
    for (const RowId id : mtPlan.rowIds()) {
        const int hours = static_cast<int>(mtPlan.rawInteger(id, audit));
        // An activity's hours go to Others alone; the continue keeps them out of the audit
        // commitments.
        if (mtPlan.rawInteger(id, activity) != 0) {
            sums.Others += hours;
            continue;
        }
        sums.Audit += hours;
        sums.FollowUp += static_cast<int>(mtPlan.rawInteger(id, followUp));
        previous += static_cast<int>(mtPlan.rawInteger(id, previousField));
    }
    FSums[k] = sums;
    // Kept for year 0 only, the one year with a Previous column, whose footer reads it.
    if (k == 0)
        FPreviousSum = previous;
    // Hours carried over weigh on the first year alone: with 100 audit, 20 follow-up and 30
    // previous hours, year 0 commits 150, while a later year with the same audit and follow-up
    // hours commits 120.
    const TFooterFigures figures{.Available = FYearsData[k].Available,
                                 .Commitments = sums.Audit + sums.FollowUp + (k == 0 ? FPreviousSum : 0),
                                 .Others = sums.Others,
                                 .WorkHours = FYearsData[k].WorkHours};
    FFooters[k] = StrategicYearFooter(figures, FUnits, mtPlan.isEmpty());
}

// Year0Previous has no change handler, so this method copies the new sum into the plan row and
// then refreshes year 0 itself. The row is looked up by key, and without one nothing changes.
void TAuditPlanningStrategicPlanForm::PreviousChanged()
{
    const qint64 key = mtPrevious["ID"].toInt64();
    const int hours = mtPrevious["Audit"].toInt() + mtPrevious["FollowUp"].toInt();
    const Row row = mtPlan.findAnywhere("ID", key);
    if (!row)
        return;
    mtPlan.store(row.id(), "Year0Previous", hours);
    RefreshSums(0);
    grPlan.refilter();
}

// Needs the number of years and the unit from the loaded plan. The footer functions look up their
// figures when called, so an edit needs no new columns.
void TAuditPlanningStrategicPlanForm::AddYearColumns()
{
    // The captions name footer rows 0 to 7 in this order, so moving one means moving the figures
    // of that row as well. Row 0 holds each column's own sum.
    const QStringList captions{tr("Total in audits"),           tr("Available resources"),
                               tr("Audit commitments"),         tr("Distributed resources for other activities"),
                               tr("Total allocated resources"), tr("Surplus/Shortage of resources"),
                               tr("Surplus/Shortage, (%)"),     tr("Needed auditors")};
    // Rows 2 and 3, the commitments and the other activities, are the two not in bold.
    const GridColumn name = NameColumn(captions, [](int row) { return row != 2 && row != 3; });
    const QColor info = Colors().ItemInfoValue;
    std::vector<GridColumn> columns{GridColumn{"CODE"}.title(tr("Audited entities|Code")).width(60),
                                    name,
                                    GridColumn{"ASSESSMENT_SCORE"}.width(50).color(info),
                                    RiskLevelColumn().color(info),
                                    GridColumn{"ACCEPTED_HOURS"}
                                        .width(70)
                                        .align(Qt::AlignRight)
                                        .color(info)
                                        .footer({.text = [this](const Value&) { return FUnits.Text(FAcceptedSum); }}),
                                    GridColumn{"ACCEPTED_PERIODICITY"}.width(60).color(info)};
    // Hours are summed first and converted once. In days of 8 hours, three cells of 4 hours show 1
    // day each, yet the footer shows 2 for their 12 hours, not 3.
    const auto sumFooter = [this](int k, int kind) {
        return GridTotal{.text =
                             [this, k, kind](const Value&) {
                                 const TYearSums& sums = FSums.at(k);
                                 // A kind other than audit or follow-up means the previous hours,
                                 // which are asked for with year 0 only.
                                 const int hours = kind == kAuditColumn      ? sums.Audit
                                                   : kind == kFollowUpColumn ? sums.FollowUp
                                                                             : FPreviousSum;
                                 return mtPlan.isEmpty() ? QString() : FUnits.Text(hours);
                             },
                         .style = [](CellStyle& style) { style.bold = true; }};
    };
    for (int k = 0; k < FYears; ++k) {
        const QString year = QString::number(FYear + k);
        GridColumn audit =
            GridColumn{AuditField(k)}.title(year + "|" + tr("Audit")).width(64).align(Qt::AlignRight).tag(kAuditColumn);
        audit.footer(sumFooter(k, kAuditColumn), 0);
        // Rows 1 to 7 concern the year as a whole, so they stand under its Audit column alone. The
        // offset and row are captured by value because the functions are called after the loop has
        // ended.
        for (int row = 1; row <= 7; ++row)
            audit.footer(FooterOf([this, k, row]() -> const TFooterCell& { return Footer(k, row); }), row);
        columns.push_back(std::move(audit));
        columns.push_back(GridColumn{FollowUpField(k)}
                              .title(year + "|" + tr("Follow-up"))
                              .width(64)
                              .align(Qt::AlignRight)
                              .tag(kFollowUpColumn)
                              .footer(sumFooter(k, kFollowUpColumn), 0));
        // Stands between the first year and the second, because the hours carried over count in
        // the first.
        if (k == 0)
            columns.push_back(GridColumn{"Year0Previous"}
                                  .title(year + "|" + tr("Previous"))
                                  .width(64)
                                  .align(Qt::AlignRight)
                                  .tag(kPreviousColumn)
                                  .footer(sumFooter(0, kPreviousColumn), 0));
    }
    grPlan.setColumns(std::move(columns));
}

// Settles a cell in three steps: code and name by the kind of row, year columns by their tag, and
// the planned figures of entities by comparison with the years. The first two return early, so
// their cells never get a mark.
void TAuditPlanningStrategicPlanForm::StyleCell(const GridCell& cell, CellStyle& style) const
{
    const bool activity = cell.row["IsActivity"].toBool();
    if (cell.is("CODE") || cell.is("NAME")) {
        style.background = activity ? Colors().ItemActivity : Colors().ItemEntity;
        return;
    }
    const int kind = cell.column.tag();
    if (kind != 0) {
        // A cell of 0 shows no text and keeps its plain background, so colour stands only where
        // there are hours.
        if (cell.value().toInt() == 0)
            return;
        // The Audit column serves both kinds of row, so the row decides between the two colours.
        // They are the ones the legend names and must stay in step with it.
        style.background = kind == kAuditColumn      ? (activity ? Colors().TypeActivity : Colors().TypeInitial)
                           : kind == kFollowUpColumn ? Colors().TypeFollowUp
                                                     : Colors().TypePrevious;
        return;
    }
    // Activities are loaded without planned hours or audits, so there is nothing to compare.
    if (activity)
        return;
    if (cell.is("ACCEPTED_HOURS")) {
        // The mark goes on the planned figure, not on the year cells that cause it.
        const THoursMark mark = PlannedHoursMark(AllocationOf(cell.row), cell.row["ACCEPTED_HOURS"].toInt());
        if (mark != THoursMark::None) {
            style.bold = true;
            style.color = mark == THoursMark::Lower ? Colors().HoursLower : Colors().HoursGreater;
        }
    } else if (cell.is("ACCEPTED_PERIODICITY")) {
        // One audit allocated against two planned is marked; an equal or greater number is not.
        if (AllocationOf(cell.row).Audits < cell.row["ACCEPTED_PERIODICITY"].toInt()) {
            style.bold = true;
            style.color = Colors().HoursLower;
        }
    }
}

void TAuditPlanningStrategicPlanForm::DoSaveData()
{
    // Both tables are posted before the sets are read, so that a value still being edited is
    // recorded and saved too. The previous hours go first, since their post also changes the plan
    // row.
    if (mtPrevious.isEditing())
        mtPrevious.post();
    if (mtPlan.isEditing())
        mtPlan.post();
    Transaction transaction(VelDM->cnVel);
    SaveScope save(transaction);
    // Reduces the changed cells to their rows, so a row edited in several cells is written in one
    // pass.
    std::set<qint64> rows;
    for (const auto& [key, field] : FChangedCells)
        rows.insert(key);
    // Gives the 1 or 0 that the merge statements test before they overwrite a stored column.
    const auto changed = [this](qint64 key, const QString& field) {
        return static_cast<int>(FChangedCells.contains({key, field}));
    };
    for (const qint64 key : rows) {
        const Row row = mtPlan.findAnywhere("ID", key);
        if (!row)
            continue;
        // Each year of a changed row is sent. The flags stay 0 for untouched years, which the
        // merge leaves as stored or adds if they are absent: an edit in year 1 of three sends
        // offsets 0, 1 and 2 with a flag set for 1 alone.
        for (int k = 0; k < FYears; ++k) {
            // The sign set in DoLoadData picks the table, and reversing it gives the stored
            // activity ID.
            if (key < 0)
                transaction.execute(kStoreActivity, {{"SPLAN_ID", FPlanID},
                                                     {"ACTIVITY_ID", -key},
                                                     {"YEAR_OFFSET", k},
                                                     {"PLANNED_HOURS", row[AuditField(k)].toInt()},
                                                     {"HOURS_CHANGED", changed(key, AuditField(k))}});
            else
                transaction.execute(kStoreEntity, {{"SPLAN_ID", FPlanID},
                                                   {"ENTITY_ID", key},
                                                   {"YEAR_OFFSET", k},
                                                   {"HOURS_FOR_AUDIT", row[AuditField(k)].toInt()},
                                                   {"HOURS_FOR_FOLLOWUP", row[FollowUpField(k)].toInt()},
                                                   {"AUDIT_CHANGED", changed(key, AuditField(k))},
                                                   {"FOLLOWUP_CHANGED", changed(key, FollowUpField(k))}});
        }
    }
    // Previous hours use the entity statement with offset -1, which DoLoadData reads back through
    // its branch for negative offsets. The two parts are written, not the sum shown in the plan
    // grid.
    std::set<qint64> previous;
    for (const auto& [key, field] : FChangedPrevious)
        previous.insert(key);
    for (const qint64 key : previous) {
        const Row row = mtPrevious.findAnywhere("ID", key);
        if (row)
            transaction.execute(kStoreEntity,
                                {{"SPLAN_ID", FPlanID},
                                 {"ENTITY_ID", key},
                                 {"YEAR_OFFSET", -1},
                                 {"HOURS_FOR_AUDIT", row["Audit"].toInt()},
                                 {"HOURS_FOR_FOLLOWUP", row["FollowUp"].toInt()},
                                 {"AUDIT_CHANGED", static_cast<int>(FChangedPrevious.contains({key, "Audit"}))},
                                 {"FOLLOWUP_CHANGED", static_cast<int>(FChangedPrevious.contains({key, "FollowUp"}))}});
    }
}

} // namespace quenley
