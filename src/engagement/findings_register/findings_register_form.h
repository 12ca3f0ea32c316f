#pragma once

#include "ui/templates/grid/grid_form.h"

#include <deque>
#include <optional>

namespace quenley {

/// "Findings and recommendations" of every engagement: the live findings, or with "Show archived" the archive, with
/// the details of the current finding below. Its commands work on the selected findings, or on the current one when
/// none is selected, and the list is read again after each that changes them, keeping the current finding.
class TAuditCommonReportsFindingsForm : public TTemplateDBGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditCommonReportsFindingsForm)

public:
    TAuditCommonReportsFindingsForm();

    DataSet& fbdsDetails = AddDataSet();
    /// The contact persons of the current finding's client, to choose an area manager or a responsible person from;
    /// open only while the choice is made.
    DataSet qryContactPersons{IBTransaction};
    /// The details of every finding listed, read at once for a printout, which follows each finding with its own.
    DataSet qryPrintedDetails{IBTransaction};

    bool ShowArchived() const { return FShowArchived; }
    bool QuickLoad() const { return FQuickLoad; }
    /// Each reads the register again when it changes the view.
    void SetShowArchived(bool on);
    void SetQuickLoad(bool on);
    /// Reads the register again and keeps the current finding when it is still there.
    void RefreshDatasets();
    /// The selected findings, or the current one.
    QList<qint64> SelectedIDs() const;
    /// The register is read a screen at a time, and the rest in parts while the user looks: this reads all of it now.
    void FetchAll();

    /// The findings and their details, whose column captions an administrator may rename.
    TGridList GetGridList() override;

protected:
    Grid MainGrid() override;
    Layout BuildLayout() override;
    std::vector<RibbonGroup> RibbonGroups() override;
    void BeforeOpenDatasets() override;
    void AfterOpenDatasets() override;

private:
    Action& Command(const char* name, const QString& caption, const QString& icon, Handler run, Rule visible = {},
                    Rule enabled = {});
    /// What a command of the grid's menu asks of the current finding's paper, as the server judges it: to read it, to
    /// change its content (the finding's fields), or full access to it (notifications, the client's people).
    enum class TNeed { Read, Change, FullAccess };
    /// A command of the grid's menu, offered only over the live findings, and enabled where the member may do what it
    /// needs with the current finding.
    Action& Popup(const char* name, const QString& caption, const QString& icon, Handler run,
                  TNeed need = TNeed::Change);
    bool MayDo(TNeed need) const;
    /// Asks `question`, runs `work` on the selection on Yes, then refreshes when asked to.
    void Confirmed(const QString& question, const std::function<void(const QList<qint64>&)>& work, bool refresh);
    void EditText(const char* field);
    void EditDate(const char* field);
    void ChoosePerson(const char* field);
    void SetValue(const char* field, const Value& value);
    bool HasCurrent() const;
    bool IsOwner() const;
    void FetchRestLater();

    /// What the member may do with the current finding, read when the user comes to it and kept while it stays current
    /// and the register is not read again.
    struct TCurrentRights
    {
        int Generation = -1;
        qint64 ID = -1;
        bool Change = false;
        bool FullAccess = false;
    };
    mutable std::optional<TCurrentRights> FRights;

    bool FShowArchived = false;
    bool FQuickLoad = true;
    std::deque<Action> FCommands;
    MenuItems FPopup;
    RibbonItems FWebItems;
    RibbonItems FFindingItems;
};

} // namespace quenley
