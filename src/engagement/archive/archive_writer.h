#pragma once

#include "engagement/model/archive_settings.h"

#include <QCoreApplication>
#include <QString>

namespace quenley {

class TAuditDataMethod;
class TAuditDataStep;
class TProgressStepsDialog;

/// What one engagement file is to be.
struct TAuditArchiveOptions
{
    QString Folder; ///< Where the viewer's start page goes.
    QString TemplateName = "ifa";
    bool SaveFileAsPDF = false;
    bool CreateHTMLFiles = true;
};

/// A folder that is written beside its target and takes the target's place only when it is whole, so that a run that
/// fails leaves the engagement file that was there as it was. A target that holds files of another kind is refused,
/// as taking its place would move them away.
class TAuditArchiveFolder
{
    Q_DECLARE_TR_FUNCTIONS(TAuditArchiveFolder)

public:
    explicit TAuditArchiveFolder(const QString& target);
    /// Removes the new folder unless it has taken the target's place.
    ~TAuditArchiveFolder();
    Q_DISABLE_COPY_MOVE(TAuditArchiveFolder)

    /// The new folder, which exists; ends with "/".
    QString Path() const { return FStaging + '/'; }
    QString Target() const { return FTarget; }
    /// The new folder, forced to the disk, takes the target's place; what the target held is removed.
    void Commit();

private:
    QString FTarget, FStaging;
    bool FCommitted = false;
};

/// Writes the engagement file of one run into the settings' folder: the viewer, then every part of the engagement.
class TAuditArchiveWriter
{
    Q_DECLARE_TR_FUNCTIONS(TAuditArchiveWriter)

public:
    TAuditArchiveWriter(TAuditDataMethod& engagement, TAuditDataArchiveSettings& settings,
                        TProgressStepsDialog* progress);

    /// Unpacks the chosen viewer with its texts and its configuration.
    void ExtractArchiveTemplate();
    /// The common data, parameters, risks, sections and papers, statements and reports, then the viewer's lists.
    void WriteArchiveContent();
    /// The root section's attributes, its subsections that the user may see, and its own papers.
    void WriteArchiveSteps(const xml::Element& step);

private:
    void Stage(const QString& caption, const std::function<void()>& write);

    TAuditDataMethod& FEngagement;
    TAuditDataArchiveSettings& FSettings;
    TProgressStepsDialog* FProgress;
};

/// The name of the archive that holds a viewer, below the program's resources.
QString ArchiveTemplateResource(const QString& templateName, bool html);

/// Writes the whole engagement file as `options` say, replacing the one in the folder only once the new one is whole.
/// Refuses a user who may not save the engagement's root. Returns the problems that did not stop the run, such as a
/// document that could not be converted; `progress` may be null.
QStringList WriteAuditArchive(TAuditDataMethod& engagement, const TAuditArchiveOptions& options,
                              TProgressStepsDialog* progress);

} // namespace quenley
