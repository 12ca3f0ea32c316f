#pragma once

#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QIODevice;

namespace quenley {

class TReportTemplateItem;

/// An engine that runs templates. An object serves one operation on one template.
class TBaseReportTemplateItem
{
public:
    explicit TBaseReportTemplateItem(TReportTemplateItem& AItem) : FItem(AItem) {}
    virtual ~TBaseReportTemplateItem() = default;

    /// The changed template file, if the user chose to keep it.
    virtual std::optional<QByteArray> EditReport() = 0;
    virtual void ShowReport() = 0;
    virtual void PrintReport() = 0;
    /// `AType` names the format; an empty or unknown one gives PDF.
    virtual void SaveReport(QIODevice& AStream, const QString& AType) = 0;
    /// Reads the file as running it would, without running it: throws an Error that says what is wrong.
    virtual void CheckTemplate(const QByteArray& AData) const = 0;

    // For the file dialogs, of template files and of what they produce.
    virtual QString TemplateFilter() const = 0;
    virtual QString TemplateDefaultExt() const = 0;
    virtual QString SaveFilter() const = 0;
    virtual QString SaveDefaultExt() const = 0;

protected:
    TReportTemplateItem& FItem;
};

/// The kinds by the names that are stored with the templates.
class TReportTemplateTypes
{
public:
    /// The class has its name as the constant TemplateType, and what users see of it as Caption(). The first
    /// registration of a name wins.
    template <class Kind>
    void RegisterReportTemplateClass()
    {
        FTemplates.try_emplace(
            Kind::TemplateType,
            Entry{[](TReportTemplateItem& Item) { return std::make_unique<Kind>(Item); }, Kind::Caption()});
    }

    template <class Kind>
    void UnRegisterReportTemplateClass()
    {
        FTemplates.erase(Kind::TemplateType);
    }

    /// Null for an unknown name.
    std::unique_ptr<TBaseReportTemplateItem> NewTemplete(const QString& AReportType, TReportTemplateItem& AItem) const;
    QStringList GetTemplateTypesList() const;
    /// What users see of a kind: the stored name is a key, not a word of theirs. An unknown name stands as it is.
    QString Caption(const QString& AReportType) const;

private:
    struct Entry
    {
        std::function<std::unique_ptr<TBaseReportTemplateItem>(TReportTemplateItem&)> Make;
        QString Caption;
    };

    std::map<QString, Entry> FTemplates;
};

TReportTemplateTypes& ReportTemplateTypes();

} // namespace quenley
