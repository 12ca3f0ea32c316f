/*
 * Edits the tags in a grid sorted by name, writing changes back to VIEW_NOM_TAGS.
 */
#include "practice/people/tags/tags_form.h"

namespace quenley {
namespace {

const Sql kTagsByName{"select TAG_ID, TAG_NAME from VIEW_NOM_TAGS order by TAG_NAME"};

} // namespace

TNomTagsEditForm::TNomTagsEditForm()
    : TTemplateDBDxGridForm({.Caption = tr("Tags"),
                             .Icon = "tag",
                             .HelpContext = 451,
                             .Context = tr("Nomenclatures"),
                             .Permission = "Nomenclatures",
                             .Report = "Nomenclatures.Tags"})
{
    // TAG_ID is shown but cannot be typed, because new keys come from the generator named here; a
    // tag without a name is not accepted.
    ibdsMain.define({.select = kTagsByName, .writeTo = "VIEW_NOM_TAGS", .key = {"TAG_ID", "GEN_NOM_TAGS_ID"}},
                    {Field{"TAG_ID", tr("ID")}.readOnly(), Field{"TAG_NAME", tr("Tag")}.required()});
}

} // namespace quenley
