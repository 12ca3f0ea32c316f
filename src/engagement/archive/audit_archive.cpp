/*
 * Takes the user from the command to a finished engagement file: the dialog's answers are copied
 * into plain options, WriteAuditArchive does the writing under a progress window, and the warnings
 * it returns are shown before the start page is opened. The tests for a project and for the right
 * to save come before the dialog, so a user who is refused is not asked for a folder first. An
 * exception during the writing leaves the method before any message or start page appears.
 */
#include "engagement/archive/audit_archive.h"

#include "engagement/archive/archive_writer.h"
#include "engagement/archive/create_archive_form.h"
#include "engagement/model/audit_data_method.h"
#include "platform/system/desktop.h"
#include "platform/widgets/messages.h"
#include "ui/templates/base/form_utils.h"
#include "util/progress/progress_steps_dialog.h"

#include <QDir>
#include <QFileInfo>

namespace quenley {

void TAuditDataArchive::CreateAuditArchive()
{
    auto& engagement = dynamic_cast<TAuditDataMethod&>(FEngagement);
    if (engagement.IsProject())
        return;
    if (!engagement.LoadRootStep().ACL().CanSave)
        throw Error(TAuditArchiveWriter::tr("You have no permission to create engagement file."));

    TAuditArchiveOptions options;
    {
        // The dialog lives only in this block, so its answers must be copied out before the
        // writing starts.
        TInstance<TAuditDataMethodsCreateAuditArchive> dialog;
        if (dialog.ShowModal() != mrOk)
            return;
        options.Folder = QDir::fromNativeSeparators(dialog.edFolder.text().trimmed());
        options.SaveFileAsPDF = dialog.cbSaveFileAsPDF.isChecked();
        options.CreateHTMLFiles = dialog.cbCreateHTMLFiles.isChecked();
        options.TemplateName = dialog.TemplateName();
    }

    QStringList warnings;
    {
        TProgressStepsDialog progress(tr("Create engagement file"));
        progress.show();
        warnings = WriteAuditArchive(engagement, options, &progress);
    }
    if (!warnings.isEmpty())
        showWarning(tr("The engagement file was written, but:") + "\n\n" + warnings.join('\n'));
    // The browser that shows the start page tells the user that the file is there; without one, the program does.
    const QString start = QDir(options.Folder).filePath("index.html");
    // The desktop is asked only when the page exists.
    if (!QFileInfo::exists(start) || !openFileWithDesktop(start)) {
        showInformation(tr("The engagement file is created in \"%1\". Open its start page, index.html, in a web "
                           "browser.")
                            .arg(QDir::toNativeSeparators(options.Folder)));
    }
}

void RegisterAuditArchive()
{
    RegisterEngagementPart<IAuditDataArchive, TAuditDataArchive>();
}

} // namespace quenley
