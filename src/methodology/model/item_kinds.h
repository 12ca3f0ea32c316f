#pragma once

#include "methodology/model/tree/step_item.h"

#include <QIcon>

#include <functional>
#include <memory>
#include <vector>

namespace quenley {

// The identifiers of the kinds, as databases and packages store them.
inline constexpr char sitChecklist[] = "sitChecklist";
inline constexpr char sitSettings[] = "sitSettings";
inline constexpr char sitProgram[] = "sitProgram";
inline constexpr char sitDocument[] = "sitDocument";
inline constexpr char sitSpreadSheet[] = "sitSpreadSheet";
inline constexpr char sitLink[] = "sitLink";
inline constexpr char sitHTML[] = "sitHTML";
inline constexpr char sitQuestionnaire[] = "sitQuestionnaire";
inline constexpr char sitUnknown[] = "sitUnknown";
inline constexpr char sitFile[] = "sitFile";
inline constexpr char sitLeadSchedule[] = "sitLeadSchedule";
inline constexpr char sitReport[] = "sitReport";
inline constexpr char sitStatement[] = "sitStatement";

/// One kind of item.
class TStepItemType
{
public:
    using TCreator = std::function<std::unique_ptr<TBasicStepItem>(const TStepItemPlace&)>;

    TStepItemType(const char* id, const char* name, const char* iconName, bool userCreateable);

    const QString& ID() const { return FID; }
    QString Name() const;
    const char* IconName() const { return FIconName; }
    QIcon Icon() const;
    bool IsUserCreateable() const { return FUserCreateable; }
    /// Without a class of their own its items are placeholders, which cannot be edited.
    bool HasStructItemClass() const { return bool(FCreator); }

private:
    friend class TStepItemsFactory;

    QString FID;
    const char* FName;
    const char* FIconName;
    bool FUserCreateable;
    TCreator FCreator;
};

/// The thirteen kinds in their fixed order. An unknown identifier or index stands for the kind "Unknown".
/// The engagement's side keeps its own classes and menus under the same identifiers.
class TStepItemsFactory
{
public:
    TStepItemsFactory();

    const std::vector<TStepItemType>& Types() const { return FTypes; }
    int Count() const { return int(FTypes.size()); }
    const TStepItemType& TypeByIndex(int index) const;
    const TStepItemType& TypeByID(const QString& id) const { return TypeByIndex(IndexOfID(id)); }
    int IndexOfID(const QString& id) const;

    /// Names the kind's methodology class, which is constructed from a TStepItemPlace. The first one stays.
    template <std::derived_from<TBasicStepItem> Item>
    void RegisterStructItem(const QString& id)
    {
        RegisterCreator(id, [](const TStepItemPlace& place) { return std::make_unique<Item>(place); });
    }

    /// Puts another class in the place of the registered one, as a stand-in does.
    template <std::derived_from<TBasicStepItem> Item>
    void ReplaceStructItem(const QString& id)
    {
        ReplaceCreator(id, [](const TStepItemPlace& place) { return std::make_unique<Item>(place); });
    }

    /// `CreateStructItem(section, sitFile)` or `CreateStructItem({auditID, stepID, itemID}, type)`. The item is neither
    /// stored nor in a list yet. A placeholder keeps the identifier that was asked for.
    std::unique_ptr<TBasicStepItem> CreateStructItem(const TStepItemPlace& place, const QString& id) const;

private:
    void RegisterCreator(const QString& id, TStepItemType::TCreator creator);
    void ReplaceCreator(const QString& id, TStepItemType::TCreator creator);

    std::vector<TStepItemType> FTypes;
};

TStepItemsFactory& StepItemsFactory();

struct Choice;
/// The kinds as the choices of a field that holds a kind's identifier, so that it shows the kind's name.
std::vector<Choice> StepItemKindChoices();

} // namespace quenley
