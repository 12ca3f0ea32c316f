/*
 * Reads a text file or a workbook sheet row by row and writes it into a data set through mapped
 * fields. TImportRows::open picks the reader; the engine's constructor checks the specification
 * and compiles its formulas and conditions; Run then converts each row, finds its match by the key
 * fields and appends, updates or removes. Run logs what it changes, so that a failure, a
 * cancellation or a single bad row takes the entire run back. The engine and the text reader keep
 * a reference to the specification, which has to outlive them.
 */
#include "services/import/import_engine.h"

#include "platform/data/data_set.h"
#include "platform/data/data_set_undo.h"
#include "platform/script/engine.h"
#include "platform/system/code_pages.h"
#include "platform/system/error.h"
#include "util/procs/mik_code_page.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cmath>
#include <limits>

namespace quenley {
namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("TImportEngine", text);
}

/// A text file is read a piece at a time, so that only the rows being parsed sit in memory.
constexpr qint64 kPiece = qint64(1) << 20;
/// No row of an import is longer; a quote that is never closed would otherwise hold the rest of the file.
constexpr qsizetype kLongestRow = qsizetype(1) << 26;
constexpr char16_t kEndOfFileMark = 0x1A;

// Turns a text file into rows of cells. The decoded text waits in m_text, and m_position marks how
// far it has been parsed; a row that the current piece cuts off is parsed again from its start
// once fill() has added more.
class TextRows : public TImportRows
{
public:
    TextRows(const TImportSpecification& Specification, const QString& FileName)
        : m_spec(Specification), m_fileName(FileName), m_file(FileName)
    {
        if (!m_file.open(QIODevice::ReadOnly))
            throw Error(tr("Cannot open \"%1\": %2").arg(FileName, m_file.errorString()));
        // A byte order mark at the start decides the encoding and overrides the code page of the
        // specification. Without one the text is decoded strictly; MIK goes through the
        // Windows-1251 decoder, as fill() maps its bytes to that page first. peek leaves the bytes
        // in place for the first read.
        if (const auto marked = QStringDecoder::encodingForData(m_file.peek(4)))
            m_marked.emplace(*marked);
        else
            m_strict.emplace(Specification.CodePage == kMikCodePage ? 1251 : Specification.CodePage);
        m_delimiter = Specification.FieldDelimiter.isEmpty() ? QChar() : Specification.FieldDelimiter.front();
        m_qualifier = Specification.TextQualifier.isEmpty() ? QChar() : Specification.TextQualifier.front();
        // The first piece is read now, so that a file in another code page is refused before any row is taken.
        fill();
    }

    // Gives the next row that has content. Blank rows are passed over but counted, so row.number
    // stays the position in the file: after a header and a blank line the next row is number 3. A
    // quoted field with line breaks inside is part of one row.
    bool next(sheet::Row& row) override
    {
        for (;;) {
            while (m_position >= m_text.size()) {
                if (!fill())
                    return false;
            }
            const qsizetype start = m_position;
            row.cells.clear();
            if (!(m_spec.Fixed ? readFixed(row.cells) : readDelimited(row.cells))) {
                // The piece ended within the row: read on and parse the row again from its start.
                m_position = start;
                if (m_text.size() - start > kLongestRow)
                    throw Error(tr("Cannot read \"%1\": the row after row %2 does not end within %3 characters.")
                                    .arg(m_fileName)
                                    .arg(m_number)
                                    .arg(kLongestRow));
                // The parsers return false only while m_atEnd is unset, so this call reads on and
                // the loop cannot spin at the end of the file.
                fill();
                continue;
            }
            row.number = ++m_number;
            // Empty cells at the end are dropped, so a row can have fewer cells than the file has
            // columns; whoever uses a row has to check its size.
            while (!row.cells.empty() && row.cells.back().isEmpty())
                row.cells.pop_back();
            // A line of only Ctrl-Z, the end-of-file mark of older programs, ends the text: what follows is not read.
            if (row.cells.size() == 1 && row.cells.front().text == QChar(kEndOfFileMark)) {
                m_atEnd = true;
                m_text.clear();
                m_position = 0;
                return false;
            }
            if (!row.cells.empty())
                return true;
        }
    }

private:
    /// Reads the next piece of the file after what is left of the current one; false at the end of the file.
    bool fill()
    {
        if (m_atEnd)
            return false;
        // What has been parsed leaves the buffer, so offsets into m_text from before this call no
        // longer hold.
        m_text.remove(0, m_position);
        m_position = 0;
        const QByteArray bytes = m_file.read(kPiece);
        if (bytes.isEmpty() && m_file.error() != QFileDevice::NoError)
            throw Error(tr("Cannot read \"%1\": %2").arg(m_fileName, m_file.errorString()));
        // Set before decoding, because the strict decoder is told whether this is the last piece.
        m_atEnd = m_file.atEnd();
        try {
            if (m_marked) {
                m_text += m_marked->decode(bytes);
                if (m_marked->hasError())
                    throw Error(tr("Its text is damaged."));
                // A mark that the decoder has left in the text would become part of the first
                // cell. Later in the file the same character is data, hence the check of m_first.
                if (m_first && !m_text.isEmpty() && m_text.front() == QChar::ByteOrderMark)
                    m_text.remove(0, 1);
            } else {
                m_strict->decode(m_spec.CodePage == kMikCodePage ? MIKToWindows1251(bytes) : bytes, m_text, m_atEnd);
            }
        } catch (const Error& Fault) {
            throw Error(tr("Cannot read \"%1\". %2").arg(m_fileName, Fault.message()));
        }
        m_first = false;
        return true;
    }

