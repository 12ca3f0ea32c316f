/*
 * Lets the user choose a format, columns, records and a file name, and writes the grid to that
 * file. The index in the format box is also the index in Formats(), and the methods look the
 * format up through it. OK leads to accept, which asks before replacing a file, runs Export under
 * a guard and closes the dialog on success. Export reads the choices from the controls, hides the
 * unticked columns for a moment and takes the table from the grid itself.
 */
#include "ui/grid/export_wizard.h"

#include "platform/grid/data_grid.h"
#include "platform/grid/model/grid_selection.h"
#include "platform/system/files.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"
#include "util/procs/file_procs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QToolButton>

namespace quenley {

using enum TGridFormat;

const std::vector<TGridExportWizard::TFormat>& TGridExportWizard::Formats()
{
    // Built on the first call and kept, so the descriptions stay in the language in use at that
    // moment. The position of an entry matters: the format box is filled in this order, and the
    // first entry must match the extension of the file name first proposed.
    static const std::vector<TFormat> formats{
        {tr("Excel workbook (*.xlsx)"), "xlsx", Xlsx}, {tr("Excel 97-2003 workbook (*.xls)"), "xls", Xls},
        {tr("CSV file (*.csv)"), "csv", Csv},          {tr("Text with tabs (*.txt)"), "txt", TabText},
        {tr("Text table (*.txt)"), "txt", TextTable},  {tr("HTML file (*.html)"), "html", Html},
        {tr("RTF document (*.rtf)"), "rtf", Rtf},      {tr("XML file (*.xml)"), "xml", Xml}};
    return formats;
}

TGridExportWizard::TGridExportWizard(DataGrid& grid) : QDialog(grid.window()), FGrid(grid)
{
    setObjectName("GridExportWizard");
    setWindowTitle(tr("Export wizard"));
    setWindowIcon(icon("export"));

    cbFormat = new QComboBox;
    cbFormat->setObjectName("cbFormat");
    for (const TFormat& format : Formats())
        cbFormat->addItem(fileIcon("file." + format.Extension), format.Description);
    lbColumns = new QListWidget;
    lbColumns->setObjectName("lbColumns");
    for (const GridColumn* column : grid.columns().visible()) {
        auto* item = new QListWidgetItem(column->caption(), lbColumns);
        // The item carries the column's name, since Export has to find the column again and the
        // caption is just what the user reads.
        item->setData(Qt::UserRole, column->name());
        item->setCheckState(Qt::Checked);
    }
    chSelection = new QCheckBox(tr("Only the &selected records"));
    chSelection->setObjectName("chSelection");
    // Decided once, when the wizard is built; without selected records the box stays grey and
    // Export takes the whole grid.
    chSelection->setEnabled(grid.selection().kind() == GridSelectionKind::Records);
    edFileName = new QLineEdit(
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(tr("export") + ".xlsx"));
    edFileName->setObjectName("edFileName");
    auto* browse = new QToolButton;
    browse->setIcon(icon("open"));
    browse->setToolTip(tr("Choose the file"));
    chOpen = new QCheckBox(tr("&Open the file afterwards"));
    chOpen->setObjectName("chOpen");
    chOpen->setChecked(true);

    auto* file = new QHBoxLayout;
    file->addWidget(edFileName, 1);
    file->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow(tr("&Format"), cbFormat);
    form->addRow(tr("&Columns"), lbColumns);
    form->addRow(QString(), chSelection);
    form->addRow(tr("F&ile"), file);
    form->addRow(QString(), chOpen);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("&Export"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Connected after the box is filled. Adding the first item moves the index from -1 to 0, and
    // FollowFormat would then use edFileName before it exists.
    connect(cbFormat, &QComboBox::currentIndexChanged, this, &TGridExportWizard::FollowFormat);
    connect(browse, &QToolButton::clicked, this, &TGridExportWizard::Browse);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(520, 460);
}

void TGridExportWizard::FollowFormat()
{
    // completeBaseName drops the last extension alone, so choosing CSV turns "sales.2024.xlsx"
    // into "sales.2024.csv". An empty name is left empty, not turned into a bare extension.
    const QFileInfo file(edFileName->text());
    if (!edFileName->text().isEmpty())
        edFileName->setText(
            file.dir().filePath(file.completeBaseName() + '.' + Formats()[cbFormat->currentIndex()].Extension));
}

void TGridExportWizard::Browse()
{
    const TFormat& format = Formats()[cbFormat->currentIndex()];
    const QString chosen = askSaveFile(
        {tr("Export"), format.Description + "|*." + format.Extension, edFileName->text(), format.Extension});
    // An empty answer means that the user chose no file, and the old name stays.
    if (!chosen.isEmpty())
        edFileName->setText(chosen);
}

// Can be called without accept, and then replaces an existing file without asking. It returns the
// path written, which may be longer than the one typed.
QString TGridExportWizard::Export()
{
    const TFormat& format = Formats()[cbFormat->currentIndex()];
    QString path = edFileName->text().trimmed();
    if (path.isEmpty())
        throw Error(tr("Name the file to export to."));
    // The extension is added, not exchanged: with the Excel format "data.csv" becomes
    // "data.csv.xlsx", while "DATA.XLSX" is kept because case does not count.
    if (QFileInfo(path).suffix().compare(format.Extension, Qt::CaseInsensitive) != 0)
        path += '.' + format.Extension;

    // The columns left out are hidden while the table is taken, and shown again whatever happens.
    std::vector<GridColumn*> leftOut;
    for (int row = 0; row < lbColumns->count(); ++row) {
        if (lbColumns->item(row)->checkState() != Qt::Checked)
            leftOut.push_back(FGrid.columns().find(lbColumns->item(row)->data(Qt::UserRole).toString()));
    }
    // A column that the grid no longer has is found as null, and must go before the loops below
    // use the pointers.
    std::erase(leftOut, nullptr);
    // Checked before anything is hidden. A grid without visible columns ends here too, as 0 equals
    // 0.
    if (std::ssize(leftOut) == lbColumns->count())
        throw Error(tr("Choose at least one column."));
    for (GridColumn* column : leftOut)
        column->hidden();
    // The guard refers to leftOut, which is declared earlier and so still exists when the guard
    // runs at the end of the method.
    const auto showAgain = qScopeGuard([&] {
        for (GridColumn* column : leftOut)
            column->hidden(false);
    });
    // SelectionOnly() lets other code tick the box even while it is disabled; such a tick does not
    // count.
    const bool selection = chSelection->isEnabled() && chSelection->isChecked();
    const GridTable table(FGrid, selection ? GridTable::Scope::Selection : GridTable::Scope::All);
    const WaitCursor busy;
    // The export is complete in memory before replaceFile is called, so an export that throws
    // leaves an existing file as it was.
    replaceFile(path, ExportGrid(table, format.Format));
    return path;
}

void TGridExportWizard::accept()
{
    const QString path = edFileName->text().trimmed();
    const TFormat& format = Formats()[cbFormat->currentIndex()];
    // The same rule for the extension as in Export. The two must stay alike, or the question would
    // be about another file than the one written.
    const QString written = QFileInfo(path).suffix().compare(format.Extension, Qt::CaseInsensitive) == 0
                                ? path
                                : path + '.' + format.Extension;
    if (QFileInfo::exists(written) &&
        !confirm(tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(written).fileName()),
                 MessageKind::Warning))
        return;
    QString exported;
    // When the export fails, or the user declines above, the dialog stays open with the choices
    // intact.
    if (!guard([&] { exported = Export(); }))
        return;
    QDialog::accept();
    if (chOpen->isChecked())
        ShellOpenFile(exported);
}

void RunExportWizard(DataGrid& grid)
{
    // Posted before the wizard is built, since its constructor already reads the grid's columns
    // and selection.
    grid.post();
    TGridExportWizard wizard(grid);
    wizard.exec();
}

} // namespace quenley
