#pragma once

#include "core/modules/engagement_archive.h"
#include "platform/office/conversion.h"

#include <QCoreApplication>

#include <map>
#include <memory>
#include <set>

namespace quenley {

class TAuditDataSavedItems : public IAuditDataSavedItems
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataSavedItems)

public:
    xml::Element GetItem(qint64 id) const override;
    void SetItem(qint64 id, const xml::Element& element) override;
    void Add(qint64 id, const xml::Element& element) override;
    bool Contains(qint64 id) const override { return FItems.contains(id); }
    void Clear() override { FItems.clear(); }

private:
    std::map<qint64, xml::Element> FItems;
};

/// One row of the viewer's file table. The values are held as they stand between the quotes of a script string.
class TAuditDataArchiveFileItem
{
public:
    TAuditDataArchiveFileItem(QString code, QString name, QString type, QString description);

    /// A path that the row holds already keeps its first type.
    void AddFile(const QString& type, const QString& name);
    /// The row as a script array: code, name, kind, description and the files.
    QString ToString() const;

private:
    QString FCode, FName, FType, FDescription;
    std::vector<std::pair<QString, QString>> FFiles; ///< Path and type, in the order they came.
};

/// The settings of one engagement-file run; the driver makes one for the run and frees it at the end.
class TAuditDataArchiveSettings : public IAuditDataArchiveSettings
{
public:
    TAuditDataArchiveSettings();
    ~TAuditDataArchiveSettings() override;

    QString DestFolder() const override { return FDestFolder; }
    /// Keeps the folder with a "/" at its end.
    void SetDestFolder(const QString& folder);
    bool SaveFileAsPDF() const override { return FSaveFileAsPDF; }
    void SetSaveFileAsPDF(bool on) { FSaveFileAsPDF = on; }
    /// Writers turn their XML into HTML pages, for the web viewer, instead of leaving the XML; on at first.
    bool CreateHTMLFiles() const override { return FCreateHTMLFiles; }
    void SetCreateHTMLFiles(bool on) { FCreateHTMLFiles = on; }
    /// The viewer's template that the run's dialog chose.
    QString TemplateName() const { return FTemplateName; }
    void SetTemplateName(const QString& name) { FTemplateName = name; }
    IAuditDataSavedItems& SavedItems() { return FSavedItems; }
    /// The steps document that sections and papers append to.
    xml::Document StepsDoc() const { return FStepsDoc; }

    void AddFile(const QString& fileID, const QString& shif, const QString& name, const QString& type,
                 const QString& file, const QString& fileType, const QString& description) override;
    void AddWarning(const QString& text) override { FWarnings.append(text); }
    /// True the first time the run asks for a paper, so that the run reads each paper once.
    bool FirstReading(qint64 itemID) { return FRead.insert(itemID).second; }
    QStringList Warnings() const { return FWarnings; }
    /// Has a text document converted to a PDF file beside the rest of the run, by office hosts of the run's own.
    /// FinishConversions() waits for them; a conversion that failed tells `failed` why then.
    void ConvertToPdf(const QByteArray& content, OfficeFormat from, const QString& pdfPath,
                      std::function<void(const QString& error)> failed);
    /// Writes what ConvertToPdf was given. Raises WriteError for a file that the folder does not take.
    void FinishConversions();
    /// Takes an attribute off every element of the paper in the steps tree.
    void RemoveItemAttribute(qint64 itemID, const QString& name);
    /// The page style sheet of that name in the folder "items", compiled once for the run.
    const xml::Stylesheet& PageStylesheet(const QString& fileName);
    /// Writes the viewer's file list and steps tree into the folder "js".
    void SaveJSON();

    /// The steps document as the viewer reads it: each element an object of its attributes and children, a child
    /// whose tag repeats an array; every character outside ASCII escaped.
    static QByteArray StepsToJSON(const xml::Element& root);

private:
    QString FDestFolder;
    bool FSaveFileAsPDF = false;
    bool FCreateHTMLFiles = true;
    QString FTemplateName;
    TAuditDataSavedItems FSavedItems;
    xml::Document FStepsDoc;
    std::map<QString, std::unique_ptr<TAuditDataArchiveFileItem>> FFiles;
    QStringList FWarnings;
    std::set<qint64> FRead;
    std::map<QString, xml::Stylesheet> FStylesheets;
    std::unique_ptr<ConversionBatch> FConversions;
};

} // namespace quenley
