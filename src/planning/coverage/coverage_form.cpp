/*
 * Shows which auditees cover which audited entities of one assessment, as a grid of ticks with a
 * row per entity and a column per auditee, and stores the ticks that changed. The constructor
 * reads everything through BuildCoverage, which fills FAuditees and Matrix; BuildLayout then turns
 * both into the grid. On saving, BeforeApplyUpdates compares the ticks with those read and calls a
 * stored procedure for each difference. FAuditees ties the steps together, as it holds the columns
 * and their field indexes.
 */
#include "planning/coverage/coverage_form.h"

#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "planning/module/planning_module.h"
#include "platform/data/query.h"
#include "ui/settings/vel_properties.h"

#include <QHash>

namespace quenley {
namespace {

// The auditees come from the structure chosen in the assessment, and this order by name becomes
// the order of the columns.
const Sql kAuditees{"select N.AUDITEE_ID, N.AUDITEE_CODE, N.AUDITEE_NAME from RA_ASSESSMENTS A "
                    "join NOM_AUDITEES N on N.STRUCTURE_ID = A.AUDITEE_STRUCTURE_ID "
                    "where A.ASSESSMENT_ID = :ASSESSMENT_ID order by N.AUDITEE_NAME, N.AUDITEE_CODE"};
const Sql kEntities{"select E.ENTITY_ID, E.ENTITY_CODE, E.ENTITY_NAME from RA_ASSESSMENTS A "
                    "join VIEW_PLANNING_ENTITIES E on E.UNIVERSE_ID = A.UNIVERSE_ID "
                    "where A.ASSESSMENT_ID = :ASSESSMENT_ID order by E.ENTITY_CODE, E.ENTITY_NAME"};
const Sql kCovered{"select ENTITY_ID, AUDITEE_ID from AUDITED_ENTITY_AUDITEES where ASSESSMENT_ID = :ASSESSMENT_ID"};
const Sql kUpdate{
    "execute procedure UPDATE_AUDITED_ENTITY_AUDITEES(:ENTITY_ID, :AUDITEE_ID, :ASSESSMENT_ID, :ENABLED)"};

} // namespace

TAuditPlanningAuditCoverageForm::TAuditPlanningAuditCoverageForm(qint64 assessmentID)
    : TTemplateDBSDILayoutControlForm(
          {.Caption = tr("Audit coverage"), .Icon = "tree", .HelpContext = 600000, .Size = {140, 40}}),
      FAssessmentID(assessmentID)
{
    // The matrix is read once, when the window opens.
    acRefresh.visibleWhen([] { return false; });
    // Any right other than write makes the window read-only. This must be set before
    // BuildCoverage, which passes it on to Matrix.
    ReadOnly = VelServices->GetUser().GetACL("Planning") != aclWrite;
    BuildCoverage();
}

// The grid's style recognises the tick columns by the prefix "Auditee", so the two must change
// together.
QString TAuditPlanningAuditCoverageForm::AuditeeField(qint64 auditeeID)
{
    return "Auditee" + QString::number(auditeeID);
}

// The auditees are read first because each one becomes a field, and the table must be complete
// before the entities are loaded into it.
void TAuditPlanningAuditCoverageForm::BuildCoverage()
{
    for (const Query& auditee : IBTransaction.query(kAuditees, {{"ASSESSMENT_ID", FAssessmentID}}))
        FAuditees.push_back(
            {auditee["AUDITEE_ID"].toInt64(), auditee["AUDITEE_CODE"].toString(), auditee["AUDITEE_NAME"].toString()});
    std::vector<Field> fields{Field{"ID", FieldType::BigInt}.hidden(),
                              Field{"CODE", tr("Audited entities|Code"), FieldType::String, 20}.readOnly(),
                              Field{"NAME", tr("Audited entities|Name"), FieldType::String, 150}.readOnly()};
    for (const Auditee& auditee : FAuditees)
        fields.push_back(Field{AuditeeField(auditee.ID), auditee.Name, FieldType::Integer}.boolean().initially(0));
    Matrix.createTable(std::move(fields));
    Matrix.setCached(true);
    // Field indexes are known only after createTable; BeforeApplyUpdates reads the ticks through
    // them.
    for (Auditee& auditee : FAuditees)
        auditee.Field = Matrix.fieldIndex(AuditeeField(auditee.ID));

    QHash<qint64, QList<qint64>> covered;
    for (const Query& pair : IBTransaction.query(kCovered, {{"ASSESSMENT_ID", FAssessmentID}}))
        covered[pair["ENTITY_ID"].toInt64()] << pair["AUDITEE_ID"].toInt64();
    const DataSet::Batch batch(Matrix);
    for (const Query& entity : IBTransaction.query(kEntities, {{"ASSESSMENT_ID", FAssessmentID}})) {
        const qint64 id = entity["ENTITY_ID"].toInt64();
        Record row{{"ID", id}, {"CODE", entity["ENTITY_CODE"]}, {"NAME", entity["ENTITY_NAME"]}};
        const QList<qint64> ticked = covered.value(id);
        // Only auditees of the structure get a tick. With auditees 3 and 5 and stored pairs for 5
        // and 9, the row gets 0 and 1; the pair for 9 has no field, so saving never touches it.
        for (const Auditee& auditee : FAuditees)
            row.set(AuditeeField(auditee.ID), ticked.contains(auditee.ID) ? 1 : 0);
        Matrix.load(row);
    }
    Matrix.first();
    Matrix.setReadOnly(ReadOnly);
}

Layout TAuditPlanningAuditCoverageForm::BuildLayout()
{
    // Both colours are captured by value when the layout is built, so a later change of the
    // settings does not reach a window already open.
    const QColor ticked = AppProperties().ColorsProperties.PlanningColors.AuditCoverage;
    std::vector<GridColumn> columns{GridColumn{"CODE"}, GridColumn{"NAME"}.width(220)};
    for (const Auditee& auditee : FAuditees)
        columns.push_back(
            GridColumn{AuditeeField(auditee.ID)}.checkBox().titleHint((auditee.Code + " " + auditee.Name).trimmed()));
    // Code and name stay in place while the auditee columns scroll; without auditees nothing is
    // frozen. The grid allows updates only, so the rows remain the entities that were read.
    return Column{Grid{grCoverage, Matrix}
                      .columns(std::move(columns))
                      .frozen(FAuditees.empty() ? 0 : 2)
                      .filterRow()
                      .option(&GridOptions::operations, GridOperations(GridOperation::Update))
                      .option(&GridOptions::emptyText, tr("Select customer and period, then click Edit"))
                      .style([this, ticked, current = CurrentColumnColor()](const GridCell& cell, CellStyle& style) {
                          // The tick colour is tested first, so a ticked cell keeps it in the
                          // current column too. Only the highlight of the current column is
                          // limited to the screen.
                          if (cell.column.name().startsWith("Auditee") && cell.row[cell.column.name()].toBool())
                              style.background = ticked;
                          else if (&cell.column == grCoverage.currentColumn()) {
                              style.background = current;
                              style.screenOnly = true;
                          }
                      }),
                  SaveCancelButtons({})};
}

// The mix starts from plain white, whatever the palette's window colour is. A highlight of (0,
// 120, 215) gives (191, 221, 245), as the integer division drops fractions.
QColor TAuditPlanningAuditCoverageForm::CurrentColumnColor() const
{
    // A quarter of the highlight over the window, so that the ticks of the column stand out against it.
    const QColor window(Qt::white), highlight = palette().color(QPalette::Highlight);
    return QColor((3 * window.red() + highlight.red()) / 4, (3 * window.green() + highlight.green()) / 4,
                  (3 * window.blue() + highlight.blue()) / 4);
}

void TAuditPlanningAuditCoverageForm::BeforeApplyUpdates()
{
    if (!IsSaving())
        return;
    // Brings an edit still open in the grid into Matrix; without it the comparison below could
    // miss the last tick.
    grCoverage.post();
    // Only the cells whose tick differs from the one read: a tick set and cleared again writes nothing.
    for (const Row& row : Matrix.allRows()) {
        if (Matrix.changeOf(row.id()) != ChangeKind::Update)
            continue;
        for (const Auditee& auditee : FAuditees) {
            const bool now = row[auditee.Field].toBool();
            // One call is made per changed cell: a row with one tick added and one removed makes
            // two, with ENABLED 1 and 0. The other ticks of the row are not sent, so what others
            // stored for them stays.
            if (now != Matrix.oldValue(row.id(), auditee.Field).toBool())
                IBTransaction.execute(kUpdate, {{"ENTITY_ID", row["ID"]},
                                                {"AUDITEE_ID", auditee.ID},
                                                {"ASSESSMENT_ID", FAssessmentID},
                                                {"ENABLED", now ? 1 : 0}});
        }
    }
}

// Matrix is asked besides the base form, and a change in either is enough.
bool TAuditPlanningAuditCoverageForm::HasUnsavedChanges() const
{
    return Matrix.hasChanges() || TTemplateDBSDILayoutControlForm::HasUnsavedChanges();
}

void RegisterAuditCoverage()
{
    // The planning module passes the assessment's ID when it opens this window. The result is true
    // only if the window closed with mrOk, so a cancelled window reports false.
    RegisterPlanningWindow(TPlanningWindow::AuditCoverage, [](qint64 assessmentID) {
        return TInstance<TAuditPlanningAuditCoverageForm>(assessmentID).ShowModal() == mrOk;
    });
}

} // namespace quenley
