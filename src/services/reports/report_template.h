#pragma once

#include "core/modules/messaging.h"
#include "platform/report/model/node.h"
#include "services/reports/report_data.h"
#include "services/reports/report_template_item.h"

#include <QPageLayout>

#include <optional>

class QMenu;

namespace quenley {

class Transaction;

/// The templates of one report type, with the data to run them on. This is how every module prints:
///
///     TReportTemplate Report("Audit", "Checklist");
///     Report.DatasetList.AddDataSet(fbdsItems, tr("Questions"), "fbdsItems");
///     Report.Params.AddParam("Title", Name);
///     Report.ShowReports();
///
/// The built-in templates of that type are in resources/reports/audit_checklist.xml; see docs/reports.md.
class TReportTemplate
{
public:
    explicit TReportTemplate(const QString& AType) : FType(AType) {}
    TReportTemplate(const QString& ACategory, const QString& AType) : FType(ACategory + '.' + AType) {}
    virtual ~TReportTemplate() = default;
    Q_DISABLE_COPY_MOVE(TReportTemplate)

    TReportDatasetList DatasetList;
    TReportTemplateParams Params;
    /// The paper, orientation and margins of every page in place of the template's; unset keeps the template's.
    std::optional<QPageLayout> PageLayout;
    bool ShowProgress = true;
    /// Proposed when the report is mailed.
    QString DefaultRecipientEmail;

    const QString& TemplateType() const { return FType; }

    // These load the templates first when that has not been done.

    /// Lets the user choose a template, and preview, print, mail or edit it.
    void ShowReports();
    /// Writes a PDF. False, and no file, when the type has no such default.
    bool SaveDefaultReport(const QString& FileName);
    void PrintDefaultReport();
    void ShowDefaultReport();
    /// The first of exactly that name, or null. An empty name stands for the default for print.
    TReportTemplateItem* FindItem(const QString& AName);
    QList<TReportTemplateItem*> LoadItems();
    /// Replaces the menu's entries by one that previews each template. This object must outlive them.
    void LoadItemsTo(QMenu& AMenu);
    /// Previews the template with that index; -1 shows the chooser.
    void ItemClick(int Index);

    // The built-in templates come first, then the stored ones by name.

    void Load();
    /// Forgets the templates and what was changed.
    void Unload();
    bool Loaded() const { return FLoaded; }
    int Count() const { return int(FTemplateItems.size()); }
    TReportTemplateItem& GetItem(int Index) const { return *FTemplateItems.at(Index); }
    TReportTemplateItem& Add(std::unique_ptr<TReportTemplateItem> ATemplateItem);
    void Delete(int Index);
    /// Ignores a template of another set.
    void Delete(const TReportTemplateItem& ATemplateItem);
    /// Stores all changes, or after an error none; they are then still changes.
    void Save();

    /// The keys of the default templates; empty when there is none.
    const QString& DefaultForPrint() const { return FDefaultForPrint.Key; }
    const QString& DefaultForSave() const { return FDefaultForSave.Key; }
    void SetDefaultForPrint(const QString& Key) { FDefaultForPrint.Set(Key); }
    void SetDefaultForSave(const QString& Key) { FDefaultForSave.Set(Key); }

    /// The data sets, for the placeholders of message templates.
    std::unique_ptr<TMustacheObjectList> GetMessagingObjects() const;
    /// Opens the compose window, with the template's PDF attached if one is given. Needs the messaging module.
    void SendEmail(const QString& MessageTemplateClass, TReportTemplateItem* Attached) const;

private:
    struct TDefault
    {
        QString Key;
        bool Changed = false;

        void Set(const QString& NewKey) { Changed |= std::exchange(Key, NewKey) != NewKey; }
    };

    void EnsureLoaded();
    void LoadBuiltInItems();
    TReportTemplateItem* FindDefault(const TDefault& Default);
    static qint64 StoreItem(Transaction& Work, const TReportTemplateItem& Item, qint64 TypeID);

    QString FType;
    bool FLoaded = false;
    std::vector<std::unique_ptr<TReportTemplateItem>> FTemplateItems;
    QList<qint64> FDeletedItems;
    TDefault FDefaultForPrint;
    TDefault FDefaultForSave;
};

/// What a run that prints many reports of the same types, such as the engagement file with a PDF for each checklist,
/// reads of their templates only once: each type's defaults and list of templates, and each template read and
/// completed for its data. While one stands, a type it has seen asks the database nothing; it must not outlive a
/// change of the templates.
class TReportTemplateRun
{
public:
    TReportTemplateRun();
    ~TReportTemplateRun();
    Q_DISABLE_COPY_MOVE(TReportTemplateRun)

    static TReportTemplateRun* Current();

    struct TStored
    {
        qint64 ID;
        QString Name, TemplateType;
        bool HasTemplate;
    };
    struct TType
    {
        QString DefaultForPrint, DefaultForSave;
        QList<TStored> Stored;
    };
    /// Null until the type has been read in this run.
    const TType* Type(const QString& type) const;
    void SetType(const QString& type, TType read) { FTypes[type] = std::move(read); }

    /// The template of that key as read for data of that description; null until it has been read in this run.
    const report::Node* Template(const QString& key) const;
    void SetTemplate(const QString& key, report::Node read) { FTemplates.insert_or_assign(key, std::move(read)); }

private:
    std::map<QString, TType> FTypes;
    std::map<QString, report::Node> FTemplates;
    TReportTemplateRun* FOuter;
};

/// Something that can be printed, and so embedded in a document.
class IVelReportTemplateOwner
{
public:
    virtual ~IVelReportTemplateOwner() = default;
    virtual std::unique_ptr<TReportTemplate> GetReportTemplate() = 0;
};

} // namespace quenley
