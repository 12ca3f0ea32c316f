/*
 * Runs the window that edits one lead schedule item: its workbook, its trial balance level and the
 * financial statement lines chosen for it. The lines sit in a cached dataset that DoCreate opens,
 * so ticks stay in memory until SaveExecute applies them. The workbook changes in the item at
 * once, and editing goes through temporary copies. Saving must run in order: check the level, give
 * a new item its ID, then write dependencies, lines and the remaining settings.
 */
#include "methodology/item_editors/lead_schedule/lead_schedule_form.h"

#include "core/services/vel_services.h"
#include "core/types/captions.h"
#include "methodology/office/template_elements.h"
#include "platform/grid/grid.h"
#include "platform/office/workbook.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"
#include "ui/containers/ole_containers.h"
#include "ui/settings/vel_properties.h"
#include "util/procs/file_procs.h"

#include <QFile>
#include <QFileInfo>

namespace quenley {
namespace {

// Lists all lines of the owner and marks the chosen ones: the left join keeps a line without a
// match and gives it IS_SELECTED 0. The first set of names serves a methodology, the second an
// engagement, where the choice must also match on AUDIT_ID.
const Sql kStatementLines{
    "select I.ITEM_ID as FSITEM_ID, I.ITEM_CODE as FSITEM_CODE, I.ITEM_NAME as FSITEM_NAME, I.ITEM_NO as FSITEM_NO,"
    " I.PARENT_ID, iif(FS.ITEM_ID is null, 0, 1) as IS_SELECTED"
    " from &lines I left join &chosen FS on FS.FSITEM_ID = I.ITEM_ID and FS.ITEM_ID = :ITEM_ID &and_same_audit"
    " where I.&owner = :ID order by I.ITEM_NO, I.ITEM_CODE, I.ITEM_NAME, I.ITEM_ID",
    {{{"lines", "VIEW_AUDIT_ACCOUNT_FSITEMS"},
      {"chosen", "VIEW_IT_LS_FSITEMS"},
      {"and_same_audit", ""},
      {"owner", "STEP_ID"}},
     {{"lines", "VIEW_USER_AUDIT_FS_ITEMS"},
      {"chosen", "VIEW_USER_AS_IT_LS_FSITEMS"},
      {"and_same_audit", "and FS.AUDIT_ID = I.AUDIT_ID"},
      {"owner", "AUDIT_ID"}}}};
// Runs for a changed line. For an engagement it becomes UPDATE_AS_IT_LS_FSITEMS(:ITEM_ID, :ID,
// :FSITEM_ID, :IS_SELECTED); for a methodology the :ID argument drops out.
const Sql kChooseLine{"execute procedure &procedure(:ITEM_ID, &audit :FSITEM_ID, :IS_SELECTED)",
                      {{{"procedure", "UPDATE_IT_LS_FSITEMS"}, {"audit", ""}},
                       {{"procedure", "UPDATE_AS_IT_LS_FSITEMS"}, {"audit", ":ID,"}}}};

/// Removes the file when it goes.
struct TTemporaryFile
{
    explicit TTemporaryFile(const QString& extension) : Path(MakeTempFileName({}, "leadschedule", extension)) {}
    // Does nothing harmful when the file was never written, as with the save target of an edit
    // that was not saved.
    ~TTemporaryFile() { QFile::remove(Path); }
    // Two owners of one path would let the first to go delete the file under the other.
    Q_DISABLE_COPY_MOVE(TTemporaryFile)

