/*
 * Fills fbqTags with the tags in TAG_ID order, through a transaction that only reads.
 */
#include "practice/people/tags/tags_dm.h"

namespace quenley {
namespace {

const Sql kTags{"select TAG_ID, TAG_NAME from VIEW_NOM_TAGS order by TAG_ID"};

} // namespace

TNomTagsDM::TNomTagsDM() : TTemplateDBDataModule(Transaction::ReadOnly)
{
    fbqTags.define({.select = kTags}, {Field{"TAG_ID", tr("ID")}, Field{"TAG_NAME", tr("Tag")}});
}

} // namespace quenley
