/*
 * Builds a four-page wizard over a TImportSpecification and, depending on its purpose, edits that
 * specification or imports a file into the target data set. The constructor creates the pages,
 * ReadFrom copies the specification into their controls, and from then on the controls hold the
 * state: Specification() rebuilds a value from them for the preview, the checks and the run. Pages
 * take the ids 0 to 3 in the order they are added, and the code relies on 1 being the rows and 3
 * the formats. Finishing goes through done, which validates and runs the import before the dialog
 * may close.
 */
#include "services/import/import_wizard.h"

#include "core/services/processing_form.h"
#include "core/services/vel_services.h"
#include "platform/data/data_set.h"
#include "platform/system/error.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"
#include "services/import/import_engine.h"
#include "ui/viewers/vel_viewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <optional>

namespace quenley {
namespace {

constexpr int PreviewRows = 30;
constexpr int WidestPreviewColumn = 320;
// Enough for the columns A to Z and AA to AZ. A column further right is not listed, but its
// letters can still be typed, since the mapping boxes are editable.
constexpr int MostOfferedColumns = 52;
/// How a blank thousand separator is shown.
const QChar kBlankSign(0x2423);

// The number is kept as the item's data and the name is only shown. A specification with a page
// outside this list gets an item of its own in ReadFrom.
const QList<std::pair<int, const char*>> CodePages{{65001, "UTF-8"},
                                                   {1251, "Windows-1251 (Cyrillic)"},
                                                   {1252, "Windows-1252 (Western)"},
                                                   {1250, "Windows-1250"},
                                                   {1257, "Windows-1257 (Baltic)"},
                                                   {866, "DOS 866 (Cyrillic)"},
                                                   {kMikCodePage, "DOS MIK (Bulgarian)"},
                                                   {20866, "KOI8-R"},
                                                   {28595, "ISO 8859-5"},
                                                   {28591, "ISO 8859-1"},
                                                   {1200, "UTF-16 LE"}};

// Tab and space would be invisible in the box, so they are shown as translated words. DelimiterOf
// turns them back and must use the same two translations.
QString DelimiterText(const QString& Delimiter)
{
    return Delimiter == "\t" ? TImportWizard::tr("Tab") : Delimiter == " " ? TImportWizard::tr("Space") : Delimiter;
}

QString DelimiterOf(const QString& Text)
{
    // Anything but the two words is cut to its first character, so "||" gives "|" and an empty box
    // gives an empty delimiter.
    return Text == TImportWizard::tr("Tab") ? "\t" : Text == TImportWizard::tr("Space") ? " " : Text.left(1);
}

} // namespace

TImportWizard::TImportWizard(const TImportSpecification& Specification, DataSet& Target,
                             TAllowedImportOperations Allowed, Purpose APurpose)
    : QWizard(dialogParent()), FTarget(Target), FAllowed(Allowed), FPurpose(APurpose), FOriginal(Specification)
{
    setObjectName("TImportWizard");
    setWindowTitle(tr("Import wizard"));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::HaveHelpButton, false);
    setMinimumSize(760, 520);
    setWindowIcon(icon("import"));
    setHelpContext(*this, 211);
    // The order fixes the page ids tested in the handler below and in validateCurrentPage. All
    // pages must exist before ReadFrom, which writes to controls on each of them.
    addPage(SourcePage());
    addPage(RowsPage());
    addPage(MappingPage());
    addPage(FormatsPage());
    ReadFrom(Specification);
    if (FPurpose == Locked)
        Lock();
    // The preview is refilled each time the rows page is shown, so it follows changes made on the
    // source page, and the mapping page after it finds its column lists ready.
    connect(this, &QWizard::currentIdChanged, this, guarded([this](int Id) {
                if (Id == 1)
                    FillPreview();
            }));
}

TImportWizard::~TImportWizard() = default;

/// Everything but the file is shown as the specification has it; the user may look at the rows and start at once.
void TImportWizard::Lock()
{
    // Makes Finish available on every page, so that the import can start without a walk to the
    // last one.
    for (const int Id : pageIds())
        page(Id)->setFinalPage(true);
    // The file's edit and its Browse button are left out and stay enabled. Disabling tbMapping
    // also disables the boxes inside its cells.
    for (QWidget* Each : std::initializer_list<QWidget*>{cbSource,   cbSheet,   cbCodePage, cbDelimiter, edQualifier,
                                                         chFixed,    edWidths,  chTrim,     seFirstRow,  seLastRow,
                                                         seNamesRow, tbMapping, edDecimal,  edThousands, edDateFormat,
                                                         edTrue,     edFalse,   edLoadWhen, edSkipIf,    cbMode})
        Each->setEnabled(false);
    // A workbook's sheet is the specification's; only the file is the user's.
}

