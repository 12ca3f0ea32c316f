#pragma once

#include "core/modules/engagement_archive.h"
#include "core/modules/item_parts.h"
#include "core/scripts/script_objects.h"
#include "engagement/findings/findings_dm.h"
#include "services/reports/report_template.h"

#include <QCoreApplication>

#include <memory>
#include <vector>

namespace quenley {

/// The findings and recommendations of one working paper: made with the paper, their list read on first use and
/// kept until the paper unloads. Each finding is stored by its own window as it is saved, so the paper has nothing
/// of them to save.
class TAuditDataAscertainments : public IAuditDataAscertainments,
                                 public IAuditDataItemPartState,
                                 public IVelReportTemplateOwner,
                                 public IScriptObject
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataAscertainments)

public:
    explicit TAuditDataAscertainments(IAuditDataItem& item) : FItem(item) {}
    ~TAuditDataAscertainments() override;

    IAuditDataItem& DataItem() const { return FItem; }
    /// Made on first use, with its tables open.
    TAuditDataAscertainmentsDM& DM();
    /// Reads the list again.
    void Load();

    /// The window "Findings and recommendations".
    void Show() override;
    /// A new finding in its window; its ID once saved, else null.
    Value New();
    /// True when the finding was saved.
    bool Edit(qint64 findingID);
    void Details(qint64 findingID);
    /// Deletes them in their order, each committed at once: when one is refused, those before it stay deleted.
    /// Nothing on a paper that the user may not change.
    void Delete(const std::vector<qint64>& findingIDs);

    void Save() override {}
    /// Closes the tables; the next use reads them again.
    void Unload() override;

    /// Appends the "Ascertainments" element to the paper's "Info" element, from what is stored now.
    void WriteXML(const xml::Element& info);
    /// The findings' report as a PDF beside the paper's page, when the paper has findings.
    void SaveArchiveFile(IAuditDataArchiveSettings& settings);
    /// "Audit.Ascertainments": the findings, the current one's details and its attached files.
    std::unique_ptr<TReportTemplate> GetReportTemplate() override;

private:
    IAuditDataItem& FItem;
    std::unique_ptr<TAuditDataAscertainmentsDM> FDM;
};

/// Registers the findings with every working paper, their page in the papers' windows, their part of the engagement
/// file, their copy option, their script object and the server's message about a deadline before the finding.
void RegisterFindings();

} // namespace quenley