    /// The end of the current line and where the next one starts; none when the piece ends before the line does.
    std::optional<std::pair<qsizetype, qsizetype>> lineEnd(qsizetype from) const
    {
        qsizetype end = from;
        while (end < m_text.size() && m_text[end] != '\n' && m_text[end] != '\r')
            ++end;
        // A "\r" at the end of the piece is undecided, as its "\n" may open the next one; taking
        // it as a line end would count one break as two and shift the row numbers after it.
        if (!m_atEnd && (end == m_text.size() || (m_text[end] == '\r' && end + 1 == m_text.size())))
            return std::nullopt;
        // Accepts "\n", "\r" and "\r\n": for "ab\r\ncd" from 0 the result is {2, 4}.
        qsizetype next = end;
        if (next < m_text.size() && m_text[next] == '\r')
            ++next;
        if (next < m_text.size() && m_text[next] == '\n')
            ++next;
        return std::pair{end, next};
    }

    void add(std::vector<sheet::Cell>& cells, QString text) const
    {
        if (m_spec.TrimSpaces)
            text = text.trimmed();
        cells.push_back({text.isEmpty() ? sheet::CellKind::Empty : sheet::CellKind::Text, text});
    }

    bool readFixed(std::vector<sheet::Cell>& cells)
    {
        const auto ends = lineEnd(m_position);
        if (!ends)
            return false;
        const auto [end, next] = *ends;
        const QStringView line = QStringView(m_text).mid(m_position, end - m_position);
        qsizetype start = 0;
        // Widths 3 and 5 cut "ABC12345" into "ABC" and "12345". std::min keeps the start inside a
        // shorter line, whose missing fields come out empty.
        for (const int width : m_spec.FixedWidths) {
            add(cells, line.mid(std::min(start, line.size()), width).toString());
            start += width;
        }
        if (m_spec.FixedWidths.isEmpty())
            add(cells, line.toString());
        m_position = next;
        return true;
    }

    // Parses one row from m_position and returns false when the piece ends before the row does.
    // With ";" as delimiter and '"' as qualifier, "a;""b""";c gives the cells a;"b" and c.
    bool readDelimited(std::vector<sheet::Cell>& cells)
    {
        QString field;
        bool quoted = false;
        // Lets only one quotation open in a field: "a" "b" gives a "b", with the second pair of
        // quotes kept as text.
        bool wasQuoted = false;
        const qsizetype size = m_text.size();
        const QChar* const text = m_text.constData();
        // Inside quotes the delimiter is ordinary text. Line breaks are never ordinary, but the
        // quoted branch below adds them to the field.
        const auto ordinary = [&](QChar c) {
            return c != m_qualifier && c != '\r' && c != '\n' && (quoted || c != m_delimiter);
        };
        while (m_position < size) {
            // The characters that mean nothing to the parser are taken at once.
            qsizetype end = m_position;
            while (end < size && ordinary(text[end]))
                ++end;
            if (end > m_position) {
                field.append(text + m_position, end - m_position);
                m_position = end;
                continue;
            }
            const QChar c = text[m_position];
            if (quoted) {
                if (c == m_qualifier) {
                    // A qualifier at the very end of the piece looks like a closing one here, even
                    // if its double opens the next piece. The loop then ends, false is returned
                    // below, and the row is parsed again with more text.
                    if (m_position + 1 < size && m_text[m_position + 1] == m_qualifier) {
                        field += c;
                        m_position += 2;
                        continue;
                    }
                    quoted = false;
                } else {
                    field += c;
                }
                ++m_position;
                continue;
            }
            if (c == '\r' || c == '\n') {
                const auto ends = lineEnd(m_position);
                if (!ends)
                    return false;
                m_position = ends->second;
                add(cells, field);
                return true;
            }
            ++m_position;
            // A quotation may open after blanks, which are dropped. Without the isNull checks, a
            // null character in the file would equal an unset qualifier or delimiter.
            if (!m_qualifier.isNull() && c == m_qualifier && !wasQuoted && field.trimmed().isEmpty()) {
                quoted = wasQuoted = true;
                field.clear();
            } else if (!m_delimiter.isNull() && c == m_delimiter) {
                add(cells, std::exchange(field, {}));
                wasQuoted = false;
            } else {
                field += c;
            }
        }
        // Before the end of the file the row may go on in the next piece. At the end, the code
        // below closes a last row without a line break, and also an open quotation with all it has
        // taken in.
        if (!m_atEnd)
            return false;
        add(cells, field);
        return true;
    }