void TImportWizard::SetCaption(const QString& Name)
{
    setWindowTitle(tr("Import wizard - %1").arg(Name));
}

QWizardPage* TImportWizard::SourcePage()
{
    auto* Page = new QWizardPage;
    Page->setTitle(tr("Source"));
    Page->setSubTitle(tr("The file to import from, and how its text is read."));
    auto* Form = new QFormLayout(Page);
    cbSource = new QComboBox;
    cbSource->setObjectName("cbSource");
    for (const TImportSource Source :
         {TImportSource::Text, TImportSource::Xlsx, TImportSource::Xls, TImportSource::Ods})
        cbSource->addItem(sourceName(Source), int(Source));
    Form->addRow(tr("Kind of file"), cbSource);
    auto* FileRow = new QHBoxLayout;
    edFile = new QLineEdit;
    edFile->setObjectName("edFile");
    auto* Browse = new QPushButton(tr("Browse..."));
    Browse->setObjectName("btBrowse");
    FileRow->addWidget(edFile);
    FileRow->addWidget(Browse);
    Form->addRow(tr("File"), FileRow);
    cbSheet = new QComboBox;
    cbSheet->setObjectName("cbSheet");
    cbSheet->setEditable(true);
    Form->addRow(tr("Sheet"), cbSheet);
    cbCodePage = new QComboBox;
    cbCodePage->setObjectName("cbCodePage");
    for (const auto& [Number, Name] : CodePages)
        cbCodePage->addItem(Name, Number);
    Form->addRow(tr("Code page"), cbCodePage);
    cbDelimiter = new QComboBox;
    cbDelimiter->setObjectName("cbDelimiter");
    cbDelimiter->setEditable(true);
    cbDelimiter->addItems({";", ",", tr("Tab"), "|", tr("Space")});
    Form->addRow(tr("Field delimiter"), cbDelimiter);
    edQualifier = new QLineEdit;
    edQualifier->setObjectName("edQualifier");
    edQualifier->setMaxLength(1);
    Form->addRow(tr("Text qualifier"), edQualifier);
    chFixed = new QCheckBox(tr("Fields of fixed width"));
    chFixed->setObjectName("chFixed");
    Form->addRow(QString(), chFixed);
    // A ledger's record has some thirty fields: the box wraps them onto a few lines, where one line cut them short.
    edWidths = new QPlainTextEdit;
    edWidths->setObjectName("edWidths");
    edWidths->setPlaceholderText(tr("Widths in characters, such as 10, 40, 15"));
    edWidths->setTabChangesFocus(true);
    edWidths->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Room for three lines plus the frame and the document margin on both sides: with a line
    // spacing of 15, a frame of 1 and a margin of 4 this gives 45 + 2 + 8 = 55 pixels.
    edWidths->setFixedHeight(edWidths->fontMetrics().lineSpacing() * 3 + 2 * edWidths->frameWidth() +
                             int(edWidths->document()->documentMargin() * 2));
    Form->addRow(tr("Field widths"), edWidths);
    chTrim = new QCheckBox(tr("Trim spaces"));
    chTrim->setObjectName("chTrim");
    Form->addRow(QString(), chTrim);
    // The signals are connected after the boxes are filled. Adding the first item to cbSource
    // changes its current index, and FollowSource would then reach controls whose pointers are not
    // yet set.
    connect(Browse, &QPushButton::clicked, this, guarded([this] { ChooseFile(); }));
    connect(cbSource, &QComboBox::currentIndexChanged, this, guarded([this] { FollowSource(); }));
    connect(chFixed, &QCheckBox::toggled, this, guarded([this] { FollowSource(); }));
    connect(edFile, &QLineEdit::editingFinished, this, guarded([this] { FillSheets(); }));
    return Page;
}

