/*
 * Reads and writes the temporary folder choice in QSettings and works out the folder in effect.
 * The free GetTempFolder also creates it.
 */
#include "core/settings/temp_folder.h"

#include "platform/system/folders.h"

#include <QDir>
#include <QSettings>

namespace quenley {
namespace {

const char* const kUseCustomKey = "UseCustomTempFolder";
const char* const kCustomKey = "CustomTempFolder";

QString WithDelimiter(const QString& folder)
{
    // "D:/Temp" becomes "D:/Temp/". Empty stays empty, since a lone "/" would name the root and no
    // longer mean that nothing is chosen.
    return folder.isEmpty() || folder.endsWith('/') ? folder : folder + '/';
}

} // namespace

bool TTempFolderSettings::UseCustomTempFolder()
{
    return QSettings().value(kUseCustomKey).toBool();
}

void TTempFolderSettings::SetUseCustomTempFolder(bool use)
{
    QSettings().setValue(kUseCustomKey, use);
}

QString TTempFolderSettings::CustomTempFolder()
{
    return WithDelimiter(QSettings().value(kCustomKey).toString());
}

void TTempFolderSettings::SetCustomTempFolder(const QString& folder)
{
    if (!folder.isEmpty())
        QSettings().setValue(kCustomKey, WithDelimiter(folder));
}

QString TTempFolderSettings::GetTempFolder()
{
    const QString custom = UseCustomTempFolder() ? CustomTempFolder() : QString();
    // Falls back to the private folder also when the custom one is switched on but none has been
    // stored.
    return custom.isEmpty() ? WithDelimiter(privateTempFolder()) : custom;
}

QString GetTempFolder()
{
    const QString folder = TTempFolderSettings::GetTempFolder();
    QDir().mkpath(folder);
    return folder;
}

} // namespace quenley
