#include "engagement/files/item_edit_form.h"

#include "core/modules/engagement.h"
#include "platform/widgets/theme/theme.h"

#include <QCoreApplication>

namespace quenley {

namespace {

/// A paper's window is captioned by the paper's code and name, whatever its kind; the kind's caption stands in only
/// for a paper that has neither.
QString CaptionOf(const IAuditDataItem& item, const QString& kindCaption)
{
    const QString paper = item.ShifName().trimmed();
    return paper.isEmpty() ? kindCaption : paper;
}

} // namespace

TTemplateItemEditForm::TTemplateItemEditForm(IAuditDataItem& item, bool readOnly, const TWindowInfo& info)
    : TTemplateSDIForm({.Caption = CaptionOf(item, info.Caption),
                        .Icon = info.Icon,
                        .HelpContext = info.HelpContext,
                        // As wide as a program's: the pages put lists side by side, such as the tickmarks and
                        // the papers that refer to them.
                        .Size = info.Size.isEmpty() ? QSize{150, 32} : info.Size}),
      FItem(item),
      FReadOnly(readOnly)
{
    lgRoot.setObjectName("lgRoot");
    meOObjective.setObjectName("meOObjective");
    meOObjective.setReadOnly(true);
    // Only shown: it stands on the ground of a locked editor, as the objective beside the risks does.
    meOObjective.setProperty(kLockedProperty, true);
    lgRoot.addTab(&meOObjective, tr("Objective"));
    lgRoot.setTabVisible(0, !(item.HideParams() & kObjectiveHideBit));

    const bool audit = IsAuditKind(item.Method().EngagementKind());
    for (const TAuditDataItemPageClass& page : TAuditDataItemPages::Pages()) {
        if ((page.AuditEngagementsOnly && !audit) || (page.Available && !page.Available()))
            continue;
        std::unique_ptr<IAuditDataItemPage> made = page.Create(item, readOnly);
        made->Widget().setObjectName(page.Name);
        const int tab =
            lgRoot.addTab(&made->Widget(), QCoreApplication::translate("TTemplateItemEditForm", page.Caption));
        lgRoot.setTabVisible(tab, !(item.HideParams() & page.HideBit));
        FPages.push_back({page.Name, std::move(made)});
    }
}

TTemplateItemEditForm::~TTemplateItemEditForm()
{
    // The pages' frames are the tabs' children; they go with their page objects, before the tab widget.
    for (TPage& page : FPages)
        lgRoot.removeTab(lgRoot.indexOf(&page.Page->Widget()));
    lgRoot.removeTab(lgRoot.indexOf(&meOObjective));
}

IAuditDataItemPage* TTemplateItemEditForm::Page(const QString& name) const
{
    for (const TPage& page : FPages)
        if (page.Name == name)
            return page.Page.get();
    return nullptr;
}

bool TTemplateItemEditForm::PageShown(const QString& name) const
{
    const IAuditDataItemPage* page = Page(name);
    return page && lgRoot.isTabVisible(lgRoot.indexOf(&const_cast<IAuditDataItemPage*>(page)->Widget()));
}

Layout TTemplateItemEditForm::BuildLayout()
{
    return Column{Item{lgRoot}.stretch(1)};
}

void TTemplateItemEditForm::AfterConstruction()
{
    TTemplateSDIForm::AfterConstruction();
    DoLoadData();
}

void TTemplateItemEditForm::DoLoadData()
{
    meOObjective.setPlainText(FItem.Description());
}

void TTemplateItemEditForm::DoSaveData()
{
    if (FReadOnly)
        return;
    for (TPage& page : FPages)
        page.Page->Save();
}

void TTemplateItemEditForm::UnloadData()
{
    for (TPage& page : FPages)
        page.Page->Unload();
}

void TTemplateItemEditForm::RefreshData()
{
    try {
        UnloadData();
    } catch (...) {
        DoLoadData();
        throw;
    }
    DoLoadData();
}

void TTemplateItemEditForm::DoClose(TCloseAction& action)
{
    // Even a read-only window lets its pages store what they must; the first that fails keeps the window open.
    for (TPage& page : FPages)
        page.Page->Save();
    UnloadData();
    TTemplateSDIForm::DoClose(action);
}

} // namespace quenley
