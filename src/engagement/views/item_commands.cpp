#include "engagement/views/item_commands.h"

#include "core/modules/file_plugins.h"

#include "core/database/db_connection.h"
#include "core/modules/engagement_attachments.h"
#include "core/modules/engagement_parts.h"
#include "core/modules/messaging.h"
#include "core/rights/acl.h"
#include "core/rights/element_access.h"
#include "core/services/vel_services.h"
#include "engagement/model/access_rules.h"
#include "engagement/model/audit_data_item.h"
#include "engagement/model/audit_data_method.h"
#include "engagement/views/general_frame.h"
#include "engagement/views/info_frame.h"
#include "methodology/model/hide_params.h"
#include "methodology/model/item_kinds.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/widgets/actions/menus.h"
#include "platform/widgets/layout/layout_extent.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/theme.h"

#include <QDateTime>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSplitter>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QToolBar>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace quenley {

bool TItemReviewRules::CanComplete(IAuditDataItem& item)
{
    return CanChangeContent(item);
}

bool TItemReviewRules::CanChangeContent(IAuditDataItem& item)
{
    // Beside the stored level, the marks as the server reads them, which is the rule of the paper's effective access.
    return CanEditAt(item.AccessLevel()) && !SignedOffFor(item.AccessLevel(), item.Marks(), CurrentEmployeeID()) &&
           !item.Method().Completed();
}

bool TItemReviewRules::CanCheck(const IAuditDataItem& item, IAuditDataMethod& engagement)
{
    const bool reviewer = item.AccessLevel() == aalController || engagement.IsManager() || engagement.IsPartner();
    // The server takes no mark of one below Full on the paper, whatever his role.
    if (!reviewer || !CanEditAt(item.AccessLevel()) || engagement.Completed())
        return false;
    return !item.Checked() || (!item.CheckedByPartner() && engagement.IsPartner()) ||
           (!item.CheckedByManager() && engagement.IsManager());
}

bool TItemReviewRules::CanUncheck(const IAuditDataItem& item, IAuditDataMethod& engagement)
{
    if (!item.CheckedBySomeone() || !CanEditAt(item.AccessLevel()) || engagement.Completed())
        return false;
    // Only what his own review set: a manager or a partner takes back no other's mark, and where nothing of his
    // stands the command would leave the paper as it is without a word.
    const TReviewMarkKind own = ReviewMarkOfRole(engagement.IsPartner(), engagement.IsManager());
    if (MarksTakenBack(own, item.Marks(), CurrentEmployeeID()).empty())
        return false;
    return engagement.IsPartner() || (engagement.IsManager() && !item.CheckedByPartner()) ||
           (item.AccessLevel() == aalController && !item.CheckedByPartner() && !item.CheckedByManager());
}

bool TItemReviewRules::CanEditStructure(IAuditDataMethod& engagement)
{
    return engagement.CanEditMethod() && !engagement.Completed();
}

bool TItemReviewRules::CanCreateTask(IAuditDataMethod& engagement)
{
    return HasEngagementPart<IAuditDataProjectPlan>() && VelServices->GetUser().GetACL("PMTasks") != aclNone &&
           !engagement.Completed();
}

bool MethodEdit(IAuditDataItem& item)
{
    IAuditDataMethod& engagement = item.Method();
    engagement.CheckEditCompleted();
    VelServices->GetDBConnection().PreventOfflineFunctionality();
    if (!engagement.CanEditMethod())
        throw Error(TItemCommands::tr("You have no permission to perform this action."));
    std::unique_ptr<TBasicStepItem> copy =
        StepItemsFactory().CreateStructItem({engagement.AuditID(), -1, item.ID()}, item.ItemType());
    copy->Reload();
    if (!copy->Edit())
        return false;
    // What the editor stored of the paper's code, name, description, flags and hidden pages is the paper's at once:
    // the windows that only redraw its row, as after its pop-up menu, show the paper as it now is.
    if (auto* paper = dynamic_cast<TAuditDataItem*>(&item))
        paper->BaseLoad();
    return true;
}

