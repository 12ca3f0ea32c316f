/*
 * Shows the findings of one working paper as a list, with the details and the attached files of
 * the current one, and turns the commands into calls on the bound findings object. The constructor
 * binds that object through SetAscertainments, which also starts reading the remaining rows in
 * parts from the event loop. New, Edit and Delete are followed by RefreshData, which loads the
 * list again and returns to a known finding. The command rules rest on the binding, the read-only
 * state and the key of the current row. The dialog at the end hosts the frame and adds a Close
 * button.
 */
#include "engagement/findings/findings_frame.h"

#include "core/modules/engagement.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "engagement/files/attachments_frame.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/messages.h"

#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace quenley {

// The actions are declared before the private fields and so are constructed before them. Their
// lambdas therefore capture only `this` and look up FAscertainments and the rest when they run.
TAuditDataFrameAscertainments::TAuditDataFrameAscertainments(TAuditDataAscertainments& findings)
    : acNew(this, "acNew", tr("New"), "add",
            {.shortcut = "Ctrl+N",
             .run =
                 [this] {
                     const Value id = FAscertainments->New();
                     // A null key means that there is no new finding to show. Otherwise the key
                     // goes to RefreshData, so that the new finding becomes current instead of the
                     // one that was current before.
                     if (!id.isNull())
                         RefreshData(id);
                 },
             .enabled = [this] { return !GetReadOnly(); }}),
      acEdit(this, "acEdit", tr("Edit"), "edit",
             {.shortcut = "Ctrl+E",
              .run =
                  [this] {
                      // Kept outside the try, so that the reload after a successful edit stands
                      // outside it too: an error from that reload is not caught here and answered
                      // with a second one.
                      bool saved = false;
                      // One that a colleague deleted meanwhile is refused, and the list then shows it gone.
                      try {
                          saved = FAscertainments->Edit(Current());
                      } catch (...) {
                          // The reload has to come before the rethrow, as nothing after `throw`
                          // runs. Should it fail as well, its error takes the place of the first.
                          RefreshData();
                          throw;
                      }
                      if (saved)
                          RefreshData();
                  },
              .enabled = [this] { return !GetReadOnly() && Current() > 0; }}),
      acDetails(this, "acDetails", tr("Details"), "details",
                {.shortcut = "Ctrl+D",
                 .run =
                     [this] {
                         try {
                             FAscertainments->Details(Current());
                         } catch (...) {
                             // Only a failure reloads the list here; a normal return leaves the
                             // rows and the position as they are.
                             RefreshData();
                             throw;
                         }
                     },
                 .enabled = [this] { return FAscertainments && Current() > 0; }}),
      acDelete(this, "acDelete", tr("Delete"), "delete",
               {.run = [this] { DeleteFindings(); }, .enabled = [this] { return !GetReadOnly() && Current() > 0; }}),
      acPrint(this, "acPrint", tr("Print"), "print",
              {.shortcut = "Ctrl+P",
               .run = [this] { FAscertainments->GetReportTemplate()->ShowReports(); },
               .enabled = [this] { return FAscertainments && Current() > 0; }}),
      FBound(findings),
      FDM(findings.DM()),
      FAttachmentsPage(new QWidget)
{
    // The same context number as the dialog below passes to its template, so frame and dialog lead
    // to the same help.
    setHelpContext(*this, 201106);
    FAttachmentsPage->setObjectName("lgAttachments");
    // The layout stays empty until Attachments() reaches it again through
    // FAttachmentsPage->layout().
    auto* layout = new QVBoxLayout(FAttachmentsPage);
    layout->setContentsMargins(0, 0, 0, 0);
    // Comes last, as it uses FDM and the read-only rule. FAscertainments is still null at this
    // point, so the test for an unchanged object does not end the call early and the binding is
    // done in full.
    SetAscertainments(&findings);
}

TAuditDataFrameAscertainments::~TAuditDataFrameAscertainments() = default;

