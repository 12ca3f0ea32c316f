#pragma once

#include "platform/office/office_format.h"

namespace quenley {

// Conversions run in the office host, which starts on first need (a few seconds) and is reused. They block, belong
// to the GUI thread, and raise OfficeError for damaged content and for a target that the source cannot become.
//
// Text documents (Docx, Docm, Doc, Rtf, Odt, Html, Text) convert among themselves and to Pdf; workbooks (Xlsx, Xlsm,
// Xlsb, Xls, Ods) among themselves and to Csv, Html and Pdf.
// Text and Csv are UTF-8; Csv is separated by commas.

QByteArray convertDocument(const QByteArray& content, OfficeFormat from, OfficeFormat to);

/// The extensions name the formats. The target is replaced only when the conversion succeeded.
void convertFile(const QString& sourcePath, const QString& targetPath);

/// Runs a macro of the program's own on a workbook (XLSX, XLSM, XLS, ODS), in the office's compatibility with VBA,
/// and writes the result as XLSX. The workbook's own macros never run: the office first writes a copy without them.
/// `moduleSource` is VBA put into the module that the macro's first part names, "QuenleyModule.Prepare". A macro that
/// is missing or fails raises OfficeError with the office's reason.
void runWorkbookMacro(const QString& sourcePath, const QString& targetPath, const QString& moduleSource,
                      const QString& macro);

/// A WMF or EMF picture, which Qt cannot read, as PNG.
QByteArray convertMetafile(const QByteArray& content);

} // namespace quenley