bool EditAttachments(IAuditDataItem& item)
{
    if (!TAuditDataAttachmentsFactory::Registered()) {
        item.DefaultOpenAction();
        return true;
    }
    return item.FileHolder().GetFileAttachments().Edit();
}

bool CanSendByEmail(IAuditDataItem& item)
{
    auto* paper = dynamic_cast<TAuditDataItem*>(&item);
    return paper && HasModule<IVelMessaging>() && paper->CanSendEmails();
}

void NewTask(IAuditDataMethod& engagement, const std::vector<qint64>& itemIDs, const std::vector<qint64>& stepIDs)
{
    // Before the task is typed: its link to the paper or section would be refused once it is stored.
    engagement.CheckEditCompleted();
    if (!TItemReviewRules::CanCreateTask(engagement))
        throw Error(TItemCommands::tr("You have no permission to perform this action."));
    engagement.Part<IAuditDataProjectPlan>().NewTask(itemIDs, stepIDs, false);
}

TItemCommands::TItemCommands(QObject* owner, IAuditDataMethod& engagement, TFocused focused,
                             std::function<void()> changed, std::function<void()> reload)
    : acItemEdit(owner, "acItemEdit", tr("Edit"), "edit",
                 {.hint = tr("Edit"),
                  .run =
                      [this] {
                          FFocused()->Edit();
                          FChanged();
                      },
                  .enabled = [this] { return CanEditAt(FocusedLevel()) && FFocused()->HasContent(); }}),
      acItemView(owner, "acItemView", tr("Preview"), "preview",
                 {.hint = tr("Preview"),
                  .run = [this] { FFocused()->View(); },
                  .enabled = [this] { return CanViewAt(FocusedLevel()) && FFocused()->HasContent(); }}),
      acItemLoadFromFile(
          owner, "acItemLoadFromFile", tr("Load from file"), "load",
          {.hint = tr("Load from file"),
           .run =
               [this] {
                   auto* item = dynamic_cast<TAuditDataItem*>(FFocused());
                   const QString path = item ? askOpenFile({.title = tr("Load from file")}) : QString();
                   if (path.isEmpty())
                       return;
                   item->LoadFromFile(path);
                   FChanged();
               },
           .enabled =
               [this] { return FileEnabled() && MayTakeFile() && TItemReviewRules::CanChangeContent(*FFocused()); }}),
      // Offered at the level of Load from file, also where a locked or signed-off paper keeps its document; as the
      // pop-up menu does, it tells one without the right to save the paper's file that he may not.
      acItemSaveToFile(
          owner, "acItemSaveToFile", tr("Save to file"), "save",
          {.hint = tr("Save to file"),
           .run =
               [this] {
                   auto* item = dynamic_cast<TAuditDataItem*>(FFocused());
                   if (!item)
                       return;
                   if (!item->ACL().CanSave)
                       throw Error(tr("You have no permission to perform this action."));
                   const QString path =
                       askSaveFile({.title = tr("Save to file"), .fileName = safeFileName(item->GetDefaultFileName())});
                   if (!path.isEmpty())
                       item->SaveToFile(path);
               },
           .enabled = [this] { return FileEnabled(); }}),
      acItemSendByEmail(owner, "acItemSendByEmail", tr("Send by E-Mail"), "mail-send",
                        {.hint = tr("Send by E-Mail"),
                         .run = [this] { dynamic_cast<TAuditDataItem&>(*FFocused()).SendByEmail(); },
                         .enabled = [this] { return CanEditAt(FocusedLevel()) && CanSendByEmail(*FFocused()); },
                         .visible = [] { return HasModule<IVelMessaging>(); }}),
      // As the pop-up menu does, the toolbar demands the right to the practice's tasks.
      acItemNewTask(owner, "acItemNewTask", tr("New task"), "task",
                    {.run =
                         [this] {
                             if (IAuditDataItem* item = FFocused())
                                 NewTask(FEngagement, {item->ID()}, {});
                             else if (IAuditDataStep* step = FFocusedSection ? FFocusedSection() : nullptr)
                                 NewTask(FEngagement, {}, {step->ID()});
                         },
                     .enabled =
                         [this] {
                             return (FFocused() || (FFocusedSection && FFocusedSection())) &&
                                    TItemReviewRules::CanCreateTask(FEngagement);
                         },
                     .visible = [] { return HasEngagementPart<IAuditDataProjectPlan>(); }}),
      acItemErrors(owner, "acItemErrors", tr("Adjustments"), "adjustment",
                   {.hint = tr("Adjustments"),
                    .run = [this] { FocusedPart<IAuditDataErrors>().Edit(); },
                    .enabled = [this] { return CanEditAt(FocusedLevel()); },
                    .visible = [this] { return HasItemPart<IAuditDataErrors>() && IsAudit(); }}),
      acItemInfo(owner, "acItemInfo", tr("Information"), "information",
                 {.hint = tr("Information"),
                  .run = [this] { EditItemInfo(*FFocused()); },
                  .enabled = [this] { return CanViewAt(FocusedLevel()); }}),
      acItemAscertainments(owner, "acItemAscertainments", tr("Findings and recommendations"), "finding",
                           {.hint = tr("Findings"),
                            .run = [this] { FocusedPart<IAuditDataAscertainments>().Show(); },
                            .enabled = [this] { return CanEditAt(FocusedLevel()); },
                            .visible = [this] { return HasItemPart<IAuditDataAscertainments>() && IsAudit(); }}),
      acItemRisks(owner, "acItemRisks", tr("Identified risks"), "risk",
                  {.hint = tr("Identified risks"),
                   .run = [this] { FocusedPart<IAuditDataItemIdentifiedRisks>().Edit(); },
                   .enabled = [this] { return CanViewAt(FocusedLevel()); },
                   .visible = [this] { return HasItemPart<IAuditDataItemIdentifiedRisks>() && RisksShown(); }}),
      acItemControlActivities(
          owner, "acItemControlActivities", tr("Control activities"), "control-activity",
          {.hint = tr("Control activities"),
           .run = [this] { FocusedPart<IAuditDataItemControlActions>().Edit(); },
           .enabled = [this] { return CanViewAt(FocusedLevel()); },
           .visible = [this] { return HasItemPart<IAuditDataItemControlActions>() && RisksShown(); }}),
      acItemAttachments(owner, "acItemAttachments", tr("Attached files"), "attachment",
                        {.hint = tr("Attached files"),
                         .run =
                             [this] {
                                 if (FFocused()->FileHolder().GetFileAttachments().Edit())
                                     FChanged();
                             },
                         .enabled = [this] { return CanViewAt(FocusedLevel()); },
                         .visible = [] { return TAuditDataAttachmentsFactory::Registered(); }}),
      acItemComment(owner, "acItemComment", tr("Comment"), "comment",
                    {.hint = tr("Comment"),
                     .run =
                         [this] {
                             if (FFocused()->EditComment())
                                 FChanged();
                         },
                     .enabled = [this] { return CanViewAt(FocusedLevel()); }}),
      acItemTickmarks(
          owner, "acItemTickmarks", tr("Tickmarks"), "tickmark",
          {.hint = tr("Tickmarks"),
           .run = [this] { FFocused()->Part<IAuditDataTickmarks>().Edit(); },
           .enabled = [this] { return CanViewAt(FocusedLevel()) && !(FFocused()->HideParams() & hpTickmarks); },
           .visible = [] { return HasItemPart<IAuditDataTickmarks>(); }}),
      acItemTimesheet(owner, "acItemTimesheet", tr("Timesheet"), "timesheet",
                      {.hint = tr("Timesheet"),
                       .run = [this] { FocusedPart<IAuditDataItemTimesheet>().Edit(); },
                       .enabled = [this] { return CanViewAt(FocusedLevel()); },
                       .visible = [] { return HasItemPart<IAuditDataItemTimesheet>(); }}),
      acItemComplete(owner, "acItemComplete", tr("Completed"), "complete",
                     {.hint = tr("Completed"),
                      .run =
                          [this] {
                              IAuditDataItem* item = FFocused();
                              item->DoComplete(!item->Completed(), QDateTime::currentDateTime());
                              FChanged();
                          },
                      .enabled = [this] { return CompleteEnabled(); },
                      .visible = [this] { return ReviewShown(); }}),
      acItemCheck(owner, "acItemCheck", tr("Checked"), "approve",
                  {.hint = tr("Checked"),
                   .run =
                       [this] {
                           FFocused()->DoCheck(true, QDateTime::currentDateTime());
                           FChanged();
                       },
                   .enabled =
                       [this] {
                           IAuditDataItem* item = FFocused();
                           return item && TItemReviewRules::CanCheck(*item, FEngagement);
                       },
                   .visible = [this] { return ReviewShown(); }}),
      acItemUncheck(owner, "acItemUncheck", tr("Not checked"), "cancel",
                    {.hint = tr("Not checked"),
                     .run =
                         [this] {
                             FFocused()->DoCheck(false, QDateTime::currentDateTime());
                             FChanged();
                         },
                     .enabled =
                         [this] {
                             IAuditDataItem* item = FFocused();
                             return item && TItemReviewRules::CanUncheck(*item, FEngagement);
                         }}),
      acItemGeneralSettings(owner, "acItemGeneralSettings", tr("General settings"), "settings",
                            {.hint = tr("General settings"),
                             .run =
                                 [this] {
                                     EditGeneralSettings(*FFocused());
                                     FChanged();
                                 },
                             .enabled = [this] { return CanViewAt(FocusedLevel()); }}),
      // As the pop-up menu does, the toolbar demands the right to change the engagement's methodology.
      acItemStructure(
          owner, "acItemStructure", tr("Edit structure"), "methodology",
          {.hint = tr("Edit structure"),
           .run =
               [this] {
                   if (MethodEdit(*FFocused()))
                       FReload ? FReload() : FChanged();
               },
           .enabled = [this] { return CanViewAt(FocusedLevel()) && TItemReviewRules::CanEditStructure(FEngagement); }}),
      FEngagement(engagement),
      FFocused(std::move(focused)),
      FChanged(std::move(changed)),
      FReload(std::move(reload))
{
}