QWizardPage* TImportWizard::RowsPage()
{
    auto* Page = new QWizardPage;
    Page->setTitle(tr("Rows"));
    Page->setSubTitle(tr("The rows to import, as the file numbers them, from 1."));
    auto* Box = new QVBoxLayout(Page);
    auto* Form = new QFormLayout;
    seFirstRow = new QSpinBox;
    seFirstRow->setObjectName("seFirstRow");
    seFirstRow->setRange(1, 100000000);
    seLastRow = new QSpinBox;
    seLastRow->setObjectName("seLastRow");
    seLastRow->setRange(0, 100000000);
    // A spin box shows its special text at its minimum, so 0 reads as "to the end" here and as
    // "none" in the box for the names row.
    seLastRow->setSpecialValueText(tr("to the end"));
    seNamesRow = new QSpinBox;
    seNamesRow->setObjectName("seNamesRow");
    seNamesRow->setRange(0, 100000000);
    seNamesRow->setSpecialValueText(tr("none"));
    Form->addRow(tr("First row"), seFirstRow);
    Form->addRow(tr("Last row"), seLastRow);
    Form->addRow(tr("Row of column names"), seNamesRow);
    Box->addLayout(Form);
    tbPreview = new QTableWidget;
    tbPreview->setObjectName("tbPreview");
    tbPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Box->addWidget(tbPreview, 1);
    connect(seNamesRow, &QSpinBox::valueChanged, this, guarded([this] { FillPreview(); }));
    return Page;
}

namespace {

/// What a mapping's box names: a column ("B", or "B - Title" as the list offers it), or "=" and a formula.
QString MappedColumn(const QString& Text)
{
    const QString Trimmed = Text.trimmed();
    // "B - Price" gives "B". A formula is returned whole, because cutting "= A + 1" at its first
    // blank would leave only "=".
    return Trimmed.startsWith('=') ? Trimmed : Trimmed.section(' ', 0, 0);
}

} // namespace

QWizardPage* TImportWizard::MappingPage()
{
    auto* Page = new QWizardPage;
    Page->setTitle(tr("Fields"));
    Page->setSubTitle(tr("The column that each field takes its values from. Key fields match the rows of the file "
                         "with those already there."));
    auto* Box = new QVBoxLayout(Page);
    tbMapping = new QTableWidget(0, 3);
    tbMapping->setObjectName("tbMapping");
    tbMapping->setHorizontalHeaderLabels({tr("Field"), tr("Column"), tr("Key")});
    tbMapping->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    tbMapping->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    tbMapping->verticalHeader()->hide();
    // Hidden and blob fields get no row, so a table row is not a field index. FFields grows by one
    // with each row to translate: if fields 0 and 2 of four are skipped, it holds 1 and 3, and row
    // 1 stands for field 3.
    for (int Index = 0; Index < FTarget.fieldCount(); ++Index) {
        const Field& Each = FTarget.field(Index);
        if (Each.isHidden() || Each.type() == FieldType::Blob)
            continue;
        const int Row = tbMapping->rowCount();
        tbMapping->insertRow(Row);
        // The window does not let the file change a read-only field, but it may find the rows to change by one.
        auto* Label = new QTableWidgetItem(Each.isReadOnly() ? tr("%1 (key only)").arg(Each.label()) : Each.label());
        Label->setFlags(Qt::ItemIsEnabled);
        tbMapping->setItem(Row, 0, Label);
        auto* Column = new QComboBox;
        // Editable, so that a formula starting with "=" or a column that is not listed can be
        // typed.
        Column->setEditable(true);
        tbMapping->setCellWidget(Row, 1, Column);
        auto* Key = new QTableWidgetItem;
        Key->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        Key->setCheckState(Qt::Unchecked);
        tbMapping->setItem(Row, 2, Key);
        FFields << Index;
    }
    Box->addWidget(tbMapping);
    return Page;
}