TAuditDataAttachmentsFrameTemplate& TAuditDataFrameAscertainments::Attachments()
{
    // Made when its page is first shown, so that the list paints without waiting for it.
    if (!FAttachments) {
        FAttachments = new TInstance<TAuditDataAttachmentsFrameTemplate>(FDM.DMAttachments);
        FAttachments->setObjectName("fraAttachments");
        // Adding the frame to the page's layout makes the page its Qt parent, which deletes it in
        // the end; FAttachments only points to it.
        FAttachmentsPage->layout()->addWidget(FAttachments);
    }
    return *FAttachments;
}

// A widget can be shown many times, so the signal is connected once and FTabsWatched remembers it.
// The flag is set only when a tab set was found, which leaves a later show to try again.
void TAuditDataFrameAscertainments::showEvent(QShowEvent* event)
{
    TVelTemplateStoredFrame::showEvent(event);
    // The page sits in the frames of its layout items, below the tab set that shows it.
    QTabWidget* tabs = nullptr;
    // Climbs from the page towards the frame. A widget that is no tab set makes qobject_cast
    // return null, which keeps the loop going; it ends at the first tab set, at this frame or at
    // the top of the parents.
    for (QWidget* up = FAttachmentsPage->parentWidget(); up && up != this && !tabs; up = up->parentWidget())
        tabs = qobject_cast<QTabWidget*>(up);
    if (tabs && !FTabsWatched) {
        FTabsWatched = true;
        // The signal also comes when the tab changes to the details, hence the test for
        // visibility. Attachments() can throw, and an exception must not leave a Qt slot, so it
        // runs inside guard.
        connect(tabs, &QTabWidget::currentChanged, this, [this] {
            if (FAttachmentsPage->isVisible())
                guard([this] { Attachments(); });
        });
    }
}

// FDM is a reference fixed by the constructor, and the grids read from it. Another paper's object
// could therefore not be shown by exchanging the pointer, and it is refused before the assignment,
// which leaves the former binding in place.
void TAuditDataFrameAscertainments::SetAscertainments(TAuditDataAscertainments* findings)
{
    if (findings == FAscertainments)
        return;
    if (findings && findings != &FBound)
        throw Error(tr("The frame shows the findings of one working paper only."));
    FAscertainments = findings;
    if (FAscertainments) {
        FAscertainments->DM();
        FetchRestLater();
    }
    // The attachments hold a read-only flag of their own, so it is passed on whenever the binding
    // changes. After unbinding, GetReadOnly() answers true and the files are locked as well.
    FDM.DMAttachments.SetReadOnly(GetReadOnly());
}

void TAuditDataFrameAscertainments::FetchRestLater()
{
    // A shot with no delay runs once control is back in the event loop, so painting and input get
    // their turn between two parts. Each shot reads one part and schedules the next while
    // FetchMore() answers true. With `this` as context, a pending shot is dropped when the frame
    // is destroyed.
    QTimer::singleShot(0, this, [this] {
        guard([this] {
            if (FAscertainments && FDM.FetchMore())
                FetchRestLater();
        });
    });
}

bool TAuditDataFrameAscertainments::GetReadOnly() const
{
    // Tested first, because DataItem() below needs a bound object.
    if (FReadOnly || !FAscertainments)
        return true;
    IAuditDataItem& item = FAscertainments->DataItem();
    // The server records, changes and deletes a finding, and its files, only for who works on engagements at write:
    // full access to the paper alone would offer commands that it then refuses.
    const bool writes = !VelServices->GetACL().GetEnabled() || VelServices->GetUser().GetACL("Audits") == aclWrite;
    // One of the three is enough to lock the frame. With the access lists switched off, `writes`
    // is true whatever the user's right to "Audits" is, and the paper's permissions and completion
    // alone decide.
    return !writes || item.AccessPermissions() < aalFull || item.Method().Completed();
}

