#pragma once

#include "core/modules/item_parts.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class QMenu;

namespace quenley {

class IAuditDataMethod;
class IAuditDataItem;
class IAuditDataFileHolder;

/// A member's access to a section or a working paper. Stored and compared as numbers.
enum TAuditAccessLevel : int { aalInherited, aalDenied, aalRead, aalFull, aalController };

/// Editing is offered above Read, viewing above Denied.
inline bool CanEditAt(TAuditAccessLevel level)
{
    return level > aalRead;
}

inline bool CanViewAt(TAuditAccessLevel level)
{
    return level > aalDenied;
}

/// What the database hands out is resolved already: anything but Read, Full or Controller is Denied.
inline TAuditAccessLevel StoredAccessLevel(int value)
{
    return value >= aalRead && value <= aalController ? TAuditAccessLevel(value) : aalDenied;
}

struct TAuditDataACL
{
    TAuditAccessLevel AccessLevel = aalDenied;
    bool CanSave = false;
};

/// Completion and the three review marks.
enum class TReviewMarkKind { Completed, Checked, CheckedByManager, CheckedByPartner };

struct TReviewMark
{
    bool Set = false;
    QDateTime On;
    qint64 By = -1;

    bool operator==(const TReviewMark&) const = default;
};

struct TReviewMarks
{
    TReviewMark Completed, Checked, CheckedByManager, CheckedByPartner;

    TReviewMark& operator[](TReviewMarkKind kind);
    const TReviewMark& operator[](TReviewMarkKind kind) const { return const_cast<TReviewMarks&>(*this)[kind]; }
    bool CheckedBySomeone() const { return Checked.Set || CheckedByManager.Set || CheckedByPartner.Set; }
};

inline TReviewMark& TReviewMarks::operator[](TReviewMarkKind kind)
{
    switch (kind) {
    case TReviewMarkKind::Completed:
        return Completed;
    case TReviewMarkKind::Checked:
        return Checked;
    case TReviewMarkKind::CheckedByManager:
        return CheckedByManager;
    case TReviewMarkKind::CheckedByPartner:
        break;
    }
    return CheckedByPartner;
}

/// What sections and working papers share: review marks, activation and access. The objects have one owner each
/// (the engagement, a section, a list); a pointer handed out is borrowed for as long as the engagement is open.
class IAuditDataElement
{
public:
    virtual ~IAuditDataElement() = default;

    virtual IAuditDataMethod& Method() = 0;
    virtual qint64 ID() const = 0;
    virtual QString Shif() const = 0;
    virtual QString Name() const = 0;
    virtual QString Description() const = 0;
    /// Code and name.
    virtual QString ShifName() const = 0;

    virtual const TReviewMarks& Marks() const = 0;
    bool Completed() const { return Marks().Completed.Set; }
    QDateTime CompletedOn() const { return Marks().Completed.On; }
    qint64 CompletedBy() const { return Marks().Completed.By; }
    bool Checked() const { return Marks().Checked.Set; }
    QDateTime CheckedOn() const { return Marks().Checked.On; }
    qint64 CheckedBy() const { return Marks().Checked.By; }
    bool CheckedByManager() const { return Marks().CheckedByManager.Set; }
    bool CheckedByPartner() const { return Marks().CheckedByPartner.Set; }
    bool CheckedBySomeone() const { return Marks().CheckedBySomeone(); }

    /// The level combined with the marks: what the current user may do now.
    virtual TAuditAccessLevel AccessPermissions() = 0;
    virtual TAuditDataACL ACL() const = 0;
    TAuditAccessLevel AccessLevel() const { return ACL().AccessLevel; }

    virtual bool Active() const = 0;
    virtual bool Visible() const = 0;
    /// The own flag and the activation rules together.
    virtual bool IsActive() const = 0;
    virtual bool IsVisible() const = 0;
    virtual bool ActIsActive() const = 0;
    virtual bool ActIsVisible() const = 0;

    /// Sets or clears completion and stores it; the element is as before when storing fails.
    virtual void DoComplete(bool completed, const QDateTime& date) = 0;
    /// Sets or clears the mark of the current user's role in the team and stores it, likewise.
    virtual void DoCheck(bool checked, const QDateTime& date) = 0;
};

/// One working paper of an open engagement.
class IAuditDataItem : public IAuditDataElement
{
public:
    virtual QString ItemType() const = 0;
    /// The name of the paper's kind, and the kind's position among the kinds, which picks its picture.
    virtual QString ItemTypeName() = 0;
    virtual int ImageIndex() = 0;
    /// The paper's pop-up menu, made on first use and kept by the paper; null when no window offers one.
    virtual QMenu* PopupMenu() = 0;
    virtual qint64 StepID() const = 0;
    virtual QString Number() const = 0;
    virtual void SetNumber(const QString& number) = 0;
    virtual int DocumentScore() const = 0;
    virtual void SetDocumentScore(int score) = 0;
    virtual QString Comment() = 0;
    virtual bool HasComment() const = 0;
    virtual int AttachmentCount() const = 0;
    /// The owner of the paper's attached files; a reference hands out its paper's.
    virtual IAuditDataFileHolder& FileHolder() = 0;
    virtual qint64 HideParams() const = 0;
    virtual bool TBC() const = 0;
    virtual bool TBD() const = 0;
    virtual bool ReadOnly() = 0;

    virtual void CheckLoaded() = 0;
    /// Whether the paper has a document or a window to open; Edit and Preview are offered only for one that has.
    virtual bool HasContent() const { return true; }
    /// Edits when the user may, else views.
    virtual void DefaultOpenAction() = 0;
    virtual void View() = 0;
    virtual void Edit() = 0;
    virtual void Save() = 0;
    /// True when the comment was changed and stored.
    virtual bool EditComment() = 0;

    /// What another feature keeps for this paper; raises an error when none has registered the type.
    template <class Interface>
    Interface& Part()
    {
        return static_cast<Interface&>(FParts.Get(typeid(Interface), *this));
    }

protected:
    TItemParts& Parts() { return FParts; }

private:
    TItemParts FParts;
};

/// One section of an open engagement.
class IAuditDataStep : public IAuditDataElement
{
public:
    virtual bool IsRoot() const = 0;
    virtual IAuditDataStep* ParentStep() = 0;
    /// The path of code-and-names from the root, "/" before each.
    virtual QString Path(bool includeRoot) = 0;

    /// The counts read the subsections or the papers.
    virtual int Count() = 0;
    virtual IAuditDataStep& Child(int index) = 0;
    virtual int ItemCount() = 0;
    virtual IAuditDataItem& Item(int index) = 0;
    /// Whether there is anything below, and anything that a tree lists when hidden and inactive elements are left
    /// out; these come with the section's row, so that a tree can tell which nodes open without reading their content.
    virtual bool HasChildren() = 0;
    virtual bool HasItems() = 0;
    virtual bool HasDisplayableChildren() = 0;
    virtual bool HasDisplayableItems() = 0;

    /// Drops the loaded children and items; they are read again on the next request.
    virtual void Unload() = 0;
    virtual void UnloadItems() = 0;
};

} // namespace quenley
