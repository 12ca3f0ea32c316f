#pragma once

#include "platform/data/data_set.h"
#include "ui/templates/base/template_frame.h"

#include <functional>
#include <memory>
#include <vector>

namespace quenley {

/// How a tab of the employee windows presents itself, and to whom.
struct TEmployeeTabInfo
{
    QString Caption;
    int Position = 0; ///< The smaller comes first; equal ones keep the order of registration.
    std::function<bool()> HasPermissions = [] { return true; };
    bool AvailableOnNew = false; ///< Of an edit tab: shown for an employee not yet saved.
};

/// A read-only tab under the employee list, about the employee focused there.
class THREmployeesFrameDetailsTemplate : public TVelTemplateStoredFrame
{
public:
    /// Reads the tab anew for another employee; the same one does nothing.
    void SetEmployeeID(const Value& employeeID);
    const Value& EmployeeID() const { return FEmployeeID; }

    virtual void OpenDataSets() { ActiveDataSets = true; }
    virtual void CloseDataSets() { ActiveDataSets = false; }

    bool ActiveDataSets = false;

protected:
    explicit THREmployeesFrameDetailsTemplate(Transaction& read) : ReadTransaction(read) {}

    QString StoragePath() const override { return "HREmployees/Details/" + ClassName() + '/'; }

    Transaction& ReadTransaction;

private:
    Value FEmployeeID;
};

/// A tab of the employee editor. Its data sets are written in the editor's transaction when the editor saves.
class THREmployeesFrameEditTemplate : public TTemplateFrame
{
public:
    /// The employee being edited; null until a new one has been stored.
    Value EmployeeID() const { return GetEmployee ? GetEmployee() : Value(); }

    /// Opens the data sets of DataSetList in order, once.
    virtual void OpenDataSets();
    /// Posts or cancels, applies or cancels, in the editor's transaction.
    virtual void CloseDataSets(bool saveChanges);
    /// A change waits in one of its data sets, to be saved with the editor.
    bool HasChanges() const;

    std::function<Value()> GetEmployee;
    std::vector<DataSet*> DataSetList;
    bool ActiveDataSets = false;

protected:
    THREmployeesFrameEditTemplate() = default;
    /// Gives a data set with the parameter EMPLOYEE_ID the employee's key.
    void SetEmployeeIDParam(DataSet& dataSet) const;
};

template <class Frame>
struct TEmployeeTabClass
{
    TEmployeeTabInfo Info;
    std::function<std::unique_ptr<Frame>(Transaction&)> Create;
};

using THREmployeesDetailFrameClass = TEmployeeTabClass<THREmployeesFrameDetailsTemplate>;
using THREmployeesEditFrameClass = TEmployeeTabClass<THREmployeesFrameEditTemplate>;

/// The registered tabs, ordered by position.
std::vector<THREmployeesDetailFrameClass>& HREmployeesDetailFrames();
std::vector<THREmployeesEditFrameClass>& HREmployeesEditFrames();

void RegisterDetailFrame(THREmployeesDetailFrameClass frameClass);
void RegisterEditFrame(THREmployeesEditFrameClass frameClass);

template <class Frame>
void RegisterEmployeeDetailsFrame(TEmployeeTabInfo info)
{
    RegisterDetailFrame({std::move(info), [](Transaction& read) {
                             return std::unique_ptr<THREmployeesFrameDetailsTemplate>(new TInstance<Frame>(read));
                         }});
}

template <class Frame>
void RegisterEmployeeEditFrame(TEmployeeTabInfo info)
{
    RegisterEditFrame({std::move(info), [](Transaction& transaction) {
                           return std::unique_ptr<THREmployeesFrameEditTemplate>(new TInstance<Frame>(transaction));
                       }});
}

} // namespace quenley
