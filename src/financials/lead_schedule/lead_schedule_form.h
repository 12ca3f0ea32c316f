#pragma once

#include "engagement/files/item_edit_form.h"
#include "engagement/tickmarks/tickmarks_form.h"
#include "platform/grid/grid.h"

#include <QTabBar>

namespace quenley {

class LayoutView;
class TAuditDataItemLeadSchedule;
class TAuditDataItemLeadScheduleDM;

/// The point sizes of the rows of each tree level 0 to `maxLevel`, from the grid's size `base`: the top levels
/// larger, the deepest smaller, 2 points a level, the middle at `base`. Empty below level 0.
std::vector<int> LeadScheduleLevelSizes(int maxLevel, int base);

/// The built-in lead schedule: its rows, below them the posted entries of the account in focus and the tickmarks of
/// the cell in focus, and the paper's pages. A six-column engagement shows one version at a time on its tabs, the
/// names always. Only the tickmarks and the pages are edited; the rows never are.
class TAuditDataItemsLeadScheduleForm : public TTemplateItemEditForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemsLeadScheduleForm)

public:
    TAuditDataItemsLeadScheduleForm(TAuditDataItemLeadSchedule& item, bool readOnly);
    ~TAuditDataItemsLeadScheduleForm() override;

    /// Modally; the paper is unloaded afterwards.
    static void Show(TAuditDataItemLeadSchedule& item, bool readOnly);

    TAuditDataItemLeadScheduleDM& DM() const { return FDM; }
    TAuditDataTickmarksLeadScheduleDM& TickmarksDM() { return FTickmarks; }
    /// The version shown in six columns: 0 initial, 1 misstatements, 2 adjusted, 3 reclassifications, 4 final,
    /// 5 control, 6 previous.
    void ShowVersion(int tab);
    /// Sets the tickmark list to the cell in focus.
    void UpdateTickmarkFilter();

    TAuditDataTickmarksLeadScheduleDM FTickmarks;
    DataGrid dgLeadSchedule{"dgLeadSchedule"};
    DataGrid dgTBFixedDetails{"dgTBFixedDetails"};
    QTabBar tcNoteLines;
    TInstance<TAuditDataTickmarksFrameTemplate> fraTickmarksLS;
    Action acPrint, acClose, acTreeView, acChangeFonts, acAddTickmark;

protected:
    Layout BuildLayout() override;
    void AfterConstruction() override;
    void DoLoadData() override;
    void DoSaveData() override;
    void UnloadData() override;

private:
    std::vector<GridColumn> Columns() const;
    /// The tab of a six-column field: -1 always shown.
    static int TabOf(const QString& field);
    void Styled(const GridCell& cell, CellStyle& style) const;
    void TickmarksChanged();
    void ReadScheduleAgain();

    TAuditDataItemLeadSchedule& FDoc;
    TAuditDataItemLeadScheduleDM& FDM;
    LayoutView* FPage = nullptr;
    bool FLeftSchedule = false;
    QMetaObject::Connection FPageChanged;
    std::vector<int> FLevelSizes;
    int FBaseSize = 9;
};

} // namespace quenley
