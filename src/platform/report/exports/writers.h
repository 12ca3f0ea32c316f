#pragma once

#include "platform/report/document/document.h"

namespace quenley::report {

// The pages as they look.
QByteArray writePdf(const Document& document);
QByteArray writePng(const Document& document);
QByteArray writeJpeg(const Document& document);
QByteArray writeSvg(const Document& document);
QByteArray writeLayeredHtml(const Document& document);
QByteArray writePptx(const Document& document);

// Editable text and tables.
QByteArray writeRtf(const Document& document);
QByteArray writePagedRtf(const Document& document);
QByteArray writeDocx(const Document& document);
QByteArray writeHtml(const Document& document);

// One table, with numbers and dates as such.
QByteArray writeXlsx(const Document& document);
QByteArray writeXmlSpreadsheet(const Document& document);
QByteArray writeCsv(const Document& document);

// Characters in columns.
QByteArray writeFramedText(const Document& document);
QByteArray writePlainText(const Document& document);
QByteArray writeDotMatrix(const Document& document);

} // namespace quenley::report
