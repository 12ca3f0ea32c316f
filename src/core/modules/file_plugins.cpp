/*
 * Holds the registry of stored file kinds and answers lookups in it by type, extension or file
 * name. A kind is registered first and receives its factory afterwards; CreatePlugin then picks
 * the kind and lets that factory build the plugin for the owner. The same registry supplies the
 * filter strings of the file dialogs. Apart from it, script-object strings are parsed here and
 * resolved to objects through the script services.
 */
#include "core/modules/file_plugins.h"

#include "core/modules/engagement.h"
#include "core/modules/registrations.h"
#include "core/scripts/script_objects.h"
#include "core/services/vel_services.h"
#include "platform/system/error.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace quenley {

TFilePluginKinds& registries::FileKinds()
{
    static TFilePluginKinds registry;
    return registry;
}

namespace {

TFilePluginKinds& Registry()
{
    return registries::FileKinds();
}

// Returns the registry's own element rather than a copy, which is how RegisterPluginFactory can
// set a factory in place.
TFilePluginClass* FindType(TAttachedFileType type)
{
    for (TFilePluginClass& plugin : Registry().Plugins) {
        if (plugin.FileType == type)
            return &plugin;
    }
    return nullptr;
}

} // namespace

// Translates on each call, so the text follows the translator installed at that moment and not the
// one at registration.
QString TFilePluginClass::Filter() const
{
    return QCoreApplication::translate("TAuditDataFilePlugins", FileFilter);
}

void TAuditDataFilePlugins::RegisterPlugin(const TFilePluginClass& plugin)
{
    TFilePluginKinds& registry = Registry();
    if (GetItemByType(plugin.FileType))
        return;
    registry.Plugins.push_back(plugin);
    // Extensions map to a position in Plugins, not to a pointer, so they stay right as the list
    // grows. With the standard kinds registered into an empty registry, ".docx" and ".docm" both
    // map to 4. Keys are stored as given, while GetItemByExtension lowers its argument, hence the
    // need for lower case here.
    for (const QString& extension : plugin.SupportedExtensions.split(',', Qt::SkipEmptyParts))
        registry.Extensions.try_emplace(extension.trimmed(), registry.Plugins.size() - 1);
}

void TAuditDataFilePlugins::RegisterStandardPlugins()
{
    RegisterPlugin({aftSpreadsheet, ".xlsx,.xls,.xlsb,.xlsm", ".xlsx",
                    QT_TRANSLATE_NOOP("TAuditDataFilePlugins",
                                      "Excel files(*.xls*)|*.xls*|Excel Workbook(*.xlsx)|*.xlsx|Excel Macro-Enabled "
                                      "Workbook(*.xlsm)|*.xlsm|Excel Binary Workbook(*.xlsb)|*.xlsb|Excel 97-2003 "
                                      "Workbook(*.xls)|*.xls"),
                    true});
    // The ".*" is stored as a literal key, not as a pattern. A name such as "notes.txt" reaches
    // this kind because GetByFileName finds no ".txt" key and falls back to the type.
    RegisterPlugin({aftCustom, ".*", ".txt", QT_TRANSLATE_NOOP("TAuditDataFilePlugins", "All files (*.*)|*.*"), false});
    RegisterPlugin(
        {aftPDF, ".pdf", ".pdf", QT_TRANSLATE_NOOP("TAuditDataFilePlugins", "PDF file (*.pdf)|*.pdf"), false});
    RegisterPlugin(
        {aftWord2003, ".doc", ".doc", QT_TRANSLATE_NOOP("TAuditDataFilePlugins", "MS Word file(*.doc)|*.doc"), true});
    RegisterPlugin({aftDocument, ".docx,.docm", ".docx",
                    QT_TRANSLATE_NOOP("TAuditDataFilePlugins",
                                      "MS Word document(*.docx)|*.docx|MS Word macro enabled document(*.docm)|*.docm"),
                    true});
}

void TAuditDataFilePlugins::RegisterPluginFactory(TAttachedFileType type, TFilePluginFactory factory)
{
    // A factory for a type not yet registered is dropped without an error, so RegisterPlugin must
    // run before this.
    if (TFilePluginClass* plugin = FindType(type); plugin && !plugin->Create)
        plugin->Create = std::move(factory);
}

const TFilePluginClass& TAuditDataFilePlugins::GetItem(TAttachedFileType type)
{
    if (const TFilePluginClass* plugin = GetItemByType(type))
        return *plugin;
    throw Error(tr("Unsupported file type."));
}

const TFilePluginClass* TAuditDataFilePlugins::GetItemByType(TAttachedFileType type)
{
    return FindType(type);
}

const TFilePluginClass* TAuditDataFilePlugins::GetItemByExtension(const QString& extension)
{
    const TFilePluginKinds& registry = Registry();
    const auto found = registry.Extensions.find(extension.toLower());
    return found == registry.Extensions.end() ? nullptr : &registry.Plugins[found->second];
}

const TFilePluginClass* TAuditDataFilePlugins::GetByFileName(const QString& fileName)
{
    const TFilePluginKinds& registry = Registry();
    if (const auto found = registry.Extensions.find(FileExtensionOf(fileName)); found != registry.Extensions.end())
        return &registry.Plugins[found->second];
    return GetItemByType(aftCustom);
}

