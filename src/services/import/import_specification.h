#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace quenley {

/// Where the rows come from.
enum class TImportSource {
    Text, ///< delimited or fixed-width text, in any code page
    Xlsx,
    Xls,
    Ods,
};

/// How rows are written into the target. The modes that match rows do so by the key fields.
enum class TImportMode {
    Append,       ///< every row is added
    Update,       ///< a row changes the target's row with its keys; one without such a row is left out
    AppendUpdate, ///< as Update, and a row without a match is added
    Delete,       ///< the target's row with the row's keys is removed
    Copy,         ///< the target is emptied first, then every row is added
    AppendNew,    ///< only rows whose keys the target lacks are added
};

/// A target field and the source column it takes its values from.
struct TImportMapping
{
    QString Field;
    /// Letters as in spreadsheets ("A", "AB"), or the column's number from 1; for text too. Or "=" and an expression
    /// over the row's columns by their letters, such as "=Copy(E, 1, Pos('/', E) - 1)", whose value is converted as a
    /// cell would be.
    QString Column;

    bool operator==(const TImportMapping&) const = default;
};

/// The Bulgarian DOS code page MIK, which has no number of its own: its text is read as code page 1251 once its
/// letters have been moved to their places there.
inline constexpr int kMikCodePage = 65100;

/// Everything that one run of the import wizard needs besides its target and, if the user picks another, the file.
/// Stored as the XML document that `write` makes.
struct TImportSpecification
{
    QString Description;

    TImportSource Source = TImportSource::Text;
    QString SourceFileName;
    /// By name, or when that is empty by its index from 0.
    QString SheetName;
    int SheetIndex = 0;

    /// A code page by its usual number (65001 for UTF-8), or kMikCodePage.
    int CodePage = 65001;
    bool Fixed = false;
    QString FieldDelimiter = ";";
    QString TextQualifier = "\"";
    /// Of the fields of fixed-width text, in characters.
    QList<int> FixedWidths;
    bool TrimSpaces = true;

    /// Rows count from 1, as the sheet or the file's lines show them. LastRow 0 reads to the end.
    int FirstRow = 1;
    int LastRow = 0;
    /// The row with the columns' captions, shown in the wizard; 0 for none.
    int FieldNamesRow = 0;
    /// Rows and columns count from the first of the sheet that holds a cell, as a macro import's settings number
    /// them, rather than from the sheet's first. Not stored: only that kind sets it.
    bool FromUsedRange = false;

    std::vector<TImportMapping> Mappings;

    QString DecimalSeparator = ".";
    QString ThousandSeparator;
    /// As QDate reads it: "dd.MM.yyyy".
    QString DateFormat = "dd.MM.yyyy";
    QString BooleanTrue = "TRUE";
    QString BooleanFalse = "FALSE";

    /// Expressions over the row's columns (A, B, ... as text) and mapped fields (by name, converted): a row is
    /// imported when LoadWhen is empty or true and SkipIf is empty or false.
    QString LoadWhen;
    QString SkipIf;

    TImportMode Mode = TImportMode::Append;
    QStringList KeyFields;

    bool operator==(const TImportSpecification&) const = default;

    QByteArray write() const;
    /// Refuses what is not such a document with an Error that says so, naming `origin`.
    static TImportSpecification read(const QByteArray& bytes, const QString& origin = {});
};

QString sourceName(TImportSource source);
QString modeName(TImportMode mode);

} // namespace quenley
