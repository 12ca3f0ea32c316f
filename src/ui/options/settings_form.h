#pragma once

#include "ui/options/properties_frame.h"
#include "ui/templates/base/template_form.h"

class QLabel;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;

namespace quenley {

/// The settings window: every registered page in one tree. There is no Cancel; leaving a page stores it.
class TVelFormProperties : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TVelFormProperties)

public:
    /// The page with these captions; nothing happens when there is none.
    void SelectPage(const QString& group, const QString& item);

protected:
    TVelFormProperties();

    Layout BuildLayout() override;
    void DoCreate() override;
    bool CloseQuery() override;

private:
    void FillTree();
    void SelectionChanged();
    void ShowPage(QTreeWidgetItem& node);

    QTreeWidget* tvCategories;
    QLabel* lblPage;
    QScrollArea* pnlFrame;
    QHash<QTreeWidgetItem*, const TPropFrameItem*> FPages;
    QTreeWidgetItem* FShownNode = nullptr;
    std::unique_ptr<TTemplatePropertiesFrame> FFrame;
    Action acClose{this, "acClose", tr("Close"), "close", [this] { Close(mrOk); }};
};

/// The settings window with the framework's and the audit application's own pages.
void RegisterSettingsWindow();

} // namespace quenley
