/*
 * Checks the tree of named text values that an engagement paper's document is filled from, and how
 * edited values travel back through it to the database. Tests build a TAuditDataTemplate, or call
 * CreateItemTemplateData, on a paper of the fixture's sample engagement, then read dotted paths
 * with valueAt and write them with setValueAt. Rows and marks are put in place before a tree is
 * built, and stored columns are queried after a write. The stub structs stand in for engagement
 * and item parts and count only in tests that register them. The last fixture repeats the round
 * trip under a member's server login.
 */
#include "core/modules/engagement_parts.h"
#include "engagement/common/audit_data_info.h"
#include "engagement_reports_fixture.h"
#include "platform/data/value_format.h"
#include "support/error_text.h"

namespace quenley::test {
namespace {

// Goes through formatValue, so expected dates follow the display format in force instead of one
// fixed spelling.
QString shortDate(const QDate& date)
{
    return formatValue(Value(date));
}

TEST_F(EngagementReports, SnapshotSectionsHoldTheEngagementTheClientTheFirmAndTheTeam)
{
    // A hundred bytes become 136 base64 characters, enough to need a second line (76 + 60), so the
    // wrapping checked below really takes place.
    db.execute("update ORGANISATIONS set ORGANISATION_LOGO = :LOGO where ORGANISATION_ID = :ID",
               {{"LOGO", QByteArray(100, 'L')}, {"ID", firm.id}});
    db.execute("update ORGANISATION_OFFICES set ADDRESS_EMAIL = 'leeds@harlowfinch.example' where OFFICE_ID = :ID",
               {{"ID", firm.headOffice}});
    const Value structure =
        insertRow(db, "NOM_AUDITEE_STRUCTURES", {{"STRUCTURE_CODE", "S1"}, {"STRUCTURE_NAME", "Head office units"}},
                  "STRUCTURE_ID");
    const Value processes = insertRow(db, "NOM_AUDITEE_PROCESSES",
                                      {{"PROCESSES_CODE", "P"}, {"PROCESSES_NAME", "Core processes"}}, "PROCESSES_ID");
    // The entity row carries the universe's ID, so the universe has to be inserted first.
    const Value universe = insertRow(db, "NOM_AUDIT_UNIVERSE", {{"UNIVERSE_CODE", "UNI"}}, "UNIVERSE_ID");
    const Value entity =
        insertRow(db, "NOM_AUDITED_ENTITIES",
                  {{"ENTITY_CODE", "E7"}, {"ENTITY_NAME", "Shipping"}, {"UNIVERSE_ID", universe}}, "ENTITY_ID");
    db.execute("update AUDIT_AUDITS set AUDITEE_STRUCTURE_ID = :S, AUDITEE_PROCESSES_ID = :P, AUDITED_ENTITY_ID = :E "
               "where AUDIT_ID = :A",
               {{"S", structure}, {"P", processes}, {"E", entity}, {"A", auditID}});
    // Built after all the updates, so the expectations do not depend on when the tree reads each
    // row.
    TAuditDataTemplate tree(paper("A1"));

    // Blank values are compared exactly and come in two forms: Audit.AuditDate, for example, reads
    // as a single space, while Audit.ContractParameters.Pricelist and Employee.ExpertEmail read as
    // an empty string.
    const std::vector<std::pair<QString, QString>> expected{
        {"Audit.Structures", "Head office units"},
        {"Audit.Processes", "Core processes"},
        {"Audit.EntityCode", "E7"},
        {"Audit.EntityName", "Shipping"},
        {"AuditID", QString::number(auditID)},
        {"ItemID", QString::number(paperID("A1"))},
        {"Audit.AuditName", "Statutory audit 2025"},
        {"Audit.AuditShif", "HL-25"},
        {"Audit.FinancialYear", "2025"},
        {"Audit.Period", "2025"},
        {"Audit.PeriodStart", shortDate({2025, 1, 1})},
        {"Audit.PeriodEnd", shortDate({2025, 12, 31})},
        {"Audit.AuditDate", " "},
        {"Audit.PreviousAuditor", " "},
        {"Audit.DisclosureRiskLevel", " "},
        {"Audit.AuditType", "Subsequent"},
        {"Audit.AccountingSettings", "6-column trial balance"},
        {"Audit.EngagementType", "Audit"},
        {"Audit.ApproachName", "Financial statement audit"},
        {"Audit.ContractParameters.PaymentType", "Unassigned"},
        {"Audit.ContractParameters.Pricelist", ""},
        {"Customer.ID", QString::number(clientID)},
        {"Customer.Name", "Hollin Ltd"},
        {"Customer.UIC", "204871123"},
        {"Customer.Bulstat", "204871123"},
        {"Customer.email", "office@hollin.example"},
        {"Customer.DateAdded", shortDate({2024, 3, 5})},
        {"Customer.Fax", " "},
        {"Customer.Town", " "},
        {"Organisation.Name", "Harlow & Finch"},
        {"Organisation.VatID", "GB284716305"},
        {"Organisation.Bulstat", "OC412870"},
        {"Organisation.RegistrationAddress", "14 Wharf Street"},
        {"Organisation.Address", "14 Wharf Street"},
        {"Organisation.Town", "Leeds"},
        {"Organisation.Representative", "Margaret Harlow"},
        {"Organisation.Tel", "0113 496 0210"},
        {"Organisation.email", "leeds@harlowfinch.example"},
        {"Organisation.Web", " "},
        {"Employee.ManagerName", "Daniel Okafor"},
        {"Employee.ManagerInitials", "DO"},
        {"Employee.ManagerEmail", "daniel@harlowfinch.example"},
        {"Employee.PartnerName", "Margaret Harlow"},
        {"Employee.PartnerInitials", "MH"},
        {"Employee.LeaderDiploma", " "},
        {"Employee.ExpertName", " "},
        {"Employee.ExpertQualification", " "},
        {"Employee.ExpertEmail", ""},
    };
    // EXPECT_EQ carries on after a mismatch, so one run reports every wrong path by name.
    for (const auto& [path, value] : expected)
        EXPECT_EQ(valueAt(tree, path), value) << path.toStdString();

    // Not const, because remove() below edits the string in place. The line length has to be
    // checked before that, while the breaks are still there.
    QString logo = valueAt(tree, "Organisation.Logo");
    EXPECT_EQ(logo.section("\r\n", 0, 0).size(), 76) << "the logo is in lines of 76 characters";
    EXPECT_EQ(QByteArray::fromBase64(logo.remove("\r\n").toLatin1()), QByteArray(100, 'L'));
    // Looked up instead of written out, since the sample does not name the administrator here.
    // Requiring a null last name makes the first name alone the full expected text.
    const QString leader = db.scalar("select EMPLOYEE_FIRSTNAME from EMPLOYEE where EMPLOYEE_LASTNAME is null and "
                                     "EMPLOYEE_ID = (select EMPLOYEE_ID from EMPLOYEE_CHECK_ADMIN_ACCOUNT)")
                               .toString();
    // Stops the test when the query finds nobody; otherwise the two comparisons below would be
    // made against an empty name.
    ASSERT_FALSE(leader.isEmpty());
    EXPECT_EQ(valueAt(tree, "Employee.LeadName"), leader);
    EXPECT_EQ(valueAt(tree, "Employee.Name"), leader) << "the administrator is the current user";
    // This test registers no IAuditDataGlobalParameters, so the Materiality node is expected to
    // have no members. The test that registers one reads values under the same node.
    EXPECT_FALSE(reflect::Properties(tree.Audit())["Materiality"].members()) << "no feature keeps a materiality here";
}

TEST_F(EngagementReports, TheDocumentSectionNamesWhoSignedThePaperOffAndWhen)
{
    // With a middle name the partner reads as "Margaret Ann Harlow", while her initials are still
    // expected to be "MH".
    db.execute("update EMPLOYEE set EMPLOYEE_MIDDLENAME = 'Ann' where EMPLOYEE_ID = :ID", {{"ID", staff.partner}});
    mark("A1", "COMPLETED", staff.assistant, QDateTime(QDate(2026, 2, 3), QTime(9, 30)));
    // The CHECKED mark fills the Controller fields, although the manager gave it. The Manager
    // fields belong to a sign-off not made here and stay at a single space.
    mark("A1", "CHECKED", staff.manager, QDateTime(QDate(2026, 2, 10), QTime(11, 0)));
    mark("A1", "CHECKED_BY_PARTNER", staff.partner, QDateTime(QDate(2026, 2, 20), QTime(16, 0)));
    TAuditDataTemplate tree(paper("A1"));

    // Names under Document end in a space ("Priya Nair "), while Employee.ExpertName and
    // Employee.PartnerName do not. Whoever completed the paper also appears as the expert; in the
    // test above, where nobody has signed, those fields are blank.
    const std::vector<std::pair<QString, QString>> expected{
        {"Document.Name", "A1 Client acceptance"},
        {"Document.Shif", "A1"},
        {"Document.Title", "Client acceptance"},
        {"Document.DateCreate", shortDate({2026, 2, 3})},
        {"Document.InitialsCreator", "PN"},
        {"Document.CreatorName", "Priya Nair "},
        {"Document.CreatorPosition", "Audit assistant"},
        {"Document.DateCheck", shortDate({2026, 2, 10})},
        {"Document.InitialsController", "DO"},
        {"Document.ControllerName", "Daniel Okafor "},
        {"Document.ControllerPosition", "Audit manager"},
        {"Document.DateManagerCheck", " "},
        {"Document.ManagerName", " "},
        {"Document.InitialsManager", " "},
        {"Document.ManagerPosition", " "},
        {"Document.DatePartnerCheck", shortDate({2026, 2, 20})},
        {"Document.PartnerName", "Margaret Ann Harlow "},
        {"Document.InitialsPartner", "MH"},
        {"Document.PartnerPosition", "Partner"},
        {"Document.Header", ""},
        {"Document.Footer", ""},
        {"Document.InherentRiskLevel", " "},
        {"Document.ControlRiskLevel", " "},
        {"Document.InfoError", " "},
        {"Document.ValueError", ""},
        {"Document.RiskScore", "0"},
        {"Document.RiskLevel", "Undefined"},
        {"Employee.ExpertName", "Priya Nair"},
        {"Employee.ExpertQualification", "Trainee "},
        {"Employee.ExpertEmail", "priya@harlowfinch.example "},
        {"Employee.PartnerName", "Margaret Ann Harlow"},
    };
    for (const auto& [path, value] : expected)
        EXPECT_EQ(valueAt(tree, path), value) << path.toStdString();
}

TEST_F(EngagementReports, AnEditedDocumentWritesBackWhatChangedInIt)
{
    // Reads the column straight from the database, bypassing the tree, and always for paper A1.
    // Table and column names cannot be bound as parameters, so they are pasted into the SQL; pass
    // fixed names only.
    const auto stored = [&](const QString& table, const QString& column) {
        return db.scalar(QString("select %1 from %2 where ITEM_ID = :I").arg(column, table), {{"I", paperID("A1")}});
    };
    // One stored conclusion shows under two names, Conclusion and Ascertainments.
    TAuditDataInfo(paper("A1")).Conclusion().SetValue("Cash agrees");
    TAuditDataTemplate tree(paper("A1"));
    EXPECT_EQ(valueAt(tree, "Document.Conclusion"), "Cash agrees");
    EXPECT_EQ(valueAt(tree, "Document.Ascertainments"), "Cash agrees");
    EXPECT_EQ(valueAt(tree, "Document.Note"), " ");

    // A colleague changes the findings while the document is out: the document, unchanged, leaves them be.
    db.execute("update AD_DOCUMENT_CONCLUSIONS set DOCUMENT_CONCLUSION = 'Revised' where ITEM_ID = :I",
               {{"I", paperID("A1")}});
    // The padding is trimmed before comparing, and the comparison is with the text the tree read,
    // not with the row as it is now. "Cash agrees" therefore counts as unchanged and "Revised"
    // survives; a comparison with the row would have overwritten it.
    setValueAt(tree, "Document.Conclusion", "  Cash agrees  ");
    EXPECT_EQ(stored("AD_DOCUMENT_CONCLUSIONS", "DOCUMENT_CONCLUSION"), "Revised");
    // This text differs from what the tree read, so it is written, trimmed, over the colleague's
    // "Revised".
    setValueAt(tree, "Document.Conclusion", " Cash agrees, with one exception ");
    EXPECT_EQ(stored("AD_DOCUMENT_CONCLUSIONS", "DOCUMENT_CONCLUSION"), "Cash agrees, with one exception");

    setValueAt(tree, "Document.Note", " Seen the ledger ");
    EXPECT_EQ(stored("AD_DOCUMENT_NOTES", "DOCUMENT_NOTE"), "Seen the ledger");
    // A blank note reads as one space, so a space coming back has to mean empty rather than be
    // stored as it is.
    setValueAt(tree, "Document.Note", " ");
    EXPECT_EQ(stored("AD_DOCUMENT_NOTES", "DOCUMENT_NOTE").toString(), "") << "a space stores an empty note";
    setValueAt(tree, "Document.TeamQuestions", "Who signed the letter?");
    EXPECT_EQ(stored("AD_DOCUMENT_TEAM_QUESTIONS", "QUESTIONS"), "Who signed the letter?");
    // The number sits on the item's own row, not in a text table with a row per item, so it is
    // checked both through the paper and in that row.
    setValueAt(tree, "Document.Number", " 7/2025 ");
    EXPECT_EQ(paper("A1").Number(), "7/2025");
    EXPECT_EQ(db.scalar("select DOCUMENT_NUMBER from AD_AUDIT_STEP_ITEMS where ITEM_ID = :I", {{"I", paperID("A1")}}),
              "7/2025");

    // A second tree hands its texts to the first paper's, but neither its procedures nor its findings' second name.
    TAuditDataTemplate other(paper("A2"));
    // These writes land in A2's rows. The checks after Assign use stored, which is bound to A1, so
    // they can pass only if the texts were copied across.
    setValueAt(other, "Document.Conclusion", "From the letter");
    setValueAt(other, "Document.Procedures", "Read it");
    setValueAt(other, "Document.MoreInfo", "Signed copy");
    // Writes to the database at once: the rows are queried next without any separate save.
    tree.Assign(other);
    EXPECT_EQ(stored("AD_DOCUMENT_CONCLUSIONS", "DOCUMENT_CONCLUSION"), "From the letter");
    EXPECT_EQ(stored("AD_DOCUMENT_MORE_INFO", "DOCUMENT_MORE_INFO"), "Signed copy");
    EXPECT_EQ(stored("AD_DOCUMENT_PROCEDURES", "DOCUMENT_PROCEDURES").toString(), "");
}

TEST_F(EngagementReports, AdjustmentsAreWrittenOutAsOneText)
{
    TAuditDataTemplate tree(paper("B11"));
    // Fixed puts "Adjusted error" on the line under the type. The reclassification below leaves it
    // unset, and that line stays empty.
    TAuditDataAdjustment misstatement{.AdjustmentType = adtMisstatement,
                                      .Fixed = true,
                                      .Note = "Cut-off",
                                      .FinancialResult = Decimal("-1200.50"),
                                      .TaxResult = Decimal(240)};
    // An amount is labelled by its column: TO for turnover, CB for closing and OB for opening
    // balance, then Dr or Cr. Trailing zeros are dropped, so 1200.50 and 1200.5 both print as
    // 1200.5.
    misstatement.Entries = {{.AccountShif = "411", .TurnoverDebit = Decimal("1200.50")},
                            {.AccountShif = "702", .ClosingCredit = Decimal("1200.5")}};
    TAuditDataAdjustment reclassification{.AdjustmentType = adtReclassification};
    // Account 501 has no amount and so gets no line break either, which is why 503 follows it
    // directly in the expected text. With no note or results set, those lines are left out as
    // well.
    reclassification.Entries = {{.AccountShif = "501"}, {.AccountShif = "503", .OpeningDebit = Decimal(3)}};
    tree.Document().SetNumErrors({misstatement, reclassification});

    // The expected text marks each decimal point with #, which occurs nowhere else in it, and then
    // swaps in the configured point or, when none is set, the locale's.
    const QString point = displayFormats().decimalPoint.value_or(QLocale().decimalPoint());
    EXPECT_EQ(valueAt(tree, "Document.ValueError"),
              QString("Misstatement\r\nAdjusted error\r\n"
                      "Account:411 TO Dr:1200#5\r\n"
                      "Account:702 CB Cr:1200#5\r\n\r\n"
                      " Note:Cut-off\r\n Financial effect:-1200#5\r\n Tax effect:240\r\n\r\n\r\n"
                      "Reclassification\r\n\r\n"
                      "Account:501Account:503 OB Dr:3\r\n\r\n\r\n")
                  .replace('#', point));
}

/// What the risk assessment and the engagement parameters would keep.
struct Materiality : IAuditDataGlobalParamMateriality
{
    // Only the names added here can be reached as paths under Audit.Materiality. The first lambda
    // captures this and reads value when called, so it must not be called after the object is
    // gone.
    void describe(reflect::Properties& p) override
    {
        p.add("Value", [this] { return value; });
        p.add("ImplementationPercent", [] { return 75; });
    }
    qint64 Value() override { return value; }
    qint64 PrevValue() override { return 0; }
    QString Reason() override { return {}; }
    QString BasedOn() override { return {}; }
    int ImplementationPercent() override { return 75; }
    qint64 ImplementationMateriality() override { return 0; }
    Decimal BasedOnPercent() override { return {}; }
    Decimal MaterialMisstatements() override { return {}; }
    QString SignifficantDisclosures() override { return {}; }
    bool Edit() override { return false; }
    void Print() override {}
    void Unload() override {}