namespace {

/// The registered kinds in the order that the file dialogs list them: PDF, any file, workbooks, Word 97-2003 and Word
/// documents, then any other kind in the order of its registration.
std::vector<const TFilePluginClass*> KindsForDialogs()
{
    static constexpr TAttachedFileType listed[] = {aftPDF, aftCustom, aftSpreadsheet, aftWord2003, aftDocument};
    std::vector<const TFilePluginClass*> kinds;
    for (const TAttachedFileType type : listed)
        if (const TFilePluginClass* plugin = FindType(type))
            kinds.push_back(plugin);
    // Adds the kinds missing from the fixed order, so that a newly registered one shows up in the
    // dialogs without a change here.
    for (const TFilePluginClass& plugin : Registry().Plugins)
        if (std::ranges::find(listed, plugin.FileType) == std::end(listed))
            kinds.push_back(&plugin);
    return kinds;
}

} // namespace

QString TAuditDataFilePlugins::GetFilters(TAttachedFileType typeFirst)
{
    QStringList filters;
    // When `typeFirst` is not registered nothing is put in front, and the result equals that of
    // GetFilters without an argument. Otherwise the loop below skips the kind, so its filter does
    // not appear twice.
    if (const TFilePluginClass* first = GetItemByType(typeFirst))
        filters << first->Filter();
    for (const TFilePluginClass* plugin : KindsForDialogs()) {
        if (plugin->FileType != typeFirst)
            filters << plugin->Filter();
    }
    return filters.join('|');
}

QString TAuditDataFilePlugins::GetFilters()
{
    QStringList filters;
    for (const TFilePluginClass* plugin : KindsForDialogs())
        filters << plugin->Filter();
    return filters.join('|');
}

std::unique_ptr<TAuditDataItemFilePlugin>
TAuditDataFilePlugins::CreatePlugin(TAttachedFileType type, const QString& fileName, IAuditDataFilePluginOwner& owner)
{
    // The file name counts for aftAuto alone; a stored type decides by itself, whatever the name's
    // extension says.
    const TFilePluginClass* plugin = type == aftAuto ? GetByFileName(fileName) : GetItemByType(type);
    // A kind can be known and still have no factory, as after RegisterStandardPlugins alone; both
    // cases raise the same error.
    if (!plugin || !plugin->Create)
        throw Error(tr("Unsupported file type."));
    return plugin->Create(owner);
}

std::optional<TScriptObjectStr> TAuditDataFilePlugins::ParseScriptObjectStr(const QString& objectStr)
{
    // The object's name ends at the first dot after which a command and its parentheses follow; the template's name
    // may be quoted with either quote at either end.
    static const QRegularExpression split(R"re(([\w\.]+?)(?:\((.+?)\))?\.(\w+)\((?:["'](.+?)["'])?\))re");
    if (objectStr.isEmpty())
        return std::nullopt;
    // The lazy first group grows until a command with parentheses follows. In
    // "Audit.Materiality.Print()" it cannot stop at "Audit", as a dot and not a parenthesis comes
    // after "Materiality"; the object becomes "Audit.Materiality", the command "Print", and
    // parameter and template stay empty.
    const QRegularExpressionMatch match = split.match(objectStr);
    if (!match.hasMatch() || match.captured(1).isEmpty())
        return std::nullopt;
    TScriptObjectStr parsed{
        .ObjectStr = match.captured(1), .Command = match.captured(3), .TemplateName = match.captured(4)};
    // The parameter is kept as text, so 1234 arrives as the string "1234"; without one the variant
    // stays null, which differs from an empty string.
    if (!match.captured(2).isEmpty())
        parsed.Param = match.captured(2);
    return parsed;
}

TScriptObjectPtr TAuditDataFilePlugins::SplitScriptObjectStr(IAuditDataItem& item, const QString& objectStr,
                                                             TScriptObjectStr* parsed)
{
    const std::optional<TScriptObjectStr> split = ParseScriptObjectStr(objectStr);
    // Written before any object is looked up, and reset to empty fields when the text does not
    // parse, so the caller's earlier values never remain.
    if (parsed)
        *parsed = split.value_or(TScriptObjectStr{});
    if (!split)
        return nullptr;
    IVelScripts& scripts = VelServices->GetScripts();
    TScriptObjectPtr object =
        scripts.GetInterface(dynamic_cast<IScriptObject*>(&item.Method()), split->ObjectStr, split->Param);
    // The item is asked when the engagement yields nothing; for a name that both know, the
    // engagement's object wins.
    if (!object)
        object = scripts.GetInterface(dynamic_cast<IScriptObject*>(&item), split->ObjectStr, split->Param);
    return object;
}

QString TAuditDataItemFilePlugin::FileExtension() const
{
    const QString extension = FileExtensionOf(FOwner.GetDefaultFileName());
    return extension.isEmpty() ? PluginClass().DefaultFileExtension : extension;
}

QString FileExtensionOf(const QString& fileName)
{
    // Cuts off the folders first, so that a dot in a folder name is not taken for an extension:
    // "v1.2/letter" gives an empty result.
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf('.');
    // The last dot counts and letter case is kept: "data.tar.gz" gives ".gz", and "Letter.DOCX"
    // gives ".DOCX".
    return dot < 0 ? QString() : name.mid(dot);
}

} // namespace quenley