QWizardPage* TImportWizard::FormatsPage()
{
    auto* Page = new QWizardPage;
    Page->setTitle(tr("Formats and mode"));
    Page->setSubTitle(
        tr("The formats of numbers, dates and yes-or-no values, the rows left out and the mode of writing."));
    auto* Form = new QFormLayout(Page);
    // Takes the member pointer by reference, so each call both creates the edit and stores it in
    // the class.
    const auto line = [&](QLineEdit*& Edit, const char* Name, const QString& Caption) {
        Edit = new QLineEdit;
        Edit->setObjectName(Name);
        Form->addRow(Caption, Edit);
    };
    line(edDecimal, "edDecimal", tr("Decimal separator"));
    line(edThousands, "edThousands", tr("Thousand separator"));
    line(edDateFormat, "edDateFormat", tr("Date format"));
    line(edTrue, "edTrue", tr("Text for yes"));
    line(edFalse, "edFalse", tr("Text for no"));
    line(edLoadWhen, "edLoadWhen", tr("Import a row when"));
    edLoadWhen->setPlaceholderText(tr("Such as: A <> ''"));
    line(edSkipIf, "edSkipIf", tr("Leave a row out when"));
    edSkipIf->setPlaceholderText(tr("Such as: Copy(A, 1, 1) = '#'"));
    edDecimal->setMaxLength(1);
    edThousands->setMaxLength(1);
    // A blank separator, common in Bulgarian files, is shown as a sign that can be seen.
    edThousands->setPlaceholderText(tr("none"));
    edThousands->setToolTip(tr("A space is shown as %1").arg(kBlankSign));
    // textEdited comes from the user's typing and not from setText, so the replacement does not
    // call this handler again. ReadFrom therefore has to put in the sign itself.
    connect(edThousands, &QLineEdit::textEdited, edThousands, [this](const QString& Text) {
        if (Text == " ")
            edThousands->setText(QString(kBlankSign));
    });
    cbMode = new QComboBox;
    cbMode->setObjectName("cbMode");
    // Offers just the modes that the allowed operations permit, which is why the mode of a
    // specification may be absent from the list.
    for (const TImportMode Mode : TImportEngine::ModesFor(FAllowed))
        cbMode->addItem(modeName(Mode), int(Mode));
    Form->addRow(tr("Import mode"), cbMode);
    return Page;
}

// Copies a specification into the controls; Specification() is its inverse, and a setting added to
// one needs its counterpart in the other.
void TImportWizard::ReadFrom(const TImportSpecification& Spec)
{
    cbSource->setCurrentIndex(cbSource->findData(int(Spec.Source)));
    edFile->setText(Spec.SourceFileName);
    cbSheet->setEditText(Spec.SheetName);
    const int CodePage = cbCodePage->findData(Spec.CodePage);
    // An unlisted code page is added under its bare number. Without the item nothing would be
    // selected, and Specification() would read the page back as 0.
    if (CodePage < 0)
        cbCodePage->addItem(QString::number(Spec.CodePage), Spec.CodePage);
    cbCodePage->setCurrentIndex(cbCodePage->findData(Spec.CodePage));
    cbDelimiter->setEditText(DelimiterText(Spec.FieldDelimiter));
    edQualifier->setText(Spec.TextQualifier);
    chFixed->setChecked(Spec.Fixed);
    QStringList Widths;
    for (const int Width : Spec.FixedWidths)
        Widths << QString::number(Width);
    edWidths->setPlainText(Widths.join(", "));
    chTrim->setChecked(Spec.TrimSpaces);
    seFirstRow->setValue(Spec.FirstRow);
    seLastRow->setValue(Spec.LastRow);
    seNamesRow->setValue(Spec.FieldNamesRow);
    for (int Row = 0; Row < FFields.size(); ++Row) {
        const QString Name = FTarget.field(FFields[Row]).name();
        auto* Column = static_cast<QComboBox*>(tbMapping->cellWidget(Row, 1));
        // Mappings are matched to rows by field name, so their order in the specification does not
        // matter. A field without one gets an empty box.
        const auto Mapped = std::ranges::find(Spec.Mappings, Name, &TImportMapping::Field);
        Column->setEditText(Mapped == Spec.Mappings.end() ? QString() : Mapped->Column);
        tbMapping->item(Row, 2)->setCheckState(Spec.KeyFields.contains(Name) ? Qt::Checked : Qt::Unchecked);
    }
    edDecimal->setText(Spec.DecimalSeparator);
    edThousands->setText(Spec.ThousandSeparator == " " ? QString(kBlankSign) : Spec.ThousandSeparator);
    edDateFormat->setText(Spec.DateFormat);
    edTrue->setText(Spec.BooleanTrue);
    edFalse->setText(Spec.BooleanFalse);
    edLoadWhen->setText(Spec.LoadWhen);
    edSkipIf->setText(Spec.SkipIf);
    const int Mode = cbMode->findData(int(Spec.Mode));
    // Falls back to the first offered mode when the specification's own is not allowed for this
    // target.
    cbMode->setCurrentIndex(Mode < 0 ? 0 : Mode);
    // Both are called outright, as the setters above may raise no signal: a control that already
    // has the value does not report a change, and setText on the file's edit does not emit
    // editingFinished.
    FollowSource();
    FillSheets();
}