    qint64 value = 0;
};

// Builds a Materiality on the first request and hands out the same one until Unload drops it. Each
// new one carries the next thousand, so a test can tell a fresh read (2000) from a kept one
// (1000).
struct GlobalParameters : IAuditDataGlobalParameters
{
    explicit GlobalParameters(IAuditDataMethod&) {}
    void EditMateriality() override {}
    void ShowFinancialIndicators() override {}
    IAuditDataGlobalParamMateriality& Materiality() override
    {
        if (!materiality) {
            // The struct keyword is needed because, inside this class, the plain name Materiality
            // finds the member function and not the type.
            materiality = std::make_unique<struct Materiality>();
            materiality->value = ++reads * 1000;
        }
        return *materiality;
    }
    // References handed out by Materiality() are invalid from here on.
    void Unload() override { materiality.reset(); }
    void SaveToAuditArchive(IAuditDataArchiveSettings&) override {}

    std::unique_ptr<struct Materiality> materiality;
    // Shared by all instances and never reset, so the 1000 and 2000 expected below hold only while
    // nothing else in the process has built a Materiality first.
    inline static int reads = 0;
};

// The level and its name switch at the same score, 15: a score of 8 gives Low and 16 gives High.
// Change both methods together.
struct ScoreLevels : IAuditDataRiskScoreMatrix
{
    TRiskScore GetRiskLevel(int score) const override { return score >= 15 ? rsHigh : rsLow; }
    QString GetRiskScoreName(int score) const override { return score >= 15 ? "High" : "Low"; }
    QColor GetRiskScoreColor(int) const override { return {}; }
};

// Offers just the score matrix. The other getters throw, so a tree that starts to use one of them
// fails with a message that names it. The matrix is a member, so its reference lasts as long as
// this object.
struct Risks : IAuditDataRisks
{
    explicit Risks(IAuditDataMethod&) {}
    IAuditDataRiskRegister& GetRiskRegister() override { throw Error("no register"); }
    IAuditDataControlActions& GetControlActions() override { throw Error("no control activities"); }
    IAuditDataRiskList& GetRiskItems() override { throw Error("no lines"); }
    IAuditDataRiskMatrix& GetRiskMatrix() override { throw Error("no matrix"); }
    const IAuditDataRiskScoreMatrix& GetRiskScoreMatrix() override { return levels; }
    IAuditDataRiskList& GetRiskAssertions() override { throw Error("no assertions"); }
    IAuditDataControlActionsAssessment& GetControlActionsAssessment() override { throw Error("no assessment"); }
    bool MayChange() override { return false; }
    void CheckMayChange() override { throw Error("no change"); }
    void SaveToAuditArchive(IAuditDataArchiveSettings&) override {}
    ScoreLevels levels;
};

// The two scores lie on either side of the threshold of 15 in ScoreLevels, so the level and the
// maximum level come out different.
struct IdentifiedRisks : IAuditDataItemIdentifiedRisks
{
    explicit IdentifiedRisks(IAuditDataItem&) {}
    int RiskScore() override { return 8; }
    int MaxRiskScore() override { return 16; }
    void Edit() override {}
};

struct Errors : IAuditDataErrors
{
    explicit Errors(IAuditDataItem&) {}
    std::vector<TAuditDataAdjustment> Adjustments() override
    {
        // With no entries, no results and Fixed unset, only the type, an empty line and the note
        // are left to print.
        return {{.AdjustmentType = adtElimination, .Note = "Group"}};
    }
    QString InfoErrorText() override { return text; }
    // Kept only in this object, so a later read sees the new text only if it reaches the same
    // part.
    void SetInfoErrorText(const QString& value) override { text = value; }
    void Edit() override {}
    QString text = "Rounding";
};

TEST_F(EngagementReports, OtherFeaturesAddTheMaterialityTheRisksAndTheErrors)
{
    // The first two stubs are constructed from an IAuditDataMethod and the other two from an
    // IAuditDataItem, which decides the function that registers them. Registration comes before
    // the first tree is made.
    RegisterEngagementPart<IAuditDataGlobalParameters, GlobalParameters>();
    RegisterEngagementPart<IAuditDataRisks, Risks>();
    RegisterItemPart<IAuditDataItemIdentifiedRisks, IdentifiedRisks>();
    RegisterItemPart<IAuditDataErrors, Errors>();
    {
        // The braces free this tree before the next one is made. A Materiality that outlived it
        // would still answer 1000 at the end of the test.
        const std::unique_ptr<reflect::Object> tree = CreateItemTemplateData(paper("B11"));
        EXPECT_EQ(valueAt(*tree, "Audit.Materiality.Value"), "1000");
        EXPECT_EQ(valueAt(*tree, "Audit.Materiality.ImplementationPercent"), "75");
        EXPECT_EQ(valueAt(*tree, "Document.RiskScore"), "8");
        EXPECT_EQ(valueAt(*tree, "Document.RiskLevel"), "Low");
        EXPECT_EQ(valueAt(*tree, "Document.MaxRiskLevel"), "High");
        EXPECT_EQ(valueAt(*tree, "Document.InfoError"), "Rounding");
        EXPECT_EQ(valueAt(*tree, "Document.ValueError"), "Elimination\r\n\r\n Note:Group\r\n\r\n\r\n");
        // The value is trimmed on its way to the part. Asking for the paper again must lead to the
        // same Errors object, as a new one would say "Rounding".
        setValueAt(*tree, "Document.InfoError", " Fixed rounding ");
        EXPECT_EQ(paper("B11").Part<IAuditDataErrors>().InfoErrorText(), "Fixed rounding");
    }
    const std::unique_ptr<reflect::Object> next = CreateItemTemplateData(paper("B11"));
    EXPECT_EQ(valueAt(*next, "Audit.Materiality.Value"), "2000") << "freeing a tree lets the next read afresh";
}

/// The engagement's common data with a team leader who lacks a column.
class StrippedCommonData : public TAuditDataCommonDatasets
{
public:
    using TAuditDataCommonDatasets::TAuditDataCommonDatasets;

