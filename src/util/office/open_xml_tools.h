#pragma once

#include "platform/office/package/office_package.h"

#include <QCoreApplication>

// Changes to closed Office Open XML files. They need no office, and leave all the rest of a file as it is.

namespace quenley {

class TWordXMLPartTools
{
public:
    /// Empty when the file has no custom XML part in the namespace.
    static QString ReadXmlPart(const QString& fileName, const QString& namespaceUri);
    /// Replaces or adds the part, and saves the file. Bound content controls show it when the file is next opened.
    static void WriteXmlPart(const QString& fileName, const QString& xml, const QString& namespaceUri);
};

/// The named cells of an XLSX workbook. Names are compared without regard to case; a name of several cells stands for
/// the first, and one that stands for no cell is an error.
class TXLSXDocument
{
    Q_DECLARE_TR_FUNCTIONS(TXLSXDocument)

public:
    void Open(const QString& fileName);
    void OpenBytes(const QByteArray& content) { FPackage = OfficePackage(content); }
    void Save(const QString& fileName) const;
    QByteArray Bytes() const { return FPackage.toBytes(); }

    QStringList DefinedNames();
    /// Numbers are in invariant form. A formula gives the result that was stored with it.
    QString GetValue(const QString& name);
    /// Formulas that depend on the cell are calculated when the workbook is next opened.
    void SetValue(const QString& name, const QString& value, bool keepFormula = true);

private:
    OfficePackage FPackage;
};

} // namespace quenley
