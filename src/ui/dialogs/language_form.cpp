/*
 * Lets the user pick the interface language or follow the system, and stores the choice. The two
 * editors are folded into one stored code, where an empty one means the system language.
 * ChooseLanguage() is the way in, and tells the user to restart after a confirmed choice.
 */
#include "ui/dialogs/language_form.h"

#include "platform/widgets/messages.h"
#include "util/languages/interface_language.h"

namespace quenley {

namespace {

constexpr int kHelpContext = 111;

/// Each under its own name for itself.
std::vector<Choice> LanguageChoices()
{
    std::vector<Choice> choices;
    for (const QString& code : AvailableLanguages()) {
        // English has a fixed name because QLocale may give that of a regional variant, such as
        // "American English".
        const QString name = code == "EN" ? "English" : QLocale(code.toLower()).nativeLanguageName();
        // Capitalizes the first letter, so "français" becomes "Français". A language without a
        // known name is shown by its code.
        choices.push_back({code, name.isEmpty() ? code : name.left(1).toUpper() + name.mid(1)});
    }
    // Sorted by the displayed name, since the order of the codes can differ from it.
    std::ranges::sort(choices, {}, &Choice::text);
    return choices;
}

} // namespace

TVelI18NForm::TVelI18NForm()
    : TTemplateSDIForm({.Caption = tr("Change the language"), .Icon = "language", .HelpContext = kHelpContext}),
      cbLanguage(Field{"cbLanguage", tr("Language"), FieldType::String}.required().choices(LanguageChoices()))
{
    const QString chosen = ChosenLanguage();
    cbUseSystem.setValue(chosen.isEmpty());
    // Falls back to the running language when nothing is stored or the stored one is no longer
    // available.
    cbLanguage.setValue(AvailableLanguages().contains(chosen) ? chosen : CurrentLanguageCode());
}

Layout TVelI18NForm::BuildLayout()
{
    return Column{Item{cbLanguage}.width(32).enabledWhen([this] { return !cbUseSystem.isChecked(); }), cbUseSystem,
                  Buttons{Button{acOK}.primary(), acCancel}};
}

void TVelI18NForm::Save()
{
    SetChosenLanguage(cbUseSystem.isChecked() ? QString() : cbLanguage.value().toString());
    Close(mrOk);
}

bool ChooseLanguage()
{
    if (TInstance<TVelI18NForm>().ShowModal() != mrOk)
        return false;
    showInformation(TVelI18NForm::tr("Restart the application to change the language."));
    return true;
}

} // namespace quenley
