/*
 * Chooses the interface language at start and installs its translations. The user's stored choice
 * comes first, then the system's language, and each is looked up among the files found in two
 * folders. The result is kept in one shared record, which also owns the translators, and the
 * layout direction and ANSI code page are set from it. A new choice is only written to the
 * settings, so it has no effect on the language in use.
 */
#include "util/languages/interface_language.h"

#include "platform/system/code_pages.h"
#include "platform/system/folders.h"

#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

namespace quenley {

namespace {

constexpr auto kEnglish = "EN";
constexpr auto kChoiceKey = "Interface/Language";

struct TLoadedLanguage
{
    QString Code = kEnglish;
    std::vector<std::unique_ptr<QTranslator>> Translators;
};

TLoadedLanguage& Loaded()
{
    static TLoadedLanguage language;
    return language;
}

/// By code; the user's own file takes the place of an installed one.
QMap<QString, QString> TranslationFiles()
{
    QMap<QString, QString> files;
    for (const QString& folder :
         {resourcePath("translations"), productFolder(StandardFolder::UserData) + "/translations"}) {
        // The last two letters of the base name are the code, so "quenley_de.qm" is filed under
        // "DE". The user's folder comes second in the list, which lets its entry overwrite the
        // installed one.
        for (const QFileInfo& file : QDir(folder).entryInfoList({"quenley_??.qm"}, QDir::Files))
            files[file.baseName().right(2).toUpper()] = file.filePath();
    }
    return files;
}

bool Install(const QString& fileName)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(fileName))
        return false;
    // Qt does not take ownership of an installed translator, and destroying it removes it again,
    // so it is kept in the shared record.
    QCoreApplication::installTranslator(translator.get());
    Loaded().Translators.push_back(std::move(translator));
    return true;
}

} // namespace

void StartInterfaceLanguage(const QLocale& system)
{
    Loaded() = {};
    // A system locale "de_DE" gives "DE". The lookup is by exact key, so a stored choice has to be
    // in upper case too.
    const QString wanted = ChosenLanguage().isEmpty() ? system.name().left(2).toUpper() : ChosenLanguage();
    const QString fileName = TranslationFiles().value(wanted);
    if (!fileName.isEmpty() && Install(fileName)) {
        Loaded().Code = wanted;
        // The standard buttons and dialogs, where the system has them in this language.
        Install(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_" + wanted.toLower());
    }
    // Uses the code that was really loaded and not the wanted one, so a missing or unreadable file
    // gives the direction and code page of English.
    QGuiApplication::setLayoutDirection(QLocale(Loaded().Code.toLower()).textDirection());
    setAnsiCodePageForLanguage(Loaded().Code);
}

QString CurrentLanguageCode()
{
    return Loaded().Code;
}

QStringList AvailableLanguages()
{
    // English comes first, followed by the map's keys in alphabetical order. A file for "EN" would
    // list it twice, hence the removal of duplicates.
    QStringList codes = QStringList(kEnglish) + TranslationFiles().keys();
    codes.removeDuplicates();
    return codes;
}

QString ChosenLanguage()
{
    return QSettings().value(kChoiceKey).toString();
}

void SetChosenLanguage(const QString& code)
{
    if (code.isEmpty())
        QSettings().remove(kChoiceKey);
    else
        QSettings().setValue(kChoiceKey, code);
}

} // namespace quenley
