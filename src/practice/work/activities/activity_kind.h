#pragma once

#include "platform/data/field.h"
#include "platform/data/sql.h"
#include "platform/widgets/layout/layout.h"

#include <QCoreApplication>

#include <memory>
#include <vector>

namespace quenley {

class TPMTasksActivityDM;
class TPMTasksActivityFrame;

/// The two parts in which an activity is written: the whole of it, as its window edits it, and the first part of an
/// activity that another one creates as the next step, which holds only its instructions and the handover.
enum class TActivityPart { Edit, Initial };

/// A kind of activity: a phone call, a meeting, the completion and so on. A kind says what it stores beside the
/// common columns, where it reads and writes them, and what its frames show and do; the data modules and frames of
/// the framework do the rest. Kinds hold no state: one object of each is registered for the whole run.
class TTaskActivityType
{
    Q_DECLARE_TR_FUNCTIONS(TTaskActivityType)

public:
    TTaskActivityType() = default;
    TTaskActivityType(const TTaskActivityType&) = delete;
    TTaskActivityType& operator=(const TTaskActivityType&) = delete;
    virtual ~TTaskActivityType() = default;

    /// Whether completing an activity of this kind may end its task.
    virtual bool IsFinalActivity() const { return false; }
    /// Stored in ACTIVITY_TYPE: at most 31 characters, such as "COMPLETE".
    virtual QString GetActivityType() const = 0;
    virtual QString GetActivityCaption() const = 0;

    /// Reads one activity by ACTIVITY_ID; the view it reads is the one it is written to.
    virtual SqlText SelectStatement() const;
    virtual QString View() const;
    /// The kind's own fields, with the common ones defined by the framework.
    virtual std::vector<Field> OwnFields(TPMTasksActivityDM&) const { return {}; }
    /// Data sets of its own, made in the data module's transactions before its fields, which may look them up.
    virtual void DefineData(TPMTasksActivityDM&) const {}
    /// Fills a new activity, after the framework has.
    virtual void NewRecord(TPMTasksActivityDM&) const {}
    /// Before the activity is posted.
    virtual void BeforePost(TPMTasksActivityDM&) const {}
    /// Writes what its own data sets hold, after the activity.
    virtual void SaveOwnData(TPMTasksActivityDM&) const {}
    /// The kind's own controls, above the instructions.
    virtual Layout OwnLayout(TPMTasksActivityFrame&, TActivityPart) const { return Column{}; }
    /// Once the frame has been built.
    virtual void FrameCreated(TPMTasksActivityFrame&) const {}
};

/// The kinds known to the program, by code.
class TTaskActivityFactory
{
    Q_DECLARE_TR_FUNCTIONS(TTaskActivityFactory)

public:
    /// Replaces a kind registered under the same code.
    static void RegisterActivity(std::unique_ptr<TTaskActivityType> kind);
    /// Throws "Unknown activity type: %1" for a code that no kind has.
    static const TTaskActivityType& GetActivityType(const QString& code);
    static const TTaskActivityType* FindActivityType(const QString& code);
    /// In the order of registration.
    static std::vector<const TTaskActivityType*> Kinds();
    /// The caption of the kind, or the code itself when no kind has it.
    static QString Caption(const QString& code);
    /// For a field or a column that holds a kind's code.
    static std::vector<Choice> Choices();
};

} // namespace quenley