    const TImportSpecification& m_spec;
    const QString m_fileName;
    QFile m_file;
    std::optional<QStringDecoder> m_marked;
    std::optional<StrictTextDecoder> m_strict;
    bool m_atEnd = false;
    bool m_first = true;
    /// The decoded text from the row being parsed to the end of the piece read last.
    QString m_text;
    QChar m_delimiter;
    QChar m_qualifier;
    qsizetype m_position = 0;
    int m_number = 0;
};

// Passes on the rows of one workbook sheet, selected by name and index in the constructor; an
// Error of any kind from there leaves as a plain Error with the same message.
class SheetRows : public TImportRows
{
public:
    SheetRows(const TImportSpecification& Specification, const QString& FileName)
    {
        try {
            m_reader = sheet::openWorkbook(FileName);
            m_reader->select(Specification.SheetName, Specification.SheetIndex);
        } catch (const Error& Fault) {
            throw Error(Fault.message());
        }
    }

    bool next(sheet::Row& row) override { return m_reader->next(row); }

private:
    std::unique_ptr<sheet::Reader> m_reader;
};

enum class UndoKind { Appended, Updated, Removed };

// One step of the run that undo can take back. Appended needs only the ID, Updated the ID and the
// former values of the written fields, and Removed the whole record, since that row comes back by
// being appended.
struct Undo
{
    UndoKind Kind;
    RowId ID = kNoRow;
    Record Old;
};

bool isLetters(const QString& text)
{
    return !text.isEmpty() && std::ranges::all_of(text, [](QChar c) { return c.isLetter() && c.unicode() < 128; });
}

} // namespace

// For a workbook suffix, the format that sheet::formatOf reports wins over the suffix, which
// decides only if that call throws an Error. Any other suffix, or none, means text.
TImportSource sourceOfFile(const QString& FileName)
{
    const QString suffix = QFileInfo(FileName).suffix().toLower();
    if (suffix == "xlsx" || suffix == "xlsm" || suffix == "xls" || suffix == "ods") {
        try {
            switch (sheet::formatOf(FileName)) {
            case sheet::Format::Xlsx:
                return TImportSource::Xlsx;
            case sheet::Format::Xls:
                return TImportSource::Xls;
            case sheet::Format::Ods:
                return TImportSource::Ods;
            }
        } catch (const Error&) {
        }
        return suffix == "ods" ? TImportSource::Ods : suffix == "xls" ? TImportSource::Xls : TImportSource::Xlsx;
    }
    return TImportSource::Text;
}

/// Sources that only database drivers, address books or closed programs read; the import reads none of them.
QString RefusedKindOf(const QString& FileName)
{
    static const QHash<QString, const char*> kinds{
        {"mdb", QT_TRANSLATE_NOOP("TImportEngine", "an Access database")},
        {"accdb", QT_TRANSLATE_NOOP("TImportEngine", "an Access database")},
        {"dbf", QT_TRANSLATE_NOOP("TImportEngine", "a dBase table")},
        {"db", QT_TRANSLATE_NOOP("TImportEngine", "a Paradox table")},
        {"adt", QT_TRANSLATE_NOOP("TImportEngine", "a closed database table")},
        {"dat", QT_TRANSLATE_NOOP("TImportEngine", "a closed database table")},
        {"wab", QT_TRANSLATE_NOOP("TImportEngine", "an address book")},
        {"pst", QT_TRANSLATE_NOOP("TImportEngine", "a mail program's store")},
        {"vcs", QT_TRANSLATE_NOOP("TImportEngine", "a calendar")},
        {"sav", QT_TRANSLATE_NOOP("TImportEngine", "an SPSS data file")},
        {"wks", QT_TRANSLATE_NOOP("TImportEngine", "a Lotus worksheet")},
        {"wq1", QT_TRANSLATE_NOOP("TImportEngine", "a Quattro worksheet")},
        {"qpw", QT_TRANSLATE_NOOP("TImportEngine", "a Quattro worksheet")},
        {"doc", QT_TRANSLATE_NOOP("TImportEngine", "a word-processing document")},
        {"docx", QT_TRANSLATE_NOOP("TImportEngine", "a word-processing document")},
        {"rtf", QT_TRANSLATE_NOOP("TImportEngine", "a word-processing document")},
        {"htm", QT_TRANSLATE_NOOP("TImportEngine", "a web page")},
        {"html", QT_TRANSLATE_NOOP("TImportEngine", "a web page")},
        {"xml", QT_TRANSLATE_NOOP("TImportEngine", "an XML document")},
        {"udl", QT_TRANSLATE_NOOP("TImportEngine", "a database connection")},
        {"dsn", QT_TRANSLATE_NOOP("TImportEngine", "a database connection")}};
    // The table holds untranslated texts and is built once; translating here uses the language in
    // force at the call. An unknown suffix gives a null pointer and so an empty result.
    const char* kind = kinds.value(QFileInfo(FileName).suffix().toLower());
    return kind ? tr(kind) : QString();
}

