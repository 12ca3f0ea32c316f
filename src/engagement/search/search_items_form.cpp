/*
 * Looks for a text in one engagement and lists the finds on four tabs: papers, attached files,
 * checklist lines and program lines. Typing Enter, ticking a box or changing the tab ends in
 * Search, which reopens the list of the current tab with the present text and boxes. FTab says
 * which list, grid and key are meant, and a change of tab closes the other lists, so no more than
 * one is open. A modal window serves to choose a paper, which the caller reads from LastID; the
 * other kind is for browsing and frees itself on closing.
 */
#include "engagement/search/search_items_form.h"

#include "core/modules/engagement.h"
#include "core/modules/engagement_elements.h"
#include "core/services/vel_services.h"
#include "engagement/views/popup_menus.h"
#include "methodology/model/item_kinds.h"
#include "platform/grid/grid.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"
#include "platform/widgets/theme/theme.h"
#include "ui/viewers/vel_viewer.h"
#include "util/procs/compression.h"

#include <QCursor>
#include <QKeyEvent>

namespace quenley {
namespace {

// A paper found in several places is one row, with the places listed. The places are gathered by the paper's key
// alone and its columns joined to them afterwards, and each list is sorted by the data set: the server would sort
// records as long as their longest texts may be, which costs more than the search.
const Sql kDocuments{"select I.ITEM_ID, I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_DESC, I.ITEM_TYPE, "
                     "I.ACTUAL_ACCESS_LEVEL as ACCESS_LEVEL, F.FOUND_IN "
                     "from (select ITEM_ID, cast(list(FOUND_IN, ',') as varchar(30)) as FOUND_IN "
                     "from SEARCH_DOCUMENTS(:AUDIT_ID, :SEARCH_STRING, :SEARCH_IN_CODES, :SEARCH_IN_NAMES, "
                     ":SEARCH_IN_DESC, :SEARCH_IN_COMMENTS, :SEARCH_IN_NOTES, :SEARCH_IN_FINDINGS, :SEARCH_IN_TEAMQ, "
                     ":SEARCH_IN_CUSTQ, :SEARCH_IN_REVCOMMENT, :SEARCH_IN_NEXT, :SEARCH_IN_PREV) group by ITEM_ID) F "
                     "join VIEW_USER_AUDIT_CHOOSE_ITEM I on I.ITEM_ID = F.ITEM_ID and I.AUDIT_ID = :AUDIT_ID"};
// Code first, then name, the order that the grids mark on their columns. The files are not sorted
// by it: they have neither field, and their query has an order of its own.
const QString kFoundOrder = "ITEM_SHIF;ITEM_NAME";
// The text typed, in any case, as it stands: a pattern of LIKE would take its "%" and "_" for wildcards.
const Sql kFiles{"select FILE_ID, FILE_NAME, FILE_DESCRIPTION, REFERER_TYPE, REFERER_ID, REFERER_NAME, ITEM_TYPE, "
                 "REFERER_OWNER_NAME, iif(FILE_DATA is null, 0, 1) as HAS_DATA from VIEW_AD_ATTACHED_FILES "
                 "where AUDIT_ID = :AUDIT_ID and (FILE_NAME containing :SEARCH_STRING or FILE_DESCRIPTION containing "
                 ":SEARCH_STRING) order by FILE_NAME, FILE_DESCRIPTION, REFERER_OWNER_NAME"};
// The content is read apart, for one file at a time; the list above learns from HAS_DATA just
// whether there is any, so a search does not fetch the files themselves.
const Sql kFileData{"select FILE_DATA from VIEW_AD_ATTACHED_FILES where AUDIT_ID = :AUDIT_ID and FILE_ID = :FILE_ID"};
const Sql kChecklists{"select ITEM_ID, ITEM_SHIF, ITEM_NAME, ITEM_DESCRIPTION, ITEM_VALUE, ITEM_NOTE, STEPITEM_ID, "
                      "STEPITEM_NAME, FOUND_IN from SEARCH_CHECKLISTS(:AUDIT_ID, :SEARCH_STRING, :CL_SEARCH_IN_CODES, "
                      ":CL_SEARCH_IN_NAMES, :CL_SEARCH_IN_DESC, :CL_SEARCH_IN_NOTES)"};
const Sql kPrograms{"select ITEM_ID, ITEM_SHIF, ITEM_NAME, ITEM_DESCRIPTION, ITEM_NOTE, STEPITEM_ID, STEPITEM_NAME, "
                    "FOUND_IN from SEARCH_PROGRAMS(:AUDIT_ID, :SEARCH_STRING, :PR_SEARCH_IN_CODES, "
                    ":PR_SEARCH_IN_NAMES, :PR_SEARCH_IN_DESC, :PR_SEARCH_IN_NOTES)"};

/// The tab whose list a "Search in" box feeds: the box's name begins with its prefix.
int TabOfSearchIn(const QString& name)
{
    // "CL_SEARCH_IN_NOTES" gives 2 and "SEARCH_IN_NOTES" gives 0. No box leads to 1, as the search
    // in files has no such choices.
    return name.startsWith("CL_") ? 2 : name.startsWith("PR_") ? 3 : 0;
}

std::vector<GridChoice> AccessLevels()
{
    // The grid shows the levels as icons alone, so each level needs an icon that differs from the
    // others.
    return {{aalDenied, QCoreApplication::translate("TAuditAccessLevel", "Denied"), icon("lock")},
            {aalRead, QCoreApplication::translate("TAuditAccessLevel", "Read only"), icon("preview")},
            {aalFull, QCoreApplication::translate("TAuditAccessLevel", "Full access"), icon("edit")},
            {aalController, QCoreApplication::translate("TAuditAccessLevel", "Controller"), icon("permissions")}};
}

std::vector<Choice> ItemKinds()
{
    std::vector<Choice> kinds;
    // The stored value is the kind's ID and the text shown is its name, so a kind added to the
    // factory appears here with no change to this form.
    for (const TStepItemType& kind : StepItemsFactory().Types())
        kinds.push_back({kind.ID(), kind.Name()});
    return kinds;
}

} // namespace

TAuditDataMethodsSearchItems::TAuditDataMethodsSearchItems(IAuditDataMethod& engagement, bool modal,
                                                           const QString& criteria)
    : TTemplateDBForm(
          {.Caption = tr("Search"), .Icon = "search", .HelpContext = 290000, .Size = {110, 34}, .SDIForm = modal},
          nullptr),
      FAuditID(engagement.AuditID()),
      FPapers(engagement),
      FModal(modal),
      acSelect(this, "acSelect", tr("Select"), "apply",
               {.shortcut = "F5",
                .run =
                    [this] {
                        // This is null for a file that belongs to no paper, and the window still
                        // closes with mrOk; the caller has to test LastID as well as the result.
                        LastID = ChosenPaper();
                        Close(mrOk);
                    },
                .enabled = [this] { return CurrentList().isOpen() && !CurrentList().isEmpty(); },
                .visible = [this] { return FModal; },
                .primary = true}),
      acCancelSearch(this, "acCancelSearch", tr("Cancel"), "cancel",
                     {.run =
                          [this] {
                              // Whatever row was current, a cancelled window leaves no paper in
                              // LastID.
                              LastID = Value();
                              Close(mrCancel);
                          },
                      .visible = [this] { return FModal; }}),
      acClose(this, "acClose", tr("Close"), "close",
              {.run = [this] { Close(); }, .visible = [this] { return !FModal; }}),
      acFileOpen(this, "acFileOpen", tr("Open"), "open",
                 {.run = [this] { OpenFile(); },
                  .enabled = [this] { return fbdsFiles.isOpen() && fbdsFiles["HAS_DATA"].toInt() == 1; }}),
      acFileSave(this, "acFileSave", tr("Save to file"), "save",
                 {.run = [this] { SaveFile(); },
                  .enabled = [this] { return fbdsFiles.isOpen() && fbdsFiles["HAS_DATA"].toInt() == 1; }}),
      acFind(this, "acFind", tr("Find"), "search", [this] { Search(); })
{
    // Find, Enter and a change of tab search again; F5 chooses in the modal window.
    WithoutRefresh();
    // The lists are read-only and there is nothing to save, so closing needs no question.
    AskWhenClose = false;
    SaveChanges = false;
    DoNotOpenDatasets = true;
    // A modal window is held by its caller, which reads LastID after it closes, so it must not
    // free itself. The other window has no one who keeps it, as SearchItems shows.
    FreeOnClose = !modal;

    // The access level has no choices here, as the grid gives its column the levels with their
    // icons.
    const std::vector<Field> paperFields{
        Field{"ITEM_ID", FieldType::BigInt}.hidden(),
        Field{"ITEM_SHIF", tr("Code")},
        Field{"ITEM_NAME", tr("Name")},
        Field{"ITEM_DESC", tr("Description")},
        Field{"ITEM_TYPE", tr("Type")}.choices(ItemKinds()),
        Field{"ACCESS_LEVEL", tr("Access"), FieldType::Integer},
    };
    fbdsDocuments.define({.select = kDocuments}, paperFields);
    fbdsFiles.define({.select = kFiles},
                     {Field{"FILE_ID", FieldType::BigInt}.hidden(), Field{"FILE_NAME", tr("Name")},
                      Field{"FILE_DESCRIPTION", tr("Description")}, Field{"REFERER_NAME", tr("Attached to")},
                      Field{"REFERER_OWNER_NAME", tr("Document")},
                      Field{"ITEM_TYPE", tr("Type")}.choices(ItemKinds())});
    // One set of fields serves both lists, since both queries return these columns. ITEM_VALUE
    // comes with the checklists alone and gets no field.
    const std::vector<Field> lineFields{Field{"ITEM_ID", FieldType::BigInt}.hidden(),
                                        Field{"ITEM_SHIF", tr("Code")},
                                        Field{"ITEM_NAME", tr("Name")},
                                        Field{"STEPITEM_NAME", tr("Document")},
                                        Field{"ITEM_NOTE", tr("Note"), FieldType::Memo},
                                        Field{"ITEM_DESCRIPTION", tr("Description")}};
    fbdsChecklists.define({.select = kChecklists}, lineFields);
    fbdsPrograms.define({.select = kPrograms}, lineFields);
    for (DataSet* list : {&fbdsDocuments, &fbdsFiles, &fbdsChecklists, &fbdsPrograms})
        list->setReadOnly(true);
    for (DataSet* list : {&fbdsDocuments, &fbdsChecklists, &fbdsPrograms})
        list->setSort(kFoundOrder);

    // The names are those of the parameters in the queries, because Search passes a box's state
    // under the box's own name. A box renamed here without its query would no longer reach it.
    AddSearchIn("SEARCH_IN_CODES", tr("Codes"), true);
    AddSearchIn("SEARCH_IN_NAMES", tr("Names"), true);
    AddSearchIn("SEARCH_IN_DESC", tr("Descriptions"), true);
    AddSearchIn("SEARCH_IN_COMMENTS", tr("Comments"), false);
    AddSearchIn("SEARCH_IN_NOTES", tr("Notes"), false);
    AddSearchIn("SEARCH_IN_FINDINGS", tr("Findings"), false);
    AddSearchIn("SEARCH_IN_TEAMQ", tr("Issues to discuss with the team"), false);
    AddSearchIn("SEARCH_IN_CUSTQ", tr("Issues to discuss with the client"), false);
    AddSearchIn("SEARCH_IN_REVCOMMENT", tr("Reviewer's comments"), false);
    AddSearchIn("SEARCH_IN_NEXT", tr("Issues for subsequent audit"), false);
    AddSearchIn("SEARCH_IN_PREV", tr("Issues from previous audit"), false);
    AddSearchIn("CL_SEARCH_IN_CODES", tr("Code"), true);
    AddSearchIn("CL_SEARCH_IN_NAMES", tr("Name"), true);
    AddSearchIn("CL_SEARCH_IN_DESC", tr("Description"), true);
    AddSearchIn("CL_SEARCH_IN_NOTES", tr("Note"), false);
    AddSearchIn("PR_SEARCH_IN_CODES", tr("Code"), true);
    AddSearchIn("PR_SEARCH_IN_NAMES", tr("Name"), true);
    AddSearchIn("PR_SEARCH_IN_DESC", tr("Description"), true);
    AddSearchIn("PR_SEARCH_IN_NOTES", tr("Note"), false);

    // The text is in place before AfterConstruction runs the first search, so criteria given by
    // the caller are looked up as the window opens.
    edFilter.setValue(criteria);
    edFilter.installEventFilter(this);
}

CheckEditor& TAuditDataMethodsSearchItems::AddSearchIn(const QString& name, const QString& caption, bool checked)
{
    // The box is made on the heap and held by a pointer, so its address stays the same as more
    // boxes are added. The handlers and the map below keep that address.
    auto& box = *FSearchIn.emplace_back(std::make_unique<CheckEditor>(name, caption));
    box.setValue(checked);
    // Added after the starting value is set, so that value does not set off a search.
    box.changed.add(this, [this, name] {
        // A box of another tab needs no search now: its state is read when that tab is next shown,
        // since showing a tab searches anew.
        if (FTab == TabOfSearchIn(name))
            Search();
    });
    // A description of a question or a procedure is always looked in at first.
    if (name != "CL_SEARCH_IN_DESC" && name != "PR_SEARCH_IN_DESC")
        StoreValue(
            name, [&box] { return box.isChecked() ? QString("1") : QString("0"); },
            [&box](const QString& value) { box.setValue(value == "1"); });
    // Search and BuildLayout find the box through this map; a box missing from it would neither be
    // passed to a query nor be placed in the window.
    FSearchInByName[name] = &box;
    return box;
}

Layout TAuditDataMethodsSearchItems::BuildLayout()
{
    // The lookup with at() throws for an unknown name, so a box has to be made in the constructor
    // before it can be placed here.
    const auto searchIn = [this](std::initializer_list<const char*> names) {
        Across boxes{};
        for (const char* name : names)
            boxes.add(Item{*FSearchInByName.at(name)});
        return boxes;
    };
    // The order of the pages is the meaning of FTab: 0 for papers, 1 for files, 2 for checklists,
    // 3 for programs. TabOfSearchIn, CurrentList, CurrentGrid and ChosenPaper count on it, so a
    // page moved or put in between must be changed there too. The name "tsResults" is what
    // AfterConstruction looks for.
    return Column{
        Across{Item{edFilter}.stretch(1), Button{acFind}},
        Tabs{Page{tr("Documents"),
                  Grid{grDocuments, fbdsDocuments}
                      .columns({GridColumn{"ITEM_SHIF"}.width(80).sorted(Qt::AscendingOrder, 1),
                                GridColumn{"ITEM_NAME"}.stretch().sorted(Qt::AscendingOrder, 2),
                                GridColumn{"ITEM_DESC"}.stretch(), GridColumn{"ITEM_TYPE"}.width(120),
                                GridColumn{"ACCESS_LEVEL"}.choices(AccessLevels()).iconOnly().width(60)})
                      .readOnly()
                      .rowSelect()
                      .remember({})
                      .onActivate([this] {
                          // Activating a row chooses it in the modal window and does nothing in
                          // the other. The test for an empty list is the same that enables
                          // acSelect.
                          if (FModal && !fbdsDocuments.isEmpty())
                              acSelect.trigger();
                      })
                      .onContextMenu([this] { return PaperMenu(grDocuments, fbdsDocuments, "ITEM_ID", {}); })
                      .stretch(1),
                  Group{tr("Search in"),
                        searchIn({"SEARCH_IN_CODES", "SEARCH_IN_NAMES", "SEARCH_IN_DESC", "SEARCH_IN_COMMENTS"}),
                        searchIn({"SEARCH_IN_NOTES", "SEARCH_IN_FINDINGS", "SEARCH_IN_TEAMQ", "SEARCH_IN_CUSTQ"}),
                        searchIn({"SEARCH_IN_REVCOMMENT", "SEARCH_IN_NEXT", "SEARCH_IN_PREV"})}
                      .collapsible()
                      .named("grSearchInDocuments")}
                 .named("tsDocuments"),
             Page{tr("Files"),
                  Grid{grFiles, fbdsFiles}
                      .columns({GridColumn{"FILE_NAME"}.stretch(), GridColumn{"FILE_DESCRIPTION"}.stretch(),
                                GridColumn{"REFERER_NAME"}.stretch()})
                      .readOnly()
                      .rowSelect()
                      .remember({})
                      // A file of a paper or of one of its questions: the paper's menu on its "Attached to".
                      .onContextMenu([this] {
                          // Without a kind of paper, REFERER_ID is the key of something else, such
                          // as a section, and must not be looked up among the papers. Such a file
                          // gets its own two actions wherever it is clicked.
                          if (fbdsFiles.isOpen() && fbdsFiles["ITEM_TYPE"].isNull())
                              return MenuItems{acFileOpen, acFileSave};
                          // For a paper's file the column decides: "Attached to" opens the paper's
                          // menu, and the other columns offer to open or save the file.
                          return PaperMenu(grFiles, fbdsFiles, "REFERER_ID", "REFERER_NAME", {acFileOpen, acFileSave});
                      })
                      .stretch(1),
                  Across{Input{fbdsFiles, "REFERER_OWNER_NAME"}.readOnly(), Input{fbdsFiles, "ITEM_TYPE"}.readOnly()}}
                 .named("tsFiles"),
             Page{tr("Checklists"), LinesGrid(grChecklists, fbdsChecklists),
                  Group{tr("Search in"), searchIn({"CL_SEARCH_IN_CODES", "CL_SEARCH_IN_NAMES", "CL_SEARCH_IN_DESC",
                                                   "CL_SEARCH_IN_NOTES"})}
                      .collapsible()
                      .named("grSearchInChecklists")}
                 .named("tsChecklists"),
             Page{tr("Programs"), LinesGrid(grPrograms, fbdsPrograms),
                  Group{tr("Search in"), searchIn({"PR_SEARCH_IN_CODES", "PR_SEARCH_IN_NAMES", "PR_SEARCH_IN_DESC",
                                                   "PR_SEARCH_IN_NOTES"})}
                      .collapsible()
                      .named("grSearchInPrograms")}
                 .named("tsPrograms")}
            .named("tsResults")
            .stretch(1),
        Buttons{Stretch{}, Button{acSelect}.primary(), acCancelSearch, acClose}};
}

// Builds the grid for the checklists and for the programs, whose lists have the same fields. The
// menu handler captures the grid and the list by reference, so they have to be members of the form
// and not locals of the caller.
Grid TAuditDataMethodsSearchItems::LinesGrid(DataGrid& grid, DataSet& list)
{
    return Grid{grid, list}
        .columns({GridColumn{"ITEM_SHIF"}.width(80).sorted(Qt::AscendingOrder, 1),
                  GridColumn{"ITEM_NAME"}.stretch().sorted(Qt::AscendingOrder, 2),
                  GridColumn{"STEPITEM_NAME"}.stretch(), GridColumn{"ITEM_NOTE"}.stretch(),
                  GridColumn{"ITEM_DESCRIPTION"}.stretch()})
        .readOnly()
        .rowSelect()
        .remember({})
        .onContextMenu([this, &grid, &list] { return PaperMenu(grid, list, "STEPITEM_ID", "STEPITEM_NAME"); })
        .stretch(1);
}

MenuItems TAuditDataMethodsSearchItems::PaperMenu(DataGrid& grid, DataSet& list, const QString& idField,
                                                  const QString& column, MenuItems otherwise)
{
    // An empty column name lets a click anywhere in the row count, as on the papers' tab. With
    // "STEPITEM_NAME" a click on the code or the name of a line gives the other menu instead,
    // which is empty unless the caller passes one.
    const GridColumn* clicked = grid.currentColumn();
    if (!list.isOpen() || list.isEmpty() || list[idField].isNull() ||
        (!column.isEmpty() && (!clicked || clicked->name() != column)))
        return otherwise;
    // The paper's menu is shown here directly, so nothing is left to return. When the paper cannot
    // be got, the result is the same empty list and not the other menu.
    if (IAuditDataItem* paper = FPapers.GetItem(list[idField].toInt64()))
        ShowItemMenu(*paper, QCursor::pos(), &grid, {});
    return {};
}

// The lists open only through Search, which gives them their parameters; the window opens none of them itself.
void TAuditDataMethodsSearchItems::AfterConstruction()
{
    TTemplateDBForm::AfterConstruction();
    // FTab is not read from the tabs but follows this signal; without the connection the searches
    // would stay with one list whatever page is shown.
    if (auto* tabs = findChild<QTabWidget*>("tsResults"))
        connect(tabs, &QTabWidget::currentChanged, this, guarded([this](int tab) { ShowTab(tab); }));
    Search();
}

DataSet& TAuditDataMethodsSearchItems::CurrentList()
{
    // A number other than 1, 2 or 3 means the papers. Qt reports -1 when a tab widget has no
    // current page, and this covers it; CurrentGrid and ChosenPaper fall back in the same way and
    // must stay in step.
    return FTab == 1 ? fbdsFiles : FTab == 2 ? fbdsChecklists : FTab == 3 ? fbdsPrograms : fbdsDocuments;
}

DataGrid& TAuditDataMethodsSearchItems::CurrentGrid()
{
    return FTab == 1 ? grFiles : FTab == 2 ? grChecklists : FTab == 3 ? grPrograms : grDocuments;
}

void TAuditDataMethodsSearchItems::ShowTab(int tab)
{
    // Set before anything else, since CurrentList and Search below both go by it.
    FTab = tab;
    // The lists left behind may hold finds for an earlier text. They are closed and not kept, and
    // a tab shown again is searched with the text that then stands in the box.
    for (DataSet* list : {&fbdsDocuments, &fbdsFiles, &fbdsChecklists, &fbdsPrograms})
        if (list != &CurrentList())
            list->close();
    Search();
}

void TAuditDataMethodsSearchItems::Search()
{
    const QString filter = edFilter.text();
    // A box that holds a filter stands on the info colours, those of the palette in use.
    setPaletteColours(
        edFilter, filter.isEmpty() ? std::function<void(QPalette&)>() : [](QPalette& palette) {
            palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
            palette.setColor(QPalette::Text, palette.color(QPalette::ToolTipText));
        });
    DataSet& list = CurrentList();
    // An empty text over a closed list needs no work. Over an open one the code goes on to close
    // it and stops there, so emptying the box and searching clears the grid.
    if (!list.isOpen() && filter.isEmpty())
        return;
    list.close();
    if (filter.isEmpty())
        return;
    // The text goes in as typed, with no wildcards added or escaped; how it is matched is left to
    // the queries.
    Params params{{"AUDIT_ID", FAuditID}, {"SEARCH_STRING", filter}};
    // The boxes of all tabs are passed, whichever list is opened, so a query is given names that
    // it does not use: the one for files takes just AUDIT_ID and SEARCH_STRING.
    for (const auto& [name, box] : FSearchInByName)
        params.set(name, box->isChecked() ? 1 : 0);
    list.open(params);
    CurrentGrid().setSearchText(filter);
}

// A file or a question stands for the paper that it belongs to; a section's file for none.
Value TAuditDataMethodsSearchItems::ChosenPaper()
{
    switch (FTab) {
    case 1:
        // The kind of paper is tested first, because REFERER_ID is filled for a section's file as
        // well and would pass for the ID of a paper.
        return fbdsFiles["ITEM_TYPE"].isNull() ? Value() : fbdsFiles["REFERER_ID"];
    case 2:
        // ITEM_ID would be the key of the line itself: for question 31 of paper 7 the result has
        // to be 7.
        return fbdsChecklists["STEPITEM_ID"];
    case 3:
        return fbdsPrograms["STEPITEM_ID"];
    default:
        return fbdsDocuments["ITEM_ID"];
    }
}

// Returns the content as it is stored, compressed. OpenFile hands it to a viewer that takes gzip,
// and SaveFile has to unpack it.
QByteArray TAuditDataMethodsSearchItems::CurrentFileContent()
{
    // The view gives only the files of papers that the user may read.
    return IBTransaction.scalar(kFileData, {{"AUDIT_ID", FAuditID}, {"FILE_ID", fbdsFiles["FILE_ID"]}}).toBytes();
}

void TAuditDataMethodsSearchItems::OpenFile()
{
    const QString name = fbdsFiles["FILE_NAME"].toString();
    VelServices->GetViewer().ViewGZipStream(CurrentFileContent(), name, name);
}

void TAuditDataMethodsSearchItems::SaveFile()
{
    const QString path = askSaveFile({.title = tr("Save to file"), .fileName = fbdsFiles["FILE_NAME"].toString()});
    // An empty path means that no file was chosen. Asking comes before reading, so a cancelled
    // dialog costs no query for the content.
    if (path.isEmpty())
        return;
    // The content is read and unpacked before replaceFile is entered, so an exception from either
    // step leaves a file already at that path untouched.
    replaceFile(path, DecompressStream(CurrentFileContent()));
}

bool TAuditDataMethodsSearchItems::eventFilter(QObject* watched, QEvent* event)
{
    // Watches the keys pressed in the filter box, so the user can walk the finds while the focus
    // stays there. Returning true ends the event: neither the box nor the window gets that key.
    if (watched == &edFilter && event->type() == QEvent::KeyPress) {
        DataSet& list = CurrentList();
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
            // Moves the data set and not the grid, so the same two lines serve all four tabs.
            list.previous();
            return true;
        case Qt::Key_Down:
            list.next();
            return true;
        case Qt::Key_Escape:
            // Escape empties the text, and Search then closes the list. As the key stops here, it
            // does not go on to the window, where it could count as a cancel.
            edFilter.setValue(QString());
            Search();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Searches even when the text has not changed, which reads the list anew. Enter is not
            // passed on, so it cannot press a button of the window as well.
            Search();
            return true;
        default:
            break;
        }
    }
    // Other keys and the events of other objects take their usual way, without which nothing could
    // be typed in the box.
    return TTemplateDBForm::eventFilter(watched, event);
}

} // namespace quenley
