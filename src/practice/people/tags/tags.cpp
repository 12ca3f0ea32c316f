/*
 * Registers the INomTags module: TListModule is given the tag form to work with, and GetNewTagsDM
 * hands the caller ownership of a fresh data module.
 */
#include "practice/people/tags/tags.h"

#include "core/modules/nomenclatures.h"
#include "practice/people/tags/tags_dm.h"
#include "practice/people/tags/tags_form.h"
#include "ui/templates/base/list_module.h"

namespace quenley {
namespace {

class TNomTags : public TListModule<INomTags, TNomTagsEditForm>
{
public:
    std::unique_ptr<TTemplateDBDataModule> GetNewTagsDM() override { return std::make_unique<TNomTagsDM>(); }
};

} // namespace

void RegisterTags()
{
    RegisterModule<INomTags, TNomTags>();
}

} // namespace quenley
