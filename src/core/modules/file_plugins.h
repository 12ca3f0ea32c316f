#pragma once

#include "core/types/audit_types.h"

#include <QString>

#include <vector>

namespace quenley {

/// What the program knows of one kind of stored file: the extensions that it serves, the one of a file without a name,
/// its filter for the file dialogs ("Description (*.ext)|*.ext", pairs joined by "|") and whether its files can be
/// templates that take the program's data. The feature that opens such files registers it.
struct TFilePluginClass
{
    TAttachedFileType FileType = aftCustom;
    QString SupportedExtensions;  ///< Lower case, with dots, separated by commas: ".docx,.docm".
    QString DefaultFileExtension; ///< With its dot.
    const char* FileFilter = "";  ///< Untranslated, in the context "TAuditDataFilePlugins".
    bool SupportTemplates = false;

    QString Filter() const;
};

/// The kinds of stored files, by type and by extension. The first registration of a type wins, and a later one for the
/// same type adds none of its extensions; the first registration of an extension wins as well.
class TAuditDataFilePlugins
{
public:
    static void RegisterPlugin(const TFilePluginClass& plugin);
    /// The spreadsheet, custom, PDF, Word 97-2003 and Word document kinds, in this order. Registering them again adds
    /// nothing.
    static void RegisterStandardPlugins();

    /// None for aftAuto or a type that nobody registered.
    static const TFilePluginClass* GetItemByType(TAttachedFileType type);
    /// The extension with its dot, in any letter case.
    static const TFilePluginClass* GetItemByExtension(const QString& extension);
    /// By the name's extension as it is written, else the custom kind (none when that is not registered).
    static const TFilePluginClass* GetByFileName(const QString& fileName);
    /// All registered filters, that of `typeFirst` first.
    static QString GetFilters(TAttachedFileType typeFirst);
    static QString GetFilters();
};

/// ".docx" of "letter.docx", empty for a name without one.
QString FileExtensionOf(const QString& fileName);

} // namespace quenley
