#pragma once

#include "core/modules/file_plugins.h"

#include <QCoreApplication>
#include <QPointer>

class QWidget;

namespace quenley {

class IAuditDataArchiveSettings;

namespace xml {
class Element;
}

/// A file in the settings' temporary folder whose name begins with the prefix, made safe, and ends with the
/// extension. Removed with this object, unless kept.
class TPluginTempFile
{
public:
    TPluginTempFile(const QString& prefix, const QString& extension);
    ~TPluginTempFile();
    Q_DISABLE_COPY_MOVE(TPluginTempFile)

    const QString& Path() const { return FPath; }
    void Keep() { FKeep = true; }

private:
    QString FPath;
    bool FKeep = false;
};

/// While the desktop's program has a copy: the window that was active gets the focus back afterwards.
class TExternalProgramWait
{
    Q_DECLARE_TR_FUNCTIONS(TExternalProgramWait)

public:
    TExternalProgramWait();
    ~TExternalProgramWait();
    Q_DISABLE_COPY_MOVE(TExternalProgramWait)

    /// "Click OK after closing file."
    void WaitForClose();
    /// Whether the user wants the edited copy stored, asked once the program is closed.
    bool AskSaveChanges();

private:
    QPointer<QWidget> FActive;
};

/// What became of a copy handed to the desktop's program for editing.
enum class TExternalEdit { NotOpened, Closed, Changed };

/// Opens the copy in the desktop's program for its type and waits for it: a reader until he says it is closed, a
/// writer until he says whether the edited copy is to be stored (Changed).
TExternalEdit EditInDesktopProgram(const QString& fileName, bool readOnly);

/// The plain document of stored, compressed content.
QByteArray PlainContent(const QByteArray& stored);
/// Compresses the whole file as it is stored.
QByteArray StoredContentOf(const QString& fileName);

/// What the plugins share of a working paper's document.
class TFilePluginHelper
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemFilePlugin)

public:
    explicit TFilePluginHelper(TAuditDataItemFilePlugin& plugin) : FPlugin(plugin) {}

    /// The name of the document in the engagement file: "Item_" with the paper's ID and the extension of its default
    /// file name, reduced to one safe name.
    QString ArchiveFileName() const;
    /// Where that file goes: the folder "items/files" below the destination.
    QString ArchivePath(const IAuditDataArchiveSettings& opts) const;
    /// Registers a file of the engagement file for the viewer, under the paper's code, name and description.
    void AddArchiveFile(IAuditDataArchiveSettings& opts, const QString& fileName) const;
    /// The common form: the paper writes itself into the engagement file, which registers it; the element links it.
    void SaveArchiveFile(IAuditDataArchiveSettings& opts, xml::Element* node) const;

    /// Whether the paper is completed or checked, so that only its completion fields are filled.
    bool ReviewFlag() const;

    /// The name chosen in an open or save dialog with the plugin's filter; empty when cancelled.
    QString AskOpenFile() const;
    QString AskSaveFile() const;

private:
    TAuditDataItemFilePlugin& FPlugin;
};

} // namespace quenley
