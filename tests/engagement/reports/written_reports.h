#pragma once

#include "engagement/model/archive_settings.h"
#include "support/office/office_samples.h"

#include <QFile>
#include <QTemporaryDir>

namespace quenley::test {

/// What a report, or the engagement's whole list of them, writes into the engagement file, in a folder of its own.
struct WrittenReports
{
    template <typename Writer>
    explicit WrittenReports(Writer& writer)
    {
        settings.SetDestFolder(folder.path());
        writer.SaveToAuditArchive(settings);
    }

    /// The text of the report's PDF, items/reports/R_<name>.pdf, on one line as an independent reader finds it;
    /// "<missing>" where none was written.
    QString pdf(const QString& name) const
    {
        QFile file(path("items/reports/R_" + name + ".pdf"));
        return file.open(QIODevice::ReadOnly) ? pdfText(file.readAll()).simplified() : QString("<missing>");
    }

    QString path(const QString& relative) const { return folder.filePath(relative); }

    QTemporaryDir folder;
    TAuditDataArchiveSettings settings;
};

} // namespace quenley::test