void TAuditDataFrameAscertainments::SetReadOnly(bool readOnly)
{
    // Passing false does not by itself open the frame for changes: the attachments receive the
    // combined answer of GetReadOnly(), not the argument.
    FReadOnly = readOnly;
    FDM.DMAttachments.SetReadOnly(GetReadOnly());
}

qint64 TAuditDataFrameAscertainments::Current() const
{
    // The order counts: the key is read only from an open dataset that has a row. The answer -1
    // fails the `> 0` tests of the command rules and of RefreshData.
    const DataSet& findings = FDM.fbdsAscertainments;
    if (!FAscertainments || !findings.isOpen() || findings.isEmpty() || findings["ASCERTAINMENT_ID"].isNull())
        return -1;
    return findings["ASCERTAINMENT_ID"].toInt64();
}

void TAuditDataFrameAscertainments::RefreshData(const Value& locate)
{
    if (!FAscertainments)
        return;
    // Taken before Load() reads the list anew. With finding 42 current and no argument it is 42;
    // with 57 passed it is 57; with an empty list and no argument Current() gives -1, so it stays
    // null and the search is skipped.
    const Value remembered = locate.isNull() && Current() > 0 ? Value(Current()) : locate;
    FAscertainments->Load();
    if (!remembered.isNull()) {
        // The finding sought may lie in a part not read yet, so the whole list is fetched before
        // the search.
        FDM.FetchAll();
        FDM.fbdsAscertainments.locate("ASCERTAINMENT_ID", remembered);
    }
    // Follows the locate, so that the files are read for the finding that is current now.
    FDM.DMAttachments.RefreshData();
    FetchRestLater();
}

void TAuditDataFrameAscertainments::DeleteFindings()
{
    FDM.FetchAll();
    std::vector<qint64> ids;
    for (const Row& row : dgAscertainments.selectedRows())
        ids.push_back(row["ASCERTAINMENT_ID"].toInt64());
    // A selection of none or one gives way to the current finding: with 17 selected and 20
    // current, 20 is deleted. From two rows on, the selection counts and the current row plays no
    // part.
    if (ids.size() <= 1) {
        if (Current() < 1)
            return;
        ids = {Current()};
    }
    const QString question =
        ids.size() > 1 ? tr("Delete %1 selected findings?").arg(ids.size()) : tr("Delete selected finding?");
    if (!confirm(question))
        return;
    try {
        FAscertainments->Delete(ids);
    } catch (...) {
        // After a failed delete the list is read again too, so that it shows what is stored before
        // the error goes on.
        RefreshData();
        throw;
    }
    RefreshData();
}

