#pragma once

#include "core/types/audit_types.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quenley {

class IAuditDataArchiveSettings;
class IAuditDataFilePluginOwner;
class IAuditDataItem;
class IScriptObject;
class TAuditDataItemFilePlugin;

namespace xml {
class Element;
}

using TScriptObjectPtr = std::shared_ptr<IScriptObject>;
using TFilePluginFactory = std::function<std::unique_ptr<TAuditDataItemFilePlugin>(IAuditDataFilePluginOwner&)>;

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
    /// Makes the plugin that opens such a file for a working paper; empty until the engagement's plugins register.
    TFilePluginFactory Create;

    QString Filter() const;
};

/// What a script-object string of a document template names: "Audit.Documents.File(1234).RTF('Memo')" is the object
/// "Audit.Documents.File" with the parameter 1234, the command "RTF" and the template "Memo".
struct TScriptObjectStr
{
    QString ObjectStr;
    QVariant Param; ///< Null without a parameter.
    QString Command;
    QString TemplateName;
};

/// The kinds of stored files, by type and by extension. The first registration of a type wins, and a later one for the
/// same type adds none of its extensions; the first registration of an extension wins as well.
class TAuditDataFilePlugins
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataFilePlugins)

public:
    static void RegisterPlugin(const TFilePluginClass& plugin);
    /// The spreadsheet, custom, PDF, Word 97-2003 and Word document kinds, in this order. Registering them again adds
    /// nothing.
    static void RegisterStandardPlugins();
    /// Gives a registered kind the plugin that opens its files; the first factory of a kind wins.
    static void RegisterPluginFactory(TAttachedFileType type, TFilePluginFactory factory);

    /// Raises "Unsupported file type." for aftAuto or a type that nobody registered.
    static const TFilePluginClass& GetItem(TAttachedFileType type);
    /// None for aftAuto or a type that nobody registered.
    static const TFilePluginClass* GetItemByType(TAttachedFileType type);
    /// The extension with its dot, in any letter case.
    static const TFilePluginClass* GetItemByExtension(const QString& extension);
    /// By the name's extension as it is written, else the custom kind (none when that is not registered).
    static const TFilePluginClass* GetByFileName(const QString& fileName);
    /// All registered filters, that of `typeFirst` first.
    static QString GetFilters(TAttachedFileType typeFirst);
    static QString GetFilters();

    /// The plugin of the stored kind, or for aftAuto that of the file name. Raises "Unsupported file type." when the
    /// kind has no plugin that can open it.
    static std::unique_ptr<TAuditDataItemFilePlugin> CreatePlugin(TAttachedFileType type, const QString& fileName,
                                                                  IAuditDataFilePluginOwner& owner);

    /// Parses the first script-object string found in the text; nothing when there is none or its object is empty.
    static std::optional<TScriptObjectStr> ParseScriptObjectStr(const QString& objectStr);
    /// Parses the text and obtains its object from the script objects, asked first by the item's engagement and then
    /// by the item. `parsed` is filled whenever the text parses, also when no object is found.
    static TScriptObjectPtr SplitScriptObjectStr(IAuditDataItem& item, const QString& objectStr,
                                                 TScriptObjectStr* parsed = nullptr);
};

/// ".docx" of "letter.docx", empty for a name without one.
QString FileExtensionOf(const QString& fileName);

/// What a file plugin needs of the working paper whose document it serves: a file item, or a link item that borrows a
/// plugin to move template data between a linked file and the engagement. The owner holds its plugin and stores the
/// plugin's Data() when it saves.
class IAuditDataFilePluginOwner
{
public:
    virtual ~IAuditDataFilePluginOwner() = default;

    /// Its code, name, access, marks, read-only state and engagement.
    virtual IAuditDataItem& PluginItem() = 0;
    /// Whether a document is stored.
    virtual bool HasFile() const = 0;
    /// Whether the document takes the working paper's merge data.
    virtual bool IsTemplate() const = 0;
    /// The methodology forbids changing the document.
    virtual bool IsFileReadOnly() const = 0;
    /// The kind as stored, aftAuto included.
    virtual TAttachedFileType StoredFileType() const = 0;
    /// The name offered when the document is written to a file; it comes from the database, so it is no path.
    virtual QString GetDefaultFileName() const = 0;
    /// The stored document as it is stored, gzip-compressed, read within the owner's transaction; none when nothing
    /// is stored.
    virtual std::optional<QByteArray> ReadStoredFile() = 0;

    /// Stores the plugin's content as the paper's document.
    virtual void SaveContent() = 0;
    /// The paper's own operations, which take the document's lock where they need it.
    virtual void LoadFromFile(const QString& fileName) = 0;
    virtual void SaveToFile(const QString& fileName) = 0;
    /// Keeps a copy of an edited file in the user's backup folder.
    virtual void SaveBackupFile(const QString& fileName) = 0;
};

/// Shows, edits, loads, saves and fills the document of one working paper. A plugin belongs to its owner and lives
/// while the owner is loaded.
class TAuditDataItemFilePlugin
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemFilePlugin)

public:
    explicit TAuditDataItemFilePlugin(IAuditDataFilePluginOwner& owner) : FOwner(owner) {}
    virtual ~TAuditDataItemFilePlugin() = default;
    Q_DISABLE_COPY_MOVE(TAuditDataItemFilePlugin)

    /// The kind that this plugin serves.
    virtual const TFilePluginClass& PluginClass() const = 0;

    /// The extension of the owner's default file name, else the kind's default extension.
    virtual QString FileExtension() const;
    /// After the owner loaded.
    virtual void DoLoad() {}
    /// Frees what the plugin holds.
    virtual void DoUnload() { FData.reset(); }
    /// Writes the document into the engagement file and registers it there; `node` is the paper's element, if any.
    virtual void SaveArchiveReport(IAuditDataArchiveSettings& opts, xml::Element* node) = 0;
    void SaveArchiveFile(IAuditDataArchiveSettings& opts, xml::Element* node) { SaveArchiveReport(opts, node); }
    /// Shows the document read-only.
    virtual void DoView() = 0;
    /// Lets the user change the document and stores the result in the owner.
    virtual void EditFile() = 0;
    /// Replace the content by a file, or write it to one; an empty name asks with a file dialog.
    virtual void LoadFromFile(const QString& fileName) = 0;
    virtual void SaveToFile(const QString& fileName) = 0;
    /// Read the merge data out of a file into the owner, or fill them into a file; nothing for kinds without them.
    virtual void LoadTemplateDataFromFile(const QString&) {}
    virtual void SaveTemplateDataFromFile(const QString&) {}

    /// The document as stored, gzip-compressed; none until an operation needed it.
    const std::optional<QByteArray>& Data() const { return FData; }
    IAuditDataFilePluginOwner& Owner() const { return FOwner; }

protected:
    std::optional<QByteArray> FData;

private:
    IAuditDataFilePluginOwner& FOwner;
};

} // namespace quenley
