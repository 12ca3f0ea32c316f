/*
 * Builds the option pages that act on the database: clearing stored settings, recalculating index
 * statistics, switching the data change log and editing custom parameters. The first three bind no
 * editors to settings; their buttons ask for confirmation and then act at once. The parameters
 * page works on a data set filled from the stored parameters and hands all its rows back on its
 * own Save. Apart from clearing the user's own settings, the buttons that write depend on the
 * user's rights.
 */
#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/parameters/parameters.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/grid/grid.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/messages.h"
#include "ui/options/pages/pages.h"
#include "ui/templates/data/data_set_list.h"
#include "util/data/transaction_pair.h"

#include <QProgressBar>

namespace quenley {

namespace {

// The catalogue column has a fixed length and pads names with blanks, so they are trimmed before
// one goes into a statement. The flag leaves out the indices of the system tables.
const Sql kUserIndices{"select trim(RDB$INDEX_NAME) from RDB$INDICES where RDB$SYSTEM_FLAG = 0"};
const Sql kSetLogActive{"/* owner */ execute procedure LOG_TABLES_ACTIVE :SET_ACTIVE"};

// The actions take this function itself as their enabled rule, so they can ask again later, while
// the layout of the clearing page calls it once and keeps that answer.
bool IsDBOwner()
{
    return VelServices->GetUser().IsDBOwner();
}

class TVelPropertiesFrameAppProps : public TTemplatePropertiesFrame
{
    Q_DECLARE_TR_FUNCTIONS(TOptionPages)

    Layout BuildLayout() override
    {
        return Column{Group{tr("User settings"),
                            Label{tr("Clear user settings - window sizes and positions, grid columns, etc.")},
                            Across{acClearUser, Stretch{}}},
                      Group{tr("Common settings"), Label{tr("Clear common settings (Window layouts)")},
                            Across{acClearCommon, Stretch{}}}
                          .hidden(!IsDBOwner())};
    }

    // Runs the handler only after a yes, which is why each button wraps its real work in an inner
    // lambda. If the handler throws, the request to restart is not shown.
    static void Clear(const Handler& clear)
    {
        if (!confirm(tr("Clear settings?")))
            return;
        clear();
        showInformation(tr("You must restart the application."));
    }

    Action acClearUser{this, "acClearUser", tr("Clear"), "clear", [] { Clear([] { VelDM->ClearXMLAppStorage({}); }); }};
    Action acClearCommon{this,
                         "acClearCommon",
                         tr("Clear"),
                         "clear",
                         {.run = [] { Clear([] { VelDM->ClearCommonProperties(); }); }, .enabled = IsDBOwner}};
};

class TVelPropertiesFrameReindex : public TTemplatePropertiesFrame
{
    Q_DECLARE_TR_FUNCTIONS(TOptionPages)

    Layout BuildLayout() override
    {
        pbProgress.setObjectName("pbProgress");
        pbProgress.setValue(0);
        return Column{Group{tr("Reindex"), Item{pbProgress}.caption(tr("Recalculate database indexes")).captionAbove(),
                            Across{acReindex, Stretch{}}}};
    }

    // Reads all index names before the first update, so that the length of the work is known: with
    // 40 indices the bar runs from 0 to 40 and moves by one after each statement.
    void Reindex()
    {
        if (!confirm(tr("Reindex database?")))
            return;
        const WaitCursor wait;
        TTransactionPair pair(VelDM->cnVel);
        // Declared after the pair it works on, and so destroyed before it, also when a statement
        // in the loop throws.
        const TSaveScope save(pair);
        const std::vector<Value> indices = pair.wt().column(kUserIndices);

        pbProgress.setRange(0, static_cast<int>(indices.size()));
        pbProgress.setValue(0);
        for (const Value& index : indices) {
            // The index name is part of the statement's text and cannot be a parameter, so it has
            // to pass through sqlIdentifier.
            pair.wt().executeVerbatim("set statistics index " + sqlIdentifier(index.toString()));
            pbProgress.setValue(pbProgress.value() + 1);
            keepPainting();
        }
    }

    QProgressBar pbProgress;
    // New statistics alter the indices, which the server leaves to the database's owner.
    Action acReindex{this, "acReindex", tr("Reindex"), "refresh", {.run = [this] { Reindex(); }, .enabled = IsDBOwner}};
};

class TVelPropertiesFrameDataLogging : public TTemplatePropertiesFrame
{
    Q_DECLARE_TR_FUNCTIONS(TOptionPages)

    Layout BuildLayout() override
    {
        return Column{Group{tr("Log data changes"),
                            Label{tr("Logging data changes will continuously increase the size of the database")},
                            Across{acActivate, acDeactivate, Stretch{}}}};
    }

    /// An offline copy needs its log for the return.
    static void SetActive(bool active)
    {
        // This stands before the question, so it runs even when the user then answers no.
        VelServices->GetDBConnection().PreventOfflineFunctionality();
        if (!confirm(active ? tr("Activate data change log?") : tr("Deactivate data change log?")))
            return;
        const WaitCursor wait;
        // The direction is a parameter, so the same procedure call serves both buttons.
        VelDM->fdtVel.execute(kSetLogActive, {{"SET_ACTIVE", active}});
    }

