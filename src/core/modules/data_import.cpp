/*
 * Maps dotted import types to untranslated captions, which are translated at each lookup.
 */
#include "core/modules/data_import.h"

#include <QCoreApplication>

#include <map>

namespace quenley {
namespace {

struct TTypeCaption
{
    const char* Context;
    const char* Caption;
};

std::map<QString, TTypeCaption>& Captions()
{
    static std::map<QString, TTypeCaption> captions;
    return captions;
}

} // namespace

void TImportTypeCaptions::Register(const QString& Category, const QString& Type, const char* Context,
                                   const char* Caption)
{
    // An existing entry stays untouched. Only the text pointers are stored, so they must remain
    // valid, as literals do.
    Captions().try_emplace(Category + '.' + Type, TTypeCaption{Context, Caption});
}

QString TImportTypeCaptions::Of(const QString& FullType)
{
    // Unlike operator[], find adds no entry for an unknown type.
    const auto Found = Captions().find(FullType);
    if (Found == Captions().end())
        return {};
    return QCoreApplication::translate(Found->second.Context, Found->second.Caption);
}

} // namespace quenley
