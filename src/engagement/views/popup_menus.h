#pragma once

#include "core/modules/engagement.h"
#include "platform/widgets/actions/action.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPointer>

#include <functional>
#include <memory>

namespace quenley {

class DataSet;
class TAuditDataCachedItemsList;
class TAuditDataRefItems;
class TAuditDataStep;

/// The tags of the menus' entries, which tell the window that opened a menu what ran.
namespace TMenuTag {
enum : int {
    SaveToFolder = 101,
    AddFromFile = 102,
    AddLink = 103,
    AddSection = 104,
    AddReference = 201,
    RefAddFromFile = 202,
    RefAddLink = 203,
    Edit = 301, ///< and "Edit structure"
    View = 302,
    Adjustments = 303,
    Information = 304,
    Findings = 305,
    Attachments = 306,
    Comment = 307,
    Completed = 308,
    Checked = 309,
    GeneralSettings = 310,
    Timesheet = 311,
    RemoveReference = 314,
    IdentifiedRisks = 315,
    ControlActivities = 317,
    NotChecked = 318,
    SendByEmail = 319,
    CreateTask = 320,
    Tickmarks = 321,
};
/// After these a paper's row shows other marks.
bool ChangesItemRow(int tag);
/// After these a section's list has other papers.
bool ChangesItemList(int tag);
} // namespace TMenuTag

/// A menu of one engagement object. Before it opens, its entries follow the user's access, the pages that the
/// methodology hides and the object's state; after an entry ran, the window that opened it hears the entry's tag once,
/// while that window still exists.
class TAuditDataBasePopupMenu : public QMenu
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataBasePopupMenu)

public:
    using TAfterItemClick = std::function<void(int tag)>;

    /// Shows the menu at a screen position and returns at once.
    void ContextMenuPopup(const QPoint& at, QWidget* control, TAfterItemClick afterItemClick);
    /// Asks each entry whether it is offered now. A submenu is offered while one of its entries is: one whose entries
    /// are all greyed, as "New working paper" on a locked engagement, is greyed itself.
    void UpdateEntries();

protected:
    /// An entry whose handler runs inside the guard, then tells the window.
    Action& AddEntry(const QString& name, const QString& caption, const QString& icon, int tag,
                     std::function<bool()> run, Rule enabled, Rule visible = {});
    /// "New working paper" with an entry for each kind that users may create; `create` makes one of the kind and
    /// answers its ID, and a new paper tells the window `tag`.
    void AddNewDocumentMenu(std::function<qint64(const QString& kind)> create, int tag, Rule enabled);
    /// Refuses work that an offline copy cannot send back.
    static void PreventOffline();
    void Notify(int tag);

private:
    QPointer<QWidget> FPopupControl;
    TAfterItemClick FAfterItemClick;
};

/// The menu of a working paper.
class TAuditDataItemPopupMenu : public TAuditDataBasePopupMenu
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemPopupMenu)

public:
    explicit TAuditDataItemPopupMenu(IAuditDataItem& item);

private:
    TAuditAccessLevel Level() const { return FItem.AccessLevel(); }
    /// The methodology leaves the page of the paper's window in.
    bool Shows(qint64 hidePage) const;
    /// The same, for the pages that audits have and projects, contracts and the like have not.
    bool ShowsAuditPage(qint64 hidePage) const;

    /// An entry that opens what another feature keeps for the paper: there once that feature has registered its part,
    /// unless the methodology hides the page; enabled where the paper may be read.
    template <class Companion>
    void AddPartEntry(const QString& name, const QString& caption, const QString& icon, int tag, qint64 hidePage,
                      bool auditOnly, std::function<void(Companion&)> open)
    {
        const auto shown = [this, hidePage, auditOnly] {
            return HasItemPart<Companion>() && (auditOnly ? ShowsAuditPage(hidePage) : Shows(hidePage));
        };
        AddEntry(
            name, caption, icon, tag,
            [this, open = std::move(open)] {
                open(FItem.template Part<Companion>());
                return true;
            },
            [this, shown] { return CanViewAt(Level()) && shown(); }, shown);
    }

    IAuditDataItem& FItem;
};

/// The menu of a paper where a question or a procedure refers to it, with the removal of that reference.
class TAuditDataRefItemPopupMenu : public TAuditDataItemPopupMenu
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataRefItemPopupMenu)

public:
    explicit TAuditDataRefItemPopupMenu(IAuditDataItem& item);
};

/// The menu of a section: adding subsections, files, links and new papers, and writing its files to a folder.
class TAuditDataStepPopupMenu : public TAuditDataBasePopupMenu
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataStepPopupMenu)

public:
    explicit TAuditDataStepPopupMenu(TAuditDataStep& step);

private:
    /// Raises "You have no permission to perform this action." unless the engagement's methodology may be changed.
    void CheckCanEditMethod() const;
    bool CanAdd() const;
    bool CanSaveToFolder() const;
    void AddSection();

    TAuditDataStep& FStep;
};

/// The menu of a holder's references: a reference to another paper, or to a new one made from a file, as a link or
/// of a kind, in a section that the user chooses.
class TAuditDataRefItemsPopupMenu : public TAuditDataBasePopupMenu
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataRefItemsPopupMenu)

public:
    explicit TAuditDataRefItemsPopupMenu(TAuditDataRefItems& refItems);

private:
    /// Raises "You have no permission to perform this action." unless the engagement's methodology may be changed.
    void CheckCanEditMethod();

    TAuditDataRefItems& FRefItems;
};

/// Opens the object's own menu; nothing happens for an object without one.
void ShowItemMenu(IAuditDataItem& item, const QPoint& at, QWidget* control,
                  TAuditDataBasePopupMenu::TAfterItemClick afterItemClick);
void ShowStepMenu(TAuditDataStep& step, const QPoint& at, QWidget* control,
                  TAuditDataBasePopupMenu::TAfterItemClick afterItemClick);
void ShowRefItemsMenu(TAuditDataRefItems& refItems, const QPoint& at, QWidget* control,
                      TAuditDataBasePopupMenu::TAfterItemClick afterItemClick);

/// The menu of the paper that the current row of `papers` names by its ITEM_ID, taken from `cache`, at the mouse. While
/// the engagement's activation rules are in force a row whose ACT_IS_ACTIVE is not 1 (a paper its rules leave
/// inactive) opens none.
void ShowActivePaperMenu(IAuditDataMethod& engagement, TAuditDataCachedItemsList& cache, const DataSet& papers,
                         QWidget* control);

/// Makes these the menus of papers whose kind has none of its own, and of every section.
void RegisterEngagementMenus();

} // namespace quenley