void TItemCommands::Open(TOpenPlace place)
{
    IAuditDataItem* item = FFocused();
    if (!item || !CanViewAt(item->AccessLevel()))
        return;
    if (place == TOpenPlace::Comment) {
        if (item->EditComment())
            FChanged();
        return;
    }
    if (place == TOpenPlace::Attachments) {
        if (EditAttachments(*item))
            FChanged();
        return;
    }
    item->DefaultOpenAction();
    FChanged();
}

bool TItemCommands::RisksShown() const
{
    return FRisksInProjects || !FEngagement.IsProject();
}

bool TItemCommands::IsAudit() const
{
    return !FEngagement.IsProject() && (!FReviewOnlyInAudits || IsAuditKind(FEngagement.EngagementKind()));
}

void TItemCommands::AddTo(QToolBar& toolbar, bool withUncheck, const QList<QAction*>& more)
{
    // A group whose commands the engagement hides, as completion and review in a project, takes its line with it.
    MenuItems items{&acItemEdit,        &acItemView,           &acItemLoadFromFile, &acItemSaveToFile,
                    &acItemSendByEmail, &acItemNewTask,        Separator{},         &acItemErrors,
                    &acItemInfo,        &acItemAscertainments, &acItemRisks,        &acItemControlActivities,
                    &acItemAttachments, &acItemComment,        &acItemTickmarks,    &acItemTimesheet,
                    Separator{},        &acItemComplete,       &acItemCheck};
    if (withUncheck)
        items.push_back(&acItemUncheck);
    items.insert(items.end(), {Separator{}, &acItemGeneralSettings, &acItemStructure, Separator{}});
    items.insert(items.end(), more.begin(), more.end());
    addItems(toolbar, items);
}

