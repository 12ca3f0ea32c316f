/*
 * Writes a document's bytes to a file in a temporary folder of its own, under a name derived from
 * the original.
 */
#include "ui/editors/external_copy.h"

#include "core/settings/temp_folder.h"
#include "platform/system/error.h"
#include "platform/system/files.h"

namespace quenley {

TExternalCopy::TExternalCopy(const QByteArray& content, const QString& fileName)
    : FFolder(GetTempFolder() + "document-XXXXXX")
{
    if (!FFolder.isValid())
        throw Error(FFolder.errorString());
    // Keeps only the last part of the path: "docs\a.ods" gives "a.ods", and "docs/" gives nothing
    // and becomes "document".
    const QString name = QString(fileName).replace('\\', '/').section('/', -1);
    FPath = FFolder.filePath(safeFileName(name.isEmpty() ? "document" : name));
    replaceFile(FPath, content);
}

} // namespace quenley
