/*
 * Fills an in-memory table with a fixed list of languages, their names translated, and then sorts
 * and locks it. The names are translated while the object is built, so a translation has to be
 * installed before that to show in them.
 */
#include "util/languages/languages_dm.h"

namespace quenley {

TVelLanguagesDM::TVelLanguagesDM()
{
    Languages.createTable({Field{"LANG_CODE", tr("Code"), FieldType::String, 5},
                           Field{"LANG_NAME", tr("Language"), FieldType::String, 60}});
    const std::pair<const char*, QString> languages[] = {
        {"en", tr("English")}, {"bg", tr("Bulgarian")},  {"es", tr("Spanish")},  {"de", tr("German")},
        {"fr", tr("French")},  {"lt", tr("Lithuanian")}, {"ka", tr("Georgian")}, {"no", tr("Norvegean")}};
    for (const auto& [code, name] : languages)
        Languages.load({{"LANG_CODE", code}, {"LANG_NAME", name}});
    Languages.setSort("LANG_NAME");
    Languages.setReadOnly(true);
}

} // namespace quenley
