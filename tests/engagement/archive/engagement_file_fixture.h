#pragma once

#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "core/modules/engagement_manager.h"
#include "engagement/archive/archive_writer.h"
#include "engagement/archive/create_archive_form.h"
#include "engagement/model/audit_data_method.h"
#include "platform/system/desktop.h"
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

    /// The file written to the target through the engagement's command and its dialog, as the user writes it.
    WrittenFile writeFromCommand()
    {
        DesktopInterceptor desktop;
        app.ui.expectDialog<TAuditDataMethodsCreateAuditArchive>([&](TAuditDataMethodsCreateAuditArchive& dialog) {
            dialog.edFolder.setText(target);
            app.ui.trigger(dialog, "acCreate");
        });
        app.trigger("acCreateAuditArchive");
        app.ui.verify();
        return WrittenFile(target);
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
