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
    /// The class has its name as the constant TemplateType. The first registration of a name wins.
    template <class Kind>
    void RegisterReportTemplateClass()
    {
        FTemplates.try_emplace(Kind::TemplateType,
                               [](TReportTemplateItem& Item) { return std::make_unique<Kind>(Item); });
    }

    template <class Kind>
    void UnRegisterReportTemplateClass()
    {
        FTemplates.erase(Kind::TemplateType);
    }

    /// Null for an unknown name.
    std::unique_ptr<TBaseReportTemplateItem> NewTemplete(const QString& AReportType, TReportTemplateItem& AItem) const;
    QStringList GetTemplateTypesList() const;

private:
    std::map<QString, std::function<std::unique_ptr<TBaseReportTemplateItem>(TReportTemplateItem&)>> FTemplates;
};

TReportTemplateTypes& ReportTemplateTypes();

} // namespace quenley
