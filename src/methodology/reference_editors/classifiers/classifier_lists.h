#pragma once

#include "methodology/reference_editors/shape/reference_list.h"
#include "methodology/xml/classifiers.h"

// The sectors of the economy and the engagement types: flat lists of a code, a name and a description, by which an
// engagement is classified and activation rules choose items.

namespace quenley {

/// What tells one of the two lists from the other.
struct TClassifierKind
{
    QString Prefix; ///< SECTOR or TYPE: its columns are <Prefix>_ID, _CODE, _NAME and _DESCRIPTION.
    const Sql& Select;
    const Sql& Insert;
    const Sql& Update;
    const Sql& Remove;
    const char* Generator;
    const char* ErrorMessage; ///< The verb, the ID, the code, the name and the server's message.
};

class TClassifierDM : public TReferenceListDM
{
    Q_DECLARE_TR_FUNCTIONS(TClassifierDM)

public:
    TClassifierDM(TMethodStore& store, const TClassifierKind& kind);

    DataSet& Rows = AddDataSet();

protected:
    /// An engagement's items follow its sector and types.
    void AfterApply() override;
};

class TClassifierList : public TAuditReferenceList
{
public:
    TClassifierList(TAuditMethod& method, const TClassifierKind& kind) : TAuditReferenceList(method), FKind(kind) {}

    TClassifierDM& Data() { return static_cast<TClassifierDM&>(BaseDM()); }
    const TClassifierKind& Kind() const { return FKind; }

    /// Appends a row; a negative ID takes the next of the generator. Returns its ID.
    qint64 New(const QString& code, const QString& name, const QString& description, qint64 id);

protected:
    std::unique_ptr<TReferenceListDM> CreateDM() override { return std::make_unique<TClassifierDM>(Store(), FKind); }
    void WriteRows(const TXMLCollection<TXMLBRMPClassifierType>& elements);
    void ReadRows(const TXMLCollection<TXMLBRMPClassifierType>& elements, TIDMap& map, const TImportContext& import);

private:
    const TClassifierKind& FKind;
};

class TAuditSectorType : public TClassifierList
{
    Q_DECLARE_TR_FUNCTIONS(TAuditSectorType)

public:
    explicit TAuditSectorType(TAuditMethod& method);

    QString GetName() const override { return tr("Sectors of the economy"); }
    void SaveToXMLDocument(const xml::Document& document) override;
    void LoadFromXMLDocument(const xml::Document& document, TImportContext& import) override;

protected:
    std::unique_ptr<TVelTemplateBaseForm> CreateEditor() override;
};

class TAuditAuditType : public TClassifierList
{
    Q_DECLARE_TR_FUNCTIONS(TAuditAuditType)

public:
    explicit TAuditAuditType(TAuditMethod& method);

    QString GetName() const override { return tr("Engagement types"); }
    void SaveToXMLDocument(const xml::Document& document) override;
    void LoadFromXMLDocument(const xml::Document& document, TImportContext& import) override;

protected:
    std::unique_ptr<TVelTemplateBaseForm> CreateEditor() override;
};

} // namespace quenley
