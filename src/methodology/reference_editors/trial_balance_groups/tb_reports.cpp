/*
 * Keeps the tree of trial balance groups under a single root, edits it in a form, stores it
 * through database procedures and carries it to and from nested XML elements. Opening the data set
 * makes sure that a root exists, and the form and the XML code build on that. New groups from
 * either side go through Add, which numbers them among their siblings; before changes are applied
 * the gaps in those numbers are closed, and Write then stores one changed row at a time.
 */
#include "methodology/reference_editors/trial_balance_groups/tb_reports.h"

#include "core/types/captions.h"
#include "core/types/pick_lists.h"
#include "methodology/reference_editors/shape/reference_list_editor.h"
#include "methodology/xml/accounts.h"
#include "platform/widgets/messages.h"

namespace quenley {
namespace {

// The statements below are written once and filled in from one of these two sets, so a placeholder
// added to a statement needs a value in both.
const Macros kInMethod{{"view", "VIEW_AUDIT_TB_REPORTS"},
                       {"update", "UPDATE_AUDIT_TB_REPORTS"},
                       {"delete", "DELETE_AUDIT_TB_REPORTS"},
                       {"idparam", ""}};
// The deletion takes a second argument here: its list becomes (:ITEM_ID , :ROOT_ID), while in the
// other set idparam is empty and the ID stands alone.
const Macros kInAudit{{"view", "VIEW_USER_AS_AUDIT_TB_REPORTS"},
                      {"update", "UPDATE_AS_AUDIT_TB_REPORTS"},
                      {"delete", "DELETE_AS_AUDIT_TB_REPORTS"},
                      {"idparam", ", :ROOT_ID"}};
const Sql kGroups{"select ITEM_ID, PARENT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE from %view% where %root% = :ROOT_ID "
                  "order by ITEM_NO, ITEM_NAME, ITEM_ID",
                  BothModes(kInMethod, kInAudit)};
const Sql kUpdateGroup{"execute procedure %update% (:ITEM_ID, :PARENT_ID, :ROOT_ID, :ITEM_NO, :ITEM_NAME, :CHILD_TYPE)",
                       BothModes(kInMethod, kInAudit)};
const Sql kDeleteGroup{"execute procedure %delete% (:ITEM_ID %idparam%)", BothModes(kInMethod, kInAudit)};
constexpr char kGenerator[] = "GEN_AUDIT_TB_REPORTS_ID";
// All of them, where the engagement's common data know only the first.
const Sql kSubsidiaries{"select CONTRACTOR_NAME from VIEW_USER_AUDIT_CONTRACTORS where AUDIT_ID = :AUDIT_ID "
                        "and IS_SUBSIDIARY = 1 order by CONTRACTOR_NAME"};

// The actions work on the current row of the tree. The list and its data module must outlive the
// form, which refers to the module directly.
class TAuditStructTBReportsEdit : public TReferenceListEditor
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructTBReportsEdit)

public:
    explicit TAuditStructTBReportsEdit(TAuditTBReports& list)
        : TReferenceListEditor(
              list, {.Caption = tr("Trial balance groups"), .Icon = "tree", .HelpContext = 302203, .Size = {70, 28}}),
          DM(list.Data()),
          acGroupAdd(this, "acGroupAdd", tr("Add"), "add", {.run = [this] { AddGroup(); }, .enabled = MayChange()}),
          acGroupRename(this, "acGroupRename", tr("Rename"), "rename",
                        {.run = [this] { RenameGroup(); }, .enabled = MayChange()}),
          // The root has no parent to be taken from.
          acGroupDelete(this, "acGroupDelete", tr("Delete"), "delete",
                        {.run = [this] { DeleteGroup(); },
                         .enabled = [this] { return MayChange()() && !DM.Groups["PARENT_ID"].isNull(); }}),
          // An engagement's groups can take its client's subsidiaries.
          acAddSubsidiaries(this, "acAddSubsidiaries", tr("Add subsidiaries"), "client",
                            {.run = [this] { AddSubsidiaries(); },
                             .enabled = MayChange(),
                             .visible = [this] { return DM.IsAudit(); }})
    {
        const QStringList captions = TCaptions::Of(sctNone).Captions;
        static const char* const names[]{"acGroupSetNone", "acGroupSetSeries", "acGroupSetSubset",
                                         "acGroupSetAccumulative"};
        // The index does three jobs: it picks the action's name, its caption and the CHILD_TYPE
        // that is stored. The captions must therefore stand in the order of the type values, and
        // there may be no more of them than there are names.
        for (int type = 0; type < captions.size(); ++type)
            FTypes.push_back(std::make_unique<Action>(
                this, names[type], captions[type], "tree",
                ActionOptions{.run = [this, type] { DM.Groups.set("CHILD_TYPE", type); },
                              .enabled = MayChange(),
                              .checked = [this, type] { return DM.Groups["CHILD_TYPE"].orElse(0).toInt() == type; }}));
    }

protected:
    Layout Content() override
    {
        MenuItems menu{acGroupAdd, acGroupRename, acGroupDelete, Separator{}};
        MenuItems types;
        for (const auto& type : FTypes)
            types.emplace_back(*type);
        menu.emplace_back(SubMenu{tr("Subreports"), {}, types});
        return Column{ToolBar{acAddSubsidiaries, acGroupAdd, acGroupRename, acGroupDelete},
                      Grid{"tvGroups", DM.Groups} // A group's name wears the picture of how its subgroups make it up.
                          .columns({GridColumn{"ITEM_NAME"}.stretch().style([](const Row& group, CellStyle& style) {
                                        // An empty type counts as 0, so a group without one still
                                        // gets a picture.
                                        style.icon = IconOf(TTBSubitemChildType(group["CHILD_TYPE"].orElse(0).toInt()));
                                    }),
                                    "CHILD_TYPE"})
                          .expanded()
                          .unsortable()
                          .readOnly()
                          .rowSelect()
                          .contextMenu(menu)};
    }

private:
    /// A group is chosen, in a tree that the user may change.
    Rule MayChange()
    {
        // Evaluated each time an action asks, since both the read-only state and the current row
        // can change while the form is open.
        return [this] { return !DM.Groups.isReadOnly() && DM.Groups.currentId() != kNoRow; };
    }

