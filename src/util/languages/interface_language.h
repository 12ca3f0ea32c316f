#pragma once

#include <QLocale>
#include <QStringList>

// The program's texts are English. Another language is a file "quenley_<code>.qm" in the folder "translations" of the
// installation or of the user's data folder. Codes are two letters in upper case.

namespace quenley {

/// Loads the chosen language, or else the system's, if there is a file for it. Called once, before any window exists.
void StartInterfaceLanguage(const QLocale& system = QLocale::system());

/// "EN" unless a translation was loaded.
QString CurrentLanguageCode();

/// "EN" and the codes of the files found.
QStringList AvailableLanguages();

/// The language for the next start; empty to follow the system.
QString ChosenLanguage();
void SetChosenLanguage(const QString& code);

} // namespace quenley
