/*
 * Builds the dialog that edits the settings of a macro import and reads the edited values back
 * from its widgets. The constructor copies the given settings, fills the editors and makes one
 * tree row for each visible target field; Settings() then puts a new value together from the
 * editors. The two share FFields, whose entry at an index names the field of the tree row at that
 * index. Save and Cancel only accept or reject the dialog, so the caller asks for Settings() after
 * an accepted exec().
 */
#include "services/import/excel_macro_form.h"

#include "platform/data/data_set.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/theme/icons.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quenley {

TExcelMacroImportForm::TExcelMacroImportForm(const TExcelMacroImportSettings& Settings, const DataSet& Target)
    : FSettings(Settings)
{
    setObjectName("TExcelMacroImportForm");
    setWindowTitle(tr("Edit import configuration"));
    setWindowIcon(icon("import"));
    setHelpContext(*this, 210);
    resize(560, 480);
    auto* Box = new QVBoxLayout(this);
    auto* Form = new QFormLayout;
    edSheetName = new QLineEdit(Settings.SheetName);
    edSheetName->setObjectName("edSheetName");
    seFirstRow = new QSpinBox;
    seFirstRow->setObjectName("seFirstRow");
    // A first row outside this range is clamped by the spin box, so the value read back can differ
    // from the one given.
    seFirstRow->setRange(1, 1048576);
    seFirstRow->setValue(Settings.FirstRow);
    Form->addRow(tr("Sheet name"), edSheetName);
    Form->addRow(tr("First row"), seFirstRow);
    Box->addLayout(Form);

    auto* Tabs = new QTabWidget;
    tlFieldMap = new QTreeWidget;
    tlFieldMap->setObjectName("tlFieldMap");
    tlFieldMap->setHeaderLabels({tr("Field"), tr("Column")});
    tlFieldMap->setRootIsDecorated(false);
    tlFieldMap->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    const QStringList Keys = Settings.Keys();
    for (int Index = 0; Index < Target.fieldCount(); ++Index) {
        const Field& Each = Target.field(Index);
        if (Each.isHidden())
            continue;
        // Names have to match exactly, and a later entry for the same field replaces an earlier
        // one. Everything after the first "=" is the column, so "SUM==A*B" shows the formula
        // "=A*B".
        QString Column;
        for (const QString& Entry : Settings.FieldMap) {
            if (Entry.section('=', 0, 0) == Each.name())
                Column = Entry.section('=', 1);
        }
        auto* Node = new QTreeWidgetItem(tlFieldMap, {Each.label(), Column});
        Node->setFlags(Node->flags() | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
        Node->setCheckState(0, Keys.contains(Each.name()) ? Qt::Checked : Qt::Unchecked);
        // Hidden fields are skipped above, so field indexes and row numbers can differ; this
        // append keeps FFields in step with the rows. Sorting or moving rows would pair columns
        // with the wrong names.
        FFields << Each.name();
    }
    // Only the column is typed into.
    tlFieldMap->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(tlFieldMap, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* Node, int) { tlFieldMap->editItem(Node, 1); });
    Tabs->addTab(tlFieldMap, tr("Field map"));
    Tabs->tabBar()->hide();
    Box->addWidget(Tabs, 1);

    // The macro comes with the settings' file; it is not typed here. The hidden editors are the window's, so that they
    // go with it.
    edMacroName = new QLineEdit(Settings.MacroName, this);
    edMacroName->setObjectName("edMacroName");
    edMacroName->hide();
    edMacroSource = new QPlainTextEdit(Settings.MacroSource.join('\n'), this);
    edMacroSource->setObjectName("edMacroSource");
    edMacroSource->hide();

    auto* Buttons = new QDialogButtonBox;
    QPushButton* Save = Buttons->addButton(tr("Save"), QDialogButtonBox::AcceptRole);
    Save->setDefault(true);
    Save->setObjectName("btSave");
    Buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole)->setObjectName("btCancel");
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Box->addWidget(Buttons);
}

TExcelMacroImportSettings TExcelMacroImportForm::Settings() const
{
    TExcelMacroImportSettings Result = FSettings;
    Result.SheetName = edSheetName->text();
    Result.FirstRow = seFirstRow->value();
    Result.MacroName = edMacroName->text().trimmed();
    Result.MacroSource = edMacroSource->toPlainText().split('\n');
    // Splitting an empty text gives one empty line; turning it back into an empty list keeps "no
    // macro source" equal to the default settings.
    if (Result.MacroSource == QStringList{QString()})
        Result.MacroSource.clear();
    Result.KeyFields.clear();
    Result.FieldMap.clear();
    for (int Row = 0; Row < tlFieldMap->topLevelItemCount(); ++Row) {
        const QTreeWidgetItem* Node = tlFieldMap->topLevelItem(Row);
        // A checked field is stored as a key even when its column is blank, in the form
        // "ID;NAME;".
        if (Node->checkState(0) == Qt::Checked)
            Result.KeyFields += FFields[Row] + ';';
        if (const QString Column = Node->text(1).trimmed(); !Column.isEmpty())
            Result.FieldMap << FFields[Row] + '=' + Column;
    }
    return Result;
}

} // namespace quenley
