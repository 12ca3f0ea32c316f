/*
 * Shows a year plan as a grid of entities and activities against weeks, and writes the changed
 * hours back. The hours live twice: as fields of mtPlan, which the grid edits, and in FPlan, which
 * also knows their types and keeps the totals. Loading builds the weeks, the model, the table's
 * fields, the rows, the columns and the footers, in that order, since each step uses the ones
 * before. After that a typed cell goes from its field into FPlan, and the footers and the lists of
 * hours are worked out again from there. Saving reads the changed weeks from FPlan, not from the
 * table.
 */
#include "planning/yearplan/year_plan_form.h"

#include "core/database/vel_dm.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "planning/strategic/plan_resources.h"
#include "platform/data/query.h"
#include "platform/grid/model/grid_selection.h"
#include "platform/widgets/messages.h"
#include "ui/settings/vel_properties.h"

#include <QLocale>

namespace quenley {
namespace {

// The join is a left one, so a plan without a strategic plan is still found; its period then
// starts as the plan itself says, otherwise as the strategic plan says.
const Sql kPlan{"select P.PLAN_CODE, P.PLAN_NAME, P.PLAN_YEAR, P.PLAN_VERSION, P.STRATEGIC_PLAN_ID, S.SPLAN_CODE, "
                "S.SPLAN_NAME, S.SPLAN_YEAR, S.ASSESSMENT_ID, "
                "iif(S.SPLAN_ID is null, P.PLAN_PERIOD_START, S.SPLAN_PERIOD_START) as PERIOD_START, "
                "P.PLAN_USE_DAYS, P.PLAN_WORKHOURS_PER_DAY "
                "from RA_PLANS P left join RA_STRATEGIC_PLAN S on S.SPLAN_ID = P.STRATEGIC_PLAN_ID "
                "where P.PLAN_ID = :PLAN_ID"};
// With a strategic plan: the entities of the universe that its assessment covers, with their hours of the plan's
// year and of the period before it. A year outside the strategic plan's years, as when the strategic plan has moved
// since, has no hours of its own.
const Sql kEntitiesOfStrategicPlan{
    "select E.ENTITY_ID, E.ENTITY_CODE, E.ENTITY_NAME, A.ASSESSMENT_ID, R.ASSESSMENT_SCORE, "
    "nullif(R.ACCEPTED_RISKLEVEL, 0) as ACCEPTED_RISKLEVEL, H.HOURS_FOR_AUDIT, H.HOURS_FOR_FOLLOWUP, V.HOURS_FOR_AUDIT as PREV_AUDIT, V.HOURS_FOR_FOLLOWUP as PREV_FOLLOWUP "
    "from VIEW_PLANNING_ENTITIES E "
    "join RA_ASSESSMENTS A on A.ASSESSMENT_ID = :ASSESSMENT_ID and A.UNIVERSE_ID = E.UNIVERSE_ID "
    "left join AUDITED_ENTITY_RISK_ASSESSMENTS R on R.ASSESSMENT_ID = A.ASSESSMENT_ID and R.ENTITY_ID = E.ENTITY_ID "
    "left join AUDITED_ENTITY_STRATEGIC_PLAN H on H.SPLAN_ID = :SPLAN_ID and H.ENTITY_ID = E.ENTITY_ID "
    "    and H.YEAR_OFFSET = :YEAR_OFFSET and H.YEAR_OFFSET between 0 and "
    "    (select SPLAN_PERIOD_YEARS - 1 from RA_STRATEGIC_PLAN where SPLAN_ID = :SPLAN_ID) "
    "left join AUDITED_ENTITY_STRATEGIC_PLAN V on V.SPLAN_ID = :SPLAN_ID and V.ENTITY_ID = E.ENTITY_ID "
    "    and V.YEAR_OFFSET = -1"};
// Without one: every entity once, when the year has an assessment, with the latest assessment of the year of its own
// universe, or else the latest of the year.
const Sql kEntitiesOfYear{
    "select E.ENTITY_ID, E.ENTITY_CODE, E.ENTITY_NAME, E.ASSESSMENT_ID, R.ASSESSMENT_SCORE, "
    "nullif(R.ACCEPTED_RISKLEVEL, 0) as ACCEPTED_RISKLEVEL, "
    "cast(null as integer) as HOURS_FOR_AUDIT, cast(null as integer) as HOURS_FOR_FOLLOWUP, "
    "cast(null as integer) as PREV_AUDIT, cast(null as integer) as PREV_FOLLOWUP "
    "from (select P.ENTITY_ID, P.ENTITY_CODE, P.ENTITY_NAME, "
    "    (select first 1 A.ASSESSMENT_ID from RA_ASSESSMENTS A where A.AUDIT_PERIOD = :PLAN_YEAR "
    "        order by iif(A.UNIVERSE_ID = P.UNIVERSE_ID, 0, 1), A.ASSESSMENT_ID desc) as ASSESSMENT_ID "
    "    from VIEW_PLANNING_ENTITIES P) E "
    "left join AUDITED_ENTITY_RISK_ASSESSMENTS R on R.ASSESSMENT_ID = E.ASSESSMENT_ID and R.ENTITY_ID = E.ENTITY_ID "
    "where E.ASSESSMENT_ID is not null"};
// An activity that has no planned hours for the year still returns a row, with null hours, so that
// time can be allocated to it. The offset counts from 0, so a strategic plan of 3 years ends at
// offset 2.
const Sql kActivities{"select A.ACTIVITY_ID, A.ACTIVITY_NAME, S.PLANNED_HOURS from VIEW_RA_PLAN_ACTIVITIES A "
                      "left join RA_STRATEGIC_PLAN_ACTIVITIES S on S.SPLAN_ID = :SPLAN_ID "
                      "and S.ACTIVITY_ID = A.ACTIVITY_ID and S.YEAR_OFFSET = :YEAR_OFFSET and S.YEAR_OFFSET < "
                      "(select SPLAN_PERIOD_YEARS from RA_STRATEGIC_PLAN where SPLAN_ID = :SPLAN_ID)"};
// LoadRows reads these columns by position: a change of their order here has to be made there too.
const Sql kEntityWeeks{"select ENTITY_ID, PLAN_WEEK, PLANNED_HOURS, HOURS_TYPE from AUDITED_ENTITY_WEEK_PLAN "
                       "where PLAN_ID = :PLAN_ID"};
// Read by position as well. There is no type to read, as an activity's hours count as phtOthers.
const Sql kActivityWeeks{"select ACTIVITY_ID, PLAN_WEEK, PLANNED_HOURS from RA_PLAN_WEEK_ACTIVITIES "
                         "where PLAN_ID = :PLAN_ID"};
// An entity's totals of audit and follow-up hours, summed from its stored weeks of the plan's calendar once its own
// are written, so that the weeks a colleague saved meanwhile count too.
const Sql kStoreTotals{
    "update or insert into AUDITED_ENTITY_PLAN (PLAN_ID, ENTITY_ID, HOURS_FOR_AUDIT, HOURS_FOR_FOLLOWUP) "
    "values (:PLAN_ID, :ENTITY_ID, "
    "(select coalesce(sum(iif(W.HOURS_TYPE = 0, W.PLANNED_HOURS, 0)), 0) from AUDITED_ENTITY_WEEK_PLAN W "
    "    where W.PLAN_ID = :PLAN_ID and W.ENTITY_ID = :ENTITY_ID and W.PLAN_WEEK <= :LAST_WEEK), "
    "(select coalesce(sum(iif(W.HOURS_TYPE = 1, W.PLANNED_HOURS, 0)), 0) from AUDITED_ENTITY_WEEK_PLAN W "
    "    where W.PLAN_ID = :PLAN_ID and W.ENTITY_ID = :ENTITY_ID and W.PLAN_WEEK <= :LAST_WEEK)) "
    "matching (PLAN_ID, ENTITY_ID)"};
// Records which assessment an entity's row was based on; saving again replaces the earlier one.
const Sql kStoreItem{"update or insert into AUDITED_ENTITY_PLAN_ITEMS (PLAN_ID, ENTITY_ID, ASSESSMENT_ID) "
                     "values (:PLAN_ID, :ENTITY_ID, :ASSESSMENT_ID) matching (PLAN_ID, ENTITY_ID)"};
// The type is not part of the matching key: an entity has one figure per week, and a new type
// overwrites the old one instead of adding a second row. A cell that was emptied is stored with 0
// hours, not deleted.
const Sql kStoreEntityWeek{"update or insert into AUDITED_ENTITY_WEEK_PLAN (PLAN_ID, ENTITY_ID, PLAN_WEEK, "
                           "PLANNED_HOURS, HOURS_TYPE) values (:PLAN_ID, :ENTITY_ID, :PLAN_WEEK, :PLANNED_HOURS, "
                           ":HOURS_TYPE) matching (PLAN_ID, ENTITY_ID, PLAN_WEEK)"};
// One figure per activity and week, matched like those of the entities but without a type.
const Sql kStoreActivityWeek{"update or insert into RA_PLAN_WEEK_ACTIVITIES (PLAN_ID, ACTIVITY_ID, PLAN_WEEK, "
                             "PLANNED_HOURS) values (:PLAN_ID, :ACTIVITY_ID, :PLAN_WEEK, :PLANNED_HOURS) "
                             "matching (PLAN_ID, ACTIVITY_ID, PLAN_WEEK)"};

// Indexed by THoursType, so the order has to follow that enum.
const char* const kPlannedFields[kHoursTypes] = {"PLANNED_HOURS_AUDIT", "PLANNED_HOURS_FOLLOWUP",
                                                 "PLANNED_HOURS_PREV_AUDIT", "PLANNED_HOURS_PREV_FOLLOWUP",
                                                 "PLANNED_HOURS_OTHERS"};

// The name that ties a week to its field in mtPlan and to its grid column: week 12 is W12. The
// table, the columns and the change handler take it from here, so they cannot drift apart.
QString WeekField(int week)
{
    return QStringLiteral("W%1").arg(week);
}

// In the order of THoursType, which callers use as the index. The context is named outright
// because a free function has no tr() of the form.
QStringList TypeCaptions()
{
    return {QCoreApplication::translate("TAuditPlanningYearPlanForm", "Audit"),
            QCoreApplication::translate("TAuditPlanningYearPlanForm", "Follow-up"),
            QCoreApplication::translate("TAuditPlanningYearPlanForm", "Previous Audit"),
            QCoreApplication::translate("TAuditPlanningYearPlanForm", "Previous Follow-up"),
            QCoreApplication::translate("TAuditPlanningYearPlanForm", "Other activities")};
}

/// Whether a row's allocation falls short of its plan, in total or in any type; else whether it goes beyond.
std::optional<QColor> PlannedHoursColor(const TAllocatedResources& planned, const TAllocatedResources& allocated)
{
    bool lower = TotalOf(allocated) < TotalOf(planned);
    bool greater = TotalOf(allocated) > TotalOf(planned);
    // Equal totals can hide a shift between types: with 40 audit hours planned, and 30 audit and
    // 10 follow-up hours allocated, both totals are 40, yet audit falls short and follow-up goes
    // beyond. Both flags are then set, and the test for lower comes first, so the shortage decides
    // the colour.
    for (int type = 0; type < kHoursTypes; ++type) {
        lower = lower || allocated[type] < planned[type];
        greater = greater || allocated[type] > planned[type];
    }
    const TPlanningColors& colors = AppProperties().ColorsProperties.PlanningColors;
    if (lower)
        return colors.HoursLower;
    if (greater)
        return colors.HoursGreater;
    return std::nullopt;
}

} // namespace

// Sets up the actions, the labels and the two tables; the plan itself is read in DoLoadData. The
// four type actions differ only in the type that they pass to SetType. There is none for other
// activities, because that type belongs to the rows of activities and is not the user's to choose.
TAuditPlanningYearPlanForm::TAuditPlanningYearPlanForm(qint64 planID)
    : TPlanGridForm({.Caption = tr("Annual plan"), .Icon = "plan", .HelpContext = 600110, .Size = {190, 40}}, planID),
      acAudit(this, "acAudit", TypeCaptions()[phtAudit], "flag", [this] { SetType(phtAudit); }),
      acFollowUp(this, "acFollowUp", TypeCaptions()[phtFollowUp], "history", [this] { SetType(phtFollowUp); }),
      acPrevAudit(this, "acPrevAudit", TypeCaptions()[phtPrevAudit], "calendar", [this] { SetType(phtPrevAudit); }),
      acPrevFollowUp(this, "acPrevFollowUp", TypeCaptions()[phtPrevFollowUp], "calendar-week",
                     [this] { SetType(phtPrevFollowUp); })
{
    // The plan's weeks hold what the user changed; a cell typed and not yet posted reaches its week before closing
    // asks.
    TrackOwnEdits([this] {
        // Before a plan is loaded there is nothing to lose. Afterwards the current values are
        // compared with the loaded ones, so a cell changed from 8 to 12 and back to 8 does not
        // count as a change.
        if (FPlan)
            for (const qint64 key : FPlan->AuditKeys())
                for (const auto& week : FPlan->Audit(key)->Weeks())
                    if (week && week->Changed())
                        return true;
        return false;
    });
    for (Action* type : {&acAudit, &acFollowUp, &acPrevAudit, &acPrevFollowUp})
        type->enabledWhen([this] { return !ReadOnly; });
    for (QLabel* label : {&lbPlan, &lbYear, &lbVersion, &lbStrategicPlan}) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    // The fixed fields exist from here on; those of the weeks follow with a load, when their
    // number is known.
    DefineTable();
    // Each list names its total row after its own figures; the types' rows read alike in both.
    mtHours.createTable({Field{"TYPE_NAME", tr("Hours"), FieldType::String, 40},
                         Field{"ALLOCATED_NAME", tr("Hours"), FieldType::String, 40},
                         Field{"PLANNED", tr("Planned hours"), FieldType::Integer},
                         Field{"ALLOCATED", tr("Allocated hours"), FieldType::Integer},
                         Field{"IS_TOTAL", FieldType::Integer}.hidden(), Field{"MARK", FieldType::Integer}.hidden()});
}

TAuditPlanningYearPlanForm::~TAuditPlanningYearPlanForm() = default;

// Defines the fields that do not depend on the working year. DoLoadData calls it again before it
// adds a field for each week, as another start of the period can give another number of weeks.
void TAuditPlanningYearPlanForm::DefineTable()
{
    // The fields hold hours; only their text is put into the plan's units. FUnits is looked up
    // when the text is asked for, so the units read by a later load apply without defining the
    // fields anew.
    const auto hoursText = [this](const Row&, const Value& value) { return FUnits.Text(value.toInt()); };
    std::vector<Field> fields{
        Field{"ID", FieldType::BigInt}.hidden(),
        Field{"IsActivity", FieldType::Integer}.hidden(),
        Field{"ASSESSMENT_ID", FieldType::BigInt}.hidden(),
        Field{"CODE", tr("Code"), FieldType::String, 20}.readOnly(),
        Field{"NAME", tr("Name"), FieldType::String, 150}.readOnly(),
        Field{"ASSESSMENT_SCORE", tr("Score"), FieldType::Decimal, 3}.readOnly(),
        Field{"ACCEPTED_RISKLEVEL", tr("Risk Level"), FieldType::Integer}.choices(RiskLevels()).readOnly()};
    const QStringList captions = TypeCaptions();
    for (int type = 0; type < kHoursTypes; ++type)
        fields.push_back(
            Field{kPlannedFields[type], captions[type], FieldType::Integer}.readOnly().onGetText(hoursText));
    fields.push_back(Field{"PLANNED_HOURS", tr("Planned hours"), FieldType::Integer}.readOnly().onGetText(hoursText));
    fields.push_back(Field{"AllocatedResources", tr("Allocated resources"), FieldType::Integer}
                         .calculated([this](const Row& row) -> Value {
                             // Taken from the model's running total of the row, so the column
                             // follows a changed week without a sum over the week fields. A row
                             // that the model does not know shows 0.
                             const TPlanAudit* audit = AuditOf(row);
                             return audit ? TotalOf(audit->Allocated()) : 0;
                         })
                         .onGetText(hoursText));
    mtPlan.createTable(std::move(fields));
}

Layout TAuditPlanningYearPlanForm::BuildLayout()
{
    const Layout header = Across{Label{tr("Plan:")},
                                 Item{lbPlan},
                                 Label{tr("Year:")},
                                 Item{lbYear},
                                 Label{tr("Version:")},
                                 Item{lbVersion},
                                 Label{tr("Strategic plan:")},
                                 Item{lbStrategicPlan},
                                 Stretch{}};
    const Layout grid = PlanGrid([this](const GridCell& cell, CellStyle& style) { StyleCell(cell, style); },
                                 [this](const GridCell& cell) { return WeekOf(cell.column) > 0; })
                            .onCurrentChanged([this] { RefreshHours(); })
                            .onContextMenu([this]() -> MenuItems {
                                // Without a selection the current column decides, and one that
                                // belongs to no week gives no menu. With a selection the menu
                                // opens whatever columns it covers, as SetType passes over those
                                // that are no weeks.
                                if (grPlan.selection().kind() == GridSelectionKind::None &&
                                    (!grPlan.currentColumn() || WeekOf(*grPlan.currentColumn()) == 0))
                                    return {};
                                return {acAudit, acFollowUp, acPrevAudit, acPrevFollowUp, Separator{}, acSetValue};
                            });
    // The current row's planned and allocated hours by type, each a list of its own whose rows are the types.
    const auto hours = [this](const char* name, const QString& title, const char* caption, const char* field) {
        // Both lists read the same table, mtHours, and differ in the caption and the figure that
        // they show. RefreshHours therefore fills them together.
        return Group{title, Grid{name, mtHours}
                                .readOnly()
                                .unsortable()
                                .autoWidth()
                                .option(&GridOptions::titles, false)
                                .option(&GridOptions::indicator, false)
                                .columns({GridColumn{caption}.stretch(), field})
                                .style([](const GridCell& cell, CellStyle& style) {
                                    // Allocated below or beyond what is planned, compared in hours.
                                    const int mark = cell.row["MARK"].toInt();
                                    // MARK is -1 below the plan, 1 beyond it and 0 when both
                                    // agree. The total row is bold even when it agrees.
                                    style.bold = cell.row["IS_TOTAL"].toBool() || mark != 0;
                                    if (mark != 0)
                                        style.color = mark < 0 ? Colors().HoursLower : Colors().HoursGreater;
                                })};
    };
    const QStringList captions = TypeCaptions();
    // In the order of THoursType, since the index below also picks the caption. StyleCell colours
    // the cells from a list of the same order; the legend is right only while the two match.
    const std::array<QColor, kHoursTypes> colors{Colors().TypeInitial, Colors().TypeFollowUp,
                                                 Colors().TypePreviousAudit, Colors().TypePreviousFollowUp,
                                                 Colors().TypeActivity};
    std::vector<std::pair<QString, QColor>> types;
    for (int type = 0; type < kHoursTypes; ++type)
        types.emplace_back(captions[type], colors[type]);
    // The hours stand beside the plan, so that on a laptop's screen the plan shows its entities above its footers
    // and each list below the legend shows its types whole.
    return Column{
        header,
        Across{grid, Column{Legend(types), hours("grPlannedHours", tr("Planned hours"), "TYPE_NAME", "PLANNED"),
                            hours("grAllocatedHours", tr("Allocated hours"), "ALLOCATED_NAME", "ALLOCATED")}
                         .width(38)},
        SaveCancelButtons()};
}

// Replaces the model, the fields, the rows and the columns with those of the stored plan. The
// reads share one read-only transaction, which ends before the columns and footers are built, as
// these need only what is in memory by then.
void TAuditPlanningYearPlanForm::DoLoadData()
{
    // While this is set, WeekFieldChanged and the handler after posting do nothing: LoadRows fills
    // the model itself, and the lists of hours are worked out once at the end. The rollback
    // restores the flag even when an error leaves the method early.
    const QScopedValueRollback filling(FFilling, true);
    Transaction transaction(VelDM->cnVel);
    transaction.setOptions(Transaction::ReadOnly);
    transaction.start();
    const std::optional<Record> stored = transaction.row(kPlan, {{"PLAN_ID", FPlanID}});
    if (!stored)
        throw Error(tr("The annual plan no longer exists."));
    const Record& plan = *stored;
    FYear = plan["PLAN_YEAR"].toInt();
    // 0 stands for a plan without a strategic plan; LoadRows chooses its query and the year offset
    // by it.
    FSPlanID = plan["STRATEGIC_PLAN_ID"].isNull() ? 0 : plan["STRATEGIC_PLAN_ID"].toInt64();
    FUnits = TPlanUnits(plan["PLAN_USE_DAYS"].toBool(), plan["PLAN_WORKHOURS_PER_DAY"].toInt());
    setWindowTitle(PlanCaption(plan["PLAN_CODE"], plan["PLAN_NAME"]));
    lbPlan.setText(JoinedName(plan["PLAN_CODE"], plan["PLAN_NAME"]) + " (" + QString::number(FYear) + ")");
    lbYear.setText(QString::number(FYear));
    lbVersion.setText(plan["PLAN_VERSION"].toString());
    lbStrategicPlan.setText(JoinedName(plan["SPLAN_CODE"], plan["SPLAN_NAME"]) + " (" + plan["SPLAN_YEAR"].toString() +
                            ")");

    // The start of the period decides where week 1 begins, and so which dates a stored week number
    // refers to. FWeeks is the one calendar that the model, the fields, the columns and the saving
    // go by.
    const TPlanWorkingYear year = TPlanWorkingYear::Of(FYear, TPlanPeriodStart::OfStored(plan["PERIOD_START"]));
    FWeeks = PlanWeeks(year);
    FPlan = std::make_unique<TPlan>();
    const TPlanResources resources = TPlanResources::Read(transaction, year.Start, year.End);
    // The model's weeks have to stand before LoadRows gives hours to the rows. A row's cell looks
    // up the plan's week of its number, and where it finds none, neither that week's total nor the
    // plan's would move.
    for (const TPlanWeekDates& dates : FWeeks) {
        TPlanWeek& week = FPlan->AddWeek(dates.Week);
        const TPlanResources::Figures figures = resources.Between(dates.First, dates.Last);
        week.AvailableResources = figures.Available;
        week.WorkHours = figures.WorkHours;
    }
    // Asked for the whole working year in one go, whereas the plan's available resources are
    // summed from its weeks.
    FPlan->WorkHours = resources.Between(year.Start, year.End).WorkHours;

    DefineTable();
    // What is typed is in the plan's units and is turned by FUnits into the value of the field,
    // which the rest of the form treats as hours. Showing the field goes the other way, through
    // Text.
    for (const TPlanWeekDates& dates : FWeeks)
        mtPlan.addField(Field{WeekField(dates.Week), QString::number(dates.Week), FieldType::Integer}
                            .onGetText([this](const Row&, const Value& value) { return FUnits.Text(value.toInt()); })
                            .onSetText([this](const QString& text) -> Value {
                                return FUnits.Entered(TPlanUnits::ReadTyped(text));
                            }));
    // The week number is copied into each handler, because FWeeks, which dates refers to, is
    // replaced by the next load.
    for (const TPlanWeekDates& dates : FWeeks)
        mtPlan.onChange(WeekField(dates.Week), [this, week = dates.Week] { WeekFieldChanged(week); });
    // An edit by hand refreshes the lists of hours once its row is posted. A bulk change posts
    // without this, and WriteSelection refreshes them afterwards.
    mtPlan.afterPost.add([this] {
        if (!FFilling && !FBulk)
            RefreshHours();
    });
    LoadRows(transaction);
    transaction.commit();
    // Comes after the rows, as the footers of the planned hours are summed from them.
    AddWeekColumns();
    // Slot 0 holds the figures of the whole year and slot n those of week n, so a year of 53 weeks
    // takes 54 slots.
    FFooters.assign(FWeeks.size() + 1, {});
    for (int week = 0; week <= static_cast<int>(FWeeks.size()); ++week)
        RefreshFooters(week);
    RefreshHours();
}

// Fills the model and mtPlan side by side: first the entities, then the activities, then the
// stored weeks, which need their rows to be there. It expects FWeeks, the weeks of FPlan and the
// week fields to be ready.
void TAuditPlanningYearPlanForm::LoadRows(Transaction& transaction)
{
    const Record plan = transaction.row(kPlan, {{"PLAN_ID", FPlanID}}).value_or(Record{});
    // A plan for 2026 under a strategic plan that starts in 2024 has offset 2. Without a strategic
    // plan the offset is not used for the entities.
    const int yearOffset = FSPlanID == 0 ? 0 : FYear - plan["SPLAN_YEAR"].toInt();
    const DataSet::Batch batch(mtPlan);
    // Gives a new row a cell for each week of the calendar, so that a week without stored hours
    // can still be filled in. MarkLoaded follows the type, since a new cell starts as phtAudit and
    // those of an activity would otherwise count as changed at once.
    const auto addWeeks = [this](TPlanAudit& audit, THoursType type) {
        for (const TPlanWeekDates& dates : FWeeks) {
            TPlanAuditWeek& week = audit.AddWeek(dates.Week);
            week.SetHoursType(type);
            week.MarkLoaded();
        }
    };
    // Leads from a key to its row in the table and in the model, so that the many stored weeks
    // need no search through the table.
    std::unordered_map<qint64, std::pair<RowId, TPlanAudit*>> rows;
    Query entities = FSPlanID == 0
                         ? transaction.query(kEntitiesOfYear, {{"PLAN_YEAR", FYear}})
                         : transaction.query(kEntitiesOfStrategicPlan, {{"ASSESSMENT_ID", plan["ASSESSMENT_ID"]},
                                                                        {"SPLAN_ID", FSPlanID},
                                                                        {"YEAR_OFFSET", yearOffset}});
    for (const Query& row : entities) {
        const qint64 key = row["ENTITY_ID"].toInt64();
        // Null means that the key is already there. The first row of an entity stands, and a
        // further one would otherwise bring its planned hours into the footers twice.
        TPlanAudit* audit = FPlan->AddAudit(key);
        if (!audit)
            continue;
        addWeeks(*audit, phtAudit);
        // In the order of THoursType. The last is 0 because an entity has no hours for other
        // activities.
        const std::array<int, kHoursTypes> planned{row["HOURS_FOR_AUDIT"].toInt(), row["HOURS_FOR_FOLLOWUP"].toInt(),
                                                   row["PREV_AUDIT"].toInt(), row["PREV_FOLLOWUP"].toInt(), 0};
        Record values{{"ID", key},
                      {"IsActivity", 0},
                      {"ASSESSMENT_ID", row["ASSESSMENT_ID"]},
                      {"ASSESSMENT_SCORE", row["ASSESSMENT_SCORE"]},
                      {"ACCEPTED_RISKLEVEL", row["ACCEPTED_RISKLEVEL"]},
                      {"CODE", row["ENTITY_CODE"]},
                      {"NAME", row["ENTITY_NAME"]},
                      {"PLANNED_HOURS", TotalOf(planned)}};
        for (int type = 0; type < kHoursTypes; ++type)
            values.set(kPlannedFields[type], planned[type]);
        rows[key] = {mtPlan.load(values), audit};
    }
    for (const Query& row : transaction.query(kActivities, {{"SPLAN_ID", FSPlanID}, {"YEAR_OFFSET", yearOffset}})) {
        // Activity 7 gets the key -7 and so stays apart from entity 7 in the model and in the
        // table. DoSaveData tells the two kinds apart by the sign, which relies on stored keys
        // being positive.
        const qint64 key = -row["ACTIVITY_ID"].toInt64();
        TPlanAudit* audit = FPlan->AddAudit(key);
        if (!audit)
            continue;
        addWeeks(*audit, phtOthers);
        const int planned = row["PLANNED_HOURS"].toInt();
        Record values{{"ID", key}, {"IsActivity", 1}, {"NAME", row["ACTIVITY_NAME"]}, {"PLANNED_HOURS", planned}};
        // The planned hours of an activity stand under other activities alone, which keeps them
        // out of the commitments in the footers.
        for (int type = 0; type < kHoursTypes; ++type)
            values.set(kPlannedFields[type], type == phtOthers ? planned : 0);
        rows[key] = {mtPlan.load(values), audit};
    }

    // The positions are looked up once, before the loop over the stored weeks. Week n is at n - 1.
    std::vector<int> weekFields;
    for (const TPlanWeekDates& dates : FWeeks)
        weekFields.push_back(mtPlan.fieldIndex(WeekField(dates.Week)));
    int outside = 0;
    const auto loadWeek = [&](qint64 key, int weekNumber, int hours, std::optional<int> type) {
        // Hours of an entity or activity that the plan no longer lists are passed over and do not
        // count towards the warning below.
        const auto row = rows.find(key);
        if (row == rows.end())
            return;
        TPlanAudit* audit = row->second.second;
        TPlanAuditWeek* week = audit->Week(weekNumber);
        // The row is there but the calendar lacks this week, for instance a stored week 54 in a
        // year of 53. It is counted for the warning and, having no cell, is not written when
        // saving.
        if (!week) {
            ++outside;
            return;
        }
        // Limited to the four types an entity can have: a stored 4 becomes 3, and a negative
        // number 0. phtOthers has to stay with the activities, since SetType recognises them by
        // it.
        if (type)
            week->SetHoursType(static_cast<THoursType>(std::clamp(*type, 0, 3)));
        week->SetAllocatedResources(hours);
        // Comes after both the type and the hours, so that a cell just read does not count as
        // changed and is not written back.
        week->MarkLoaded();
        mtPlan.store(row->second.first, weekFields[weekNumber - 1], hours);
    };
    // By position, as a plan has some 50,000 weeks to read.
    for (const Query& row : transaction.query(kEntityWeeks, {{"PLAN_ID", FPlanID}}))
        loadWeek(row[0].toInt64(), row[1].toInt(), row[2].toInt(), row[3].toInt());
    // The key is negated as for the rows above, and no type is passed, so the cells keep the
    // phtOthers that addWeeks gave them.
    for (const Query& row : transaction.query(kActivityWeeks, {{"PLAN_ID", FPlanID}}))
        loadWeek(-row[0].toInt64(), row[1].toInt(), row[2].toInt(), {});
    // Entities have 0 in IsActivity and so stand above the activities, which have 1.
    mtPlan.setSort("IsActivity;CODE;NAME");
    mtPlan.first();
    // Queued, so that the message waits for the event loop and does not hold up the load while its
    // transaction is still open.
    if (outside > 0)
        QMetaObject::invokeMethod(
            this,
            [outside] {
                showWarning(tr("%n stored week(s) lie beyond the weeks of this plan's working year, whose start may "
                               "have changed since. Their hours are not shown here and stay as they are stored.",
                               nullptr, outside));
            },
            Qt::QueuedConnection);
}

// Builds the columns anew, as the weeks come from the loaded calendar. Each week and the allocated
// resources have seven footer rows, and the planned hours have figures in rows 1 to 3 only.
void TAuditPlanningYearPlanForm::AddWeekColumns()
{
    // The position of a caption is the number of its footer row, the same number that is passed to
    // Footer. A new or moved row has to change in both places.
    const QStringList footers{tr("Available resources"),
                              tr("Audit commitments"),
                              tr("Distributed resources for other activities"),
                              tr("Total allocated resources"),
                              tr("Surplus/Shortage of resources (h)"),
                              tr("Surplus/Shortage, (%)"),
                              tr("Needed auditors")};
    // Hands over a function that looks the cell up, not its present text. RefreshFooters can
    // therefore replace the figures of a week without the columns being built again. Week 0 asks
    // for the figures of the year.
    const auto footerOf = [this](int week, int row) {
        return FooterOf([this, week, row]() -> const TFooterCell& { return Footer(week, row); });
    };
    std::vector<GridColumn> columns{GridColumn{"CODE"}.title(tr("Audited entities|Code")).width(60),
                                    NameColumn(footers, [](int row) { return row == 0 || row >= 3; }),
                                    GridColumn{"ASSESSMENT_SCORE"}.width(50), RiskLevelColumn()};
    const QLocale locale;
    for (const TPlanWeekDates& dates : FWeeks) {
        const QString month = locale.standaloneMonthName(dates.Month, QLocale::LongFormat);
        GridColumn column =
            GridColumn{WeekField(dates.Week)}
                .title(QStringLiteral("%1|%2|%3").arg(dates.Year).arg(month).arg(dates.Week))
                .titleHint(tr("Week") + ": " + QString::number(dates.Week) + "\n" +
                           locale.toString(dates.First, "d MMM") + " - " + locale.toString(dates.Last, "d MMM") + "\n" +
                           tr("Workhours") + ": " + QString::number(FPlan->Week(dates.Week)->WorkHours))
                .exactWidth(35)
                .align(Qt::AlignRight)
                .tag(dates.Week);
        for (int row = 0; row < 7; ++row)
            column.footer(footerOf(dates.Week, row), row);
        columns.push_back(std::move(column));
    }
    // The planned sums for footer rows 1 to 3: commitments, other activities and the total. An
    // entity planned with 40 audit and 10 follow-up hours and an activity with 20 give 50, 20 and
    // 70.
    int planned[3] = {};
    for (const Row& row : mtPlan.allRows()) {
        for (int type = 0; type < phtOthers; ++type)
            planned[0] += row[kPlannedFields[type]].toInt();
        planned[1] += row[kPlannedFields[phtOthers]].toInt();
        planned[2] += row["PLANNED_HOURS"].toInt();
    }
    // The plan and the allocation of each row stay in sight at the right while the weeks scroll.
    GridColumn plannedColumn = GridColumn{"PLANNED_HOURS"}.width(70).align(Qt::AlignRight).pinnedRight();
    // The sums are copied into the footers, as the planned fields are read-only and stay the same
    // until the next load. Only their text is worked out later, in the plan's units.
    for (int row = 1; row <= 3; ++row)
        plannedColumn.footer({.text = [this, hours = planned[row - 1]](const Value&) { return FUnits.Text(hours); },
                              .style = [row](CellStyle& style) { style.bold = row == 3; }},
                             row);
    GridColumn allocated = GridColumn{"AllocatedResources"}.width(80).align(Qt::AlignRight).pinnedRight();
    for (int row = 0; row < 7; ++row)
        allocated.footer(footerOf(0, row), row);
    columns.push_back(std::move(plannedColumn));
    columns.push_back(std::move(allocated));
    grPlan.setColumns(std::move(columns));
}

// Relies on columns that stand for no week having the tag 0. Callers test for a number above 0, or
// pass the 0 on to TPlanAudit::Week, which answers it with null.
int TAuditPlanningYearPlanForm::WeekOf(const GridColumn& column) const
{
    return column.tag();
}

// Null before a plan is loaded, without a row, and for a key that the model does not hold; callers
// have to expect it.
TPlanAudit* TAuditPlanningYearPlanForm::AuditOf(const Row& row) const
{
    return FPlan && row ? FPlan->Audit(row["ID"].toInt64()) : nullptr;
}

// Takes a changed field of the current row over into the model. The cell keeps its type, and the
// model moves the totals of the row, the week and the plan by the difference, so only the footers
// of this week and of the year need new figures.
void TAuditPlanningYearPlanForm::WeekFieldChanged(int week)
{
    if (FFilling || !FPlan)
        return;
    TPlanAudit* audit = AuditOf(mtPlan.current());
    TPlanAuditWeek* cell = audit ? audit->Week(week) : nullptr;
    if (!cell)
        return;
    cell->SetAllocatedResources(mtPlan[WeekField(week)].toInt());
    RefreshFooters(week);
    RefreshFooters(0);
}

// Works out the seven footer cells of one week, or of the whole year for week 0, from totals that
// the model already holds; no rows are summed. The model has to be up to date before the call. A
// week outside FFooters, or one that the model lacks, is left as it is.
void TAuditPlanningYearPlanForm::RefreshFooters(int week)
{
    if (!FPlan || week >= static_cast<int>(FFooters.size()))
        return;
    TFooterFigures figures;
    const TAllocatedResources* allocated = nullptr;
    if (week == 0) {
        figures.Available = FPlan->AvailableResources();
        figures.WorkHours = FPlan->WorkHours;
        allocated = &FPlan->Allocated();
    } else if (const TPlanWeek* plannedWeek = FPlan->Week(week)) {
        figures.Available = plannedWeek->AvailableResources;
        figures.WorkHours = plannedWeek->WorkHours;
        allocated = &plannedWeek->Allocated();
    }
    if (!allocated)
        return;
    figures.Commitments = CommitmentsOf(*allocated);
    figures.Others = (*allocated)[phtOthers];
    FFooters[week] = YearPlanFooter(figures, FUnits);
}

// Fills mtHours anew with five rows for the types and one for the total, all for the current row
// of the plan. Without a current row the figures are 0, so the lists keep their shape.
void TAuditPlanningYearPlanForm::RefreshHours()
{
    const Row current = mtPlan.current();
    const TPlanAudit* audit = AuditOf(current);
    const QStringList captions = TypeCaptions();
    mtHours.clear();
    int planned = 0;
    int allocated = 0;
    for (int type = 0; type < kHoursTypes; ++type) {
        const int typePlanned = current ? current[kPlannedFields[type]].toInt() : 0;
        const int typeAllocated = audit ? audit->AllocatedResources(static_cast<THoursType>(type)) : 0;
        planned += typePlanned;
        allocated += typeAllocated;
        // The figures are put into the plan's units, but MARK compares the hours themselves. With
        // 40 planned and 30 allocated it is 0 - 1 = -1.
        mtHours.load({{"TYPE_NAME", captions[type]},
                      {"ALLOCATED_NAME", captions[type]},
                      {"PLANNED", FUnits.Shown(typePlanned)},
                      {"ALLOCATED", FUnits.Shown(typeAllocated)},
                      {"IS_TOTAL", 0},
                      {"MARK", (typeAllocated > typePlanned) - (typeAllocated < typePlanned)}});
    }
    // The total can agree while types do not: 40 audit hours planned and 40 follow-up hours
    // allocated mark those rows -1 and 1, and the total 0.
    mtHours.load({{"TYPE_NAME", tr("Planned hours")},
                  {"ALLOCATED_NAME", tr("Allocated hours")},
                  {"PLANNED", FUnits.Shown(planned)},
                  {"ALLOCATED", FUnits.Shown(allocated)},
                  {"IS_TOTAL", 1},
                  {"MARK", (allocated > planned) - (allocated < planned)}});
}

void TAuditPlanningYearPlanForm::StyleCell(const GridCell& cell, CellStyle& style) const
{
    const bool activity = cell.row["IsActivity"].toBool();
    if (cell.is("CODE") || cell.is("NAME")) {
        style.background = activity ? Colors().ItemActivity : Colors().ItemEntity;
        return;
    }
    TPlanAudit* audit = AuditOf(cell.row);
    if (!audit)
        return;
    if (const int week = WeekOf(cell.column); week > 0) {
        const TPlanAuditWeek* hours = audit->Week(week);
        // An empty cell stays without colour although it has a type, so that the colours show
        // where time is allocated.
        if (!hours || hours->AllocatedResources() == 0)
            return;
        const std::array<QColor, kHoursTypes> colors{Colors().TypeInitial, Colors().TypeFollowUp,
                                                     Colors().TypePreviousAudit, Colors().TypePreviousFollowUp,
                                                     Colors().TypeActivity};
        style.background = colors[hours->HoursType()];
    } else if (cell.is("PLANNED_HOURS")) {
        // The colour judges the whole row by type, not just the total in this cell, so the figure
        // can be marked even when both totals agree.
        TAllocatedResources planned{};
        for (int type = 0; type < kHoursTypes; ++type)
            planned[type] = cell.row[kPlannedFields[type]].toInt();
        if (const std::optional<QColor> color = PlannedHoursColor(planned, audit->Allocated())) {
            style.bold = true;
            style.color = *color;
        }
    }
}

// Writes one value into the selected cells and returns what the grid refused. The footers still
// follow during the writing, since WeekFieldChanged does not look at FBulk.
QStringList TAuditPlanningYearPlanForm::WriteSelection(const QString& hours)
{
    QStringList refusals;
    {
        // The panel of the current row's hours follows once, not for every row written.
        const QScopedValueRollback bulk(FBulk, true);
        refusals = grPlan.setSelectionValue(hours);
    }
    RefreshHours();
    return refusals;
}

// Changes the type of the selected weeks in the model alone, as mtPlan has no field for it. The
// hours stay the same and move from one type's totals to the other's. A cell without hours takes
// the type too, and then counts as changed.
void TAuditPlanningYearPlanForm::SetType(THoursType type)
{
    if (!FPlan || ReadOnly)
        return;
    // A set, so that a week selected in many rows has its footers worked out once.
    std::set<int> weeks;
    grPlan.visitSelection([&](const GridColumns::List& columns) {
        TPlanAudit* audit = AuditOf(mtPlan.current());
        if (!audit)
            return;
        for (const GridColumn* column : columns) {
            // Columns that belong to no week give the number 0 and so no cell. Weeks of activities
            // are left alone, so a selection may run across both kinds of row.
            TPlanAuditWeek* week = audit->Week(WeekOf(*column));
            if (!week || week->HoursType() == phtOthers)
                continue;
            week->SetHoursType(type);
            weeks.insert(week->Week());
        }
    });
    for (int week : weeks)
        RefreshFooters(week);
    RefreshFooters(0);
    RefreshHours();
    grPlan.refilter();
}

// Writes the changed weeks and, for the entities, the totals and the assessment, within one
// transaction. Weeks that were not changed are not written, so hours that a colleague stored there
// meanwhile are kept.
void TAuditPlanningYearPlanForm::DoSaveData()
{
    if (!FPlan)
        return;
    // Comes before the weeks are looked through, because they are read from the model and a row
    // may still be in editing.
    mtPlan.post();
    Transaction transaction(VelDM->cnVel);
    SaveScope save(transaction);
    for (const qint64 key : FPlan->AuditKeys()) {
        TPlanAudit& audit = *FPlan->Audit(key);
        // A negative key is an activity and is turned back into its stored key. Activities have no
        // totals and no assessment to store, so the loop goes on to the next row.
        if (key < 0) {
            for (const auto& week : audit.Weeks())
                if (week && week->Changed())
                    transaction.execute(kStoreActivityWeek, {{"PLAN_ID", FPlanID},
                                                             {"ACTIVITY_ID", -key},
                                                             {"PLAN_WEEK", week->Week()},
                                                             {"PLANNED_HOURS", week->AllocatedResources()}});
            continue;
        }
        for (const auto& week : audit.Weeks())
            if (week && week->Changed())
                transaction.execute(kStoreEntityWeek, {{"PLAN_ID", FPlanID},
                                                       {"ENTITY_ID", key},
                                                       {"PLAN_WEEK", week->Week()},
                                                       {"PLANNED_HOURS", week->AllocatedResources()},
                                                       {"HOURS_TYPE", static_cast<int>(week->HoursType())}});
        // Follows the entity's weeks, as the statement sums what is stored by then. It runs for
        // entities without changes too. LAST_WEEK leaves out stored weeks beyond the calendar,
        // which the form does not show either.
        transaction.execute(kStoreTotals,
                            {{"PLAN_ID", FPlanID}, {"ENTITY_ID", key}, {"LAST_WEEK", static_cast<int>(FWeeks.size())}});
        const Row row = mtPlan.findAnywhere("ID", key);
        // An entity's row without an assessment stores no item, and one written earlier stays as
        // it is.
        if (row && !row["ASSESSMENT_ID"].isNull())
            transaction.execute(kStoreItem,
                                {{"PLAN_ID", FPlanID}, {"ENTITY_ID", key}, {"ASSESSMENT_ID", row["ASSESSMENT_ID"]}});
    }
}

} // namespace quenley