    QString Path;
};

} // namespace

// wptSimple has no extension of its own and shares ".xls" with wptXLS. The return after the switch
// also covers a number outside the enum, which a cast could bring in.
QString TAuditStructLeadScheduleForm::WorkbookExtension(TLSWorkingPaperType type)
{
    switch (type) {
    case wptXLSX:
        return ".xlsx";
    case wptXLSM:
        return ".xlsm";
    case wptSimple:
    case wptXLS:
        break;
    }
    return ".xls";
}

// Letter case does not matter and only the last suffix counts: "plan.v2.XlsX" gives wptXLSX. Any
// other suffix, or none, gives wptXLS, so wptSimple never results from a file.
TLSWorkingPaperType TAuditStructLeadScheduleForm::TypeOfFile(const QString& fileName)
{
    const QString extension = QFileInfo(fileName).suffix().toUpper();
    return extension == "XLSX" ? wptXLSX : extension == "XLSM" ? wptXLSM : wptXLS;
}

TAuditStructLeadScheduleForm::TAuditStructLeadScheduleForm(TAuditStructLeadSchedule& item)
    : TTemplateSDIForm(
          {.Caption = ItemEditorCaption(item, item.Name()), .Icon = "table", .HelpContext = 303050, .Size = {100, 36}}),
      FSItems(item.Store().Work()),
      fraGeneral(new TInstance<TAuditMethodFrameStepItemGeneral>()),
      FItem(item),
      fraActivator(new TInstance<TAuditMethodFrameStepItemActivator>(item.Store()))
{
    fraGeneral->setObjectName("fraGeneral");
    fraActivator->setObjectName("fraActivator");
    seTBGroupLevel.setToolTip(tr("0: Main trial balance only, -1 - All trial balances"));

    const bool engagement = item.Store().IsEngagement();
    // IS_SELECTED is the one field that can be edited. The hidden PARENT_ID must stay in the set,
    // because the tree below is built from it.
    FSItems.define({.select = kStatementLines.variant(engagement),
                    .key = {"FSITEM_ID"},
                    .update = kChooseLine.variant(engagement),
                    .cached = true},
                   {Field{"FSITEM_ID", tr("ID"), FieldType::BigInt}.readOnly(),
                    Field{"FSITEM_CODE", tr("Code")}.readOnly(),
                    Field{"FSITEM_NAME", tr("Name"), FieldType::String, 100}.readOnly(),
                    Field{"FSITEM_NO", tr("№"), FieldType::Integer}.readOnly().hidden(),
                    Field{"PARENT_ID", tr("Parent ID"), FieldType::BigInt}.readOnly().hidden(),
                    Field{"IS_SELECTED", tr("Selected"), FieldType::Integer}.boolean()});
    FSItems.setTree("FSITEM_ID", "PARENT_ID");

    // The index of a caption serves as the enum value that ShownType casts back, so the captions
    // must follow the order of TLSWorkingPaperType.
    cbWorkingPaperType.setChoices([] {
        std::vector<Choice> choices;
        const TCaptionTable captions = TCaptions::Of(TLSWorkingPaperType{});
        for (int index = 0; index < captions.Captions.size(); ++index)
            choices.push_back({index, captions.Captions[index]});
        return choices;
    }());

    fraGeneral->edName.changed.add([this] { setWindowTitle(ItemEditorCaption(FItem, fraGeneral->edName.text())); });
    fraGeneral->Load(FItem);
    fraActivator->Load(FItem);
    cbWorkingPaperType.setValue(int(FItem.LSType()));
    seTBGroupLevel.setValue(FItem.LSReportLevel());
}

TAuditStructLeadScheduleForm::~TAuditStructLeadScheduleForm() = default;

Layout TAuditStructLeadScheduleForm::BuildLayout()
{
    const Layout workbook = Across{
        Item{cbWorkingPaperType}.width(30),
        Button{acFileLoad},
        Button{acFileSave},
        Button{acFileEdit},
        Button{acFileClear},
        Stretch{}}.named("lgWorkbook");
    const Layout level =
        Across{seTBGroupLevel, Label{tr("0: Main trial balance only, -1 - All trial balances")}, Stretch{}}.named(
            "lgTBGroupLevel");
    // Lines can be ticked but not added or deleted. A tick is posted to the cached set at once,
    // yet reaches the database only through applyUpdates.
    Grid lines =
        Grid{dgFSItems, FSItems}
            .columns({GridColumn{"FSITEM_NAME"}.width(419).stretch(), GridColumn{"FSITEM_CODE"}.width(73),
                      GridColumn{"IS_SELECTED"}.checkBox().exactWidth(20).titleIcon(icon("check")).postAtOnce()})
            .updateOnly()
            .expanded()
            .searchPanel()
            .navigator()
            .remember({})
            .caption(tr("Financial statement items"));
    return Column{Tabs{Page{tr("General"), Item{fraGeneral}.noCaption().stretch(1)}.named("tsGeneral"),
                       Page{tr("Settings"), workbook, level, lines}.named("tsSettings"),
                       Page{tr("Dependencies"), Item{fraActivator}.noCaption().stretch(1)}.named("tsDependencies")},
                  Buttons{Button{acSave}.primary(), acCancel}};
}

void TAuditStructLeadScheduleForm::DoCreate()
{
    loading = true;
    const bool engagement = FItem.Store().IsEngagement();
    // ID has to fit the variant of the statement: the engagement's ID is compared with AUDIT_ID,
    // the structure's with STEP_ID. ITEM_ID is the item's present one, which SaveExecute replaces
    // for a new item.
    FSItems.open({{"ITEM_ID", FItem.ID()}, {"ID", engagement ? FItem.Store().AuditID() : FItem.Store().StructureID()}});
    loading = false;
}

// An empty combo falls back to the type the item already has, so saving then leaves that type
// unchanged.
TLSWorkingPaperType TAuditStructLeadScheduleForm::ShownType() const
{
    const Value shown = cbWorkingPaperType.value();
    return shown.isNull() ? FItem.LSType() : TLSWorkingPaperType(shown.toInt());
}

void TAuditStructLeadScheduleForm::FileLoad()
{
    const QString fileName =
        askOpenFile({.filter = tr("Excel Workbook (*.xlsx)|*.xlsx|Excel Macro-Enabled Workbook (*.xlsm)|*.xlsm|"
                                  "Excel 97-2003 Workbook (*.xls)|*.xls")});
    if (fileName.isEmpty())
        return;
    FItem.LoadFromFile(fileName);
    // The shown type follows the loaded file, replacing any earlier choice. The item itself gets
    // the type only in SaveExecute.
    cbWorkingPaperType.setValue(int(TypeOfFile(fileName)));
}

void TAuditStructLeadScheduleForm::FileSave()
{
    const TLSWorkingPaperType type = ShownType();
    const QString filter = type == wptXLSX   ? tr("Excel Workbook (*.xlsx)|*.xlsx")
                           : type == wptXLSM ? tr("Excel Macro-Enabled Workbook (*.xlsm)|*.xlsm")
                                             : tr("Excel 97-2003 Workbook (*.xls)|*.xls");
    // WorkbookExtension gives a leading dot, which the request does not take: ".xlsm" becomes
    // "xlsm".
    const QString fileName = askSaveFile({.filter = filter, .extension = WorkbookExtension(type).mid(1)});
    if (!fileName.isEmpty())
        FItem.SaveToFile(fileName);
}

void TAuditStructLeadScheduleForm::FileEdit()
{
    if (!FItem.HasFile())
        return;
    // The copies are named by the type shown in the window, even when it has not been saved to the
    // item yet.
    const QString extension = WorkbookExtension(ShownType());
    const TTemporaryFile copy(extension);
    const TTemporaryFile saved(extension);
    FItem.SaveToFile(copy.Path);
    // Any method other than the container opens the copy in the desktop's program. The user then
    // confirms when it is closed, and the copy must exist until its bytes are read back.
    if (AppProperties().FileProperties.SpreadsheetOptions.EditMethod != emOleContainer) {
        ShellOpenFile(copy.Path);
        showInformation(tr("Continue after closing file."));
        if (confirm(tr("Save changes?")))
            FItem.LoadFromFile(copy.Path);
        return;
    }
    // Saving in the container writes to the second file, from which the item takes its content.
    // The callbacks refer to both temporary files, so they may run only before this function
    // returns.
    VelServices->GetOleContainers().OpenExcel(
        copy.Path, FItem.Name(),
        [&](Workbook& workbook) {
            workbook.saveAs(saved.Path);
            FItem.LoadFromFile(saved.Path);
        },
        [&](Workbook& workbook) { LoadAddInTemplates(dynamic_cast<IOfficeTemplatesAddIn*>(&workbook), copy.Path); },
        false);
}

void TAuditStructLeadScheduleForm::FileClear()
{
    if (confirm(tr("Clear data?")))
        FItem.ClearData();
}

void TAuditStructLeadScheduleForm::SaveExecute()
{
    // A level outside its range is refused here, before anything is written.
    seTBGroupLevel.confirm();
    SaveScope save(FItem.Store().Work());
    fraGeneral->Save(FItem);
    // A line still being edited is not yet among the cached updates, so without the post its tick
    // would be missed.
    if (FSItems.isEditing())
        FSItems.post();
    // Gives a new item its ID, which the steps below need. The type and level are set after this,
    // so the save at the end is needed as well.
    if (!FItem.Persist() || FItem.ID() < 0)
        FItem.Save();
    fraActivator->Save();
    FItem.SetLSType(ShownType());
    // An empty level is stored as 0, the main trial balance only.
    FItem.SetLSReportLevel(seTBGroupLevel.value().isNull() ? 0 : int(seTBGroupLevel.value().toInt64()));
    // The lines are stored under the item's ID, which a new item has only now.
    FSItems.setParam("ITEM_ID", FItem.ID());
    // Has to follow setParam, or the choices of a new item would go out under the ID it had when
    // the window opened.
    FSItems.applyUpdates();
    FItem.Save();
    // The window closes last, so an exception in any step above leaves it open with the edits.
    Close(mrOk);
}

} // namespace quenley
