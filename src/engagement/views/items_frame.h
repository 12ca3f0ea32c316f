#pragma once

#include "engagement/views/item_commands.h"

#include <QCoreApplication>
#include <QWidget>

#include <functional>

class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace quenley {

/// The working papers of one section: a row each with its review state, comment and attachment marks, the paper
/// commands and a description. Rows keep the paper's ID only, since the section frees its papers when it reloads;
/// the frame finds the section again through the function that it is given.
class TAuditDataFrameItems : public QWidget
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataFrameItems)

public:
    using TSectionSource = std::function<IAuditDataStep*()>;
    enum Column { colName, colType, colChecked, colComment, colAttachments, colNo, ColumnCount };

    explicit TAuditDataFrameItems(IAuditDataMethod& engagement, QWidget* parent = nullptr);

    /// Shows the papers of the section that the function finds; an empty function empties the list.
    void SetItems(TSectionSource section);
    void LoadItems();
    /// The focused paper, or null.
    IAuditDataItem* GetItem();
    /// Draws the focused row again from its paper.
    void RefreshFocused();
    /// -1 when no row is focused.
    qint64 ItemID() const;
    bool ShowDescription() const;

    /// Lists every paper, hidden, inactive and denied ones too, for the team leader to set their permissions; no
    /// menus and no opening meanwhile. Refused silently to anyone else.
    void EnterEditPropMode();
    void LeaveEditPropMode();
    bool EditProps() const { return FEditProps; }

    /// Told the focused paper whenever the focus moves; null when none is focused.
    std::function<void(IAuditDataItem*)> OnItemChanged;

    QTreeWidget& Tree() const { return *tlItems; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void RefreshNode(QTreeWidgetItem& node, IAuditDataItem& item);
    void FocusChanged();
    void Open(int column);
    void ContextMenu(const QPoint& at);

    IAuditDataMethod& FEngagement;
    TSectionSource FSection;
    bool FEditProps = false;
    QTreeWidget* tlItems;
    QToolBar* tbButtons;

public:
    TItemCommands Commands;
    TDescriptionPanel Description;
    Action acHidden;
};

} // namespace quenley
