#pragma once

#include "platform/widgets/actions/action.h"
#include "ui/templates/base/template_form.h"
#include "ui/templates/base/template_frame.h"

#include <QCoreApplication>

#include <array>

class QListWidget;
class QStackedWidget;

namespace quenley {

class IAuditDataItem;
class TAuditDataFrameMemo;
class TAuditDataInfo;

/// The eleven free texts of one working paper, a tab each. A text is read when its tab is first shown and written the
/// moment an edit is accepted. Who may edit which text follows the paper's access and review state.
class TAuditDataFrameInfo : public TTemplateFrameLayoutControl
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataFrameInfo)

public:
    /// In the order of the tabs.
    enum TText {
        itControllerComment,
        itConclusion,
        itTeamQuestions,
        itCustomerQuestions,
        itNextAuditNotes,
        itPrevAuditQuestions,
        itNote,
        itDocumentType,
        itReferences,
        itMoreInfo,
        itProcedures,
        TextCount
    };

    TAuditDataFrameInfo();
    ~TAuditDataFrameInfo() override;

    TAuditDataInfo* Info() const { return FInfo; }
    /// Binds the paper's texts and shows the first tab's; null unloads every text first. The object must outlive the
    /// binding.
    void SetInfo(TAuditDataInfo* info);

    /// Set by the flag, or for want of a paper, or by the paper's own level below Full.
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);

    /// Reads the texts again from the store.
    void Reload();

    TAuditDataFrameMemo& Memo(TText text) const { return *FMemos[text]; }
    /// The tabs run down the left side, a text's caption each.
    QListWidget& Tabs() const { return *lcLayoutGroup_Root; }
    int CurrentTab() const;
    void SelectTab(int index);
    bool TabShown(int index) const;

protected:
    Layout BuildLayout() override;

private:
    void TabChanging(int index);
    void UpdateReadOnly();
    void ShowProjectTabs();

    TAuditDataInfo* FInfo = nullptr;
    /// Read-only by the window that shows the frame, as one that shows the paper to be viewed.
    bool FReadOnly = false;
    /// Read-only by the member's permissions on the paper given.
    bool FNotPermitted = false;
    QListWidget* lcLayoutGroup_Root;
    QStackedWidget* FPages;
    std::array<TAuditDataFrameMemo*, TextCount> FMemos{};
};

/// The information window of one working paper: the texts alone, written as they are edited.
class TAuditDataInfoForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataInfoForm)

public:
    explicit TAuditDataInfoForm(TAuditDataInfo& info);
    ~TAuditDataInfoForm() override;

    TAuditDataFrameInfo& Frame() const { return *fr; }

protected:
    Layout BuildLayout() override;

private:
    TAuditDataFrameInfo* fr;

public:
    Action acClose;
};

/// Shows the information window of the paper modally; its texts are written as they are edited.
void EditItemInfo(IAuditDataItem& item);

} // namespace quenley