// Checks the suffix before the file itself, so an Access database is refused by kind even when the
// path does not exist. Each refusal throws, so a caller that gets a result has a reader.
std::unique_ptr<TImportRows> TImportRows::open(const TImportSpecification& Specification, const QString& FileName)
{
    if (FileName.isEmpty())
        throw Error(tr("No file to import from was chosen."));
    if (const QString Kind = RefusedKindOf(FileName); !Kind.isEmpty())
        throw Error(tr("\"%1\" is %2, which the import does not read. Save its data as a text file (CSV) or as a "
                       "workbook (XLSX, XLS, ODS) in the program that made it, and import that.")
                        .arg(FileName, Kind));
    if (!QFileInfo(FileName).isFile())
        throw Error(tr("The file \"%1\" does not exist.").arg(FileName));
    if (QFileInfo(FileName).size() == 0)
        throw Error(tr("The file \"%1\" is empty: there is nothing to import.").arg(FileName));
    if (Specification.Source == TImportSource::Text)
        return std::make_unique<TextRows>(Specification, FileName);
    return std::make_unique<SheetRows>(Specification, FileName);
}

QStringList TImportRows::sheetsOf(TImportSource Source, const QString& FileName)
{
    if (Source == TImportSource::Text)
        return {};
    return sheet::openWorkbook(FileName)->sheetNames();
}

struct TImportEngine::Private
{
    // One mapped field. Column is -1 when a formula supplies the value, so Formula has to be
    // tested first.
    struct Target
    {
        int Field;
        QString Name;
        int Column; // from 0
        /// A value computed from the row's columns in place of one column's cell.
        script::Expression Formula;
        /// A read-only key: it matches the file's rows with those there and is never written.
        bool MatchOnly = false;
    };

    const TImportSpecification& Spec;
    DataSet& Data;
    std::vector<Target> Targets;
    /// The mappings whose column is "=" and an expression, compiled once the names of the row are known.
    std::vector<std::pair<std::size_t, QString>> Formulas;
    std::vector<QString> Keys;
    script::Engine Script;
    script::Expression LoadWhen, SkipIf;
    // Points to the row that Run is working on; expressions that name a column read through it, so
    // it has to be set before any of them is evaluated.
    const sheet::Row* Current = nullptr;
    // The converted values of the current row by field name, as the conditions see them; empty
    // while the row's formulas are evaluated.
    Record Converted;

    Private(const TImportSpecification& Specification, DataSet& Target) : Spec(Specification), Data(Target) {}

