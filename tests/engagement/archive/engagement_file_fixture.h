#pragma once

#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "core/modules/engagement_manager.h"
#include "engagement/archive/archive_writer.h"
#include "engagement/model/audit_data_method.h"
#include "support/app/engagement_window.h"
#include "written_file.h"

#include <QTemporaryDir>

namespace quenley::test {

/// The sample engagement, open as the administrator of a database file.
class EngagementFileRun : public testing::Test
{
protected:
    explicit EngagementFileRun(TestApp::Place place = TestApp::Embedded) : app(place)
    {
        OpenEngagement(app, "Calder Mills Ltd");
    }

    TAuditDataMethod& engagement() { return dynamic_cast<TAuditDataMethod&>(*AuditApp->Audits().CurrentAudit()); }

    WrittenFile write(TAuditArchiveOptions options)
    {
        if (options.Folder.isEmpty())
            options.Folder = target;
        EXPECT_THAT(WriteAuditArchive(engagement(), options, nullptr), testing::IsEmpty());
        return WrittenFile(options.Folder);
    }

    /// What the run left beside its target: nothing but the target itself.
    QStringList besideTarget() const
    {
        return QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    TestApp app;
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    QTemporaryDir root;
    const QString target = root.filePath("Calder Mills 2025");
};

} // namespace quenley::test
