/*
 * Lets the user choose a folder, by typing a path or by picking it in a tree of directories, and
 * returns the path with two switches. The tree's current folder is copied into the path field, and
 * a path whose editing is finished is looked up in the tree. Ask runs the form modally and reads
 * the fields afterwards.
 */
#include "methodology/structure/dialogs/import_files_form.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>

namespace quenley {

TAuditStructStepImportFilesForm::TAuditStructStepImportFilesForm()
    : TTemplateSDILayoutControlForm(
          {.Caption = tr("Import files from folder"), .Icon = "folder-open", .HelpContext = 302001, .Size = {70, 30}}),
      FFolders(new QFileSystemModel(this)),
      svFolders(new QTreeView)
{
    FFolders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    FFolders->setRootPath(QDir::rootPath());
    svFolders->setObjectName("svFolders");
    svFolders->setModel(FFolders);
    for (int column = 1; column < FFolders->columnCount(); ++column)
        svFolders->hideColumn(column);
    svFolders->header()->hide();
    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(svFolders->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    bePath.setValue(FFolders->filePath(current));
            });
    connect(&bePath, &QLineEdit::editingFinished, this, [this] { ShowFolder(bePath.text()); });
    chRecursive.setValue(true);
    chCreateLink.setValue(false);
    // Comes last, so that the connection above also puts the home folder into bePath as the
    // starting value.
    ShowFolder(QDir::homePath());
}

Layout TAuditStructStepImportFilesForm::BuildLayout()
{
    return Column{bePath, Item{svFolders}.noCaption().stretch(1), Across{chRecursive, chCreateLink, Stretch{}},
                  Buttons{Button{acImport}.primary(), acCancel}};
}

void TAuditStructStepImportFilesForm::ShowFolder(const QString& folder)
{
    const QModelIndex index = FFolders->index(QDir::cleanPath(folder));
    // A path that the model does not find leaves the tree where it is, while the typed text stays
    // in bePath.
    if (!index.isValid())
        return;
    svFolders->setCurrentIndex(index);
    svFolders->scrollTo(index);
}

std::optional<TAuditStructStepImportFilesForm::TChoice> TAuditStructStepImportFilesForm::Ask()
{
    TInstance<TAuditStructStepImportFilesForm> form;
    if (form.ShowModal() != mrOk)
        return std::nullopt;
    return TChoice{QDir::cleanPath(form.bePath.text().trimmed()), form.chRecursive.value().toBool(),
                   form.chCreateLink.value().toBool()};
}

} // namespace quenley