    // Turns a cell into a value of the field's type or throws an Error that says why not. An empty
    // cell gives an empty value for each type, even for a Blob, which takes no other import.
    Value convert(const sheet::Cell& cell, const Field& field) const
    {
        using sheet::CellKind;
        if (cell.isEmpty())
            return {};
        const QString text = Spec.TrimSpaces ? cell.text.trimmed() : cell.text;
        switch (field.type()) {
        case FieldType::String:
        case FieldType::Memo:
        case FieldType::Unknown:
            return text;
        case FieldType::Boolean:
            // For these kinds only the exact text "0" is false. Other cells are compared with the
            // specification's words first, ignoring case, and then with "1" and "0".
            if (cell.kind == CellKind::Boolean || cell.kind == CellKind::Number)
                return text != "0";
            if (text.compare(Spec.BooleanTrue, Qt::CaseInsensitive) == 0 || text == "1")
                return true;
            if (text.compare(Spec.BooleanFalse, Qt::CaseInsensitive) == 0 || text == "0")
                return false;
            throw Error(tr("neither \"%2\" nor \"%3\": \"%1\"").arg(text, Spec.BooleanTrue, Spec.BooleanFalse));
        case FieldType::Integer:
        case FieldType::BigInt:
        case FieldType::Decimal:
        case FieldType::Double: {
            const std::optional<Decimal> number = toNumber(cell.kind, text);
            if (!number)
                throw Error(tr("not a number: \"%1\"").arg(text));
            if (field.type() == FieldType::Decimal)
                return *number;
            if (field.type() == FieldType::Double)
                return number->toDouble();
            // "12.00" passes as 12, while "12.50" is refused rather than rounded.
            if (number->scale() > 0 && *number != number->rounded(0))
                throw Error(tr("not a whole number: \"%1\"").arg(text));
            return number->toInt64();
        }
        case FieldType::Date:
        case FieldType::DateTime: {
            // Without QDateTime, whose local time reads the time zone for each value.
            QDate date;
            QTime time(0, 0);
            if (cell.kind == CellKind::Date) {
                date = QDate::fromString(text.left(10), Qt::ISODate);
                if (text.size() > 11)
                    time = QTime::fromString(text.mid(11, 8), Qt::ISODate);
            } else if (cell.kind == CellKind::Number) {
                bool ok = false;
                const double serial = text.toDouble(&ok);
                // A serial number counts days from the base date below, with the time of day as
                // the fraction: 2.75 is two days on, at 18:00. floor keeps the fraction positive
                // for numbers below 0. Outside the limits the date stays invalid and is refused
                // below.
                if (ok && std::isfinite(serial) && serial > -700000 && serial < 3000000) {
                    const double days = std::floor(serial);
                    date = QDate(1899, 12, 30).addDays(qint64(days));
                    time = QTime(0, 0).addMSecs(int(std::llround((serial - days) * 86400000.0) % 86400000));
                }
            } else {
                date = QDate::fromString(text, Spec.DateFormat);
                if (!date.isValid()) {
                    const QDateTime moment = QDateTime::fromString(text, Spec.DateFormat);
                    date = moment.date();
                    time = moment.time();
                }
            }
            if (!date.isValid() || !time.isValid())
                throw Error(tr("not a date in the form %2: \"%1\"").arg(text, Spec.DateFormat));
            return field.type() == FieldType::Date ? Value(date) : Value(date, time);
        }
        case FieldType::Time: {
            const QTime time = QTime::fromString(text, text.size() > 5 ? "HH:mm:ss" : "HH:mm");
            if (!time.isValid())
                throw Error(tr("not a time: \"%1\"").arg(text));
            return time;
        }
        case FieldType::Blob:
            throw Error(tr("the field \"%1\" takes no imported values").arg(field.label()));
        }
        return text;
    }

    /// A number as the workbook keeps it, or as the specification writes it in text: thousands grouped or not,
    /// negative with a sign or in parentheses.
    std::optional<Decimal> toNumber(sheet::CellKind kind, QString text) const
    {
        if (kind == sheet::CellKind::Number)
            return Decimal::parse(text);
        if (kind != sheet::CellKind::Text)
            return std::nullopt;
        bool negative = false;
        if (text.startsWith('(') && text.endsWith(')')) {
            negative = true;
            text = text.mid(1, text.size() - 2).trimmed();
        }
        // Thousands go before the decimal separator is replaced. With "." for thousands and ","
        // for decimals, "(1.234,50)" becomes "1234,50", then "1234.50", and at last -1234.50; in
        // the other order the new decimal point would be removed too.
        if (!Spec.ThousandSeparator.isEmpty())
            text.remove(Spec.ThousandSeparator);
        text.remove(QChar(0xA0));
        if (Spec.DecimalSeparator != ".") {
            // A point that is neither separator is refused, or "1.234" would pass for a decimal
            // number that the specification does not write this way.
            if (text.contains('.') && Spec.ThousandSeparator != ".")
                return std::nullopt;
            text.replace(Spec.DecimalSeparator, ".");
        }
        if (text.contains(',') || text.contains(' '))
            return std::nullopt;
        std::optional<Decimal> number = Decimal::parse(text);
        if (number && negative)
            number = -*number;
        return number;
    }

    /// A formula's value as a cell: a number keeps its exact digits, a date its day, and null is empty.
    static sheet::Cell cellOf(const script::Variant& value)
    {
        using sheet::CellKind;
        if (script::isNull(value))
            return {};
        if (script::typeOf(value) == script::Type::Boolean)
            return {CellKind::Boolean, value.toBool() ? "1" : "0"};
        // Fifteen significant digits drop the binary remainder of a sum such as 0.1 + 0.2, which
        // gives "0.3".
        if (script::typeOf(value) == script::Type::Float)
            return {CellKind::Number, QString::number(value.toDouble(), 'g', 15)};
        if (script::isNumber(value))
            return {CellKind::Number, script::toDecimal(value).toString()};
        if (script::typeOf(value) == script::Type::DateTime)
            return {CellKind::Date, script::toDateTime(value).toString(Qt::ISODate)};
        return {CellKind::Text, script::toText(value)};
    }

    // A missing expression counts as true. That suits LoadWhen, but SkipIf has to be tested for
    // presence first, or each row would be skipped without it.
    bool test(const script::Expression& expression) const { return !expression || script::toBoolean(expression()); }
};

