#pragma once

#include "platform/office/cell_range.h"
#include "platform/reflect/reflect.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace quenley {

class TextDocument;
class TXLSXDocument;
class Workbook;

/// An object that exchanges its own data with a defined name of a workbook. The range is none when the workbook does
/// not define the name.
class IExcelNamedRangeSerializable
{
public:
    virtual ~IExcelNamedRangeSerializable() = default;

    virtual void SerializeToExcelNamedRange(const std::optional<CellRange>& namedRange) = 0;
    /// Told before either call: the workbook and the defined name, for an object whose table changes size and must
    /// point the name at its new cells.
    virtual void SetNamedRangeTarget(Workbook* /*workbook*/, const QString& /*name*/) {}
    /// Whether the workbook was changed, so that it must be saved.
    virtual bool DeSerializeFromExcelNamedRange(const std::optional<CellRange>& namedRange) = 0;
};

/// What the three serializers share. Each property of an object becomes one target of a document, named by the path
/// to it: "Materiality.BasedOn", a text list "Lines.", the items of a list "Risks.TRisk.Name" (each item the same
/// names). Values travel as text; reading sets only what has a setter, and keeps what the document does not have.
class TOfficeSerializer
{
public:
    /// With LimitParameters, only the names in LimitParametersList are written. Reading is not limited.
    QStringList LimitParametersList;
    bool LimitParameters = false;

protected:
    struct TTarget
    {
        QString Name;
        const reflect::Property* Property = nullptr;
    };

    using TVisit = std::function<void(const TTarget&)>;

    virtual ~TOfficeSerializer() = default;

    static void Walk(reflect::Properties properties, const QString& prefix, const TVisit& visit);
    bool MayWrite(const QString& name) const;
    /// Reads a value into the property, which keeps its value when there is none. A value that the property cannot
    /// take is an error that ends the read.
    static void Assign(const reflect::Property& property, const std::optional<QString>& value);
};

/// Defined names of a workbook open in the office. A cell with a formula is never overwritten; numbers are written as
/// numbers and other values as text, so that a text that begins with "=" stays a text.
class TExcelSerializer : public TOfficeSerializer
{
public:
    void WriteToWorkbook(reflect::Object& object, Workbook& workbook);
    void ReadFromWorkbook(reflect::Object& object, Workbook& workbook);

    /// After a write, the sheets of these names are shown or hidden; a name in both ends shown.
    QStringList ShowNameSheets;
    QStringList HideNameSheets;
    /// True from the start; a serializable object that changed the workbook keeps it true.
    bool NeedsSave = true;

private:
    std::optional<CellRange> Range(const QString& name) const;
    void Write(const TTarget& target);
    void Read(const TTarget& target);

    Workbook* FWorkbook = nullptr;
};

/// Defined names of a closed XLSX file, without the office.
class TOpenXMLExcelSerializer : public TOfficeSerializer
{
public:
    void WriteToWorkbook(reflect::Object& object, TXLSXDocument& document);
    void ReadFromWorkbook(reflect::Object& object, TXLSXDocument& document);

private:
    QStringList FNames;
};

/// Custom document properties, the fields that show them, and named text boxes of a word-processing document. A text
/// box of a name wins over a property of the same name. Names are compared without regard to letter case, as Word
/// compares them.
class TWord2003Serializer : public TOfficeSerializer
{
public:
    void WriteToWord2003(reflect::Object& object, TextDocument& document);
    void ReadFromWord2003(reflect::Object& object, TextDocument& document);

private:
    void Write(TextDocument& document, const TTarget& target);
    void Read(TextDocument& document, const TTarget& target);

    QStringList FNames;
    QStringList FShapes;
};

/// A value of a cell that is neither empty nor an error, else `fallback`; the first for numbers only.
QVariant VarToNumberDef(const QVariant& value, const QVariant& fallback);
QVariant VarToValueDef(const QVariant& value, const QVariant& fallback);

} // namespace quenley
