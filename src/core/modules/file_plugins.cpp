#include "core/modules/file_plugins.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <map>

namespace quenley {
namespace {

struct TRegistry
{
    std::vector<TFilePluginClass> Plugins;
    std::map<QString, size_t> Extensions;
};

TRegistry& Registry()
{
    static TRegistry registry;
    return registry;
}

} // namespace

QString TFilePluginClass::Filter() const
{
    return QCoreApplication::translate("TAuditDataFilePlugins", FileFilter);
}

void TAuditDataFilePlugins::RegisterPlugin(const TFilePluginClass& plugin)
{
    TRegistry& registry = Registry();
    if (GetItemByType(plugin.FileType))
        return;
    registry.Plugins.push_back(plugin);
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

const TFilePluginClass* TAuditDataFilePlugins::GetItemByType(TAttachedFileType type)
{
    for (const TFilePluginClass& plugin : Registry().Plugins) {
        if (plugin.FileType == type)
            return &plugin;
    }
    return nullptr;
}

const TFilePluginClass* TAuditDataFilePlugins::GetItemByExtension(const QString& extension)
{
    const TRegistry& registry = Registry();
    const auto found = registry.Extensions.find(extension.toLower());
    return found == registry.Extensions.end() ? nullptr : &registry.Plugins[found->second];
}

const TFilePluginClass* TAuditDataFilePlugins::GetByFileName(const QString& fileName)
{
    const TRegistry& registry = Registry();
    if (const auto found = registry.Extensions.find(FileExtensionOf(fileName)); found != registry.Extensions.end())
        return &registry.Plugins[found->second];
    return GetItemByType(aftCustom);
}

QString TAuditDataFilePlugins::GetFilters(TAttachedFileType typeFirst)
{
    QStringList filters;
    if (const TFilePluginClass* first = GetItemByType(typeFirst))
        filters << first->Filter();
    for (const TFilePluginClass& plugin : Registry().Plugins) {
        if (plugin.FileType != typeFirst)
            filters << plugin.Filter();
    }
    return filters.join('|');
}

QString TAuditDataFilePlugins::GetFilters()
{
    QStringList filters;
    for (const TFilePluginClass& plugin : Registry().Plugins)
        filters << plugin.Filter();
    return filters.join('|');
}

QString FileExtensionOf(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf('.');
    return dot < 0 ? QString() : name.mid(dot);
}

} // namespace quenley