Layout TAuditDataFrameAscertainments::BuildLayout()
{
    // One list serves both the toolbar and the context menu, so a command added here appears in
    // both.
    const MenuItems commands{acNew, acEdit, acDetails, acDelete, Separator{}, acPrint};
    // The last three, as the other fields of a finding below, wait in the column chooser.
    std::vector<GridColumn> columns{GridColumn{"EXPIRATION_STATUS"}.width(90).align(Qt::AlignLeft),
                                    GridColumn{"ASCERTAINMENT_CODE"}.width(70),
                                    GridColumn{"ASCERTAINMENT_TITLE"}.width(180),
                                    GridColumn{"FINDING_STATE"}.width(90).align(Qt::AlignLeft),
                                    GridColumn{"ASCERTAINMENT_RISK_LEVEL"}.width(70).align(Qt::AlignLeft),
                                    GridColumn{"DEADLINE_DATE"}.width(80),
                                    GridColumn{"ASCERTAINMENT"}.width(200).stretch(),
                                    GridColumn{"RECOMMENDATIONS"}.width(200),
                                    GridColumn{"CONTROLLER_COMMENT"}.width(150),
                                    GridColumn{"CONCLUSION"}.width(150),
                                    GridColumn{"AREA_MANAGER_NAME"}.width(120),
                                    GridColumn{"RESPONSIBLE_PERSON_NAME"}.width(120),
                                    GridColumn{"CORRECTIVE_MEASURES"}.width(150),
                                    GridColumn{"AUDITEE_COMMENT"}.width(150),
                                    GridColumn{"REQUESTED_NEW_DEADLINE"}.width(80),
                                    GridColumn{"PROCESS_NAME"}.width(120),
                                    GridColumn{"SUBSIDIARY_NAME"}.width(120).hidden(),
                                    GridColumn{"AREA_MANAGER_RESPONSE"}.width(150).hidden(),
                                    GridColumn{"SHOW_IN_TRACKING_SYSTEM"}.checkBox().width(60).hidden()};
    // Has to run before the return statement, which moves `columns` into the grid.
    for (const char* hidden : {"ASCERTAINMENT_IN_REPORT", "RECOMMENDATIONS_IN_REPORT", "CONTROLLER_COMMENT_IN_REPORT",
                               "CONCLUSION_IN_REPORT", "AUDITEE_COMMENT_IN_REPORT", "RESPONSIBLE_PERSON_POSITION",
                               "REVIEWED_DATE", "CLOSED_DATE", "PROCESS_CODE", "SUBSIDIARY_CODE", "IDENTIFIED_BY_NAME",
                               "IDENTIFIED_ON", "RESPONSIBLE_EMPLOYEE_NAME"})
        columns.push_back(GridColumn{hidden}.hidden());
    // The list and the tabs share the height 3 to 2. FAttachmentsPage is placed here while it may
    // still be empty; this places it below the tab set that showEvent() looks for.
    return Column{
        ToolBar{commands},
        Splitter{Group{tr("Findings and recommendations"), Grid{dgAscertainments, FDM.fbdsAscertainments}
                                                               .columns(std::move(columns))
                                                               .readOnly()
                                                               .multiSelect()
                                                               .wrapText()
                                                               .rowHeight(50)
                                                               .rowSizing()
                                                               .navigator({}, NavigatorButton::Moves)
                                                               .onActivate(acDetails)
                                                               .contextMenu(commands)}
                     .stretch(3),
                 Tabs{Page{tr("Details"),
                           Grid{dgAscertainmentDetails, FDM.fbdsDetails}
                               .columns({GridColumn{"ASCERT_STATE"}.stretch(), GridColumn{"ASCERT_CRITERION"}.stretch(),
                                         GridColumn{"ASCERT_REASON"}.stretch(), GridColumn{"ASCERT_EFFECT"}.stretch()})
                               .readOnly()
                               // Long texts, as the findings' own above: each row takes the lines its texts need.
                               .wrapText()
                               .navigator({}, NavigatorButton::Moves)},
                      Page{tr("Attached files"), Item{FAttachmentsPage}.noCaption().stretch(1)}}
                     .stretch(2)}
            .vertical()
            .stretch(1)}
        .flush();
}

// The frame keeps a reference to `findings`, so the object must outlive the dialog.
TAuditDataAscertainmentsForm::TAuditDataAscertainmentsForm(TAuditDataAscertainments& findings)
    : TTemplateSDIForm({.Caption = tr("Findings and recommendations") + " - " + findings.DataItem().ShifName(),
                        .Icon = "finding",
                        .HelpContext = 201106,
                        .Size = {140, 44}}),
      fraAscertainments(findings),
      acCloseFindings(this, "acCloseFindings", tr("Close"), "close", [this] { Close(mrOk); })
{
    fraAscertainments.setObjectName("fraAscertainments");
}

TGridList TAuditDataAscertainmentsForm::GetGridList()
{
    // The pointers lead to grids inside the embedded frame and are valid only as long as the form
    // lives.
    return {{"Ascertainments", tr("Findings"), &fraAscertainments.dgAscertainments},
            {"Details", tr("Details"), &fraAscertainments.dgAscertainmentDetails}};
}

Layout TAuditDataAscertainmentsForm::BuildLayout()
{
    return Column{Item{fraAscertainments}.noCaption().stretch(1), Buttons{Stretch{}, acCloseFindings}}.flush();
}

} // namespace quenley
