#pragma once

#include "platform/report/document/document.h"

namespace quenley::report {

struct ExportFormat
{
    QString key; ///< "pdf", "rtfbr", "html5" and so on.
    QString caption;
    QString extension;
    QByteArray (*write)(const Document& document);
    bool isPicture = false; ///< Best written as one file for each page; one file has them below each other.
};

const QList<ExportFormat>& exportFormats();
/// Null for an unknown key.
const ExportFormat* findExportFormat(const QString& key);

/// Replaces the file. The pages of a picture format go to "name.1.png", "name.2.png" and so on when there are several.
void exportToFile(const Document& document, const ExportFormat& format, const QString& path);

} // namespace quenley::report