TImportSpecification TImportWizard::Specification() const
{
    // Starting from the original keeps whatever has no control in the wizard; the lists filled
    // below are cleared first so that they are not doubled.
    TImportSpecification Spec = FOriginal;
    Spec.Source = TImportSource(cbSource->currentData().toInt());
    Spec.SourceFileName = edFile->text().trimmed();
    Spec.SheetName = cbSheet->currentText().trimmed();
    Spec.CodePage = cbCodePage->currentData().toInt();
    Spec.FieldDelimiter = DelimiterOf(cbDelimiter->currentText());
    Spec.TextQualifier = edQualifier->text();
    Spec.Fixed = chFixed->isChecked();
    Spec.FixedWidths.clear();
    // Commas, blanks and line breaks all separate widths, alone or in runs. A piece that is not a
    // positive number is dropped: "10, 40 x 15" gives 10, 40 and 15, since "x" converts to 0.
    for (const QString& Width : edWidths->toPlainText().split(QRegularExpression("[,\\s]+"), Qt::SkipEmptyParts)) {
        if (const int Value = Width.trimmed().toInt(); Value > 0)
            Spec.FixedWidths << Value;
    }
    Spec.TrimSpaces = chTrim->isChecked();
    Spec.FirstRow = seFirstRow->value();
    Spec.LastRow = seLastRow->value();
    Spec.FieldNamesRow = seNamesRow->value();
    Spec.Mappings.clear();
    Spec.KeyFields.clear();
    for (int Row = 0; Row < FFields.size(); ++Row) {
        const QString Name = FTarget.field(FFields[Row]).name();
        const QString Column = MappedColumn(static_cast<QComboBox*>(tbMapping->cellWidget(Row, 1))->currentText());
        // An empty box means that the field is not imported, so no mapping is written. The key
        // mark is read apart from it, and the engine judges whether the two fit together.
        if (!Column.isEmpty())
            Spec.Mappings.push_back({Name, Column});
        if (tbMapping->item(Row, 2)->checkState() == Qt::Checked)
            Spec.KeyFields << Name;
    }
    Spec.DecimalSeparator = edDecimal->text();
    // Undoes the visible sign, so that the specification holds a real space. The yes and no texts
    // below are taken untrimmed, unlike the date format and the conditions.
    Spec.ThousandSeparator = edThousands->text() == QString(kBlankSign) ? QString(" ") : edThousands->text();
    Spec.DateFormat = edDateFormat->text().trimmed();
    Spec.BooleanTrue = edTrue->text();
    Spec.BooleanFalse = edFalse->text();
    Spec.LoadWhen = edLoadWhen->text().trimmed();
    Spec.SkipIf = edSkipIf->text().trimmed();
    Spec.Mode = TImportMode(cbMode->currentData().toInt());
    return Spec;
}

void TImportWizard::FollowSource()
{
    // Lock has disabled these controls; going on would enable some of them again whenever the
    // source changed.
    if (FPurpose == Locked)
        return;
    const bool IsText = TImportSource(cbSource->currentData().toInt()) == TImportSource::Text;
    cbSheet->setEnabled(!IsText);
    cbCodePage->setEnabled(IsText);
    // Delimiter and qualifier apply to delimited text, widths to fixed text, so one side is
    // enabled at a time. A disabled control keeps its value, and Specification() still reads it.
    cbDelimiter->setEnabled(IsText && !chFixed->isChecked());
    edQualifier->setEnabled(IsText && !chFixed->isChecked());
    chFixed->setEnabled(IsText);
    edWidths->setEnabled(IsText && chFixed->isChecked());
}