    Action acActivate{
        this, "acActivate", tr("Activate"), "run", {.run = [] { SetActive(true); }, .enabled = IsDBOwner}};
    Action acDeactivate{
        this, "acDeactivate", tr("Deactivate"), "stop", {.run = [] { SetActive(false); }, .enabled = IsDBOwner}};
};

/// Only its Save button stores it.
class TVelPropertiesFrameCustomParams : public TTemplatePropertiesFrame
{
    Q_DECLARE_TR_FUNCTIONS(TOptionPages)

    Layout BuildLayout() override
    {
        FParams.createTable({Field{"PARAM_NAME", tr("Parameter"), FieldType::String, 40}.required(),
                             Field{"PARAM_VALUE", tr("Value"), FieldType::String, 150}});
        // The check throws to keep a row with a name already in use from being posted.
        FParams.beforePost.add([this] { RefuseSecondOfName(); });
        return Column{ToolBar{acSave, acCancel}, Grid{"grParams", FParams}
                                                     .columns({"PARAM_NAME", "PARAM_VALUE"})
                                                     .autoWidth()
                                                     .navigator()
                                                     .newItemRow()
                                                     .readOnly(!MayWrite())};
    }

    // Decides both whether the grid can be edited and whether Save is enabled. The grid gets the
    // answer once, when the layout is built; Save has it in its rule.
    static bool MayWrite() { return MayAdministerFirm(); }
    static TVelCustomParams& Stored() { return VelServices->GetParameters().GetCustomParams(); }

    // Replaces the inherited loading, as this page has no bound editors. It also serves Cancel,
    // which drops the edits by filling the rows anew, and the end of Save.
    void LoadSettings() override
    {
        FParams.clear();
        for (const QString& name : Stored().GetKeys())
            FParams.load({{"PARAM_NAME", name}, {"PARAM_VALUE", Stored().GetValue(name)}});
        FParams.setSort("PARAM_VALUE");
        // Taken last, so that the rows just loaded are what Changed compares with; taken earlier,
        // the loading itself would count as an edit.
        FAsLoaded.Take({&FParams});
    }

    /// A row added, removed or changed since the page loaded, also while it is being typed, or a new one begun.
    bool Changed() const { return FParams.state() == DataSet::State::Insert || FAsLoaded.HoldsEdits(&FParams); }

    // Compares the row being posted with the others and skips itself by id. With rows A and B,
    // renaming B to A throws, while a new value for B meets its own name only in the skipped row.
    void RefuseSecondOfName() const
    {
        for (const Row& row : FParams.rows()) {
            if (row.id() != FParams.currentId() && row["PARAM_NAME"] == FParams["PARAM_NAME"])
                throw Error(tr("There is a parameter \"%1\" already.").arg(FParams.text("PARAM_NAME")));
        }
    }

    void Save()
    {
        // Posts a row still being typed, so that it is among the rows read below. An exception
        // here comes before anything is stored.
        FParams.post();
        QMap<QString, QString> values;
        for (const Row& row : FParams.rows())
            values[row["PARAM_NAME"].toString()] = row["PARAM_VALUE"].toString();
        const WaitCursor wait;
        // The map holds the full set and not a list of changes: a deleted row is simply missing
        // from it.
        Stored().Replace(values);
        // Reading back takes a new snapshot, after which Changed compares with what has just been
        // stored.
        LoadSettings();
    }

    DataSet FParams;
    TRowsAsLoaded FAsLoaded;
    Action acSave{this,
                  "acSave",
                  tr("Save"),
                  "save",
                  {.run = [this] { Save(); }, .enabled = [this] { return MayWrite() && Changed(); }}};
    // Needs no right to write, since it only reloads the stored values.
    Action acCancel{this,
                    "acCancel",
                    tr("Cancel"),
                    "cancel",
                    {.run = [this] { LoadSettings(); }, .enabled = [this] { return Changed(); }}};
};

} // namespace

void RegisterDatabasePages()
{
    // QT_TRANSLATE_NOOP marks a text for the translators but returns it untranslated. The pages
    // are therefore registered with source texts, and the context must stay the one in kPages for
    // a later lookup to find them.
    const char* const general = QT_TRANSLATE_NOOP("TOptionPages", "General");
    RegisterPropFrame<TVelPropertiesFrameAppProps>(kPages, general, QT_TRANSLATE_NOOP("TOptionPages", "Clear"));
    RegisterPropFrame<TVelPropertiesFrameReindex>(kPages, general, QT_TRANSLATE_NOOP("TOptionPages", "Reindex"));
    RegisterPropFrame<TVelPropertiesFrameDataLogging>(kPages, general,
                                                      QT_TRANSLATE_NOOP("TOptionPages", "Data change log"));
    RegisterPropFrame<TVelPropertiesFrameCustomParams>(kPages, QT_TRANSLATE_NOOP("TOptionPages", "Parameters"),
                                                       QT_TRANSLATE_NOOP("TOptionPages", "Custom"));
}

} // namespace quenley