    void AddGroup()
    {
        // No value means that the question was cancelled, which ends quietly. An empty text means
        // that it was confirmed without a name, which is an error.
        const std::optional<QString> name = askText(tr("Add group"), tr("Name"));
        if (!name)
            return;
        if (name->isEmpty())
            throw Error(tr("No name given."));
        DM.Groups.moveTo(DM.Add(DM.Groups.currentId(), *name, sctNone));
    }

    void RenameGroup()
    {
        if (const std::optional<QString> name = askText(tr("Rename group"), tr("Name"), DM.Groups.text("ITEM_NAME")))
            DM.Groups.update(DM.Groups.currentId(), {{"ITEM_NAME", *name}});
    }

    void DeleteGroup()
    {
        // The question names the chosen group alone, but Remove takes the groups below it as well.
        if (confirm(tr("Delete group %1?").arg(DM.Groups.text("ITEM_NAME"))))
            DM.Remove(DM.Groups.currentId());
    }

    void AddSubsidiaries()
    {
        if (!confirm(tr("Add subsidiaries as subreports?")))
            return;
        QStringList names;
        // The names are collected first, so the query has been read to its end before the tree
        // starts to change.
        for (const Query& row : DM.Store.Work().query(kSubsidiaries, DM.Store.Scoped()))
            names << row["CONTRACTOR_NAME"].toString();
        // Remembered once, so that the subsidiaries become siblings under the same group even if
        // adding a row moves the current one. It is also the row to return to at the end.
        const RowId parent = DM.Groups.currentId();
        for (const QString& name : names)
            DM.Add(parent, name, sctNone);
        DM.Groups.moveTo(parent);
    }

