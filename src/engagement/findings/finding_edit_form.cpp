/*
 * Loads one finding of a working paper with its details, lets the user edit them on tabbed pages
 * and writes the changes through stored procedures. The data module's constructor defines the pick
 * lists, the finding and the details and hangs its rules on their events. DoLoadData then gives
 * the queries their parameters and either asks for the stored finding or starts a new one. A post
 * of the finding passes the date checks, names the changed columns for an update and notes the
 * key. The form owns the module, builds its inputs from field names and follows the module's
 * read-only flag.
 */
#include "engagement/findings/finding_edit_form.h"

#include "core/modules/engagement.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "engagement/findings/finding_fields.h"
#include "engagement/findings/findings_dm.h"
#include "engagement/model/access_rules.h"
#include "platform/data/changed_columns.h"
#include "platform/data/required_row.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/grid.h"

namespace quenley {
namespace {

// The finding is looked up by its own key and the engagement's together, so DoLoadData must set
// both parameters before the query is opened.
const Sql kFinding{
    "select ASCERTAINMENT_ID, ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE, ASCERTAINMENT_TITLE, ASCERTAINMENT, "
    "ASCERTAINMENT_IN_REPORT, CONTROLLER_COMMENT, CONTROLLER_COMMENT_IN_REPORT, CONCLUSION, CONCLUSION_IN_REPORT, "
    "RECOMMENDATIONS, RECOMMENDATIONS_IN_REPORT, AUDITEE_COMMENT, AUDITEE_COMMENT_IN_REPORT, CORRECTIVE_MEASURES, "
    "AREA_MANAGER_RESPONSE, ASCERTAINMENT_RISK_LEVEL, FINDING_STATE, DEADLINE_DATE, REQUESTED_NEW_DEADLINE, "
    "IDENTIFIED_ON, IDENTIFIED_BY, IDENTIFIED_BY_NAME, REVIEWED_DATE, CLOSED_DATE, PROCESS_ID, PROCESS_CODE, "
    "PROCESS_NAME, AUDITEE_STRUCTURE_ID, AUDITEE_STRUCTURE_NAME, SUBSIDARY_ID, SUBSIDIARY_CODE, SUBSIDIARY_NAME, "
    "RESPONSIBLE_PERSON_ID, RESPONSIBLE_PERSON_NAME, RESPONSIBLE_PERSON_POSITION, AREA_MANAGER_ID, AREA_MANAGER_NAME, "
    "SHOW_IN_TRACKING_SYSTEM, FINDING_RESOLUTION, FINDING_TYPE_ID, RESPONSIBLE_EMPLOYEE_ID, RESPONSIBLE_EMPLOYEE_NAME, "
    "FOLDER_ID, DISCUSSION_THREAD_ID, HAS_ATTACHMENTS, EXPIRATION_STATUS from VIEW_ENGAGEMENT_ASCERTAINMENTS "
    "where ASCERTAINMENT_ID = :ASCERTAINMENT_ID and AUDIT_ID = :AUDIT_ID"};
// A macro, as adjacent string literals join only at compile time and both statements below need
// the same list. The arguments go to the procedures by position, so their order matters. The 25
// names are also those of TFindingFields::Arguments(), and a column added here belongs there too,
// or an update will not name it as changed.
#define FINDING_VALUES                                                                                                 \
    ":ASCERTAINMENT_CODE, :ASCERTAINMENT_TITLE, :ASCERTAINMENT, :ASCERTAINMENT_IN_REPORT, :CONTROLLER_COMMENT, "       \
    ":CONTROLLER_COMMENT_IN_REPORT, :CONCLUSION, :CONCLUSION_IN_REPORT, :RECOMMENDATIONS, "                            \
    ":RECOMMENDATIONS_IN_REPORT, :AUDITEE_COMMENT, :AUDITEE_COMMENT_IN_REPORT, :CORRECTIVE_MEASURES, "                 \
    ":AREA_MANAGER_RESPONSE, :ASCERTAINMENT_RISK_LEVEL, :FINDING_STATE, :DEADLINE_DATE, :REQUESTED_NEW_DEADLINE, "     \
    ":IDENTIFIED_ON, :PROCESS_ID, :AUDITEE_STRUCTURE_ID, :SUBSIDARY_ID, :RESPONSIBLE_PERSON_ID, :AREA_MANAGER_ID, "    \
    ":SHOW_IN_TRACKING_SYSTEM"
// The server draws the key of a new finding and returns it.
const Sql kAddFinding{"select NEW_ASCERTAINMENT_ID as ASCERTAINMENT_ID from ADD_AD_DOC_ASCERTAINMENT(:ITEM_ID, "
                      ":AUDIT_ID, " FINDING_VALUES ")"};
/// What the editor writes of a stored finding, as UPDATE_AD_DOC_ASCERTAINMENT takes it: it writes only the columns
/// named as changed, and a colleague's change of another one, stored while the editor stood open, is kept.
const Sql kUpdateFinding{"execute procedure UPDATE_AD_DOC_ASCERTAINMENT(:ASCERTAINMENT_ID, :AUDIT_ID, " FINDING_VALUES
                         ", :CHANGED_COLUMNS)"};
#undef FINDING_VALUES
// The rows carry no AUDIT_ID, though the statements that add, update and delete a detail all take
// one; DoLoadData sets it as a parameter of qryDetails.
const Sql kDetails{"select DATA_ID, ASCERTAINMENT_ID, ASCERT_STATE, ASCERT_CRITERION, ASCERT_REASON, ASCERT_EFFECT "
                   "from VIEW_ENGAGEMENT_ASCRT_DATA where ASCERTAINMENT_ID = :ASCERTAINMENT_ID order by DATA_ID"};
// The new key comes back under the name of the key column, DATA_ID, as it does for a new finding.
const Sql kAddDetail{"select NEW_DATA_ID as DATA_ID from ADD_AD_DOC_ASCRT_DATA(:ASCERTAINMENT_ID, :AUDIT_ID, "
                     ":ASCERT_STATE, :ASCERT_CRITERION, :ASCERT_REASON, :ASCERT_EFFECT)"};
/// A detail's texts that the editor changed, as UPDATE_AD_DOC_ASCRT_DATA takes them: a colleague's change of another
/// text of the detail, stored while the editor stood open, is kept.
const Sql kUpdateDetail{"execute procedure UPDATE_AD_DOC_ASCRT_DATA(:DATA_ID, :ASCERTAINMENT_ID, :AUDIT_ID, "
                        ":ASCERT_STATE, :ASCERT_CRITERION, :ASCERT_REASON, :ASCERT_EFFECT, :CHANGED_COLUMNS)"};
// The columns compared to fill CHANGED_COLUMNS. They are the four texts kUpdateDetail passes; one
// left out here would be sent but not named, and so not written.
const char* const kDetailColumns[] = {"ASCERT_STATE", "ASCERT_CRITERION", "ASCERT_REASON", "ASCERT_EFFECT"};
const Sql kDeleteDetail{"execute procedure DELETE_AD_DOC_ASCRT_DATA(:OLD_DATA_ID, :OLD_ASCERTAINMENT_ID, :AUDIT_ID)"};
// This list and the next two offer only what belongs to the engagement, and each gives a key to
// store and a name to show.
const Sql kProcesses{"select PROCESS_ID, PROCESS_CODE, PROCESS_NAME from VIEW_USER_AUDIT_CONTR_PROCESSES "
                     "where AUDIT_ID = :AUDIT_ID order by PROCESS_NAME"};
const Sql kSubsidiaries{"select CONTRACTOR_ID, CONTRACTOR_CODE, CONTRACTOR_NAME from VIEW_USER_AUDIT_SUBSIDIARIES "
                        "where AUDIT_ID = :AUDIT_ID order by CONTRACTOR_NAME"};
const Sql kStructure{"select AUDITEE_ID, AUDITEE_CODE, AUDITEE_NAME from VIEW_USER_AUDIT_CONTR_STRUCTURE "
                     "where AUDIT_ID = :AUDIT_ID order by AUDITEE_NAME"};
// The text put in for &persons brings its own where clause, so the order by stays last in both
// variants. Variant 0 ends in "where AUDIT_ID = :AUDIT_ID order by EMPLOYEE_NAME"; variant 1 reads
// the whole view and has no parameter.
const Sql kPersons{"select EMPLOYEE_ID, EMPLOYEE_NAME, EMPLOYEE_POSITION from &persons order by EMPLOYEE_NAME",
                   {{{"persons", "VIEW_USER_AUDIT_CONTR_EMPLOYEES where AUDIT_ID = :AUDIT_ID"}},
                    {{"persons", "VIEW_CRM_CONTRACTOR_EMPLOYE_WEB"}}}};

} // namespace

// The pick lists are defined before the finding, whose fields refer to them. The item is kept by
// reference and asked for its ID when a new row starts, so it must outlive the module. Whether the
// engagement is completed is asked once, here.
TAuditDataAscertainmentsEditDM::TAuditDataAscertainmentsEditDM(IAuditDataItem& item, qint64 findingID, bool readOnly)
    : FItem(item),
      FAuditID(item.Method().AuditID()),
      FFindingID(findingID),
      FReadOnly(readOnly || item.Method().Completed())
{
    // A finding that is only shown is read, and nothing is written.
    AutoStartUpdateTransaction = !FReadOnly;
    qryProcesses.define({.select = kProcesses}, {Field{"PROCESS_ID", FieldType::BigInt}.hidden(),
                                                 Field{"PROCESS_CODE", tr("Code")}, Field{"PROCESS_NAME", tr("Name")}});
    qrySubsidiaries.define({.select = kSubsidiaries},
                           {Field{"CONTRACTOR_ID", FieldType::BigInt}.hidden(), Field{"CONTRACTOR_CODE", tr("Code")},
                            Field{"CONTRACTOR_NAME", tr("Name")}});
    qryStructure.define({.select = kStructure}, {Field{"AUDITEE_ID", FieldType::BigInt}.hidden(),
                                                 Field{"AUDITEE_CODE", tr("Code")}, Field{"AUDITEE_NAME", tr("Name")}});
    // Variant 0 agrees with FAllClients, which starts as false; SetResponsibleFromAllClients
    // changes the two together.
    qryPersons.define({.select = kPersons.variant(0)},
                      {Field{"EMPLOYEE_ID", FieldType::BigInt}.hidden(), Field{"EMPLOYEE_NAME", tr("Name")},
                       Field{"EMPLOYEE_POSITION", tr("Position")}});
    for (DataSet* list : {&qryProcesses, &qrySubsidiaries, &qryStructure, &qryPersons})
        list->setReadOnly(true);

    // The fields are a copy, changed for this editor alone. Five ID columns become pick lists: the
    // row keeps the key, and the input shows the name found for it in the list. The responsible
    // person and the area manager both draw on qryPersons, so a change of its source changes what
    // both of them offer.
    std::vector<Field> fields = FindingFields();
    for (Field& field : fields) {
        const QString name = field.name();
        if (name == "PROCESS_ID")
            field.label(tr("Process")).hidden(false).lookup(qryProcesses, "PROCESS_ID", "PROCESS_NAME");
        else if (name == "SUBSIDARY_ID")
            field.label(tr("Auditee/Auditee subsidiary"))
                .hidden(false)
                .lookup(qrySubsidiaries, "CONTRACTOR_ID", "CONTRACTOR_NAME");
        else if (name == "AUDITEE_STRUCTURE_ID")
            field.label(tr("Auditee structure")).hidden(false).lookup(qryStructure, "AUDITEE_ID", "AUDITEE_NAME");
        else if (name == "RESPONSIBLE_PERSON_ID")
            field.label(tr("Responsible person")).hidden(false).lookup(qryPersons, "EMPLOYEE_ID", "EMPLOYEE_NAME");
        else if (name == "AREA_MANAGER_ID")
            field.label(tr("Area manager")).hidden(false).lookup(qryPersons, "EMPLOYEE_ID", "EMPLOYEE_NAME");
        else if (name == "DEADLINE_DATE")
            field.label(tr("Deadline date"));
        else if (name == "REQUESTED_NEW_DEADLINE")
            field.label(tr("Requested new due date"));
    }
    // Unlike the details, the finding is given no remove statement: this editor adds and updates
    // findings.
    qryFinding.define(
        {.select = kFinding, .key = {"ASCERTAINMENT_ID"}, .insert = kAddFinding, .update = kUpdateFinding},
        std::move(fields));
    // Only the update statement has a CHANGED_COLUMNS parameter, so an insert is left alone. If
    // the user moves just the deadline, all 25 values are sent but DEADLINE_DATE alone is named,
    // and the procedure leaves the other columns as they are stored.
    qryFinding.beforeWrite.add([](const Change& change, Query& statement) {
        if (change.kind == ChangeKind::Update)
            statement.set({{"CHANGED_COLUMNS", changedColumns(change.row, TFindingFields::Arguments())}});
    });
    // ITEM_ID and AUDIT_ID tie the new finding to its paper and engagement; the form has no input
    // for them, and the add procedure takes both. The day of identification is only proposed, from
    // the local clock, and can be changed on the General page.
    qryFinding.newRow.add([this] {
        qryFinding.set("ITEM_ID", FItem.ID());
        qryFinding.set("AUDIT_ID", FAuditID);
        qryFinding.set("IDENTIFIED_ON", QDate::currentDate());
    });
    // An error thrown here stops the post, so neither date reaches the server. A missing date is
    // not compared, and the same day is allowed: for a finding identified on 10 March, a deadline
    // of 10 March passes and one of 9 March is refused.
    qryFinding.beforePost.add([this] {
        const Value deadline = qryFinding["DEADLINE_DATE"];
        const Value identified = qryFinding["IDENTIFIED_ON"];
        if (!deadline.isNull() && !identified.isNull() && deadline.toDate() < identified.toDate())
            throw Error(tr("The deadline date cannot be before the day the finding was identified."));
        // The requested date is measured against the day of identification, not against the
        // present deadline, so it may fall before that deadline.
        const Value requested = qryFinding["REQUESTED_NEW_DEADLINE"];
        if (!requested.isNull() && !identified.isNull() && requested.toDate() < identified.toDate())
            throw Error(tr("The requested new due date cannot be before the day the finding was identified."));
    });
    // By now the key drawn by the server is in the row. It is noted at the post, thus before Save
    // commits, and an update notes it as well.
    qryFinding.afterPost.add([this] {
        if (!qryFinding["ASCERTAINMENT_ID"].isNull())
            FLastID = qryFinding["ASCERTAINMENT_ID"].toInt64();
    });

    qryDetails.define({.select = kDetails,
                       .key = {"DATA_ID"},
                       .insert = kAddDetail,
                       .update = kUpdateDetail,
                       .remove = kDeleteDetail},
                      FindingDetailFields());
    // As for the finding: a changed criterion names ASCERT_CRITERION alone, and the detail's other
    // three texts stay as stored.
    qryDetails.beforeWrite.add([](const Change& change, Query& statement) {
        if (change.kind == ChangeKind::Update)
            statement.set({{"CHANGED_COLUMNS", changedColumns(change.row, kDetailColumns)}});
    });
    // The details follow the finding's key, which fills :ASCERTAINMENT_ID in their query; that is
    // why DoLoadData sets this parameter on qryFinding only.
    qryDetails.setMaster(&qryFinding, "ASCERTAINMENT_ID");
    // Posting the finding runs its own rules first, so a deadline before the day of identification
    // also stops a new detail from starting.
    qryDetails.beforeInsert.add([this] {
        // A detail names its finding, which must be stored first.
        if (qryFinding.isEditing())
            qryFinding.post();
        // With no finding, or one without a key, the detail would have nothing to belong to. The
        // insert is given up with Abort, which carries no message, unlike the errors of the date
        // checks.
        if (qryFinding.isEmpty() || qryFinding["ASCERTAINMENT_ID"].isNull())
            throw Abort();
    });
    // The pick lists are read-only in either case, so only the two edited data sets remain to be
    // locked.
    if (FReadOnly)
        for (DataSet* edited : {&qryFinding, &qryDetails})
            edited->setReadOnly(true);
}

// Switches whose contact persons are offered by giving qryPersons the other variant of its query
// and reading it again.
void TAuditDataAscertainmentsEditDM::SetResponsibleFromAllClients(bool all)
{
    // Choosing what is already chosen costs no new reading of the list.
    if (all == FAllClients)
        return;
    FAllClients = all;
    // The list is closed before its source is replaced and opened only once the new query has its
    // parameter.
    qryPersons.close();
    qryPersons.setSource({.select = kPersons.variant(all ? 1 : 0)});
    // Only variant 0 names :AUDIT_ID.
    if (!all)
        qryPersons.setParam("AUDIT_ID", FAuditID);
    qryPersons.open();
}

// The parameters are set before the inherited load, and the finding is looked at after it, when
// its row can be there.
void TAuditDataAscertainmentsEditDM::DoLoadData()
{
    for (DataSet* each : {&qryProcesses, &qrySubsidiaries, &qryStructure, &qryPersons, &qryFinding, &qryDetails})
        each->setParam("AUDIT_ID", FAuditID);
    qryFinding.setParam("ASCERTAINMENT_ID", FFindingID);
    TTemplateDBDataModuleUT::DoLoadData();
    // An ID such as 42 must bring a row. With -1 an editable module appends one, which runs the
    // newRow rule above, while a read-only module does neither and shows an empty finding.
    if (FFindingID > 0)
        requireRow(qryFinding);
    else if (!FReadOnly)
        qryFinding.append();
}

void TAuditDataAscertainmentsEditDM::DoSaveData()
{
    // A new finding begins with the first thing entered in it: one that Save finds as it was opened is not stored, nor
    // a detail row started and left blank.
    for (DataSet* edited : {&qryDetails, &qryFinding}) {
        // The details come first, as they hang on the finding. A finding dropped here is never
        // posted, so LastID() stays -1 and the caller can tell that nothing was stored.
        if (edited->isUntouchedNew())
            edited->cancel();
    }
    TTemplateDBDataModuleUT::DoSaveData();
}

// DM is declared before the two actions and so is built before them, as their rules ask it. Both
// actions read the same flag, so exactly one of them is checked at a time.
TAuditDataAscertainmentsEditForm::TAuditDataAscertainmentsEditForm(IAuditDataItem& item, qint64 findingID,
                                                                   bool readOnly)
    : TTemplatePDBSDILayoutControlForm({.Caption = tr("Findings and recommendations") + " - " + item.ShifName(),
                                        .Icon = "finding",
                                        .HelpContext = 201106,
                                        .Size = {152, 0}}),
      DM(item, findingID, readOnly),
      acCurrentClient(this, "acCurrentClient", tr("Current"), "client",
                      {.hint = tr("From current client only"),
                       .run = [this] { SetResponsibleFromAllClients(false); },
                       .enabled = [this] { return !ReadOnly; },
                       .checked = [this] { return !ResponsibleFromAllClients(); }}),
      acAllClients(this, "acAllClients", tr("All"), "users",
                   {.hint = tr("From all clients"),
                    .run = [this] { SetResponsibleFromAllClients(true); },
                    // The other clients' contact persons are for those who may read the clients.
                    .enabled = [this] { return !ReadOnly && VelServices->GetUser().GetACL("Contractors") >= aclRead; },
                    .checked = [this] { return ResponsibleFromAllClients(); }})
{
    // Taken from the module and not from the argument, as the module is also read-only when the
    // engagement is completed.
    ReadOnly = DM.ReadOnly();
    UseDataModule(DM);
    // Close is for the finding that is only shown; one being edited is left by Save or Cancel.
    const Rule shown = [this] { return ReadOnly; };
    acClose.enabledWhen(shown).visibleWhen(shown);
}

// The grid is found by the name BuildLayout gives it, so the two names must change together. Until
// the layout has made the grid the list is empty.
TGridList TAuditDataAscertainmentsEditForm::GetGridList()
{
    auto* details = findChild<DataGrid*>("grDetails");
    return details ? TGridList{{"Ascertainments", tr("Details"), details}} : TGridList{};
}

// Names in the pages are fields of qryFinding, bound by of() at the end, while the details grid
// names its own data set. Captions come from the field labels, including those the module's
// constructor replaced.
Layout TAuditDataAscertainmentsEditForm::BuildLayout()
{
    // A text that fills its page, with its "add to final report" flag beneath. The page's title
    // serves as the caption. Five texts have such a flag; the area manager's response and the
    // corrective measures have none and are laid out directly.
    const auto text = [](const char* field, const char* flag) {
        return Column{Input{field}.memo().noCaption().stretch(1), Input{flag}};
    };
    // The buttons stand outside the tabs, so they stay in view on every page.
    return Column{
        Tabs{Page{tr("General"), Across{"ASCERTAINMENT_CODE", Input{"ASCERTAINMENT_TITLE"}.stretch(1)},
                  // Where the finding stands and by when, on one row, its captions above it as the row has no room
                  // for them beside.
                  Across{Input{"FINDING_STATE"}.captionAbove().stretch(1), Input{"DEADLINE_DATE"}.captionAbove(),
                         Input{"REQUESTED_NEW_DEADLINE"}.captionAbove(), Input{"IDENTIFIED_ON"}.captionAbove(),
                         Input{"ASCERTAINMENT_RISK_LEVEL"}.as(EditorKind::Radio).captionAbove()},
                  // The responsible person shares its half of the row with the choice of whose people are
                  // offered, so that it stands in the second column as the title and the structure do.
                  Across{Input{"AREA_MANAGER_ID"}.stretch(1),
                         Across{Input{"RESPONSIBLE_PERSON_ID"}.stretch(1), ToolBar{acCurrentClient, acAllClients}}
                             .stretch(1)},
                  "PROCESS_ID", Across{Input{"SUBSIDARY_ID"}.stretch(1), Input{"AUDITEE_STRUCTURE_ID"}.stretch(1)},
                  "SHOW_IN_TRACKING_SYSTEM", Stretch{}}
                 .named("lgGeneral"),
             // The finding's text keeps its least room, and its details list takes what the window has beside it.
             Page{tr("Finding"),
                  Splitter{text("ASCERTAINMENT", "ASCERTAINMENT_IN_REPORT").stretch(0),
                           Grid{"grDetails", qryDetails}
                               .columns({GridColumn{"ASCERT_STATE"}.stretch(), GridColumn{"ASCERT_CRITERION"}.stretch(),
                                         GridColumn{"ASCERT_REASON"}.stretch(), GridColumn{"ASCERT_EFFECT"}.stretch()})
                               // As in the paper's list of findings, each text reads whole.
                               .wrapText()
                               .option(&GridOptions::leastLines, 4)
                               .navigator()
                               .caption(tr("Details"))
                               .stretch(1)}
                      .vertical()
                      .stretch(1)}
                 .named("lgFinding"),
             Page{tr("Reviewer's comment"), text("CONTROLLER_COMMENT", "CONTROLLER_COMMENT_IN_REPORT")},
             Page{tr("Conclusion"), text("CONCLUSION", "CONCLUSION_IN_REPORT")},
             Page{tr("Recommendations"), text("RECOMMENDATIONS", "RECOMMENDATIONS_IN_REPORT")},
             Page{tr("Auditee's comment"), text("AUDITEE_COMMENT", "AUDITEE_COMMENT_IN_REPORT")},
             Page{tr("Area manager's response"), Input{"AREA_MANAGER_RESPONSE"}.memo().noCaption().stretch(1)},
             Page{tr("Corrective measures"), Input{"CORRECTIVE_MEASURES"}.memo().noCaption().stretch(1)}}
            .of(qryFinding)
            .stretch(1),
        SaveCancelButtons()};
}

} // namespace quenley
