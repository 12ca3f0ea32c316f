/*
 * Builds a small audit methodology through the model, and engagements that work on a copy of one
 * through SQL. The outline is made section by section, and one helper creates each item for its
 * kind, fills its fields and hands it to its section. The root section's ID that comes back is
 * what an engagement takes as its methodology, so the outline comes first.
 */
#include "app/sample/sample_methodology.h"

#include "core/types/audit_types.h"

namespace quenley {

qint64 addSampleMethodology()
{
    const auto method = TAuditStructMethods::GetMethod(TAuditStructMethods::NewMethod(
        "FA", "Financial statement audit", "For the annual accounts of small and medium companies"));
    // Lives until the function returns, so every section and item below is added within its scope.
    SaveScope save(method->Store().Work());

    TStepNode& planning = method->Add({"A", "Acceptance and planning", "Done before the year ends"});
    addSampleItem(planning, sitChecklist, "A1", "Client acceptance");
    addSampleItem(planning, sitDocument, "A2", "Engagement letter");
    addSampleItem(planning.Add({"A.1", "Understanding the entity"}), sitQuestionnaire, "A11", "Control environment");

    TStepNode& fieldwork = method->Add({"B", "Fieldwork"});
    TStepNode& cash = fieldwork.Add({"B.1", "Cash and bank"});
    addSampleItem(cash, sitProgram, "B11", "Cash audit program");
    addSampleItem(cash, sitLeadSchedule, "B12", "Cash lead schedule");
    TStepNode& receivables = fieldwork.Add({"B.2", "Receivables"});
    addSampleItem(receivables, sitProgram, "B21", "Receivables audit program");
    addSampleItem(receivables, sitSpreadSheet, "B22", "Ageing analysis");

    addSampleItem(method->Add({"C", "Completion"}), sitChecklist, "C1", "Completion review");
    return method->ID();
}

TBasicStepItem& addSampleItem(TStepNode& section, const QString& kind, const QString& code, const QString& name)
{
    std::unique_ptr<TBasicStepItem> item = StepItemsFactory().CreateStructItem(section, kind);
    item->SetShif(code);
    item->SetName(name);
    item->SetTBD(true);
    item->SetTBC(true);
    // The move leaves `item` null, so its fields are set before it and callers get the reference
    // to the stored item.
    return section.Items().Add(std::move(item));
}

qint64 addSampleEngagement(SampleDatabase& db, qint64 methodID, Record columns)
{
    Record row{{"AUDIT_NAME", "Annual audit"},
               {"AUDIT_TYPE", atInitial},
               {"AUDIT_STEP_ID", methodID},
               {"AUDIT_TEAM_LEADER", db.scalar("select EMPLOYEE_ID from EMPLOYEE_CHECK_ADMIN_ACCOUNT")}};
    // Merged after the defaults so that a caller's AUDIT_TEAM_LEADER replaces the administrator,
    // and before the insert and the team row, which both read the result.
    row.merge(columns);
    // The new ID goes back into the row because COPY_METHOD takes its :AUDIT_ID from there.
    row.set("AUDIT_ID", insertRow(db, "AUDIT_AUDITS", row, "AUDIT_ID"));
    addTeamMember(db, row["AUDIT_ID"].toInt64(), row["AUDIT_TEAM_LEADER"].toInt64(), true);
    db.execute("execute procedure COPY_METHOD(:AUDIT_STEP_ID, :AUDIT_ID)", row);
    return row["AUDIT_ID"].toInt64();
}

void addTeamMember(SampleDatabase& db, qint64 engagementID, qint64 employee, bool editsMethod)
{
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:AUDIT_ID, :EMPLOYEE_ID, :EDIT)",
               {{"AUDIT_ID", engagementID}, {"EMPLOYEE_ID", employee}, {"EDIT", editsMethod ? 1 : 0}});
}

} // namespace quenley