void TImportWizard::ChooseFile()
{
    const QString File = askOpenFile(
        {.title = tr("Import from"),
         .filter = tr("Files to import (*.csv *.txt *.prn *.tsv *.xlsx *.xlsm *.xls *.ods)|*.csv;*.txt;*.prn;*.tsv;"
                      "*.xlsx;*.xlsm;*.xls;*.ods|All files|*"),
         .fileName = edFile->text()});
    if (File.isEmpty())
        return;
    edFile->setText(File);
    // The kind follows the chosen file and must be set before FillSheets, which reads it from the
    // box. A locked specification keeps its stored kind.
    if (FPurpose != Locked)
        cbSource->setCurrentIndex(cbSource->findData(int(sourceOfFile(File))));
    FillSheets();
}

void TImportWizard::FillSheets()
{
    const TImportSource Source = TImportSource(cbSource->currentData().toInt());
    if (Source == TImportSource::Text || !QFileInfo(edFile->text()).isFile())
        return;
    // Saved before the list is rebuilt, because clear() also empties the text of an editable box.
    const QString Chosen = cbSheet->currentText();
    QStringList Sheets;
    try {
        // Read into a local list first, so a file that cannot be opened leaves the box as it was.
        Sheets = TImportRows::sheetsOf(Source, edFile->text());
    } catch (const Error&) {
        return; // the preview tells why
    }
    cbSheet->clear();
    cbSheet->addItems(Sheets);
    // With the sheets "Jan" and "Feb", an empty box becomes "Jan", while a sheet already named
    // stays even if the file has no such sheet. For an empty list value(0) yields an empty text.
    cbSheet->setEditText(Chosen.isEmpty() ? Sheets.value(0) : Chosen);
}

// Shows the first rows of the file as the current settings read them, then rebuilds the column
// lists of the mapping page from the result, keeping each field's choice.
void TImportWizard::FillPreview()
{
    tbPreview->clear();
    tbPreview->setRowCount(0);
    tbPreview->setColumnCount(0);
    const TImportSpecification Spec = Specification();
    QStringList Columns;
    try {
        const auto Rows = TImportRows::open(Spec, Spec.SourceFileName);
        sheet::Row Row;
        QStringList Numbers;
        // The count is tested before next(), so no row is read beyond the thirtieth.
        while (tbPreview->rowCount() < PreviewRows && Rows->next(Row)) {
            const int At = tbPreview->rowCount();
            tbPreview->insertRow(At);
            Numbers << QString::number(Row.number);
            // The table only grows, to the widest row so far: rows of 3 and 5 cells give 5
            // columns, a row of 60 gives 52. The loop below has the same limit, so each item falls
            // inside the table.
            if (int(Row.cells.size()) > tbPreview->columnCount())
                tbPreview->setColumnCount(std::min<int>(int(Row.cells.size()), MostOfferedColumns));
            for (int Column = 0; Column < std::min<int>(int(Row.cells.size()), MostOfferedColumns); ++Column)
                tbPreview->setItem(At, Column, new QTableWidgetItem(Row.cells[Column].text));
            // Compares the file's own row number, not the position in the preview. If that row is
            // not among those read here, Columns stays empty and the lists show bare letters.
            if (Row.number == Spec.FieldNamesRow) {
                for (const sheet::Cell& Cell : Row.cells)
                    Columns << Cell.text;
            }
        }
        tbPreview->setVerticalHeaderLabels(Numbers);
    } catch (const Error& Fault) {
        // Shrinks the table to one cell for the message, whatever was read before the failure. The
        // return leaves the mapping boxes untouched, so a file that cannot be read costs the user
        // no choices.
        tbPreview->setColumnCount(1);
        tbPreview->setRowCount(1);
        tbPreview->setHorizontalHeaderLabels({tr("The file cannot be read")});
        tbPreview->setItem(0, 0, new QTableWidgetItem(Fault.message()));
        tbPreview->horizontalHeader()->setStretchLastSection(true);
        return;
    }
    QStringList Headers;
    for (int Column = 1; Column <= tbPreview->columnCount(); ++Column)
        Headers << sheet::columnLetters(Column);
    tbPreview->setHorizontalHeaderLabels(Headers);
    // Each column as wide as its texts, so that none is cut short, up to a width that leaves room for the others.
    tbPreview->resizeColumnsToContents();
    // Caps the widths just computed: 500 becomes 320, while 90 stays 90.
    for (int Column = 0; Column < tbPreview->columnCount(); ++Column)
        tbPreview->setColumnWidth(Column, std::min(tbPreview->columnWidth(Column), WidestPreviewColumn));
    for (int Row = 0; Row < FFields.size(); ++Row) {
        auto* Combo = static_cast<QComboBox*>(tbMapping->cellWidget(Row, 1));
        // Reduced to the letters before the list is cleared, since the caption after them may
        // differ in the new file or names row.
        const QString Current = MappedColumn(Combo->currentText());
        Combo->clear();
        // The blank first item stands for a field that is not mapped.
        Combo->addItem(QString());
        // Column A is offered even when the preview has no columns.
        for (int Column = 1; Column <= std::max<int>(int(tbPreview->columnCount()), 1); ++Column) {
            // Line breaks and runs of blanks in a heading become single blanks, and a column past
            // the last heading gets an empty caption.
            const QString Caption = Columns.value(Column - 1).simplified();
            Combo->addItem(Caption.isEmpty() ? sheet::columnLetters(Column)
                                             : QString("%1 - %2").arg(sheet::columnLetters(Column), Caption));
        }
        // Finds "B - Price" from "B". The items run in column order, so "A" meets its own item
        // before "AA". A formula or an unlisted column is not found and is put back as text below.
        const int Found = Combo->findText(Current, Qt::MatchStartsWith);
        Combo->setCurrentIndex(Current.isEmpty() || Found < 0 ? 0 : Found);
        if (Found < 0)
            Combo->setEditText(Current);
    }
}

