#pragma once

#include "methodology/item_editors/file_items/content_item.h"

namespace quenley {

/// A lead schedule item of a methodology, or of an engagement's copy of one: the kind of working paper with its
/// template workbook, the trial-balance group level of the report, and the statement lines that it covers. In an
/// engagement's copy the engagement's own working paper, once it has one, takes the template's place.
///
/// The statement lines are stored as the editor ticks them; the item's document carries them by code.
class TAuditStructLeadSchedule : public TAuditStructContentItem
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructLeadSchedule)

public:
    explicit TAuditStructLeadSchedule(const TStepItemPlace& place);

    TLSWorkingPaperType LSType() const { return FLSType; }
    /// 0 for the main trial balance only, -1 for all of them.
    int LSReportLevel() const { return FLSReportLevel; }
    void SetLSType(TLSWorkingPaperType value) { Change(FLSType, value); }
    void SetLSReportLevel(int value) { Change(FLSReportLevel, value); }
    /// Whether the engagement has its own working paper for the item.
    bool IsAD() const { return FIsAD; }

    /// Writes only the workbook of the stored row, when one is held.
    void SaveData();
    /// The codes of the chosen statement lines, in their order.
    QStringList FSItemCodes();

    bool Edit() override;

protected:
    std::optional<QByteArray> ReadStoredData() override;
    void LoadDetails() override;
    void SaveDetails() override;
    void CopyDetails(TBasicStepItem& source, bool clone) override;
    void WriteDetails(const xml::Document& document) override;
    void ReadDetails(const xml::Document& document, TImportContext& import) override;

private:
    TLSWorkingPaperType FLSType = wptXLS;
    int FLSReportLevel = 0;
    bool FIsAD = false;
    // The type and level of the structure's row as read or last written, so that a save writes only those that this
    // editor changed and keeps a colleague's change of the other one. The engagement's own working paper keeps its
    // own watch (its view's trigger).
    std::optional<std::pair<TLSWorkingPaperType, int>> FStoredSettings;
};

} // namespace quenley
