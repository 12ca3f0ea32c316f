#pragma once

#include "core/modules/item_parts.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/grid/grid.h"
#include "platform/xml/xml.h"
#include "ui/templates/base/template_frame.h"

namespace quenley {

/// The time that the current employee spent on one working paper.
class TAuditDataItemTimesheet : public IAuditDataItemTimesheet
{
public:
    explicit TAuditDataItemTimesheet(IAuditDataItem& item) : FItem(item) {}

    IAuditDataItem& GetDataItem() const { return FItem; }
    /// The dialog with the paper's records.
    void Edit() override;
    /// The records as the paper's "Timesheet" element, empty when he has none.
    void WriteXML(const xml::Element& parent);

private:
    IAuditDataItem& FItem;
};

/// The grid in which the current employee records his time on a working paper: his records of the paper, which
/// start where the current one ended, on the engagement's client. Changes wait until Save, which writes them all or,
/// when the server refuses one, none and raises the refusal. Read-only where the paper may not be changed by him.
class TAuditDataFrameTimesheet : public TVelTemplateStoredFrame
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataFrameTimesheet)

public:
    TAuditDataFrameTimesheet();
    ~TAuditDataFrameTimesheet() override;

    /// Another paper, or none, unloads first and so drops what is not saved.
    void SetTimesheet(TAuditDataItemTimesheet* timesheet);
    bool GetReadOnly() const;
    void SetReadOnly(bool readOnly);
    void Load();
    void Save();
    void Cancel();
    void Unload();

    Transaction ReadTransaction;
    Transaction UpdateTransaction;
    DataSet qryActivities;
    DataSet fbdsTimesheet;
    DataGrid dgTimesheet{"dgTimesheet"};

protected:
    Layout BuildLayout() override;

private:
    TAuditDataItemTimesheet* FTimesheet = nullptr;
    bool FReadOnly = false;
    Value FLastTime;
    bool InUpdate = false;
};

void RegisterItemTimesheet();

} // namespace quenley
