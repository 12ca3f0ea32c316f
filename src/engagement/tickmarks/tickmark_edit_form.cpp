/*
 * Edits one tickmark together with its linked papers and attached files, all inside a single
 * transaction that is committed on save and rolled back on cancel. The data module owns that
 * transaction and lends it to the modules of links and files. Links and files need a stored
 * tickmark with a folder, so the form has EnsurePosted write a new one before it leaves the first
 * tab or adds a link. Posting draws the ID, writes the row and lets AfterPost pass the ID and
 * folder on. The two derived modules differ in their insert statement and its extra parameters.
 */
#include "engagement/tickmarks/tickmark_edit_form.h"

#include "core/database/vel_dm.h"
#include "engagement/tickmarks/select_items_form.h"
#include "engagement/tickmarks/tickmarks_dm.h"
#include "platform/data/changed_columns.h"
#include "platform/data/required_row.h"
#include "platform/system/error.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/layout/layout_view.h"
#include "platform/widgets/messages.h"

#include <QTabBar>
#include <QTabWidget>

namespace quenley {

std::vector<Field> TickmarkFields(const QString& symbolsLabel);

namespace {

// The left join keeps a tickmark whose creator is not found. Each name part carries its own space
// and is dropped whole when null: 'Ann', null, 'Lee' gives 'Ann Lee' with one space, since null ||
// ' ' is null.
const Sql kOneTickmark{
    "select t.TICKMARK_ID, t.TICKMARK_SYMBOLS, t.TICKMARK_CODE, t.TICKMARK_DESCRIPTION, t.TICKMARK_TEXT, "
    "e.SIGN_INITIALS, coalesce(e.EMPLOYEE_FIRSTNAME || ' ', '') || coalesce(e.EMPLOYEE_MIDDLENAME || ' ', '') || "
    "coalesce(e.EMPLOYEE_LASTNAME, '') as EMPLOYEE_NAME, t.FOLDER_ID "
    "from VIEW_USER_AUDIT_TICKMARKS t left join VIEW_EMPLOYEE_AUDIT e on e.EMPLOYEE_ID = t.CREATED_BY "
    "where t.TICKMARK_ID = :TICKMARK_ID and t.AUDIT_ID = :AUDIT_ID"};
// Names what the editor changed, so that a colleague's change of the other, stored while it stood open, is kept.
const Sql kUpdate{"execute procedure UPDATE_AD_TICKMARKS(:TICKMARK_ID, :AUDIT_ID, :TICKMARK_SYMBOLS, :TICKMARK_TEXT, "
                  ":CHANGED_COLUMNS)"};
const Sql kDelete{"execute procedure DELETE_AD_TICKMARKS(:TICKMARK_ID, :AUDIT_ID)"};
const Sql kInsertStepItem{"execute procedure ADD_AD_AUDIT_STEP_ITEMS_TM(:TICKMARK_ID, :ITEM_ID, :AUDIT_ID, "
                          ":TICKMARK_SYMBOLS, :TICKMARK_TEXT)"};
const Sql kInsertLeadSchedule{"execute procedure ADD_AD_IT_LEADSCHEDULE_TM(:TICKMARK_ID, :ITEM_ID, :AUDIT_ID, "
                              ":ACCOUNT_ID, :ACCOUNT_VALUE, :TICKMARK_SYMBOLS, :TICKMARK_TEXT)"};
const Sql kNomTickmarks{"select TICKMARK_SYMBOLS, TICKMARK_CODE, TICKMARK_DESCRIPTION from VIEW_NOM_TICKMARKS "
                        "order by TICKMARK_CODE"};
// RDB$DATABASE has exactly one row, so the select draws one key.
const Sql kNewID{"select NEXT_KEY('GEN_AD_TICKMARKS_ID', 1) from RDB$DATABASE"};

} // namespace

// An ID below 1 means a new tickmark. FIsNew keeps that answer after beforePost has put a drawn ID
// in FTickmarkID, so the two must not be taken for each other.
TAuditDataTickmarksEditDM::TAuditDataTickmarksEditDM(IAuditDataMethod& method, qint64 tickmarkID, const Sql& insert)
    : FBTransaction(VelDM->cnVel),
      mtTickmarks(FBTransaction),
      mtNomTickmarks(FBTransaction),
      FMethod(method),
      FTickmarkID(tickmarkID),
      FIsNew(tickmarkID < 1),
      FRefItemsDM(&FBTransaction),
      FAttachmentsDM(&FBTransaction)
{
    mtNomTickmarks.define({.select = kNomTickmarks},
                          {Field{"TICKMARK_SYMBOLS", tr("Symbols"), FieldType::String, 3},
                           Field{"TICKMARK_CODE", tr("Code"), FieldType::String, 10},
                           Field{"TICKMARK_DESCRIPTION", tr("Description"), FieldType::String, 255}});
    std::vector<Field> fields = TickmarkFields(tr("Tickmark"));
    // Index 1 must be the symbols field in what TickmarkFields returns; a change of order there
    // would put the lookup on another field.
    fields[1].lookup(mtNomTickmarks, "TICKMARK_SYMBOLS", "TICKMARK_SYMBOLS",
                     {"TICKMARK_SYMBOLS", "TICKMARK_CODE", "TICKMARK_DESCRIPTION"});
    mtTickmarks.define(
        {.select = kOneTickmark, .key = {"TICKMARK_ID"}, .insert = insert, .update = kUpdate, .remove = kDelete},
        std::move(fields));
    // A new tickmark draws its ID before it is written, so that the row, its links and the read after the post agree.
    mtTickmarks.beforePost.add([this] {
        // The second test keeps an ID once drawn, so a repeated post of the same new row does not
        // draw another.
        if (mtTickmarks.state() != DataSet::State::Insert || FTickmarkID >= 1)
            return;
        FTickmarkID = FBTransaction.scalar(kNewID).toInt64();
        mtTickmarks.set("TICKMARK_ID", FTickmarkID);
    });
    // Runs for inserts, updates and deletes alike. The derived module's parameters come first,
    // then the shared ones are set over them. The text is cut to 4096 characters, and the list of
    // changed columns goes with updates only.
    mtTickmarks.beforeWrite.add([this](const Change& change, Query& statement) {
        Params params = InsertParams();
        params.set("TICKMARK_ID", FTickmarkID);
        params.set("AUDIT_ID", FMethod.AuditID());
        params.set("TICKMARK_TEXT", Value::textOrNull(change.row["TICKMARK_TEXT"].toString().left(4096)));
        if (change.kind == ChangeKind::Update)
            params.set("CHANGED_COLUMNS", changedColumns(change.row, {"TICKMARK_SYMBOLS", "TICKMARK_TEXT"}));
        statement.set(params);
    });
    mtTickmarks.afterPost.add([this] { AfterPost(); });
    FRefItemsDM.SetMethod(&method);
    FAttachmentsDM.SetMethod(&method);
}

TAuditDataTickmarksEditDM::~TAuditDataTickmarksEditDM()
{
    // An exception that left the destructor would end the program.
    try {
        CloseDataSets();
    } catch (const std::exception&) {
        // What was not saved goes with the transaction.
    }
}

void TAuditDataTickmarksEditDM::OpenDataSets()
{
    if (!FBTransaction.isActive())
        FBTransaction.start();
    mtNomTickmarks.open();
    // For a new tickmark not yet posted the ID is below 1, no row is expected, and one is
    // appended. An existing tickmark must be found, which requireRow checks.
    mtTickmarks.open({{"TICKMARK_ID", FTickmarkID}, {"AUDIT_ID", FMethod.AuditID()}});
    if (!FIsNew)
        requireRow(mtTickmarks);
    else if (mtTickmarks.isEmpty())
        mtTickmarks.append();
    // With no ID drawn yet the links get a null key; once a post has drawn 57, say, opening again
    // passes 57.
    FRefItemsDM.SetTickmarkID(FIsNew && FTickmarkID < 1 ? Value() : Value(FTickmarkID));
    FAttachmentsDM.SetFolderID(mtTickmarks["FOLDER_ID"]);
}

void TAuditDataTickmarksEditDM::AfterPost()
{
    // The data set was opened with the old ID, -1 for instance, so the parameter must change
    // before refreshRow, which would otherwise look for the wrong row. The refresh brings the
    // FOLDER_ID that the attachments need.
    mtTickmarks.setParam("TICKMARK_ID", FTickmarkID);
    FRefItemsDM.SetTickmarkID(FTickmarkID);
    try {
        mtTickmarks.refreshRow();
    } catch (const Error&) {
        // The row keeps what it had; its folder comes with the next read.
    }
    if (mtTickmarks["FOLDER_ID"] != FAttachmentsDM.FolderID())
        FAttachmentsDM.SetFolderID(mtTickmarks["FOLDER_ID"]);
}

// A folder marks the tickmark as stored, and later edits then stay pending. Without one the row is
// posted, provided it has a symbol. False means that nothing may be attached yet.
bool TAuditDataTickmarksEditDM::EnsurePosted()
{
    if (!mtTickmarks.isOpen())
        return false;
    if (!mtTickmarks["FOLDER_ID"].isNull())
        return true;
    if (mtTickmarks["TICKMARK_SYMBOLS"].toString().isEmpty())
        return false;
    mtTickmarks.post();
    return true;
}

void TAuditDataTickmarksEditDM::SaveChanges()
{
    // Post comes before commit, or the values still being edited would miss the transaction.
    if (mtTickmarks.isEditing())
        mtTickmarks.post();
    if (FBTransaction.isActive())
        FBTransaction.commit();
}

void TAuditDataTickmarksEditDM::CancelChanges()
{
    if (mtTickmarks.isEditing())
        mtTickmarks.cancel();
    // This also takes back a new tickmark that EnsurePosted wrote, with the links added since.
    if (FBTransaction.isActive())
        FBTransaction.rollback();
}

// Rolls back whatever is still active, so a save must have committed before. Both UnloadData and
// the destructor come here.
void TAuditDataTickmarksEditDM::CloseDataSets()
{
    FAttachmentsDM.CloseDataSets();
    mtTickmarks.close();
    mtNomTickmarks.close();
    if (FBTransaction.isActive())
        FBTransaction.rollback();
}

// The module of links is not told; the form's add and remove actions test FReadOnly themselves.
void TAuditDataTickmarksEditDM::SetReadOnly(bool readOnly)
{
    mtTickmarks.setReadOnly(readOnly);
    FAttachmentsDM.SetReadOnly(readOnly);
}

TAuditDataTickmarksEditStepItemDM::TAuditDataTickmarksEditStepItemDM(IAuditDataMethod& method, qint64 itemID,
                                                                     qint64 tickmarkID)
    : TAuditDataTickmarksEditDM(method, tickmarkID, kInsertStepItem), FItemID(itemID)
{
}

TAuditDataTickmarksEditLeadScheduleDM::TAuditDataTickmarksEditLeadScheduleDM(IAuditDataMethod& method, qint64 itemID,
                                                                             qint64 accountID, int accountValue,
                                                                             qint64 tickmarkID)
    : TAuditDataTickmarksEditDM(method, tickmarkID, kInsertLeadSchedule),
      FItemID(itemID),
      FAccountID(accountID),
      FAccountValue(accountValue)
{
}

Params TAuditDataTickmarksEditLeadScheduleDM::InsertParams() const
{
    return {{"ITEM_ID", FItemID}, {"ACCOUNT_ID", FAccountID}, {"ACCOUNT_VALUE", qint64(FAccountValue)}};
}

// The base class is initialised before FDM takes the pointer over, so the caption can still ask
// dm. FReadOnly reads FDM and must be initialised after it.
TAuditDataTickmarksEditForm::TAuditDataTickmarksEditForm(std::unique_ptr<TAuditDataTickmarksEditDM> dm, bool readOnly)
    : TTemplatePDBSDIForm({.Caption = readOnly      ? tr("Tickmark details")
                                      : dm->IsNew() ? tr("Add tickmark")
                                                    : tr("Edit tickmark"),
                           .Icon = "tickmark",
                           .HelpContext = 211122,
                           // Wide enough for every column of the linked papers, their state included.
                           .Size = {120, 30}}),
      acAddRef(this, "acAddRef", tr("Add"), "add",
               {.hint = tr("Link working papers"),
                .run = [this] { AddRefs(TAuditDataSelectItemsForm::SelectItems(FDM->Method())); },
                .enabled = [this] { return !FReadOnly && HasSymbol(); }}),
      acRemoveRef(this, "acRemoveRef", tr("Remove"), "remove",
                  {.hint = tr("Remove the links of the selected working papers"),
                   .run = [this] { RemoveRefs(); },
                   .enabled = [this] { return !FReadOnly && FDM->RefItemsDM().MayRemoveCurrent(); }}),
      FDM(std::move(dm)),
      FReadOnly(readOnly || FDM->Method().Completed()),
      fraRefItems(FDM->RefItemsDM()),
      fraAttachments(FDM->AttachmentsDM())
{
    // Links and files are written in the tickmark's transaction as they are added or removed.
    TrackChanges({&FDM->mtTickmarks}, {&FDM->FBTransaction});
    // AddTickmark reads the ID from the module after ShowModal returns, so closing must not
    // destroy the form.
    FreeOnClose = false;
    if (FReadOnly) {
        ReadOnly = true;
        SaveChanges = false;
        AskWhenClose = false;
        FDM->SetReadOnly(true);
    }
}

TAuditDataTickmarksEditForm::~TAuditDataTickmarksEditForm() = default;

Layout TAuditDataTickmarksEditForm::BuildLayout()
{
    // The text and the details share the height, which the user can move.
    return Column{Across{Input{"TICKMARK_SYMBOLS"}.caption(tr("&Tickmark")).width(40), "SIGN_INITIALS"},
                  Splitter{Input{"TICKMARK_TEXT"}.caption(tr("T&ext")).as(EditorKind::Memo).lines(5),
                           Tabs{Page{tr("&References"), ToolBar{acAddRef, acRemoveRef}, Layout(fraRefItems)}.flush(),
                                Page{tr("&Attachments"), Layout(fraAttachments)}.flush()}
                               .named("lgDetails")}
                      .vertical()
                      .named("spDetails"),
                  SaveCancelButtons()}
        .of(FDM->mtTickmarks);
}

void TAuditDataTickmarksEditForm::AfterConstruction()
{
    TTemplatePDBSDIForm::AfterConstruction();
    lgDetails = dynamic_cast<QTabWidget*>(LayoutControl().item("lgDetails").widget());
    if (lgDetails)
        connect(lgDetails, &QTabWidget::currentChanged, this, [this](int index) { DetailsTabChanging(index); });
}

void TAuditDataTickmarksEditForm::DetailsTabChanging(int index)
{
    guard([&] {
        if (index == FDetailsIndex)
            return;
        // The tickmark and its folder must exist before links or files are added to it.
        if (!FReadOnly && !FDM->EnsurePosted()) {
            // The tab has already changed when the signal arrives, so a refusal switches back:
            // from tab 0 to 1 without a symbol returns to 0. The blocker keeps that switch from
            // calling this handler again.
            const QSignalBlocker quiet(lgDetails);
            lgDetails->setCurrentIndex(FDetailsIndex);
            return;
        }
        FDetailsIndex = index;
    });
}

bool TAuditDataTickmarksEditForm::HasSymbol() const
{
    return FDM->mtTickmarks.isOpen() && !FDM->mtTickmarks["TICKMARK_SYMBOLS"].toString().isEmpty();
}

void TAuditDataTickmarksEditForm::DoLoadData()
{
    FDM->OpenDataSets();
}

void TAuditDataTickmarksEditForm::DoSaveData()
{
    FDM->SaveChanges();
}

void TAuditDataTickmarksEditForm::UnloadData()
{
    // Saving or cancelling comes first, as CloseDataSets would roll back pending work.
    if (IsSaving())
        FocusingOnError([this] { SaveData(); });
    else
        FDM->CancelChanges();
    FDM->CloseDataSets();
}

Value TAuditDataTickmarksEditForm::AddTickmark()
{
    if (ShowModal() != mrOk)
        return {};
    return FDM->TickmarkID();
}

void TAuditDataTickmarksEditForm::AddRefs(const std::vector<qint64>& itemIDs)
{
    // The empty test stands first, so choosing no papers does not store a new tickmark.
    if (itemIDs.empty() || !FDM->EnsurePosted())
        return;
    FDM->RefItemsDM().AddItems(itemIDs);
}

void TAuditDataTickmarksEditForm::RemoveRefs()
{
    if (!confirm(tr("Remove link?")))
        return;
    if (const std::vector<qint64> ids = fraRefItems.GetSelectedIDs(); !ids.empty())
        FDM->RefItemsDM().RemoveItems(ids);
}

} // namespace quenley
