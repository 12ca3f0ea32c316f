#pragma once

#include "platform/report/model/shorthands.h"
#include "util/languages/interface_language.h"

namespace quenley {

/// The templates that are shipped for one report type, in one language. They are written once, with the house style's
/// parts and with their captions in all languages; docs/reports.md describes the files.
class TBuiltInTemplates
{
public:
    /// The prefix under which QDir knows the folders of the files.
    static constexpr auto SearchPath = "reports";

    struct TEntry
    {
        QString Key;
        QString Name;
        /// `default="print save"` makes it the default for printing, for saving, or both, where the database names
        /// none. Without it the first template is both.
        bool DefaultForPrint = false;
        bool DefaultForSave = false;
    };

    /// "Audit.Common" is in audit_common.xml. A type without a file takes that of its name without the last part, so
    /// that samples_table.xml serves every "Samples.Table.X". `Folder` names a sub-folder to read the file from in
    /// place of the shipped templates' own, such as the templates that the sample firm stores as the firm's: a file
    /// there is offered as no type's built-in template.
    explicit TBuiltInTemplates(const QString& ReportType, const QString& Language = CurrentLanguageCode(),
                               const QString& Folder = {});

    /// Empty for a type without a file, and for a language that no templates are shipped in.
    QList<TEntry> Index() const;
    /// The first template with that key, complete; for an unknown key an empty one.
    report::Node Load(const QString& Key, const report::FieldCatalog& Catalog = {}) const;
    /// What a new template starts as: the house style, a title and a page footer.
    report::Node Blank(const QString& Title) const;

    /// The captions of the type's file that lack a language.
    QStringList Untranslated() const;

private:
    QString Translated(const QString& Text) const;
    void ExpandParts(report::Node& Parent, int Depth = 0) const;
    report::Node Complete(report::Node Report, const report::FieldCatalog& Catalog) const;

    qsizetype FLanguage;
    report::Node FFile{"templates"};
    QList<report::Node> FStyles;
    QHash<QString, report::Node> FParts;
    QHash<QString, QStringList> FCaptions; ///< By their English.
};

} // namespace quenley