bool TItemCommands::FileEnabled() const
{
    const IAuditDataItem* item = FFocused();
    // Until the file papers' feature registers their class, such a paper has no file to load or save.
    return item && CanEditAt(item->AccessLevel()) && item->ItemType() == sitFile &&
           !dynamic_cast<const TAuditDataItemUnknown*>(item);
}

bool TItemCommands::MayTakeFile() const
{
    // A locked engagement refuses the document that a file would bring, and so does a document that the methodology
    // keeps read-only: each once the file is chosen.
    IAuditDataItem* item = FFocused();
    if (item->Method().Completed())
        return false;
    auto* document = dynamic_cast<IAuditDataFilePluginOwner*>(item);
    if (!document)
        return true;
    item->CheckLoaded();
    return !document->IsFileReadOnly();
}

TAuditAccessLevel TItemCommands::FocusedLevel() const
{
    const IAuditDataItem* item = FFocused();
    return item ? item->AccessLevel() : aalDenied;
}

bool TItemCommands::CompleteEnabled()
{
    IAuditDataItem* item = FFocused();
    const QString caption = item && item->Completed() ? tr("Uncompleted") : tr("Completed");
    acItemComplete.setText(caption);
    acItemComplete.setToolTip(caption);
    return item && TItemReviewRules::CanComplete(*item);
}

