/*
 * Copies the properties of a reflected object into office documents and back, matching them by
 * name. The static Walk turns an object into a series of named targets, and each serializer passes
 * it a visitor that writes or reads one target in its own kind of document. Writers ask MayWrite
 * before they store a plain value; readers end in Assign, which sets the property. The lists of
 * names and the workbook pointer are members filled at the start of a run, so one serializer
 * handles one document at a time. The two functions at the end choose between a cell's value and a
 * fallback.
 */
#include "methodology/office/office_serializers.h"

#include "platform/office/office_error.h"
#include "platform/office/text_document.h"
#include "platform/office/workbook.h"
#include "platform/system/error.h"
#include "util/office/open_xml_tools.h"

namespace quenley {
namespace {

bool IsNumeric(reflect::Kind kind)
{
    return kind == reflect::Kind::Integer || kind == reflect::Kind::Float || kind == reflect::Kind::Decimal;
}

// Zero and false are not empty, and neither is a text of blanks.
bool IsEmptyCell(const QVariant& value)
{
    return !value.isValid() || value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

/// A cell's value as text, numbers in invariant form.
QString CellText(const QVariant& value)
{
    // Whole numbers go through qint64 because the 'g' format with 15 digits would turn
    // 1000000000000000 into "1e+15". For fractions the 15 digits hide binary noise: 0.1 + 0.2
    // becomes "0.3".
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        return number == qint64(number) ? QString::number(qint64(number)) : QString::number(number, 'g', 15);
    }
    return value.toString();
}

/// The name of the list that is the same as `name` but for letter case, as Word compares the names of document
/// properties and shapes.
std::optional<QString> SameName(const QStringList& names, const QString& name)
{
    // The first match wins, and it is returned in the document's own spelling, for use in calls on
    // the document.
    for (const QString& found : names) {
        if (found.compare(name, Qt::CaseInsensitive) == 0)
            return found;
    }
    return std::nullopt;
}

} // namespace

// Visits the items of a list before the properties of the list itself. Two TRisk items under
// "Risks" both give "Risks.TRisk.Name", so for plain values the last one written stays in the
// document, and on reading both get the same value. The target points at a property that lives
// only during the loop, so a visitor must not keep it.
void TOfficeSerializer::Walk(reflect::Properties properties, const QString& prefix, const TVisit& visit)
{
    for (reflect::Object* item : properties.items().objects)
        Walk(reflect::Properties(*item), prefix + reflect::className(typeid(*item)) + '.', visit);
    for (const reflect::Property& property : properties) {
        if (!property.isStored())
            continue;
        if (property.kind() == reflect::Kind::TextList)
            visit({prefix + property.name() + '.', &property});
        else if (property.isValue())
            visit({prefix + property.name(), &property});
        else if (property.kind() == reflect::Kind::Object) {
            // An object property without members, such as one that holds no object, yields no
            // targets.
            if (const std::optional<reflect::Properties> members = property.members())
                Walk(*members, prefix + property.name() + '.', visit);
        } else {
            // Neither a value nor an object, but still visited: TExcelSerializer looks for an
            // IExcelNamedRangeSerializable behind it, and the other serializers pass over it by
            // their isValue() test.
            visit({prefix + property.name(), &property});
        }
    }
}

bool TOfficeSerializer::MayWrite(const QString& name) const
{
    // The whole path is compared, so "Name" in the list does not admit "Risks.TRisk.Name". With
    // the limit on and an empty list, no name is admitted.
    return !LimitParameters || LimitParametersList.contains(name, Qt::CaseInsensitive);
}

void TOfficeSerializer::Assign(const reflect::Property& property, const std::optional<QString>& value)
{
    if (!property.isWritable())
        return;
    // Without a value the property is set to its own text, so its setter runs even for a name that
    // the document lacks.
    property.setText(value.value_or(property.text()));
}

std::optional<CellRange> TExcelSerializer::Range(const QString& name) const
{
    // Any Error counts as a name that is not defined, so callers only have to test for an empty
    // range.
    try {
        return FWorkbook->namedRange(name);
    } catch (const Error&) {
        return std::nullopt;
    }
}

void TExcelSerializer::Write(const TTarget& target)
{
    // A serializable object writes itself and is told its target first. This comes before MayWrite
    // is asked, so the list of names does not hold it back, and its errors are not caught here.
    if (auto* serializable = target.Property->pointer<IExcelNamedRangeSerializable>()) {
        serializable->SetNamedRangeTarget(FWorkbook, target.Name);
        serializable->SerializeToExcelNamedRange(Range(target.Name));
        return;
    }
    if (!target.Property->isValue() || !MayWrite(target.Name))
        return;
    try {
        std::optional<CellRange> range = Range(target.Name);
        // The top left cell decides for the whole range: if it holds a formula, nothing is
        // written.
        if (!range || range->cell(1, 1).formula().startsWith('='))
            return;
        if (IsNumeric(target.Property->kind()))
            range->setValue(target.Property->value().toDouble());
        else
            range->setValue(target.Property->text());
    } catch (const Error&) {
        // A name that the office cannot write to is left as it is, and the others are written.
    }
}

void TExcelSerializer::Read(const TTarget& target)
{
    if (auto* serializable = target.Property->pointer<IExcelNamedRangeSerializable>()) {
        serializable->SetNamedRangeTarget(FWorkbook, target.Name);
        // The call stands to the left of || on purpose: NeedsSave starts as true, and in the other
        // order the short circuit would skip the reading altogether.
        NeedsSave = serializable->DeSerializeFromExcelNamedRange(Range(target.Name)) || NeedsSave;
        return;
    }
    if (!target.Property->isValue())
        return;
    std::optional<QString> value;
    try {
        if (const std::optional<CellRange> range = Range(target.Name)) {
            const CellRange first = range->cell(1, 1);
            // Thrown as a plain Error, which the handler for OfficeError below does not take, so a
            // cell such as #DIV/0! ends the read. Failures of the office itself only leave the
            // property as it was.
            if (first.hasError())
                throw Error(QCoreApplication::translate("TExcelSerializer", "The cell of \"%1\" holds an error.")
                                .arg(target.Name));
            value = CellText(first.value());
        }
    } catch (const OfficeError&) {
        value.reset();
    }
    Assign(*target.Property, value);
}

void TExcelSerializer::WriteToWorkbook(reflect::Object& object, Workbook& workbook)
{
    // Range, Write and Read all work through this pointer, so it has to be set before the walk.
    FWorkbook = &workbook;
    Walk(reflect::Properties(object), {}, [this](const TTarget& target) { Write(target); });
    // Hiding comes before showing, so that a sheet reached from both lists ends visible. The
    // entries are defined names, not sheet names: the sheet is the one that the range lies on. An
    // error skips only its own entry.
    for (const auto& [names, visible] : {std::pair{&HideNameSheets, false}, {&ShowNameSheets, true}}) {
        for (const QString& name : *names) {
            try {
                if (std::optional<CellRange> range = Range(name))
                    range->sheet().setVisible(visible);
            } catch (const Error&) {
            }
        }
    }
    FWorkbook = nullptr;
}

void TExcelSerializer::ReadFromWorkbook(reflect::Object& object, Workbook& workbook)
{
    FWorkbook = &workbook;
    Walk(reflect::Properties(object), {}, [this](const TTarget& target) { Read(target); });
    FWorkbook = nullptr;
}

void TOpenXMLExcelSerializer::WriteToWorkbook(reflect::Object& object, TXLSXDocument& document)
{
    FNames = document.DefinedNames();
    Walk(reflect::Properties(object), {}, [&](const TTarget& target) {
        // Only names that the file already defines are written. The value goes over as text
        // whatever the kind of the property.
        if (!target.Property->isValue() || !MayWrite(target.Name) || !FNames.contains(target.Name, Qt::CaseInsensitive))
            return;
        try {
            document.SetValue(target.Name, target.Property->text());
        } catch (const Error&) {
        }
    });
    FNames.clear();
}

void TOpenXMLExcelSerializer::ReadFromWorkbook(reflect::Object& object, TXLSXDocument& document)
{
    FNames = document.DefinedNames();
    Walk(reflect::Properties(object), {}, [&](const TTarget& target) {
        if (!target.Property->isValue())
            return;
        std::optional<QString> value;
        if (FNames.contains(target.Name, Qt::CaseInsensitive)) {
            try {
                value = document.GetValue(target.Name);
            } catch (const Error&) {
            }
        }
        // Stands outside the try block, so a text that the property refuses ends the read, while a
        // failed GetValue only leaves the value empty.
        Assign(*target.Property, value);
    });
    FNames.clear();
}

void TWord2003Serializer::Write(TextDocument& document, const TTarget& target)
{
    if (!target.Property->isValue() || !MayWrite(target.Name))
        return;
    try {
        if (const std::optional<QString> shape = SameName(FShapes, target.Name)) {
            document.setTextBoxText(*shape, target.Property->text());
            return;
        }
        // A property that the document spells otherwise is the same one, and keeps its spelling.
        const QString name = SameName(FNames, target.Name).value_or(target.Name);
        const reflect::Kind kind = target.Property->kind();
        // Integers have a branch of their own because a double holds whole numbers exactly only up
        // to 2^53.
        if (kind == reflect::Kind::Integer)
            document.setProperty(name, target.Property->value().toLongLong());
        else if (kind == reflect::Kind::Float || kind == reflect::Kind::Decimal)
            document.setProperty(name, target.Property->value().toDouble());
        else
            document.setProperty(name, target.Property->text());
        // Remembers a property that the document did not have, so that a later target of the same
        // name, such as the next item of a list, finds it and its spelling.
        if (!FNames.contains(name))
            FNames.append(name);
    } catch (const Error&) {
    }
}

void TWord2003Serializer::Read(TextDocument& document, const TTarget& target)
{
    if (!target.Property->isValue())
        return;
    std::optional<QString> value;
    try {
        if (const std::optional<QString> shape = SameName(FShapes, target.Name))
            value = document.textBoxText(*shape);
        else if (const std::optional<QString> name = SameName(FNames, target.Name))
            value = document.propertyFieldText(*name);
    } catch (const OfficeError&) {
        value.reset();
    }
    Assign(*target.Property, value);
}

void TWord2003Serializer::WriteToWord2003(reflect::Object& object, TextDocument& document)
{
    FNames = document.propertyNames();
    FShapes = document.textBoxNames();
    Walk(reflect::Properties(object), {}, [&](const TTarget& target) { Write(document, target); });
    try {
        // The fields show the properties, so they are refreshed once after all of them are
        // written. A failure here leaves the new properties in place.
        document.updatePropertyFields();
    } catch (const Error&) {
    }
    FNames.clear();
}

void TWord2003Serializer::ReadFromWord2003(reflect::Object& object, TextDocument& document)
{
    FNames = document.propertyNames();
    FShapes = document.textBoxNames();
    Walk(reflect::Properties(object), {}, [&](const TTarget& target) { Read(document, target); });
    FNames.clear();
}

QVariant VarToNumberDef(const QVariant& value, const QVariant& fallback)
{
    // The value is returned as it came, not converted: the text "12" stays a text, while "abc" and
    // an empty cell give the fallback.
    bool numeric = false;
    value.toDouble(&numeric);
    return !IsEmptyCell(value) && numeric ? value : fallback;
}

QVariant VarToValueDef(const QVariant& value, const QVariant& fallback)
{
    return IsEmptyCell(value) ? fallback : value;
}

} // namespace quenley
