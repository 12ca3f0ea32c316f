#pragma once

#include "platform/office/office_format.h"

#include <QCoreApplication>

#include <functional>
#include <memory>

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

/// Documents converted beside the caller's work, by office hosts of the batch's own, each on a thread of its own:
/// as many as `hosts`, started while conversions wait for one, and ended with the batch. A conversion that the hidden
/// way cannot take is made at once through the host that documents open in. Belongs to the thread that makes it.
class ConversionBatch
{
public:
    /// Told in finish() the converted document, or why there is none.
    using Done = std::function<void(const QByteArray& converted, const QString& error)>;

    explicit ConversionBatch(int hosts = 3);
    /// Drops what has not been converted yet.
    ~ConversionBatch();
    Q_DISABLE_COPY_MOVE(ConversionBatch)

    void add(const QByteArray& content, OfficeFormat from, OfficeFormat to, Done done);
    /// Waits for all that was added, then tells each in the order it came. What `done` throws ends the telling.
    void finish();

private:
    struct Shared;
    struct Job;

    void work();

    const int m_hosts;
    std::shared_ptr<Shared> m_shared;
};

/// Runs a macro of the program's own on a workbook (XLSX, XLSM, XLS, ODS), in the office's compatibility with VBA,
/// and writes the result as XLSX. The workbook's own macros never run: the office first writes a copy without them.
/// `moduleSource` is VBA put into the module that the macro's first part names, "QuenleyModule.Prepare". A macro that
/// is missing or fails raises OfficeError with the office's reason.
void runWorkbookMacro(const QString& sourcePath, const QString& targetPath, const QString& moduleSource,
                      const QString& macro);

/// A WMF or EMF picture, which Qt cannot read, as PNG.
QByteArray convertMetafile(const QByteArray& content);

} // namespace quenley