TPropertiesModeCommands::TPropertiesModeCommands(QObject* owner, IAuditDataMethod& engagement,
                                                 std::function<void()> enter, std::function<void(bool)> leave,
                                                 std::function<bool()> inMode)
    : pnlSettings(new QWidget),
      acEditPropertiesMode(
          owner, "acEditPropertiesMode", tr("Settings"), "permissions",
          {.hint = tr("Change item activity and permissions"),
           .run = std::move(enter),
           .enabled = [&engagement,
                       inMode] { return !engagement.Completed() && engagement.IsTeamLeader() && !inMode(); },
           .checked = inMode}),
      acPSave(owner, "acPSave", tr("Save"), "save", {.run = [leave] { leave(true); }, .enabled = inMode}),
      acPCancel(owner, "acPCancel", tr("Cancel"), "cancel", {.run = [leave] { leave(false); }, .enabled = inMode}),
      acPActive(owner, "acPActive", tr("Active step/document"), "active", {.visible = [] { return false; }}),
      FEngagement(engagement),
      FInMode(inMode),
      FLeave(leave)
{
    pnlSettings->setObjectName("pnlSettings");
    auto* settingsLayout = new QVBoxLayout(pnlSettings);
    settingsLayout->setContentsMargins(0, 0, 0, 0);
    bdcSettingsTop = new QToolBar(tr("Settings"));
    bdcSettingsTop->setObjectName("bdcSettingsTop");
    bdcSettingsTop->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bdcSettingsTop->addWidget(barCaption(tr("Edit settings")));
    bdcSettingsTop->addActions({&acPSave, &acPCancel});
    settingsLayout->addWidget(bdcSettingsTop);
    pnlSettings->hide();
}

void TPropertiesModeCommands::OfferActive(std::function<bool()> active, std::function<void(bool)> setActive)
{
    acPActive.visibleWhen([] { return true; });
    acPActive.checkedWhen(active);
    acPActive.enabledWhen(FInMode);
    acPActive.onRun([active, setActive = std::move(setActive)] { setActive(!active()); });
    bdcSettingsTop->addSeparator();
    bdcSettingsTop->addAction(&acPActive);
}

Layout TPropertiesModeCommands::WithPanelBelow(Layout content) const
{
    // Without the team's grid the panel is a few check boxes that keep to their height: the content has the rest.
    if (VelServices->GetDBConnection().Embedded())
        return Column{std::move(content), Item{pnlSettings}}.flush();
    return Splitter{Column{std::move(content)}.flush().stretch(2), Item{pnlSettings}.stretch(1)}.vertical().named(
        "splSettings");
}

