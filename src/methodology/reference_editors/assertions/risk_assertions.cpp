/*
 * Holds the management assertions as rows of ID, code and name, offers them in a standard
 * code-and-name editor, and carries them to and from XML. An import passes every element through
 * New, the one place here that appends a row, and both XML methods call Load before they use the
 * rows.
 */
#include "methodology/reference_editors/assertions/risk_assertions.h"

#include "methodology/reference_editors/shape/reference_list_editor.h"
#include "methodology/xml/classifiers.h"

namespace quenley {
namespace {

const Sql kAssertions{"select ASSERTION_ID, ASSERTION_CODE, ASSERTION_NAME from %tm%AUDIT_RISK_ASSERTIONS "
                      "where %root% = :ROOT_ID order by ASSERTION_CODE",
                      BothModes()};
constexpr char kGenerator[] = "GEN_AUDIT_RISK_ASSERTIONS_ID";

// Adds no behaviour of its own: the base editor is told which dataset to show and which two
// columns hold the code and the name.
class TAuditStructRiskAssertionsForm : public TCodeNameListEditor
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructRiskAssertionsForm)

public:
    explicit TAuditStructRiskAssertionsForm(TRiskAssertions& list)
        : TCodeNameListEditor(
              list, list.Data().Assertions, {"ASSERTION_CODE", "ASSERTION_NAME"},
              {.Caption = tr("Management assertions"), .Icon = "check", .HelpContext = 302210, .Size = {80, 24}})
    {
    }
};

} // namespace

TAuditStructRiskAssertionsDM::TAuditStructRiskAssertionsDM(TMethodStore& store) : TReferenceListDM(store)
{
    // Code and name are both required, while the hidden ID is read-only for the user and is
    // supplied by New or the generator.
    Assertions.define(OwnTable(kAssertions, "AUDIT_RISK_ASSERTIONS", "ASSERTION_ID", kGenerator),
                      {Field{"ASSERTION_ID", tr("ID")}.readOnly().hidden(),
                       Field{"ASSERTION_CODE", tr("Code")}.required(), Field{"ASSERTION_NAME", tr("Name")}.required()});
    NameRowsInErrors(Assertions,
                     QT_TRANSLATE_NOOP("TAuditReferenceList",
                                       "Error while %1 assertion:\n  ID: %2\n  Code: %3\n  Name: %4\n\nException: %5"),
                     "ASSERTION_ID", "ASSERTION_CODE", "ASSERTION_NAME");
}

qint64 TRiskAssertions::New(const QString& code, const QString& name, qint64 id)
{
    // Only a negative ID is replaced; zero is stored as given.
    if (id < 0)
        id = Store().NextID(kGenerator);
    Data().Assertions.append({{"ASSERTION_ID", id}, {"ASSERTION_CODE", code}, {"ASSERTION_NAME", name}});
    return id;
}

void TRiskAssertions::SaveToXMLDocument(const xml::Document& document)
{
    Load();
    const TXMLBRMPAssertionsType elements = GetAssertions(document);
    for (const Row& row : Data().Assertions.rows()) {
        const TXMLBRMPAssertionType element = elements.Add();
        element.ID = row["ASSERTION_ID"].toInt64();
        element.Code = row.text("ASSERTION_CODE");
        element.Name = row.text("ASSERTION_NAME");
    }
}

void TRiskAssertions::LoadFromXMLDocument(const xml::Document& document, TImportContext& import)
{
    Load();
    const TXMLBRMPAssertionsType elements = GetAssertions(document);
    // ImportedID settles the row's ID from the document's ID, the assertions' map and the import's
    // settings. New then stores that ID, drawing on the generator itself only if it is negative.
    for (const TXMLBRMPAssertionType& element : elements.All())
        New(element.Code(), element.Name(), ImportedID(element.ID(), &import.NomIDs.Assertions, import, kGenerator));
    // An empty document adds no rows, so no change is announced.
    if (elements.Count() > 0)
        DoChange();
}

std::unique_ptr<TVelTemplateBaseForm> TRiskAssertions::CreateEditor()
{
    return std::make_unique<TInstance<TAuditStructRiskAssertionsForm>>(*this);
}

} // namespace quenley
