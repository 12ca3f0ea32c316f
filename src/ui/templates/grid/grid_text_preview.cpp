/*
 * Joins header, grid table and footer into one text and hands it to the editor as UTF-16 with a
 * byte order mark.
 */
#include "ui/templates/grid/grid_text_preview.h"

#include "core/services/vel_services.h"
#include "ui/editors/vel_editors.h"
#include "util/grid/grid_files.h"

#include <QStringEncoder>

namespace quenley {

void PreviewGridInEditor(DataGrid& grid, const QString& caption, const QStringList& header, const QStringList& footer)
{
    // {"a", "b"} becomes "a\r\nb\r\n", so the next part starts on its own line; an empty list adds
    // nothing.
    const auto asText = [](const QStringList& lines) {
        return lines.isEmpty() ? QString() : lines.join("\r\n") + "\r\n";
    };
    const QString text = asText(header) + GridAsTextTable(grid) + asText(footer);
    QByteArray stream = QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom).encode(text);
    VelServices->GetEditors().Tovo().ViewStream(stream, {}, caption);
}

} // namespace quenley