void TPropertiesModeCommands::ShowPanel(std::initializer_list<TDescriptionPanel*> descriptions)
{
    pnlSettings->show();
    // A pane that was hidden comes back with the least height it can do with. The panel takes the height it asks for,
    // half of the room at most, so that a team of several members shows whole beside the tree that picks what their
    // access is set on; the splitter keeps it from going below what its bars and check boxes need.
    QWidget* pane = pnlSettings;
    while (pane->parentWidget() && !qobject_cast<QSplitter*>(pane->parentWidget()))
        pane = pane->parentWidget();
    auto* splitter = qobject_cast<QSplitter*>(pane->parentWidget());
    if (!splitter || splitter->count() != 2 || splitter->widget(1) != pane)
        return;
    // The descriptions are there to read while working; setting access needs the rows of what it is set on.
    FGivenWay = descriptions;
    for (TDescriptionPanel* description : FGivenWay)
        description->GiveWay(true);
    const QList<int> sizes = splitter->sizes();
    const int room = sizes[0] + sizes[1];
    const int panel = std::min(pnlSettings->sizeHint().height(), room / 2);
    splitter->setSizes({room - panel, panel});
}

void TPropertiesModeCommands::HidePanel()
{
    pnlSettings->hide();
    for (TDescriptionPanel* description : std::exchange(FGivenWay, {}))
        description->GiveWay(false);
}

bool TPropertiesModeCommands::LetGo(QWidget& window, bool hasChanges) const
{
    if (!FInMode() || !hasChanges)
        return true;
    // An engagement that is let go, as when the user works on another, takes its window with it: that window cannot
    // stay, so the question offers no Cancel.
    const auto* engagement = dynamic_cast<const TAuditDataMethod*>(&FEngagement);
    const bool canStay = !engagement || engagement->EditForm() == &window;
    const Answer answer =
        ask(window.windowTitle() + ": \n" + tr("Apply updates?"),
            canStay ? QList{Answer::Yes, Answer::No, Answer::Cancel} : QList{Answer::Yes, Answer::No});
    if (answer == Answer::Cancel)
        return false;
    FLeave(answer == Answer::Yes);
    return true;
}

TEngagementFileCommand::TEngagementFileCommand(QWidget* owner, IAuditDataMethod& engagement, bool auditsOnly)
    : acCreateAuditArchive(
          owner, "acCreateAuditArchive", tr("Create engagement file"), "engagement-file",
          {.hint = tr("Create engagement file"),
           .run =
               [owner, &engagement] {
                   QWidget* main = owner->window();
                   main->hide();
                   const auto showAgain = qScopeGuard([main] { main->show(); });
                   engagement.Part<IAuditDataArchive>().CreateAuditArchive();
               },
           // The file holds every paper: it is for those who may change the engagement's root.
           .enabled = [&engagement] { return !engagement.IsPlanned() && engagement.RootStep().ACL().CanSave; },
           .visible =
               [&engagement, auditsOnly] {
                   return HasEngagementPart<IAuditDataArchive>() &&
                          (!auditsOnly || IsAuditKind(engagement.EngagementKind()));
               }})
{
}

namespace {

/// A titled box whose content reaches its left and right edges, so that it lines up with the list above it.
/// Its title keeps the room from the edge that a list's column titles keep, so that it stands under theirs and
/// not against the window's edge. The group box works out its margins again whenever its style or font changes.
class FlushGroupBox : public QGroupBox
{
public:
    explicit FlushGroupBox(const QString& title) : QGroupBox(title) { flush(); }

protected:
    void changeEvent(QEvent* event) override
    {
        QGroupBox::changeEvent(event);
        if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
            flush();
    }

    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        QStyleOptionGroupBox frame = option;
        frame.subControls &= ~QStyle::SC_GroupBoxLabel;
        painter.drawComplexControl(QStyle::CC_GroupBox, frame);
        option.subControls = QStyle::SC_GroupBoxLabel;
        painter.translate(style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this), 0);
        painter.drawComplexControl(QStyle::CC_GroupBox, option);
    }

