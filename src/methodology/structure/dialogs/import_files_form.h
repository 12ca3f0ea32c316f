/*
 * Declares a modal folder dialog that is run through the static Ask. The path field holds the
 * answer and the tree helps to fill it; the choice goes back by value, so nothing of it depends on
 * the form once that is gone.
 */
#pragma once

#include "platform/widgets/editors/choice_editors.h"
#include "platform/widgets/editors/line_editor.h"
#include "ui/templates/base/template_form.h"

class QFileSystemModel;
class QTreeView;

namespace quenley {

/// Asks for the folder whose files become the items of a section.
class TAuditStructStepImportFilesForm : public TTemplateSDILayoutControlForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructStepImportFilesForm)

public:
    struct TChoice
    {
        QString Folder;
        bool Recursive = true;
        bool CreateLink = false;
    };

    /// Nothing when the user cancels.
    static std::optional<TChoice> Ask();

    TextEditor bePath{"bePath", tr("Folder")};
    CheckEditor chRecursive{"chRecursive", tr("Recursive")};
    CheckEditor chCreateLink{"chCreateLink", tr("Create links")};

protected:
    TAuditStructStepImportFilesForm();

    Layout BuildLayout() override;

private:
    void ShowFolder(const QString& folder);

    // Created with the form as its parent, which deletes it.
    QFileSystemModel* FFolders;
    QTreeView* svFolders;
    // Enabled by the trimmed text, the form in which Ask takes the path, so blanks alone cannot be
    // accepted.
    Action acImport{this,
                    "acImport",
                    tr("Import"),
                    "import",
                    {.run = [this] { Close(mrOk); },
                     .enabled = [this] { return !bePath.text().trimmed().isEmpty(); },
                     .primary = true}};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); }};
};

} // namespace quenley
