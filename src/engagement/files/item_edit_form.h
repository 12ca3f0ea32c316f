#pragma once

#include "core/modules/item_pages.h"
#include "ui/templates/base/template_form.h"

#include <QPlainTextEdit>
#include <QTabWidget>

#include <memory>
#include <vector>

namespace quenley {

class IAuditDataItem;

/// The window of a working paper that opens on its own: the paper's objective and the pages that the features
/// register (its files, information, findings and the rest), hidden by the paper's hide parameters. Projects,
/// contracts and the like have no pages that belong to audits. The window loads as it opens; closing it stores what
/// its pages hold, then lets go of the paper. A kind derives its window from this one for its own content.
class TTemplateItemEditForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TTemplateItemEditForm)

public:
    static constexpr qint64 kObjectiveHideBit = 512;

    TTemplateItemEditForm(IAuditDataItem& item, bool readOnly, const TWindowInfo& info = {});
    ~TTemplateItemEditForm() override;

    IAuditDataItem& DataItem() const { return FItem; }
    bool IsReadOnly() const { return FReadOnly; }
    QTabWidget& Pages() { return lgRoot; }
    /// Null for a page that the window does not have.
    IAuditDataItemPage* Page(const QString& name) const;
    /// Whether the page of that name is in the window and not hidden.
    bool PageShown(const QString& name) const;

    void LoadData() { DoLoadData(); }
    /// Unloads, then loads again even when unloading failed.
    void RefreshData();

protected:
    virtual void DoLoadData();
    virtual void DoSaveData();
    virtual void UnloadData();

    Layout BuildLayout() override;
    void AfterConstruction() override;
    /// Stores what the pages hold, then lets go of the paper; a page that fails keeps the window open.
    void DoClose(TCloseAction& action) override;

    /// Between the objective and the pages: the kind's own content, if it has any.
    QTabWidget lgRoot;

private:
    struct TPage
    {
        QString Name;
        std::unique_ptr<IAuditDataItemPage> Page;
    };

    IAuditDataItem& FItem;
    bool FReadOnly;
    QPlainTextEdit meOObjective;
    std::vector<TPage> FPages;
};

} // namespace quenley
