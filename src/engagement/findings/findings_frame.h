#pragma once

#include "engagement/findings/findings.h"
#include "platform/grid/grid.h"
#include "platform/widgets/actions/action.h"
#include "ui/templates/base/template_form.h"
#include "ui/templates/base/template_frame.h"

namespace quenley {

class TAuditDataAttachmentsFrameTemplate;

/// The findings and recommendations of one working paper: their list, the details and attached files of the current
/// one, and the commands that add, edit, show, delete and print them. The findings object does the work; the frame
/// binds, shows and calls. Below full access to the paper it only shows.
class TAuditDataFrameAscertainments : public TVelTemplateStoredFrame
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataFrameAscertainments)

public:
    explicit TAuditDataFrameAscertainments(TAuditDataAscertainments& findings);
    ~TAuditDataFrameAscertainments() override;

    /// The object given to the constructor binds it again, and none unbinds it.
    void SetAscertainments(TAuditDataAscertainments* findings);
    TAuditDataAscertainments* Ascertainments() const { return FAscertainments; }
    void SetReadOnly(bool readOnly);
    /// Set by its host, or with nothing bound, or below full access to the paper.
    bool GetReadOnly() const;

    /// Reads the list again and returns to the finding that was current, or to `locate`.
    void RefreshData(const Value& locate = {});
    /// The current finding's attached files.
    TAuditDataAttachmentsFrameTemplate& Attachments();

    DataGrid dgAscertainments{"dgAscertainments"};
    DataGrid dgAscertainmentDetails{"dgAscertainmentDetails"};
    Action acNew, acEdit, acDetails, acDelete, acPrint;

protected:
    Layout BuildLayout() override;
    void showEvent(QShowEvent* event) override;

private:
    qint64 Current() const;
    void DeleteFindings();
    /// Reads the rest of the findings a part at a time, after the frame has painted.
    void FetchRestLater();

    TAuditDataAscertainments& FBound;
    TAuditDataAscertainments* FAscertainments = nullptr;
    TAuditDataAscertainmentsDM& FDM;
    bool FReadOnly = false;
    QWidget* FAttachmentsPage;
    TAuditDataAttachmentsFrameTemplate* FAttachments = nullptr;
    bool FTabsWatched = false;
};

/// "Findings and recommendations": a working paper's findings in a dialog of their own.
class TAuditDataAscertainmentsForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataAscertainmentsForm)

public:
    explicit TAuditDataAscertainmentsForm(TAuditDataAscertainments& findings);

    TInstance<TAuditDataFrameAscertainments> fraAscertainments;
    Action acCloseFindings;

    /// The lists' column captions that users rename: the findings and their details.
    TGridList GetGridList() override;

protected:
    Layout BuildLayout() override;
};

} // namespace quenley