    TAuditStructTBReportsDM& DM;
    Action acGroupAdd;
    Action acGroupRename;
    Action acGroupDelete;
    Action acAddSubsidiaries;
    // Held by pointer so that the actions keep their addresses while the vector grows.
    std::vector<std::unique_ptr<Action>> FTypes;
};

} // namespace

TAuditStructTBReportsDM::TAuditStructTBReportsDM(TMethodStore& store) : TReferenceListDM(store)
{
    Groups.define({.select = store.Text(kGroups),
                   .key = {"ITEM_ID", kGenerator},
                   .write = [this](const Change& change) { Write(change); },
                   .cached = true},
                  {Field{"ITEM_ID"}.hidden(), Field{"PARENT_ID"}.hidden(), Field{"ITEM_NO"}.hidden(),
                   Field{"ITEM_NAME", tr("Name")},
                   Field{"CHILD_TYPE", tr("Type")}
                       .choicesFrom(TCaptions::Of(sctNone).Captions)
                       .onGetText([](const Row&, const Value& value) {
                           // A group of type sctNone shows an empty cell instead of that type's
                           // caption. An empty value counts as 0.
                           return value.orElse(0).toInt() == sctNone ? QString()
                                                                     : CaptionOf(TTBSubitemChildType(value.toInt()));
                       })
                       .initially(0)});
    Groups.setTree("ITEM_ID", "PARENT_ID");
    Groups.setSort("ITEM_NO");
    // Runs after the rows are there, because Root searches them before it decides to add one.
    Groups.afterOpen.add([this] { Root(); });
}

// The root is known only by its empty PARENT_ID. A new one is appended without that field, so the
// next call finds it again and adds no second. It then counts as an inserted row, which the XML
// import asks about.
RowId TAuditStructTBReportsDM::Root()
{
    for (const Row& group : Groups.allRows())
        if (group["PARENT_ID"].isNull())
            return group.id();
    return Groups.append({{"ITEM_ID", Store.NextID(kGenerator)},
                          {"ITEM_NO", 0},
                          {"ITEM_NAME", tr("Trial balance")},
                          {"CHILD_TYPE", sctNone}});
}

// Takes the number after the highest among the siblings: the first child gets 0, and after 0, 1
// and 4 comes 5. A negative ID draws the next one from the generator; any other, 0 included, is
// used as given. The parent must be an existing row, as its ITEM_ID is copied into the new group.
// Names are cut to 60 characters.
RowId TAuditStructTBReportsDM::Add(RowId parent, const QString& name, int childType, qint64 id)
{
    int last = -1;
    for (const Row& child : Groups.childrenOf(parent))
        last = std::max(last, child["ITEM_NO"].orElse(0).toInt());
    return Groups.append({{"ITEM_ID", id < 0 ? Store.NextID(kGenerator) : id},
                          {"PARENT_ID", Groups.row(parent)["ITEM_ID"]},
                          {"ITEM_NO", last + 1},
                          {"ITEM_NAME", name.left(60)},
                          {"CHILD_TYPE", childType}});
}

// The rows below are listed before the first removal and then taken in reverse, so that subgroups
// go before the group that holds them. With B, C under B, and D below the group, the order is D,
// C, B and last the group itself.
void TAuditStructTBReportsDM::Remove(RowId group)
{
    std::vector<Row> doomed = Groups.descendantsOf(group);
    std::ranges::reverse(doomed);
    for (const Row& row : doomed)
        Groups.remove(row.id());
    Groups.remove(group);
}

// Posts a row still being edited, then numbers the children of each group from 0 without gaps.
// Their order stays the same, and the root's own number is not touched.
void TAuditStructTBReportsDM::BeforeApply()
{
    Groups.post();
    for (const Row& group : Groups.descendantsOf(kNoRow)) {
        int no = 0;
        // The comparison already moves the counter on, hence the no - 1 in the update. Children
        // numbered 0, 1 and 4 leave the first two alone; at the third, 4 differs from 2, the
        // counter becomes 3 and 2 is written. A missing number reads as -1 and so is always
        // replaced.
        for (const Row& child : Groups.childrenOf(group.id()))
            if (child["ITEM_NO"].orElse(-1).toInt() != no++)
                Groups.update(child.id(), {{"ITEM_NO", no - 1}});
    }
}

