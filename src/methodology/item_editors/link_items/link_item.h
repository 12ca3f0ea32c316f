#pragma once

#include "methodology/model/tree/step_item.h"
#include "platform/system/process.h"

#include <QUrl>

namespace quenley {

/// A link item of a methodology, or of an engagement's copy of one: an address or a path that the desktop opens, or
/// the identifier of a document of the legal database.
class TAuditStructLink : public TBasicStepItem
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructLink)

public:
    explicit TAuditStructLink(const TStepItemPlace& place);

    const QString& URL() const { return FURL; }
    TItemLinkType LinkType() const { return FLinkType; }
    void SetURL(const QString& value) { Change(FURL, value); }
    void SetLinkType(TItemLinkType value) { Change(FLinkType, value); }

    bool Edit() override;
    /// The item points to the file.
    void TakeFile(const QString& path) override;

protected:
    void LoadDetails() override;
    void SaveDetails() override;
    void CopyDetails(TBasicStepItem& source, bool clone) override;
    void WriteDetails(const xml::Document& document) override;
    void ReadDetails(const xml::Document& document, TImportContext& import) override;

private:
    QString FURL;
    TItemLinkType FLinkType = iltShell;
};

/// How a link opens: an address for the desktop, or a program with its arguments.
struct TLinkTarget
{
    QUrl Url;
    Command Program;
};

/// Where the text of a link leads. A legal document's identifier goes into the web page's address percent-encoded, and
/// to the desktop program as one argument, so that no text can change the address or the command. Raises an error
/// when the setting that the way of opening needs is missing.
TLinkTarget LinkTargetOf(TItemLinkType type, const QString& text);

/// Opens what the text of a link leads to.
void OpenLink(TItemLinkType type, const QString& text);

/// The setting of the computer that holds the legal database's web host.
inline constexpr char kLegalDatabaseHostKey[] = "Services/LegalDatabase";

/// A placeholder for the engagement's reports: it has the common row only, and nothing to edit. Its document holds the
/// common part, so that it comes back from a package as it went.
class TAuditStructReport : public TBasicStepItem
{
public:
    explicit TAuditStructReport(const TStepItemPlace& place);

    bool Edit() override { return false; }
};

} // namespace quenley