bool TImportWizard::validateCurrentPage()
{
    // The engine is built just for the checks of its constructor and then discarded; nothing is
    // run. A locked wizard is checked on every page, since it can be finished from any of them.
    return guardOr(false, [this] {
        // The engine checks the mapping, the keys and the conditions against the target.
        if (currentId() == 3 || FPurpose == Locked)
            TImportEngine Check(Specification(), FTarget, FAllowed);
        return true;
    });
}

/// Finishing imports, unless the specification is only edited; after row errors the wizard stays open.
void TImportWizard::done(int Result)
{
    // The order matters: the import starts only after validation has passed. Returning without
    // QWizard::done keeps the dialog open with all its settings, so the user can correct them and
    // finish again. Cancelling skips both steps.
    if (Result == Accepted && FPurpose != Edit &&
        !(validateCurrentPage() && guardOr(false, [this] { return RunImport(); })))
        return;
    QWizard::done(Result);
}

bool TImportWizard::RunImport()
{
    const TImportSpecification Spec = Specification();
    TImportEngine Engine(Spec, FTarget, FAllowed);
    TImportResult Result;
    {
        // This block ends before any errors are shown, so the wait cursor and the progress window
        // are gone by then. The callback refers to Processing, which lives only inside the block,
        // so the engine must not be run after it.
        const WaitCursor Busy;
        std::optional<TVelFormProcessing> Processing;
        if (FShowProgress) {
            Processing.emplace(tr("Importing data..."));
            Engine.Progress = [&Processing](int Row) {
                Processing->SetStatus(tr("Importing row %1...").arg(QLocale().toString(Row)));
                return true;
            };
        }
        Result = Engine.Run(Spec.SourceFileName);
    }
    // One refused row is enough to make the run fail. Past this test the list is not empty, which
    // the call to front() below needs.
    if (Result.Errors.isEmpty())
        return true;
    const QString Refused = tr("Nothing was imported. Rows refused: %1.").arg(Result.Errors.size());
    if (!FShowErrorLog) {
        showError(Refused + "\n" + Result.Errors.front());
        return false;
    }
    const QString Log = Refused + "\n\n" + Result.Errors.join('\n') + '\n';
    VelServices->GetViewer().ShowStream(Log.toUtf8(), "import_errors.txt", tr("Import errors"));
    return false;
}

void TImportWizard::SetReporting(bool ShowProgress, bool ShowErrorLog)
{
    // RunImport reads both flags when the user finishes, so they have to be set before Run().
    FShowProgress = ShowProgress;
    FShowErrorLog = ShowErrorLog;
}

bool TImportWizard::Run()
{
    // The controls outlive exec(), so the caller can still take Specification() from the closed
    // wizard.
    return exec() == QDialog::Accepted;
}

} // namespace quenley
