#pragma once

#include "core/modules/data_import.h"
#include "services/import/import_specification.h"

#include <QWizard>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTableWidget;

namespace quenley {

class DataSet;

/// The import wizard: the source file and how it is read, the rows, the columns of the target's fields, the formats
/// of numbers and dates, the load conditions and the mode of writing.
class TImportWizard : public QWizard
{
    Q_DECLARE_TR_FUNCTIONS(TImportWizard)

public:
    enum Purpose {
        Edit,   ///< changes a specification; nothing is imported
        Import, ///< a specification made on the spot, run into the target when the user finishes
        Locked, ///< a stored specification, run when the user finishes: only the file can be chosen
    };

    TImportWizard(const TImportSpecification& Specification, DataSet& Target, TAllowedImportOperations Allowed,
                  Purpose Purpose);
    ~TImportWizard() override;

    void SetCaption(const QString& Name);
    /// Whether the run shows a window of its progress, and its refused rows in a log; without the log the first
    /// refused row is told in a message. Both on by default.
    void SetReporting(bool ShowProgress, bool ShowErrorLog);
    /// True when the user finished; for Import, after the rows were written into the target.
    bool Run();
    TImportSpecification Specification() const;

protected:
    bool validateCurrentPage() override;
    void done(int Result) override;

private:
    QWizardPage* SourcePage();
    QWizardPage* RowsPage();
    QWizardPage* MappingPage();
    QWizardPage* FormatsPage();
    void ChooseFile();
    void FollowSource();
    void FillSheets();
    void FillPreview();
    void ReadFrom(const TImportSpecification& Specification);
    /// Runs the import; false after row errors, which were shown.
    bool RunImport();
    void Lock();

    DataSet& FTarget;
    TAllowedImportOperations FAllowed;
    Purpose FPurpose;
    bool FShowProgress = true;
    bool FShowErrorLog = true;
    TImportSpecification FOriginal;
    QList<int> FFields; ///< of the mapping table's rows

    QComboBox* cbSource;
    QLineEdit* edFile;
    QComboBox* cbSheet;
    QComboBox* cbCodePage;
    QComboBox* cbDelimiter;
    QLineEdit* edQualifier;
    QCheckBox* chFixed;
    QPlainTextEdit* edWidths;
    QCheckBox* chTrim;
    QSpinBox* seFirstRow;
    QSpinBox* seLastRow;
    QSpinBox* seNamesRow;
    QTableWidget* tbPreview;
    QTableWidget* tbMapping;
    QLineEdit* edDecimal;
    QLineEdit* edThousands;
    QLineEdit* edDateFormat;
    QLineEdit* edTrue;
    QLineEdit* edFalse;
    QLineEdit* edLoadWhen;
    QLineEdit* edSkipIf;
    QComboBox* cbMode;
};

} // namespace quenley
