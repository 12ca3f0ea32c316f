/*
 * Reads and changes Office files as packages of parts held in memory. The Word functions load the
 * file anew at each call, and writing ends by replacing it. The workbook class keeps its package
 * between calls, so changes reach a file only through Save.
 */
#include "util/office/open_xml_tools.h"

#include "platform/office/package/custom_xml_parts.h"
#include "platform/office/package/workbook_part.h"
#include "platform/system/files.h"

namespace quenley {

namespace {

// Turns a name without a cell into an error, so callers can use the place without testing it.
WorkbookPart::Place PlaceOf(const WorkbookPart& workbook, const QString& name)
{
    const auto place = workbook.placeOf(name);
    if (!place)
        throw Error(TXLSXDocument::tr("The workbook has no cell named \"%1\".").arg(name));
    return *place;
}

} // namespace

QString TWordXMLPartTools::ReadXmlPart(const QString& fileName, const QString& namespaceUri)
{
    return CustomXmlParts(OfficePackage(readFile(fileName))).find(namespaceUri).value_or(QString());
}

void TWordXMLPartTools::WriteXmlPart(const QString& fileName, const QString& xml, const QString& namespaceUri)
{
    OfficePackage package(readFile(fileName));
    CustomXmlParts parts(package);
    parts.replace(xml, namespaceUri);
    // The changed parts go back into the package before its bytes are taken.
    parts.writeTo(package);
    replaceFile(fileName, package.toBytes());
}

void TXLSXDocument::Open(const QString& fileName)
{
    OpenBytes(readFile(fileName));
}

void TXLSXDocument::Save(const QString& fileName) const
{
    replaceFile(fileName, Bytes());
}

QStringList TXLSXDocument::DefinedNames()
{
    return WorkbookPart(FPackage).names();
}

QString TXLSXDocument::GetValue(const QString& name)
{
    const WorkbookPart workbook(FPackage);
    return workbook.text(PlaceOf(workbook, name));
}

void TXLSXDocument::SetValue(const QString& name, const QString& value, bool keepFormula)
{
    WorkbookPart workbook(FPackage);
    const WorkbookPart::Place place = PlaceOf(workbook, name);
    // A formula is left alone unless the caller passes false for keepFormula. The name is resolved
    // before this, so an unknown one is an error either way.
    if (!keepFormula || !workbook.hasFormula(place))
        workbook.setText(place, value);
}

} // namespace quenley