    // Created on the first call and kept, with the three name columns, no SIGN_INITIALS and no
    // rows.
    DataSet& TeamLeader() override
    {
        if (!leader.isOpen())
            leader.createTable({Field{"EMPLOYEE_FIRSTNAME", FieldType::String, 40},
                                Field{"EMPLOYEE_MIDDLENAME", FieldType::String, 40},
                                Field{"EMPLOYEE_LASTNAME", FieldType::String, 40}});
        return leader;
    }

    DataSet leader;
};

TEST_F(EngagementReports, ACommonColumnThatIsMissingIsAClearErrorAndNothingIsMade)
{
    RegisterEngagementPart<IAuditDataCommonDatasets, StrippedCommonData>();
    // The lambda builds the tree without reading a path, so the error has to come from
    // construction itself and not from a later lookup.
    EXPECT_EQ(errorOf([&] { TAuditDataTemplate tree(paper("A1")); }), "Field \"SIGN_INITIALS\" not found.");
    EXPECT_EQ(errorOf([&] { CreateItemTemplateData(paper("A1")); }), "Field \"SIGN_INITIALS\" not found.");
}

/// On the server a member reads the merge data under a login of her own.
class MergeFieldsOnServer : public EngagementReports
{
protected:
    // Selects the server variant of the test services, which allows a second user and a restart
    // under that login.
    MergeFieldsOnServer() : EngagementReports(TestServices::Server) {}
};

TEST_F(MergeFieldsOnServer, AMemberOfTheTeamFillsAndReadsBackHerPaper)
{
    // Everything up to the restart prepares the member: her account, team membership, step rights,
    // initials and sign-off.
    const qint64 member = services.addUser("MEMBER", {{"Audits", aclWrite}, {"AuditEdit", aclWrite}});
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", auditID}, {"E", member}});
    db.execute("execute procedure SET_ACL_STEP((select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A), :A, :E, "
               "3, 1, 1)",
               {{"A", auditID}, {"E", member}});
    // Matches on EMPLOYEE_ID, so it works whether or not the member already has a row.
    db.execute("update or insert into VIEW_EMPLOYEE_AUDIT (EMPLOYEE_ID, SIGN_INITIALS, EMPLOYEE_QUALIFICATION) "
               "values (:E, 'MB', 'Auditor') matching (EMPLOYEE_ID)",
               {{"E", member}});
    mark("B11", "COMPLETED", member, QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    // From here on the services run under the member's login, so the tree has to be built after
    // this line for the test to prove anything about her access.
    services.restart("MEMBER");

    TAuditDataTemplate tree(paper("B11"));
    // Her own initials, the manager's and the client's name come from different sections, so her
    // login must be able to read beyond her own record.
    EXPECT_EQ(valueAt(tree, "Employee.Initials"), "MB");
    EXPECT_EQ(valueAt(tree, "Employee.ManagerInitials"), "DO");
    EXPECT_EQ(valueAt(tree, "Employee.ExpertQualification"), "Auditor ");
    EXPECT_EQ(valueAt(tree, "Document.InitialsCreator"), "MB");
    EXPECT_EQ(valueAt(tree, "Customer.Name"), "Hollin Ltd");
    // Writing is tested under the same login, and the row is then queried to show that the text
    // arrived.
    setValueAt(tree, "Document.Conclusion", "Bank balances agree");
    EXPECT_EQ(db.scalar("select DOCUMENT_CONCLUSION from AD_DOCUMENT_CONCLUSIONS where ITEM_ID = :I",
                        {{"I", paperID("B11")}}),
              "Bank balances agree");
}

} // namespace
} // namespace quenley::test
