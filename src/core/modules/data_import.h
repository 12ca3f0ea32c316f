#pragma once

#include "core/modules/audit_app.h"

#include <QFlags>
#include <QString>
#include <QStringList>

#include <memory>

class QMenu;

namespace quenley {

class DataSet;

/// The ways in which an import may write into its target.
enum class TAllowedImportOperation {
    aioUpdate = 0x1,
    aioAppend = 0x2,
    aioDelete = 0x4,
};
Q_DECLARE_FLAGS(TAllowedImportOperations, TAllowedImportOperation)
Q_DECLARE_OPERATORS_FOR_FLAGS(TAllowedImportOperations)

inline constexpr TAllowedImportOperations kAllImportOperations{
    TAllowedImportOperation::aioUpdate, TAllowedImportOperation::aioAppend, TAllowedImportOperation::aioDelete};

/// What one run of a specification did to the target.
struct TImportResult
{
    /// False when the user cancelled, or when the run was refused as a whole.
    bool Finished = false;
    int Appended = 0;
    int Updated = 0;
    int Deleted = 0;
    /// Rows that a load condition left out.
    int Skipped = 0;
    /// One line per refused row, "row: 12, error: ...". When there is any, the target is as it was before the run.
    QStringList Errors;
};

/// The import specifications of one import type, bound to the data set they fill. Running one writes straight into
/// that data set (appending, editing or removing its rows); the caller reads it afterwards.
class IDataImport
{
public:
    virtual ~IDataImport() = default;

    /// The list of specifications, in which the user picks one and runs it; users who may edit the specifications
    /// also add, edit, copy, load, save and delete them there.
    virtual void ShowImports() = 0;
    /// The names of the built-in presets of the user's language, then those stored in the database.
    virtual QStringList Names() = 0;
    /// Runs the specification of that name on a source file without asking anything: no wizard and no error log
    /// shown. Throws an Error for an unknown name, a kind that cannot run without its window, and a file that
    /// cannot be read as a whole; row errors come back in the result and leave the target untouched.
    virtual TImportResult Run(const QString& Name, const QString& SourceFile) = 0;
    /// Replaces the menu's entries by one per specification, at most 15, that runs it.
    virtual void LoadItemsTo(QMenu& Menu) = 0;
    /// The error log after a run through the window (on by default).
    virtual void SetShowErrorLog(bool Value) = 0;
};

/// The data import service: the engines of import specifications, and the specifications of each import type.
class IDataImportTypes : public IModule
{
public:
    /// The specifications of the type `Category + "." + Type`, such as "Data.TrialBalance", for that target. The
    /// target must outlive the object.
    virtual std::unique_ptr<IDataImport> GetDataImport(const QString& Category, const QString& Type, DataSet& Target,
                                                       TAllowedImportOperations Allowed = kAllImportOperations) = 0;
    /// The import wizard on any data set, without a stored specification: the user chooses the file and maps its
    /// columns onto the data set's visible fields. False when the user cancelled.
    virtual bool ShowImportWizard(DataSet& Target, TAllowedImportOperations Allowed = kAllImportOperations) = 0;
};

/// The caption under which an import type is shown, such as "Trial balance import": the list of its specifications
/// names it in its title. The feature that owns the type registers it with its module.
class TImportTypeCaptions
{
public:
    /// For the type `Category + "." + Type`. `Context` and the caption are the untranslated text, as
    /// QT_TRANSLATE_NOOP marks it, so that it follows the language of the interface. The first registration wins.
    static void Register(const QString& Category, const QString& Type, const char* Context, const char* Caption);
    /// "Trial balance import" for "Data.TrialBalanceImport"; empty for a type that registered none. The dotted type
    /// is a key, and no caption shows it.
    static QString Of(const QString& FullType);
};

} // namespace quenley
