#include "practice/people/tags/tags.h"

#include "core/modules/nomenclatures.h"
#include "practice/people/tags/tags_dm.h"
#include "practice/people/tags/tags_form.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {
namespace {

class TNomTags : public INomTags
{
public:
    void Edit() override { TFormUtils::ShowForm<TNomTagsEditForm>(); }
    std::unique_ptr<TTemplateDBDataModule> GetNewTagsDM() override { return std::make_unique<TNomTagsDM>(); }
};

} // namespace

void RegisterTags()
{
    RegisterModule<INomTags, TNomTags>();
}

} // namespace quenley
