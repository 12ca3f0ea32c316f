#include "platform/office/conversion.h"

#include "platform/office/office_document.h"
#include "platform/system/files.h"

namespace quenley {

QByteArray convertDocument(const QByteArray& content, OfficeFormat from, OfficeFormat to)
{
    return OfficeDocument::open(content, from)->save(to);
}

void convertFile(const QString& sourcePath, const QString& targetPath)
{
    const OfficeFormat to = OfficeDocument::formatOfFile(targetPath);
    replaceFile(targetPath, convertDocument(readFile(sourcePath), OfficeDocument::formatOfFile(sourcePath), to));
}

} // namespace quenley