// Checks the specification before a row is read and resolves it into Targets and Keys. The order
// matters: the name resolver needs the finished Targets, and compiling needs the resolver.
TImportEngine::TImportEngine(const TImportSpecification& Specification, DataSet& Target,
                             TAllowedImportOperations Allowed)
    : d(std::make_unique<Private>(Specification, Target))
{
    if (!ModesFor(Allowed).contains(Specification.Mode))
        throw Error(tr("The import mode \"%1\" is not offered here.").arg(modeName(Specification.Mode)));
    for (const TImportMapping& Mapping : Specification.Mappings) {
        if (Mapping.Column.trimmed().isEmpty())
            continue;
        const int field = Target.fieldIndex(Mapping.Field);
        if (field < 0)
            throw Error(tr("The specification maps the field \"%1\", which the data to import into does not have.")
                            .arg(Mapping.Field));
        // A read-only field is not written, but as a key it still finds the row to change, as the code of a line
        // that a window shows read-only does.
        const bool MatchOnly = Target.field(field).isReadOnly();
        if (MatchOnly && !Specification.KeyFields.contains(Target.field(field).name(), Qt::CaseInsensitive))
            continue;
        if (const QString Text = Mapping.Column.trimmed(); Text.startsWith('=')) {
            d->Targets.push_back({field, Target.field(field).name(), -1, {}, MatchOnly});
            // The index is kept rather than a pointer, because Targets still grows and may move
            // its elements.
            d->Formulas.push_back({d->Targets.size() - 1, Text.mid(1)});
            continue;
        }
        bool isNumber = false;
        // A column may be a number or letters: "3" and "C" both end as index 2.
        int column = Mapping.Column.trimmed().toInt(&isNumber);
        if (!isNumber)
            column = sheet::columnNumber(Mapping.Column.trimmed());
        if (column < 1)
            throw Error(tr("The column \"%1\" of the field \"%2\" is neither letters from A to XFD nor a number.")
                            .arg(Mapping.Column, Target.field(field).label()));
        d->Targets.push_back({field, Target.field(field).name(), column - 1, {}, MatchOnly});
    }
    if (std::ranges::all_of(d->Targets, &Private::Target::MatchOnly))
        throw Error(tr("The specification maps no column onto a field."));
    const bool matches = Specification.Mode != TImportMode::Append && Specification.Mode != TImportMode::Copy;
    for (const QString& Key : Specification.KeyFields) {
        const auto mapped = std::ranges::find(d->Targets, Key, &Private::Target::Name);
        if (mapped == d->Targets.end())
            throw Error(tr("The key field \"%1\" has no column.").arg(Key));
        d->Keys.push_back(mapped->Name);
    }
    if (matches && d->Keys.empty())
        throw Error(tr("The import mode \"%1\" needs key fields to match rows by.").arg(modeName(Specification.Mode)));

    // Resolves a name to a target field first and to column letters second, so a field named "AB"
    // hides column AB. The functions returned read Converted and Current when they are evaluated,
    // not now, so one compiled expression serves each row. They capture this, so the engine has to
    // stay in place while they are in use.
    d->Script.setNameResolver([this](const QStringList& Path) -> script::Expression {
        if (Path.size() != 1)
            return {};
        const QString Name = Path.front();
        for (const Private::Target& Each : d->Targets) {
            if (Each.Name.compare(Name, Qt::CaseInsensitive) == 0)
                return [this, Name = Each.Name] { return d->Converted[Name].toVariant(); };
        }
        if (const int Column = sheet::columnNumber(Name); Column > 0 && isLetters(Name))
            return [this, Column]() -> script::Variant {
                // Columns past the row's end read as empty text. With FromUsedRange, Run has
                // already cut the leading columns, so A is the leftmost used one.
                const auto& Cells = d->Current->cells;
                return Column <= int(Cells.size()) ? Cells[Column - 1].text : QString();
            };
        return {};
    });
    try {
        if (!Specification.LoadWhen.trimmed().isEmpty())
            d->LoadWhen = d->Script.compileExpression(Specification.LoadWhen);
        if (!Specification.SkipIf.trimmed().isEmpty())
            d->SkipIf = d->Script.compileExpression(Specification.SkipIf);
    } catch (const Error& Fault) {
        throw Error(tr("A load condition of the specification is wrong: %1").arg(Fault.message()));
    }
    for (const auto& [Index, Text] : d->Formulas) {
        Private::Target& Each = d->Targets[Index];
        try {
            Each.Formula = d->Script.compileExpression(Text);
        } catch (const Error& Fault) {
            throw Error(tr("The formula of the field \"%1\" is wrong: %2")
                            .arg(Target.field(Each.Field).label(), Fault.message()));
        }
    }
}

TImportEngine::~TImportEngine() = default;

