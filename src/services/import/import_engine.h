#pragma once

#include "core/modules/data_import.h"
#include "platform/sheet/sheet_reader.h"
#include "services/import/import_specification.h"

#include <functional>

namespace quenley {

class DataSet;

/// The rows of a source file, text or workbook, as a specification reads them.
class TImportRows
{
public:
    virtual ~TImportRows() = default;
    /// The next row that has a cell; false after the last.
    virtual bool next(sheet::Row& row) = 0;

    /// Throws an Error that names the file when it cannot be read: missing, empty, damaged, in the wrong code page.
    static std::unique_ptr<TImportRows> open(const TImportSpecification& Specification, const QString& FileName);
    /// The sheets of a workbook, for the wizard; empty for text.
    static QStringList sheetsOf(TImportSource Source, const QString& FileName);
};

/// The kind of source that a file's extension and first bytes say.
TImportSource sourceOfFile(const QString& FileName);

/// Runs a specification into a target data set. A row that fails (a text where a number belongs, a date in another
/// format, a value the field refuses) is logged with its number, the run goes on to find the others, and at the end
/// the target is returned to what it was before the run, so that a file imports whole or not at all.
class TImportEngine
{
public:
    /// Checks the specification against the target: the fields, the columns, the keys and the mode.
    TImportEngine(const TImportSpecification& Specification, DataSet& Target,
                  TAllowedImportOperations Allowed = kAllImportOperations);
    ~TImportEngine();

    /// Called now and then with the number of the row being read; false stops the run, and undoes it.
    std::function<bool(int Row)> Progress;

    TImportResult Run(const QString& FileName);

    /// The modes that the allowed operations offer.
    static QList<TImportMode> ModesFor(TAllowedImportOperations Allowed);
    static constexpr int MostErrors = 1000;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace quenley
