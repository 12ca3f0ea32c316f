#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QIODevice;

namespace quenley {

namespace report {
class Source;
}
class TBaseReportTemplateItem;
class TReportTemplate;

/// One template of a report type: built in, stored in the database, or new.
class TReportTemplateItem
{
public:
    static constexpr qint64 NotStored = -1;

    /// A new, empty template.
    explicit TReportTemplateItem(TReportTemplate& AOwner) : FOwner(AOwner) {}
    TReportTemplateItem(TReportTemplate& AOwner, qint64 AID, QString AName, QString ATemplateType, bool AHasTemplate,
                        bool AIsSystem = false, QString ASystemID = {});

    TReportTemplate& Owner() const { return FOwner; }
    /// Of a built-in template, -1 for the first of its type, -2 for the second and so on.
    qint64 ID() const { return FID; }
    bool IsSystem() const { return FIsSystem; }
    /// The key of a built-in template, or the temporary one of a template that is not stored yet.
    const QString& SystemID() const { return FSystemID; }
    void SetSystemID(const QString& Value) { FSystemID = Value; }
    /// What a default remembers it by.
    QString Key() const { return FSystemID.isEmpty() ? QString::number(FID) : FSystemID; }

    const QString& Name() const { return FName; }
    void SetName(const QString& Value) { FChanged |= std::exchange(FName, Value) != Value; }
    /// The name of its kind.
    const QString& TemplateType() const { return FTemplateType; }
    void SetTemplateType(const QString& Value) { FChanged |= std::exchange(FTemplateType, Value) != Value; }
    bool HasTemplate() const { return FHasTemplate; }
    bool Changed() const { return FChanged; }

    // These do nothing when the kind is not registered. `AType` is "rtf", "rtfbr", "docx", "html", "html5", "odt",
    // "xls", "xlsx", "ods", "pptx" or "png"; anything else gives PDF.
    void Preview();
    void Print();
    void Edit();
    void SaveToFile(const QString& AFileName, const QString& AType = {});
    void SaveToStream(QIODevice& AStream, const QString& AType = {});
    /// Null when the kind is not registered.
    std::unique_ptr<TBaseReportTemplateItem> NewKind();

    /// The template file. It is read anew each time, and kept only from a change until that is stored.
    QByteArray TemplateData() const;
    /// The same, a built-in template completed from `Sources`, which name the data sets by their identifiers: what
    /// completing it opens is theirs to close, so that a run that holds them reads no query a second time.
    QByteArray TemplateDataFrom(const QList<report::Source*>& Sources) const;
    void SetTemplateData(const QByteArray& Data);
    /// Does nothing when the file does not exist. A file that the kind cannot run is refused with an Error that
    /// says why, and the template stays as it was.
    void LoadTemplateFromFile(const QString& AFileName);
    void SaveTemplateToFile(const QString& AFileName) const;

private:
    friend class TReportTemplate;

    TReportTemplate& FOwner;
    qint64 FID = NotStored;
    QString FName;
    QString FTemplateType;
    bool FHasTemplate = false;
    bool FIsSystem = false;
    QString FSystemID;
    bool FChanged = true;
    std::optional<QByteArray> FData;
};

} // namespace quenley