QList<TImportMode> TImportEngine::ModesFor(TAllowedImportOperations Allowed)
{
    QList<TImportMode> Modes;
    if (Allowed & TAllowedImportOperation::aioAppend)
        Modes << TImportMode::Append;
    if (Allowed & TAllowedImportOperation::aioUpdate)
        Modes << TImportMode::Update;
    if (Allowed & TAllowedImportOperation::aioAppend)
        Modes << TImportMode::AppendUpdate << TImportMode::AppendNew;
    if (Allowed & TAllowedImportOperation::aioDelete)
        Modes << TImportMode::Delete << TImportMode::Copy;
    return Modes;
}

// Imports the file as a whole or not at all. Errors of single rows are collected, while other
// failures are thrown; both take the changes back. With collected errors Finished is still true
// and the counts are 0 except Skipped, so a caller has to look at Errors as well. A run that
// Progress stops returns a default result.
TImportResult TImportEngine::Run(const QString& FileName)
{
    const TImportSpecification& Spec = d->Spec;
    DataSet& Data = d->Data;
    const std::unique_ptr<TImportRows> Rows = TImportRows::open(Spec, FileName);
    if (!Data.isOpen())
        throw Error(tr("The data to import into are not open."));
    Data.post();

    TImportResult Result;
    std::vector<Undo> Undone;
    const DataSet::Batch Batch(Data);
    // Cached rows without a change before the run are given back by dropping the run's changes, so that a save
    // writes nothing for them: a removed row appended again would be deleted and inserted anew, and what hangs on it
    // with it.
    const bool Untouched = Data.source().cached && !Data.hasChanges();
    // Cached rows with changes of their own are noted before the run first touches them, and given back just as they
    // were: values, place and pending change, with the pending changes of their details.
    std::optional<DataSetUndo> Cached;
    if (Data.source().cached && !Untouched)
        Cached.emplace(Data);
    // Has to be called before the row is updated or removed, while it still has its former state.
    const auto note = [&](RowId Id) {
        if (Cached)
            Cached->note(Id);
    };
    // Takes the run back in one of three ways. The first two restore the rows on their own and
    // empty the log; otherwise the log is walked from its end. That order matters when one key
    // occurs twice in the file: the later update is reverted before the row that the first
    // occurrence appended is removed.
    const auto undo = [&] {
        if (Untouched) {
            Data.cancelUpdates();
            Undone.clear();
        } else if (Cached) {
            Cached->takeBack();
            Undone.clear();
        }
        for (auto Each = Undone.rbegin(); Each != Undone.rend(); ++Each) {
            if (Each->Kind == UndoKind::Appended)
                Data.remove(Each->ID);
            else if (Each->Kind == UndoKind::Updated)
                Data.update(Each->ID, Each->Old);
            else
                Data.append(Each->Old);
        }
        Undone.clear();
    };

    // The used range starts at the first row read and at the leftmost cell of any row.
    int RowShift = 0;
    qsizetype ColumnShift = 0;
    // The leftmost column is known only after the last row, so a reader of its own goes through
    // the file first. If the first row is 3 and the leftmost cell is in C, both shifts are 2: row
    // 3 becomes 1, and C becomes A.
    if (Spec.FromUsedRange) {
        const std::unique_ptr<TImportRows> Scan = TImportRows::open(Spec, FileName);
        sheet::Row Each;
        ColumnShift = std::numeric_limits<qsizetype>::max();
        for (bool First = true; Scan->next(Each); First = false) {
            if (First)
                RowShift = Each.number - 1;
            const auto Filled =
                std::ranges::find_if(Each.cells, [](const sheet::Cell& Cell) { return !Cell.isEmpty(); });
            ColumnShift = std::min(ColumnShift, qsizetype(Filled - Each.cells.begin()));
        }
        if (ColumnShift == std::numeric_limits<qsizetype>::max())
            ColumnShift = 0;
    }

    sheet::Row Source;
    bool SawRow = false;
    try {
        // A row that may not go stops the copy before any row of the file, and those gone before it come back.
        if (Spec.Mode == TImportMode::Copy) {
            for (const Row& Each : Data.rows()) {
                const Record Old = Each.record();
                note(Each.id());
                Data.remove(Each.id());
                Undone.push_back({UndoKind::Removed, kNoRow, Old});
            }
        }
        while (Rows->next(Source)) {
            if (Spec.FromUsedRange) {
                // From here on row numbers count from the used range, for FirstRow, LastRow and
                // the error texts alike. std::min covers a row shorter than the shift.
                Source.number -= RowShift;
                Source.cells.erase(Source.cells.begin(),
                                   Source.cells.begin() + std::min(ColumnShift, qsizetype(Source.cells.size())));
            }
            if (Source.number < Spec.FirstRow || Source.number == Spec.FieldNamesRow)
                continue;
            // Without a LastRow above 0 there is no limit. Leaving the loop relies on row numbers
            // that rise.
            if (Spec.LastRow > 0 && Source.number > Spec.LastRow)
                break;
            SawRow = true;
            if (Progress && Source.number % 4096 == 0 && !Progress(Source.number)) {
                undo();
                return {};
            }
            try {
                d->Current = &Source;
                Record Values;
                // A formula reads the row's columns; a field named in it is still empty for this row.
                d->Converted = {};
                for (const Private::Target& Each : d->Targets) {
                    try {
                        // A row can end before the mapped column; the empty cell then gives an
                        // empty value, which an update writes over the former one.
                        const sheet::Cell Cell = Each.Formula ? Private::cellOf(Each.Formula())
                                                 : Each.Column < int(Source.cells.size()) ? Source.cells[Each.Column]
                                                                                          : sheet::Cell{};
                        Values.set(Each.Name, d->convert(Cell, Data.field(Each.Field)));
                    } catch (const Error& Fault) {
                        throw Error(tr("column %1 (%2): %3")
                                        .arg(Each.Formula ? tr("formula") : sheet::columnLetters(Each.Column + 1),
                                             Data.field(Each.Field).label(), Fault.message()));
                    }
                }
                // The conditions are tested after conversion, so a row they would leave out still
                // counts as an error if one of its cells cannot be converted.
                if (d->LoadWhen || d->SkipIf)
                    d->Converted = Values;
                if (!d->test(d->LoadWhen) || (d->SkipIf && d->test(d->SkipIf))) {
                    ++Result.Skipped;
                    continue;
                }
                Row Match;
                // The key is built from converted values. Without keys Match stays empty; the
                // modes that depend on a match do not get this far without them, as the
                // constructor refuses that.
                if (!d->Keys.empty()) {
                    Record Key;
                    for (const QString& Name : d->Keys)
                        Key.set(Name, Values[Name]);
                    Match = Data.find(Key);
                }
                Record Written;
                for (const Private::Target& Each : d->Targets)
                    if (!Each.MatchOnly)
                        Written.set(Each.Name, Values[Each.Name]);
                switch (Spec.Mode) {
                case TImportMode::Append:
                case TImportMode::Copy:
                    Undone.push_back({UndoKind::Appended, Data.append(Written), {}});
                    ++Result.Appended;
                    break;
                case TImportMode::AppendNew:
                    if (Match) {
                        ++Result.Skipped;
                        break;
                    }
                    Undone.push_back({UndoKind::Appended, Data.append(Written), {}});
                    ++Result.Appended;
                    break;
                case TImportMode::Update:
                case TImportMode::AppendUpdate:
                    if (Match) {
                        // The former values are read before the update, and the entry is logged
                        // only after it has succeeded, so undo does not revert a change that was
                        // not made.
                        Undo Old{UndoKind::Updated, Match.id(), {}};
                        for (const auto& [Name, Unused] : Written)
                            Old.Old.set(Name, Match[Name]);
                        note(Match.id());
                        Data.update(Match.id(), Written);
                        Undone.push_back(std::move(Old));
                        ++Result.Updated;
                    } else if (Spec.Mode == TImportMode::AppendUpdate) {
                        Undone.push_back({UndoKind::Appended, Data.append(Written), {}});
                        ++Result.Appended;
                    } else {
                        ++Result.Skipped;
                    }
                    break;
                case TImportMode::Delete:
                    if (Match) {
                        const Record Old = Match.record();
                        note(Match.id());
                        Data.remove(Match.id());
                        Undone.push_back({UndoKind::Removed, kNoRow, Old});
                        ++Result.Deleted;
                    } else {
                        ++Result.Skipped;
                    }
                    break;
                }
            } catch (const Abort&) {
                // Not collected as a row's error: it leaves the loop, and the outer handler undoes
                // the run.
                throw;
            } catch (const Error& Fault) {
                // TExcelMacroDataImportItem::Import takes the row number and the message out of
                // this text, so its form "row: 7, error: text" has to stay as it is and
                // untranslated.
                Result.Errors << QString("row: %1, error: %2").arg(Source.number).arg(Fault.message());
                if (Result.Errors.size() >= MostErrors) {
                    Result.Errors << tr("The import stopped after %1 errors.").arg(MostErrors);
                    break;
                }
            }
        }
    } catch (...) {
        undo();
        throw;
    }
    // In Copy mode the old rows have been removed by now, and undo brings them back.
    if (!SawRow && Result.Errors.isEmpty()) {
        undo();
        throw Error(tr("\"%1\" has no rows to import from row %2 on.").arg(FileName).arg(Spec.FirstRow));
    }
    if (!Result.Errors.isEmpty()) {
        undo();
        Result.Appended = Result.Updated = Result.Deleted = 0;
    }
    Result.Finished = true;
    return Result;
}

} // namespace quenley
