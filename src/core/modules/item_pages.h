#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace quenley {

class IAuditDataItem;

/// One page of a working paper's window: the frame of one of the paper's companions (its files, its information, its
/// findings...), bound to the paper.
class IAuditDataItemPage
{
public:
    virtual ~IAuditDataItemPage() = default;

    virtual QWidget& Widget() = 0;
    /// Stores what the page holds unsaved; the window calls it as it closes.
    virtual void Save() {}
    /// Lets go of the paper.
    virtual void Unload() {}
};

/// A page that a feature offers to the windows of working papers.
struct TAuditDataItemPageClass
{
    int Order = 0;                     ///< Pages are shown by it, after the objective.
    const char* Caption = "";          ///< Untranslated, in the context "TTemplateItemEditForm".
    QString Name;                      ///< Of the frame; also where its layout is stored.
    qint64 HideBit = 0;                ///< The bit of the paper's hide parameters that hides it.
    bool AuditEngagementsOnly = false; ///< Not in projects, contracts, quotes and the like.
    /// Whether the user may have the page at all, such as by a permission; by default he may.
    std::function<bool()> Available = {};
    std::function<std::unique_ptr<IAuditDataItemPage>(IAuditDataItem& item, bool readOnly)> Create;
};

/// The pages of the working papers' windows, registered by the features that own their frames.
class TAuditDataItemPages
{
public:
    /// A second page of the same name replaces the first.
    static void Register(TAuditDataItemPageClass page);
    /// By order.
    static std::vector<TAuditDataItemPageClass> Pages();
};

} // namespace quenley