// Inserted and updated rows go through the same procedure; only a deletion has its own, which
// needs no more of the row than its ID.
void TAuditStructTBReportsDM::Write(const Change& change)
{
    const Row& group = change.row;
    if (change.kind == ChangeKind::Delete) {
        Store.Work().execute(Store.Text(kDeleteGroup), Store.Scoped({{"ITEM_ID", group["ITEM_ID"]}}));
        return;
    }
    Record values = group.record();
    // Add cuts names already, but renaming puts the text into the row at full length, so the limit
    // is applied once more here. The cut is made in the record that is sent, not in the row.
    values.set("ITEM_NAME", group.text("ITEM_NAME").left(60));
    Store.Work().execute(Store.Text(kUpdateGroup), Store.Scoped(values));
}

namespace {

// Writes a group and then, by calling itself, the groups below it. The number comes from the
// position among the siblings and not from ITEM_NO, so the document has no gaps even when the
// numbers in the data set still do.
void WriteGroup(const DataSet& groups, const Row& group, int no, const TXMLBRMPTBReportType& element)
{
    element.ID = group["ITEM_ID"].toInt64();
    element.No = no;
    element.Name = group.text("ITEM_NAME");
    element.ChildType = group["CHILD_TYPE"].orElse(0).toInt();
    // A group without subgroups returns before its nested list is asked for.
    const std::vector<Row> children = groups.childrenOf(group.id());
    if (children.empty())
        return;
    const auto elements = element.TBReports();
    int position = 0;
    for (const Row& child : children)
        WriteGroup(groups, child, position++, elements.Add());
}

// Add runs first and returns the new row, which becomes the parent for the next level down. The
// numbers in the document are not read: groups are numbered in the order of their elements.
// Without keepsIDs, the -1 gives each group a fresh ID.
void ReadGroups(TAuditStructTBReportsDM& data, RowId parent, const TXMLBRMPTBReportType& element, bool keepsIDs)
{
    for (const TXMLBRMPTBReportType& child : element.TBReports().All())
        ReadGroups(data, data.Add(parent, child.Name(), child.ChildType(), keepsIDs ? child.ID() : -1), child,
                   keepsIDs);
}

} // namespace

void TAuditTBReports::SaveToXMLDocument(const xml::Document& document)
{
    // Loading comes before the root is asked for, so that a stored root is found and no new one is
    // made in its place.
    Load();
    TAuditStructTBReportsDM& data = Data();
    WriteGroup(data.Groups, data.Groups.row(data.Root()), 0, GetTBReport(document));
}

// The document's root is merged into the existing one, not added beside it. Groups already in the
// tree stay, and those of the document follow them: with children 0 to 2 present, the first one
// read gets 3.
void TAuditTBReports::LoadFromXMLDocument(const xml::Document& document, TImportContext& import)
{
    Load();
    TAuditStructTBReportsDM& data = Data();
    const TXMLBRMPTBReportType root = GetTBReport(document);
    const RowId rootRow = data.Root();
    Record values{{"ITEM_NAME", root.Name().left(60)}, {"CHILD_TYPE", root.ChildType()}};
    // An engagement's copy keeps the root's ID too, which its trial balances and adjustments refer to. A root that
    // is stored already keeps its own.
    if (import.KeepsIDs && data.Groups.changeOf(rootRow) == ChangeKind::Insert)
        values.set("ITEM_ID", root.ID());
    // The root must have its final ID before the groups are read, because Add copies that ID into
    // PARENT_ID. Changed afterwards, it would leave the top groups pointing at an ID that no row
    // has.
    data.Groups.update(rootRow, values);
    ReadGroups(data, rootRow, root, import.KeepsIDs);
}

std::unique_ptr<TVelTemplateBaseForm> TAuditTBReports::CreateEditor()
{
    return std::make_unique<TInstance<TAuditStructTBReportsEdit>>(*this);
}

} // namespace quenley
