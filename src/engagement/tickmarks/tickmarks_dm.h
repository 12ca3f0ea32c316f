#pragma once

#include "core/modules/item_parts.h"
#include "engagement/files/attachments_dm.h"
#include "engagement/tickmarks/step_items_dm.h"
#include "methodology/office/office_serializers.h"

#include <functional>
#include <memory>

namespace quenley {

class IAuditDataItem;

/// The tickmarks of one place of a working paper, with the papers the current one refers to and its attached files.
/// Tickmarks are never edited in the list: the edit dialog stores them, and the list reads them again afterwards.
class TAuditDataTickmarksTemplateDM : public TTemplateDataModule
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataTickmarksTemplateDM)

public:
    /// `list` selects the tickmarks with the columns of VIEW_USER_AUDIT_TICKMARKS, by AUDIT_ID and the paper's ITEM_ID.
    explicit TAuditDataTickmarksTemplateDM(const Sql& list);
    ~TAuditDataTickmarksTemplateDM() override;

    IAuditDataMethod* Method() const { return FMethod; }
    void SetMethod(IAuditDataMethod* method);
    IAuditDataItem* Item() const { return FItem; }
    /// Another paper takes its engagement and reads the list.
    void SetItem(IAuditDataItem* item);
    TAuditDataStepItemsTickmarksItemsDM& RefItemsDM() { return *FRefItemsDM; }
    TAuditDataAttachmentsTemplateDM& AttachmentsDM() { return *FAttachmentsDM; }
    /// Told after a tickmark was stored or deleted through the list.
    std::function<void(DataSet&)> OnTickmarksChange;

    /// Reads the catalogue and the tickmarks again; the links and the files follow the current tickmark.
    void RefreshData();
    /// Each in its turn, in one transaction that is committed even when one fails: those before it stay deleted, and
    /// the failure is raised afterwards.
    void DeleteTickmarks(const std::vector<qint64>& tickmarkIDs);
    /// Null for no current tickmark.
    Value CurrentTickmarkID() const;

    /// While the engagement and the paper are open to change: not completed, the paper neither read-only, completed
    /// nor checked.
    virtual bool CanAddTickmarks();
    /// Whether the member may change every paper that a tickmark of the list is linked to: a deletion takes its links
    /// with it, and its symbols and text are among those papers' evidence, so the server lets neither happen where a
    /// linked paper is checked, completed by a colleague or only read.
    static bool LinksChangeable(const Row& tickmark);
    /// The new tickmark's ID, or null when none was added.
    virtual Value NewTickmark() { return {}; }
    /// Whether it was stored.
    virtual bool EditTickmark(qint64 /*tickmarkID*/) { return false; }
    virtual void TickmarkDetails(qint64 /*tickmarkID*/) {}

    /// Writes the tickmarks into the table of a workbook: a header row that names the columns, then a row per
    /// tickmark with its ID in the first column. Rows of tickmarks that are gone are struck out below the table, and
    /// with a workbook the name is pointed at the header and the tickmark rows.
    virtual void SerializeToExcelNamedRange(const std::optional<CellRange>& namedRange, Workbook* workbook = nullptr,
                                            const QString& name = {});
    /// Reads the table back: a row without an ID makes a tickmark and gets its ID, a row with one of this place's
    /// IDs changes its symbols and text. A row that fails is passed over and listed in FailedRows. True when an ID
    /// was written into the workbook.
    virtual bool DeSerializeFromExcelNamedRange(const std::optional<CellRange>& namedRange);
    /// The ID of a tickmark made from a row of the workbook, 0 or below for none.
    virtual qint64 AddNewTickmark(const QString& /*symbols*/, const QString& /*text*/) { return -1; }
    /// Writes symbols and text only when either differs from what is stored.
    virtual void UpdateExistingTickmark(qint64 tickmarkID, const QString& symbols, const QString& text);
    /// The rows of the last read whose tickmark could not be made or changed, as "row: reason".
    const QStringList& FailedRows() const { return FFailedRows; }

    Transaction ReadTransaction;
    DataSet mtTickmarks;
    DataSet mtNomTickmarks;

protected:
    QStringList FFailedRows;

private:
    void FollowCurrent();

    IAuditDataMethod* FMethod = nullptr;
    IAuditDataItem* FItem = nullptr;
    std::unique_ptr<TAuditDataStepItemsTickmarksItemsDM> FRefItemsDM;
    std::unique_ptr<TAuditDataAttachmentsTemplateDM> FAttachmentsDM;
};

/// The tickmarks made on one working paper.
class TAuditDataTickmarksStepItemDM : public TAuditDataTickmarksTemplateDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataTickmarksStepItemDM)

public:
    TAuditDataTickmarksStepItemDM();

    Value NewTickmark() override;
    bool EditTickmark(qint64 tickmarkID) override;
    void TickmarkDetails(qint64 tickmarkID) override;
    qint64 AddNewTickmark(const QString& symbols, const QString& text) override;
};

/// The tickmarks on the cells of one lead schedule, all read at once and shown one cell at a time: the window tells
/// which account and value column are in focus, and moving through the grid only filters. A tickmark is added to a
/// cell of an account row and a value column; the workbook exchange runs on the paper's own list, never on this one.
class TAuditDataTickmarksLeadScheduleDM : public TAuditDataTickmarksTemplateDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataTickmarksLeadScheduleDM)

public:
    TAuditDataTickmarksLeadScheduleDM();

    qint64 AccountID() const { return FAccountID; }
    int AccountValue() const { return FAccountValue; }
    /// The cell in focus: the row's account (0 or below for a heading or total row) and the value column's code (0
    /// for a column without one).
    void SetFilter(qint64 accountID, int accountValue);

    bool CanAddTickmarks() override;
    Value NewTickmark() override;
    bool EditTickmark(qint64 tickmarkID) override;
    void TickmarkDetails(qint64 tickmarkID) override;

private:
    qint64 FAccountID = 0;
    int FAccountValue = 0;
};

/// What a paper hands out as its tickmarks: the window with their list, and the table of a workbook that shows them.
/// A paper's template data offer it as "Document.Tickmarks", so that a workbook's table of that name is filled and
/// read back with the other merge fields.
class TAuditDataTickmarksStepItem : public IAuditDataTickmarks, public IExcelNamedRangeSerializable
{
public:
    explicit TAuditDataTickmarksStepItem(IAuditDataItem& item) : FItem(item) {}

    IAuditDataItem& GetDataItem() const { return FItem; }
    /// The tickmarks window of the paper, modal.
    void Edit() override;

    void SetNamedRangeTarget(Workbook* workbook, const QString& name) override;
    void SerializeToExcelNamedRange(const std::optional<CellRange>& namedRange) override;
    /// True when a tickmark was made from a row and its ID written in. Rows that failed are reported once, together.
    bool DeSerializeFromExcelNamedRange(const std::optional<CellRange>& namedRange) override;

private:
    IAuditDataItem& FItem;
    Workbook* FWorkbook = nullptr;
    QString FName;
};

} // namespace quenley
