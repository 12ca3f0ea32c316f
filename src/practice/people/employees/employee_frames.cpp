/*
 * Keeps the registers of employee tabs and runs the data sets behind a tab. A tab under the list
 * is read again through SetEmployeeID when it is given another employee. An editor tab opens its
 * DataSetList in order, reports waiting changes through HasChanges and, on closing, either writes
 * or drops them. ActiveDataSets records that a tab has been opened, so that a second opening of an
 * editor tab does nothing.
 */
#include "practice/people/employees/employee_frames.h"

#include "ui/templates/data/data_set_list.h"

#include <algorithm>

namespace quenley {
namespace {

template <class Class>
void Insert(std::vector<Class>& list, Class frameClass)
{
    // With 10, 15 and 20 listed, a new 15 goes before the 20, the first higher position; searching
    // for equal or higher would put it ahead of the older 15.
    const auto later = std::ranges::find_if(
        list, [&](const Class& registered) { return registered.Info.Position > frameClass.Info.Position; });
    list.insert(later, std::move(frameClass));
}

} // namespace

void THREmployeesFrameDetailsTemplate::SetEmployeeID(const Value& employeeID)
{
    if (employeeID == FEmployeeID && ActiveDataSets)
        return;
    FEmployeeID = employeeID;
    if (ActiveDataSets)
        CloseDataSets();
    OpenDataSets();
}

void THREmployeesFrameEditTemplate::OpenDataSets()
{
    if (ActiveDataSets)
        return;
    for (DataSet* dataSet : DataSetList) {
        SetEmployeeIDParam(*dataSet);
        dataSet->open();
    }
    ActiveDataSets = true;
}

void THREmployeesFrameEditTemplate::CloseDataSets(bool saveChanges)
{
    if (!ActiveDataSets)
        return;
    // Rows in edit are posted or cancelled in all sets first, so that applyUpdates below takes the
    // sets together with their last edits included.
    for (DataSet* dataSet : DataSetList) {
        if (dataSet->isReadOnly() || !dataSet->isOpen())
            continue;
        saveChanges ? dataSet->post() : dataSet->cancel();
    }
    std::vector<DataSet*> edited;
    std::ranges::copy_if(DataSetList, std::back_inserter(edited),
                         [](DataSet* dataSet) { return dataSet->isOpen() && !dataSet->isReadOnly(); });
    if (saveChanges)
        applyUpdates(edited);
    else
        std::ranges::for_each(edited, &DataSet::cancelUpdates);
}

bool THREmployeesFrameEditTemplate::HasChanges() const
{
    // The blank record that a tab starts for an employee without one is no change until a value is set in it; a
    // value set and set back again is none either.
    return ActiveDataSets && std::ranges::any_of(DataSetList, [](const DataSet* dataSet) {
               return dataSet->isOpen() && !dataSet->isReadOnly() && DiffersFromStored(*dataSet);
           });
}

void THREmployeesFrameEditTemplate::SetEmployeeIDParam(DataSet& dataSet) const
{
    // Lists to pick from have no such parameter and are left alone.
    if (dataSet.source().select.text().contains(":EMPLOYEE_ID"))
        dataSet.setParam("EMPLOYEE_ID", EmployeeID());
}

std::vector<THREmployeesDetailFrameClass>& HREmployeesDetailFrames()
{
    // A local static is made on first use, so a registration during static initialisation finds
    // the list ready.
    static std::vector<THREmployeesDetailFrameClass> frames;
    return frames;
}

std::vector<THREmployeesEditFrameClass>& HREmployeesEditFrames()
{
    static std::vector<THREmployeesEditFrameClass> frames;
    return frames;
}

void RegisterDetailFrame(THREmployeesDetailFrameClass frameClass)
{
    Insert(HREmployeesDetailFrames(), std::move(frameClass));
}

void RegisterEditFrame(THREmployeesEditFrameClass frameClass)
{
    Insert(HREmployeesEditFrames(), std::move(frameClass));
}

} // namespace quenley
