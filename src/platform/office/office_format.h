#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quenley {

/// Xlsb can only be read, Csv and Pdf only written.
enum class OfficeFormat { Docx, Docm, Doc, Rtf, Odt, Html, Text, Xlsx, Xlsm, Xlsb, Xls, Ods, Csv, Pdf };

enum class DocumentKind { Text, Workbook };

/// The format that the extension of a file name stands for, in any letter case.
std::optional<OfficeFormat> officeFormatOf(const QString& fileName);

/// The usual extension, with its dot.
QString extensionOf(OfficeFormat format);

/// The kind of document that a file of this format opens as.
DocumentKind kindOf(OfficeFormat format);

/// What the content really is, whatever its name says; nothing when it has no signature of that kind of document.
std::optional<OfficeFormat> recogniseFormat(const QByteArray& content, DocumentKind kind);

/// Whether files of this format are Office Open XML packages.
bool isOpenXml(OfficeFormat format);

} // namespace quenley
