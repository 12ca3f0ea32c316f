#include "core/modules/data_import.h"

#include <QCoreApplication>

#include <map>

namespace quenley {
namespace {

struct TTypeCaption
{
    const char* Context;
    const char* Category;
    const char* Type;
};

std::map<QString, TTypeCaption>& Captions()
{
    static std::map<QString, TTypeCaption> captions;
    return captions;
}

} // namespace

void TImportTypeCaptions::Register(const QString& Category, const QString& Type, const char* Context,
                                   const char* CategoryCaption, const char* TypeCaption)
{
    Captions().try_emplace(Category + '.' + Type, TTypeCaption{Context, CategoryCaption, TypeCaption});
}

QString TImportTypeCaptions::Of(const QString& FullType)
{
    const auto Found = Captions().find(FullType);
    if (Found == Captions().end())
        return {};
    const TTypeCaption& Caption = Found->second;
    return QCoreApplication::translate(Caption.Context, Caption.Category) + '.' +
           QCoreApplication::translate(Caption.Context, Caption.Type);
}

} // namespace quenley
