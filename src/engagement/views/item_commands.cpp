#include "engagement/views/item_commands.h"

#include "engagement/model/audit_data_item.h"
#include "methodology/model/item_kinds.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/widgets/messages.h"

#include <QDateTime>

namespace quenley {

bool TItemReviewRules::CanComplete(const IAuditDataItem& item)
{
    return CanEditAt(item.AccessLevel()) && !item.Checked();
}

bool TItemReviewRules::CanCheck(const IAuditDataItem& item, IAuditDataMethod& engagement)
{
    const bool reviewer = item.AccessLevel() == aalController || engagement.IsManager() || engagement.IsPartner();
    if (!reviewer)
        return false;
    return !item.Checked() || (!item.CheckedByPartner() && engagement.IsPartner()) ||
           (!item.CheckedByManager() && engagement.IsManager());
}

bool TItemReviewRules::CanUncheck(const IAuditDataItem& item, IAuditDataMethod& engagement)
{
    if (!item.CheckedBySomeone())
        return false;
    return engagement.IsPartner() || (engagement.IsManager() && !item.CheckedByPartner()) ||
           (item.AccessLevel() == aalController && !item.CheckedByPartner() && !item.CheckedByManager());
}

TItemCommands::TItemCommands(QObject* owner, IAuditDataMethod& engagement, TFocused focused,
                             std::function<void()> changed)
    : acItemEdit(owner, "acItemEdit", tr("Edit"), "edit",
                 {.hint = tr("Edit"),
                  .run =
                      [this] {
                          FFocused()->Edit();
                          FChanged();
                      },
                  .enabled = [this] { return CanEditAt(FocusedLevel()); }}),
      acItemView(owner, "acItemView", tr("Preview"), "preview",
                 {.hint = tr("Preview"),
                  .run = [this] { FFocused()->View(); },
                  .enabled = [this] { return CanViewAt(FocusedLevel()); }}),
      acItemLoadFromFile(owner, "acItemLoadFromFile", tr("Load from file"), "load",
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
                          .enabled = [this] { return FileEnabled(); }}),
      // As the pop-up menu does, the toolbar demands the right to save the paper's file.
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
           .enabled = [this] { return FileEnabled() && FFocused()->ACL().CanSave; }}),
      acItemComment(owner, "acItemComment", tr("Comment"), "comment",
                    {.hint = tr("Comment"),
                     .run =
                         [this] {
                             if (FFocused()->EditComment())
                                 FChanged();
                         },
                     .enabled = [this] { return CanViewAt(FocusedLevel()); }}),
      acItemComplete(owner, "acItemComplete", tr("Completed"), "complete",
                     {.hint = tr("Completed"),
                      .run =
                          [this] {
                              IAuditDataItem* item = FFocused();
                              item->DoComplete(!item->Completed(), QDateTime::currentDateTime());
                              FChanged();
                          },
                      .enabled = [this] { return CompleteEnabled(); }}),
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
                       }}),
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
      FEngagement(engagement),
      FFocused(std::move(focused)),
      FChanged(std::move(changed))
{
}

bool TItemCommands::FileEnabled() const
{
    const IAuditDataItem* item = FFocused();
    // Until the file papers' feature registers their class, such a paper has no file to load or save.
    return item && CanEditAt(item->AccessLevel()) && item->ItemType() == sitFile &&
           !dynamic_cast<const TAuditDataItemUnknown*>(item);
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

} // namespace quenley