private:
    void flush()
    {
        const QMargins margins = contentsMargins();
        if (margins.left() != 0 || margins.right() != 0)
            setContentsMargins(0, margins.top(), 0, margins.bottom());
    }
};

} // namespace

TDescriptionPanel::TDescriptionPanel(QObject* owner, std::function<void()> toggled, const QString& hint)
    : gbDescription(new FlushGroupBox(tr("Description"))),
      meDescription(new QPlainTextEdit),
      acDescription(owner, "acDescription", tr("Description"), "note",
                    {.hint = hint.isEmpty() ? tr("Description panel") : hint,
                     .run =
                         [this, toggled = std::move(toggled)] {
                             gbDescription->setVisible(acDescription.isChecked());
                             if (toggled)
                                 toggled();
                         },
                     .toggle = true,
                     .on = true})
{
    // The box follows the command also when a stored state is put back without running it.
    QObject::connect(&acDescription, &QAction::toggled, gbDescription, &QWidget::setVisible);
    gbDescription->setObjectName("gbDescription");
    meDescription->setObjectName("meDescription");
    meDescription->setReadOnly(true);
    // Only shown: it stands on the ground of a locked editor, as a paper's objective beside its risks does.
    meDescription->setProperty(kLockedProperty, true);
    gbDescription->setFlat(true);
    auto* layout = new QVBoxLayout(gbDescription);
    layout->setContentsMargins(0, layout->contentsMargins().top(), 0, 0);
    layout->addWidget(meDescription);
}

void TDescriptionPanel::GiveWay(bool on)
{
    gbDescription->setVisible(!on && Shown());
}

void TDescriptionPanel::Show(const QString& text)
{
    meDescription->setPlainText(Shown() ? text : QString());
}

void TDescriptionPanel::PlaceBelow(QWidget& frame, QToolBar& toolbar, QWidget& list)
{
    splBottom = new QSplitter(Qt::Vertical);
    splBottom->setObjectName("splBottom");
    splBottom->addWidget(&list);
    splBottom->addWidget(gbDescription);
    // As high as the panel below the sections, which the window's layout places, so that the two headings stand
    // level; the list takes the rest of the room.
    splBottom->setStretchFactor(0, 1);
    splBottom->setStretchFactor(1, 0);
    splBottom->setSizes({400, linesExtent(frame.fontMetrics(), kLines)});
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(&toolbar);
    layout->addWidget(splBottom);
}

QString TDescriptionPanel::StoredHeight() const
{
    const int shown = splBottom ? splBottom->sizes().value(1) : 0;
    return shown > 0 ? QString::number(shown) : FHeight > 0 ? QString::number(FHeight) : QString();
}

void TDescriptionPanel::RestoreHeight(const QString& stored)
{
    constexpr int kHighest = 4000;
    bool isNumber = false;
    const int height = stored.toInt(&isNumber);
    if (!splBottom || !isNumber || height < gbDescription->minimumSizeHint().height() || height > kHighest)
        return;
    FHeight = height;
    // The list takes the rest of the room, as it does from the panel's first height.
    splBottom->setSizes({400, height});
}

QList<qint64> NodePath(QTreeWidgetItem* node, int role)
{
    QList<qint64> path;
    for (QTreeWidgetItem* at = node; at; at = at->parent())
        path.prepend(at->data(0, role).toLongLong());
    return path;
}

IAuditDataStep* StepAtPath(IAuditDataMethod& engagement, QList<qint64> path)
{
    if (path.isEmpty())
        return nullptr;
    IAuditDataStep* step = &engagement.RootStep();
    if (step->ID() != path.takeFirst())
        return nullptr;
    for (qint64 id : path) {
        IAuditDataStep* child = nullptr;
        for (int i = 0; i < step->Count() && !child; ++i)
            if (step->Child(i).ID() == id)
                child = &step->Child(i);
        if (!child)
            return nullptr;
        step = child;
    }
    return step;
}

} // namespace quenley
