/*
 * Checks the risk register and the control activities of a methodology, which meet in one link
 * table and can be linked from either side. Rows that a test takes for granted are inserted
 * straight into the tables. The test then works through an editor or an XML document, and reads
 * the outcome back with SQL that puts each record on one line. Several tests change the database
 * while an editor is open, to stand for a colleague's work. The last one repeats the edits and an
 * import in an engagement, where nothing may change.
 */
#include "list_fixture.h"
#include "methodology/reference_editors/control_actions/control_actions.h"
#include "methodology/reference_editors/risks/risks.h"
#include "platform/xml/xml.h"

namespace quenley::test {
namespace {

using enum TReferenceList;
using testing::HasSubstr;

// The add functions write past the lists and editors and return the new row's key. A test calls
// them before it opens the editor or loads the list that is to show the rows.
class RiskLists : public ListFixture
{
protected:
    qint64 addCategory(const QString& code, const QString& name)
    {
        return insertRow(db, "RISK_CATEGORIES", {{"CATEGORY_CODE", code}, {"CATEGORY_NAME", name}}, "CATEGORY_ID")
            .toInt64();
    }

    // A type belongs to one category, so the category has to be stored first and its key passed
    // in.
    qint64 addType(qint64 category, const QString& code, const QString& name)
    {
        return insertRow(db, "RISK_CATEGORY_TYPES",
                         {{"CATEGORY_ID", category}, {"TYPE_CODE", code}, {"TYPE_NAME", name}}, "TYPE_ID")
            .toInt64();
    }

    // Likelihood 2 and impact 4 are set here, while the category, type and flags are left to the
    // table.
    qint64 addStoredRisk(const QString& code, const QString& name)
    {
        return insertRow(db, "METHOD_RISK_REGISTER",
                         {{"STEP_ID", methodID},
                          {"RISK_CODE", code},
                          {"RISK_NAME", name},
                          {"RISK_LIKELIHOOD", 2},
                          {"RISK_IMPACT", 4}},
                         "RISK_ID")
            .toInt64();
    }

    qint64 addStoredControl(const QString& code, const QString& name)
    {
        return insertRow(db, "METHOD_CONTROL_ACTIONS",
                         {{"STEP_ID", methodID}, {"ACTION_CODE", code}, {"ACTION_NAME", name}}, "ACTION_ID")
            .toInt64();
    }

    // Both accessors ask the fixture for the list at each call, so after the method is reopened
    // they reach the new method's list and not the old one.
    TAuditStructRisks& risks() const { return list<TAuditStructRisks>(Risks); }
    TAuditStructControlActions& controls() const { return list<TAuditStructControlActions>(ControlActions); }

    // Reads the register as one line per risk, in the order of the names: code, name, the four
    // ratings as one group, score, the four flags as one group, category and type. In "3402 12
    // 0100" the likelihood is 3, the impact 4, the two CAI ratings 0 and 2, the score 3 x 4 = 12,
    // and the second flag marks a fraud risk. The left joins and '-' keep a risk without a code or
    // classification in the result. It does not filter by methodology.
    QStringList storedRisks() const
    {
        return db.rows("select coalesce(R.RISK_CODE, '-') || ' ' || R.RISK_NAME || ' ' || R.RISK_LIKELIHOOD || "
                       "R.RISK_IMPACT || R.RISK_LIKELIHOOD_CAI || R.RISK_IMPACT_CAI || ' ' || R.RISK_SCORE || ' ' || "
                       "R.IS_SIGNIFICANT || R.IS_FRAUD_RISK || R.AFFECT_STATEMENTS || R.AFFECT_MATERIALITY || ' ' || "
                       "coalesce(C.CATEGORY_NAME, '-') || ' ' || coalesce(T.TYPE_NAME, '-') "
                       "from METHOD_RISK_REGISTER R left join RISK_CATEGORIES C on C.CATEGORY_ID = R.RISK_CATEGORY "
                       "left join RISK_CATEGORY_TYPES T on T.TYPE_ID = R.RISK_TYPE order by R.RISK_NAME");
    }

    // Inner joins name both ends of a link, so a link appears here when its risk and its control
    // activity are both stored.
    QStringList storedLinks() const
    {
        return db.rows("select R.RISK_NAME || ' > ' || A.ACTION_NAME from METHOD_RISK_CONTROL_ACTIONS L "
                       "join METHOD_RISK_REGISTER R on R.RISK_ID = L.RISK_ID "
                       "join METHOD_CONTROL_ACTIONS A on A.ACTION_ID = L.ACTION_ID order by 1");
    }
};

// The order of the steps matters: the category is changed while a type is chosen, to show that the
// type is cleared and the offered types follow. The second edit then deletes and adds, but
// cancels. edit() tells the two endings apart by returning true after the save and false after the
// cancel.
TEST_F(RiskLists, RisksTypedInTheEditorAreStoredWithTheirClassificationAndControls)
{
    const qint64 fraud = addCategory("F", "Fraud");
    addType(fraud, "R", "Revenue");
    addType(addCategory("O", "Operational"), "P", "Process");
    addStoredControl("C1", "Management review");

    EXPECT_TRUE(edit(Risks, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgRisks");
        // R2 is given no ratings, so it shows what a new risk starts with. It is stored later with
        // zeros throughout and no classification.
        grid.append({{"RISK_CODE", "R2"}, {"RISK_NAME", "Stock miscounted"}});
        EXPECT_EQ(grid.rows({"RISK_NAME", "RISK_LIKELIHOOD", "RISK_IMPACT"}),
                  QStringList{"Stock miscounted|0 - Undefined|0 - Undefined"});
        grid.append({{"RISK_CODE", "R1"},
                     {"RISK_NAME", "Revenue overstated"},
                     {"RISK_LIKELIHOOD", "3 - Possible"},
                     {"RISK_IMPACT", "4 - Major"},
                     {"RISK_IMPACT_CAI", "2 - Minor"}});
        // The type goes with its category, and only its category's types are offered.
        ui.type(editor, "RISK_CATEGORY", "Fraud");
        // Reads the types from the list's own data set rather than from the drop-down, and again
        // at each call, because the set follows the category of the current risk.
        const auto offered = [&] {
            QStringList names;
            for (const Row& type : risks().Data().Types.rows())
                names << type.text("TYPE_NAME");
            return names;
        };
        EXPECT_EQ(offered(), QStringList{"Revenue"});
        ui.type(editor, "RISK_TYPE", "Revenue");
        // Revenue is a type of Fraud, so moving the risk to Operational has to empty the type.
        // Otherwise the risk would be stored with a type from another category.
        ui.type(editor, "RISK_CATEGORY", "Operational");
        EXPECT_EQ(ui.text(editor, "RISK_TYPE"), "");
        EXPECT_EQ(offered(), QStringList{"Process"});
        ui.type(editor, "RISK_CATEGORY", "Fraud");
        ui.type(editor, "RISK_TYPE", "Revenue");
        ui.check(editor, "IS_FRAUD_RISK");
        ui.screenshot(editor, "risks_details");
        // The column holds the control activity's key, but the grid takes its name and finds the
        // key by it.
        GridDriver(editor, "dgRiskControlActions").append({{"ACTION_ID", "Management review"}});
        ui.screenshot(editor, "risks_editor");
        ui.trigger(editor, "acSave");
    }));
    // R1 stands first because the lines are sorted by name, not in the order in which the risks
    // were added.
    EXPECT_EQ(storedRisks(),
              (QStringList{"R1 Revenue overstated 3402 12 0100 Fraud Revenue", "R2 Stock miscounted 0000 0 0000 - -"}));
    EXPECT_EQ(storedLinks(), QStringList{"Revenue overstated > Management review"});

    EXPECT_FALSE(edit(Risks, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgRisks");
        // An addition and a deletion together: had either reached the database, the stored risks
        // would have changed. The count alone would not show both, as one more and one fewer give
        // 2 again.
        grid.append({{"RISK_NAME", "Cut-off"}});
        grid.select("RISK_NAME", "Stock miscounted");
        ui.expectMessage("Delete record?", "Yes");
        ui.trigger(*grid, "acGridDelete");
        ui.trigger(editor, "acCancel");
    }));
    EXPECT_EQ(storedRisks().size(), 2);
}

// Each of the four risks takes another path through the classification. "By code" finds Fraud by F
// although the name differs. "By name" has an empty code, finds Compliance by its name and adds
// the type N under it. "Unknown code" adds a second Fraud with the code Z, as a code that is given
// but not found does not fall back to the name. "Type alone" names no category, so its type is
// dropped.
TEST_F(RiskLists, ARisksDocumentFindsOrAddsItsClassificationAndKeepsItsTexts)
{
    const qint64 fraud = addCategory("F", "Fraud");
    addType(fraud, "R", "Revenue");
    addCategory("X", "Compliance");

    const xml::Document document = xml::Document::fromBytes(R"(<Risks>
        <Action ID="11" Name="By code" Likelihood="2" Impact="3" CategoryCode="F" CategoryName="Other name"
            TypeCode="R" TypeName=""><Description><![CDATA[Line one
<b>two</b>]]></Description></Action>
        <Action ID="12" Name="By name" CategoryCode="" CategoryName="Compliance" TypeCode="N" TypeName="New type"/>
        <Action ID="13" Name="Unknown code" CategoryCode="Z" CategoryName="Fraud"/>
        <Action ID="14" Name="Type alone" TypeCode="R" TypeName="Revenue" IsSignifficant="true"
            LikelihoodCAI="1" ImpactCAI="5"/>
    </Risks>)");
    TImportContext import{.MethodLoading = true};
    risks().LoadFromXMLDocument(document, import);
    risks().Save();
    // "Type alone" has the CAI ratings 1 and 5 but a score of 0, so the score comes from the plain
    // likelihood and impact. "By code" gets 2 x 3 = 6.
    EXPECT_EQ(storedRisks(),
              (QStringList{"- By code 2300 6 0000 Fraud Revenue", "- By name 0000 0 0000 Compliance New type",
                           "- Type alone 0015 0 1000 - -", "- Unknown code 0000 0 0000 Fraud -"}));
    EXPECT_EQ(db.scalar("select count(*) from RISK_CATEGORIES where CATEGORY_NAME = 'Fraud'").toInt(), 2);
    EXPECT_EQ(db.scalar("select count(*) from RISK_CATEGORY_TYPES where TYPE_CODE = 'N'").toInt(), 1);
    // The map leads from the document's IDs to the stored ones, with an entry for each of the four
    // risks. The lowest stored key is not among the document's IDs, which shows that the risks
    // were given keys of their own.
    EXPECT_EQ(import.NomIDs.Risks.size(), 4);
    EXPECT_FALSE(import.NomIDs.Risks.contains(db.scalar("select min(RISK_ID) from METHOD_RISK_REGISTER").toInt64()));

    // Written out again: a type is named only under a category, and the description comes back as it was.
    method = reopened();
    // The document is filled although it is const, since the constness covers the handle and not
    // the tree behind it.
    const xml::Document written;
    risks().SaveToXMLDocument(written);
    // The elements do not come in the imported order: "Type alone" is now at index 2 and "Unknown
    // code" at 3, as when sorted by name.
    const QList<xml::Element> elements = written.root().children("Action");
    ASSERT_EQ(elements.size(), 4);
    EXPECT_EQ(elements[0].attribute("TypeName"), "Revenue");
    EXPECT_EQ(elements[0].child("Description").firstText(), "Line one\n<b>two</b>");
    // A missing category or type is written as -1 and not left out. The attribute IsSignifficant
    // is spelled this way both when read and when written.
    EXPECT_EQ(elements[2].attribute("CategoryID"), "-1");
    EXPECT_EQ(elements[2].attribute("TypeID"), "-1");
    EXPECT_EQ(elements[2].attribute("IsSignifficant"), "true");
    EXPECT_EQ(elements[3].attribute("TypeID"), "-1");
    EXPECT_EQ(elements[3].attribute("CategoryCode"), "Z");

    // The same document again adds the risks once more, and no classification; an ID twice ends the import.
    TImportContext again{.MethodLoading = true};
    risks().LoadFromXMLDocument(document, again);
    risks().Save();
    // Four risks from each import make 8. The categories stay at 3, namely the two inserted at the
    // start and the Fraud with code Z, which the second import now finds by its code.
    EXPECT_EQ(storedRisks().size(), 8);
    EXPECT_EQ(db.scalar("select count(*) from RISK_CATEGORIES").toInt(), 3);
    const xml::Document twice =
        xml::Document::fromBytes(R"(<Risks><Action ID="1" Name="A"/><Action ID="1" Name="B"/></Risks>)");
    TImportContext third{.MethodLoading = true};
    EXPECT_THAT(errorOf([&] { risks().LoadFromXMLDocument(twice, third); }), HasSubstr("ID 1 twice"));
}

// Follows one control activity from the editor into its own row, its answers, its link to a risk
// and its two tests. The component and principle are stored beforehand because the editor picks
// them by name.
TEST_F(RiskLists, ControlActivitiesAreStoredWithTheirAnswersRisksAndTests)
{
    const qint64 component =
        insertRow(db, "CONTROL_COMPONENTS", {{"COMPONENT_CODE", "CE"}, {"COMPONENT_NAME", "Control environment"}},
                  "COMPONENT_ID")
            .toInt64();
    insertRow(db, "CONTROL_PRINCIPLES",
              {{"CONTROL_ID", component}, {"PRINCIPLE_CODE", "P1"}, {"PRINCIPLE_NAME", "Integrity"}}, "PRINCIPLE_ID");
    addStoredRisk("R1", "Revenue overstated");
    method->LoadMethod();

    EXPECT_TRUE(edit(ControlActions, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgControlActions");
        grid.append({{"ACTION_CODE", "C1"}, {"ACTION_NAME", "Management review"}, {"ACTION_TYPE", "1 - Preventive"}});
        // This column is not the component chosen below: ACTION_CONTROL_COMPONENT is a rating that
        // starts at 0, while ACTION_COMPONENT holds the key of a CONTROL_COMPONENTS row.
        EXPECT_EQ(grid.rows({"ACTION_CONTROL_COMPONENT"}), QStringList{"0 - none"});
        ui.type(editor, "ACTION_COMPONENT", "Control environment");
        ui.type(editor, "ACTION_PRINCIPLE", "Integrity");
        ui.check(editor, "IS_EMBEDDED");
        ui.check(editor, "IS_EFFECTIVE");
        ui.screenshot(editor, "control_activities_details");
        GridDriver(editor, "dgRiskControlActions").append({{"RISK_ID", "Revenue overstated"}});
        GridDriver tests(editor, "dgTests");
        tests.append({{"ITEM_ID", "Cash audit program"}});
        // Or by its code.
        tests.append({{"ITEM_CODE", "B21"}});
        // Whichever of the two columns is typed, the grid fills in the other.
        EXPECT_EQ(tests.rows({"ITEM_CODE", "ITEM_ID"}),
                  (QStringList{"B11|Cash audit program", "B21|Receivables audit program"}));
        ui.screenshot(editor, "control_activities_editor");
        ui.trigger(editor, "acSave");
    }));
    // "10" is the type 1 followed by the untouched control component 0. The 0 after the principle
    // stands for no focus, and "00101" has the third and fifth answers set, embedded and
    // effective. The joins are inner, so an activity without its component, principle or row of
    // answers would be missing from the result.
    EXPECT_EQ(db.rows("select A.ACTION_CODE || ' ' || A.ACTION_TYPE || A.ACTION_CONTROL_COMPONENT || ' ' || "
                      "C.COMPONENT_NAME || ' ' || P.PRINCIPLE_NAME || ' ' || coalesce(A.ACTION_FOCUS, 0) || ' ' || "
                      "S.IS_APPROPRIATELY_PLANNED || S.IS_PERSON_SUITABLE || S.IS_EMBEDDED || "
                      "S.IS_PERFORMED_IN_SERIES || S.IS_EFFECTIVE from METHOD_CONTROL_ACTIONS A "
                      "join CONTROL_COMPONENTS C on C.COMPONENT_ID = A.ACTION_COMPONENT "
                      "join CONTROL_PRINCIPLES P on P.PRINCIPLE_ID = A.ACTION_PRINCIPLE "
                      "join METHOD_CONTROL_ACTIONS_ASSESS S on S.ACTION_ID = A.ACTION_ID"),
              QStringList{"C1 10 Control environment Integrity 0 00101"});
    // The link was added from the control activity's side, but reads the same as one added from
    // the risk's side.
    EXPECT_EQ(storedLinks(), QStringList{"Revenue overstated > Management review"});
    EXPECT_EQ(db.rows("select I.ITEM_SHIF from METHOD_CA_CONTROL_TESTS T join AUDIT_STEP_ITEMS I "
                      "on I.ITEM_ID = T.ITEM_ID order by 1"),
              (QStringList{"B11", "B21"}));
}

// Both names are longer than those in the other tests, so that a name column squeezed by its
// neighbours would cut them. Row 0 is the one stored record in each grid.
TEST_F(RiskLists, ARisksAndAControlActivitysNamesReadWholeBesideTheirRatingsAndMarks)
{
    addStoredRisk("R1", "Cash is taken or payments are made without approval");
    addStoredControl("C2", "Credit control reviews the aged debtors every month");
    method->LoadMethod();
    edit(Risks, [&](TReferenceListEditor& editor) {
        EXPECT_TRUE(GridDriver(editor, "dgRisks").showsWhole(0, "RISK_NAME")) << "the risk is cut short";
        ui.trigger(editor, "acCancel");
    });
    edit(ControlActions, [&](TReferenceListEditor& editor) {
        EXPECT_TRUE(GridDriver(editor, "dgControlActions").showsWhole(0, "ACTION_NAME"))
            << "the control activity is cut short";
        ui.trigger(editor, "acCancel");
    });
}

// A control activity that a colleague deleted while the editor was open is not said to be saved with its new name.
TEST_F(RiskLists, AControlActivityAColleagueDeletedMeanwhileIsRefusedAtTheSave)
{
    addStoredControl("C2", "Credit control");
    method->LoadMethod();
    EXPECT_FALSE(edit(ControlActions, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgControlActions");
        // The deletion has to come after the editor has opened, so that the grid still shows the
        // activity and the edit below has a row to work on.
        db.execute("delete from METHOD_CONTROL_ACTIONS");
        grid.edit({{"ACTION_NAME", "Credit control, mine"}});
        ui.expectError("deleted by another user");
        ui.trigger(editor, "acSave");
        ui.verify();
        // The refused save leaves the editor open, so the test has to close it itself, which is
        // why edit() returns false.
        ui.trigger(editor, "acCancel");
    }));
    // The count also shows that the save did not bring the deleted activity back by inserting it
    // anew.
    EXPECT_EQ(db.scalar("select count(*) from METHOD_CONTROL_ACTIONS").toInt(), 0);
}

// A save writes of a control activity what the editor changed in it, of its answers too: what a colleague stored
// meanwhile in the others stays.
TEST_F(RiskLists, AControlActivitysSaveKeepsWhatAColleagueChangedMeanwhileInTheColumnsItLeft)
{
    const qint64 control = addStoredControl("C2", "Credit control");
    method->LoadMethod();
    edit(ControlActions, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgControlActions");
        // The colleague writes after the editor has read the row, so the editor still holds the
        // old description and type. No condition is needed, as this is the one activity stored.
        db.execute("update METHOD_CONTROL_ACTIONS set ACTION_DESCRIPTION = 'Theirs', ACTION_TYPE = 3");
        // Works whether or not the activity already has a row of answers.
        db.execute("update or insert into METHOD_CONTROL_ACTIONS_ASSESS (ACTION_ID, IS_EFFECTIVE) values (:C, 1)",
                   {{"C", control}});
        grid.select("ACTION_CODE", "C2");
        grid.type("ACTION_NAME", "Credit limits");
        ui.check(editor, "IS_APPROPRIATELY_PLANNED");
        ui.trigger(editor, "acSave");
    });
    // The name and the first answer come from the editor; the description, type 3 and the second
    // answer come from the colleague. A save that wrote the whole row would have put the old
    // values back over them.
    EXPECT_EQ(db.rows("select A.ACTION_NAME || ' ' || A.ACTION_DESCRIPTION || ' ' || A.ACTION_TYPE || ' ' || "
                      "S.IS_APPROPRIATELY_PLANNED || S.IS_EFFECTIVE from METHOD_CONTROL_ACTIONS A "
                      "join VIEW_METHOD_CONTROL_ACTION_ASSE S on S.ACTION_ID = A.ACTION_ID"),
              QStringList{"Credit limits Theirs 3 11"});
}

// The risk disappears between being linked and being saved, so the database refuses the link. The
// activity itself is valid, so finding none stored shows that the save is all or nothing.
TEST_F(RiskLists, AFailedSaveOfControlActivitiesWritesNothingAndKeepsTheEdits)
{
    const qint64 gone = addStoredRisk("R1", "Revenue overstated");
    EXPECT_FALSE(edit(ControlActions, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgControlActions");
        grid.append({{"ACTION_NAME", "Management review"}});
        // Link first, delete afterwards: the grid has to find the risk by its name while it is
        // still there.
        GridDriver(editor, "dgRiskControlActions").append({{"RISK_ID", "Revenue overstated"}});
        db.execute("delete from METHOD_RISK_REGISTER where RISK_ID = :ID", {{"ID", gone}});
        ui.expectError("FOREIGN KEY");
        ui.trigger(editor, "acSave");
        ui.verify();
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(grid.rows({"ACTION_NAME"}), QStringList{"Management review"});
        ui.trigger(editor, "acCancel");
    }));
    EXPECT_EQ(db.scalar("select count(*) from METHOD_CONTROL_ACTIONS").toInt(), 0);
}

// Component, principle and focus form a chain, and a level counts when the one above it is
// present, both in writing and in reading. The test exports a control activity with a gap in that
// chain, then imports a document made by hand into a second methodology.
TEST_F(RiskLists, AControlActivitiesDocumentNamesEachLevelUnderTheOneAboveAndLinksOnlyWhatThePackageBrought)
{
    const qint64 component =
        insertRow(db, "CONTROL_COMPONENTS", {{"COMPONENT_CODE", "CE"}, {"COMPONENT_NAME", "Control environment"}},
                  "COMPONENT_ID")
            .toInt64();
    const qint64 principle =
        insertRow(db, "CONTROL_PRINCIPLES",
                  {{"CONTROL_ID", component}, {"PRINCIPLE_CODE", "P1"}, {"PRINCIPLE_NAME", "Integrity"}},
                  "PRINCIPLE_ID")
            .toInt64();
    const qint64 focus =
        insertRow(db, "CONTROL_FOCUS", {{"PRINCIPLE_ID", principle}, {"FOCUS_CODE", "F1"}, {"FOCUS_NAME", "Tone"}},
                  "FOCUS_ID")
            .toInt64();
    const qint64 first = addStoredRisk("R1", "Revenue overstated");
    const qint64 second = addStoredRisk("R2", "Stock miscounted");
    const qint64 control = addStoredControl("C1", "Management review");
    // The principle is left out on purpose. The stored focus then hangs under nothing, and the
    // export writes -1 and an empty name for it.
    db.execute("update METHOD_CONTROL_ACTIONS set ACTION_COMPONENT = :C, ACTION_FOCUS = :F where ACTION_ID = :ID",
               {{"C", component}, {"F", focus}, {"ID", control}});
    for (const qint64 risk : {first, second})
        insertRow(db, "METHOD_RISK_CONTROL_ACTIONS", {{"RISK_ID", risk}, {"ACTION_ID", control}, {"STEP_ID", methodID}},
                  "RISK_ID");
    addStoredControl("C2", "Segregation of duties");

    const xml::Document written;
    controls().SaveToXMLDocument(written);
    const QList<xml::Element> elements = written.root().children("Action");
    ASSERT_EQ(elements.size(), 2);
    EXPECT_EQ(elements[0].attribute("ComponentCode"), "CE");
    EXPECT_EQ(elements[0].attribute("Principle"), "-1");
    EXPECT_EQ(elements[0].attribute("Focus"), "-1");
    EXPECT_EQ(elements[0].attribute("FocusName"), "");
    // The order of the linked risks is left open, so both orders pass.
    EXPECT_THAT(elements[0].attribute("RiskIDs"),
                testing::AnyOf(QString("%1,%2").arg(first).arg(second), QString("%1,%2").arg(second).arg(first)));
    EXPECT_EQ(elements[1].attribute("RiskIDs"), "");
    EXPECT_EQ(elements[1].attribute("Component"), "-1");

    // Read into another methodology: the existing component by its code, a principle without a component not at all,
    // and only the risk that the package mapped.
    const xml::Document document = xml::Document::fromBytes(QString(R"(<ControlActions>
        <Action ID="5" Name="Imported" ComponentCode="CE" ComponentName="Renamed" PrincipleCode="P2"
            PrincipleName="Competence" RiskIDs="%1,777" TestIDs="">
            <Assessment IsAppropriatelyPlanned="true" IsEffective="true"/></Action>
        <Action ID="6" Name="No component" PrincipleCode="P1" PrincipleName="Integrity" FocusCode="F1"/>
    </ControlActions>)")
                                                                .arg(first)
                                                                .toUtf8());
    // The import goes into a methodology of its own, so that its rows can be told apart by STEP_ID
    // from those stored above.
    const qint64 otherID = TAuditStructMethods::NewMethod("IA", "Internal audit");
    const auto other = TAuditStructMethods::GetMethod(otherID);
    // The cast is to a reference, so an item of another type would throw here and not pass on a
    // null pointer. The variable other stays in scope because imported refers to an item reached
    // through it.
    auto& imported = dynamic_cast<TAuditStructControlActions&>(*other->SystemItem(ControlActions));
    // The map sends the document's ID of the first risk to the second one. If the import took the
    // document's ID as it stands, the link would lead to the first risk and the check would fail.
    // 777 is not in the map and gets no link.
    TImportContext import{.MethodLoading = true};
    import.NomIDs.Risks.insert(first, second);
    imported.LoadFromXMLDocument(document, import);
    imported.Save();
    // The component is found by CE and keeps its stored name, not "Renamed", while Competence is
    // added as a new principle. The second activity names P1, which exists, but without a
    // component it gets neither principle nor focus.
    EXPECT_EQ(db.rows("select A.ACTION_NAME || ' ' || coalesce(C.COMPONENT_NAME, '-') || ' ' || "
                      "coalesce(P.PRINCIPLE_NAME, '-') || ' ' || coalesce(A.ACTION_FOCUS, 0) || ' ' || "
                      "S.IS_APPROPRIATELY_PLANNED || S.IS_EFFECTIVE from METHOD_CONTROL_ACTIONS A "
                      "left join CONTROL_COMPONENTS C on C.COMPONENT_ID = A.ACTION_COMPONENT "
                      "left join CONTROL_PRINCIPLES P on P.PRINCIPLE_ID = A.ACTION_PRINCIPLE "
                      "join VIEW_METHOD_CONTROL_ACTION_ASSE S on S.ACTION_ID = A.ACTION_ID "
                      "where A.STEP_ID = :ROOT order by 1",
                      {{"ROOT", otherID}}),
              (QStringList{"Imported Control environment Competence 0 11", "No component - - 0 00"}));
    EXPECT_EQ(db.rows("select RISK_ID from METHOD_RISK_CONTROL_ACTIONS where STEP_ID = :ROOT", {{"ROOT", otherID}}),
              QStringList{QString::number(second)});

    // The list of IDs is read part by part: 1 is a number, and the message names x as the part
    // that is not.
    const xml::Document broken =
        xml::Document::fromBytes(R"(<ControlActions><Action ID="7" Name="Bad" RiskIDs="1,x"/></ControlActions>)");
    TImportContext failing{.MethodLoading = true};
    EXPECT_THAT(errorOf([&] { imported.LoadFromXMLDocument(broken, failing); }), HasSubstr("\"x\" is not an ID"));
}

// An engagement works on its own copy of the register and the control activities, so both are
// stored before the switch. The test tries the two editors and then an import, and afterwards
// counts the methodology's risks as well as the engagement's.
TEST_F(RiskLists, AnEngagementShowsItsRegisterAndControlsButChangesNothing)
{
    addStoredRisk("R1", "Revenue overstated");
    addStoredControl("C1", "Management review");
    switchToEngagement();
    edit(Risks, [&](TReferenceListEditor& editor) {
        EXPECT_EQ(GridDriver(editor, "dgRisks").rows({"RISK_NAME"}), QStringList{"Revenue overstated"});
        EXPECT_TRUE(risks().Data().Risks.isReadOnly());
        // Saving is still possible in an editor that cannot change anything, and no error is
        // expected from it.
        ui.trigger(editor, "acSave");
    });
    edit(ControlActions, [&](TReferenceListEditor& editor) {
        EXPECT_EQ(GridDriver(editor, "dgControlActions").rows({"ACTION_NAME"}), QStringList{"Management review"});
        EXPECT_FALSE(controls().Data().ControlActions.canInsert());
        ui.trigger(editor, "acSave");
    });
    const xml::Document document = xml::Document::fromBytes(R"(<Risks><Action ID="1" Name="Offline"/></Risks>)");
    // Even an import that keeps the document's IDs adds nothing to the engagement's register:
    // "Offline" appears in neither table, and no error is raised.
    TImportContext import{.MethodLoading = true, .KeepsIDs = true};
    risks().LoadFromXMLDocument(document, import);
    risks().Save();
    EXPECT_EQ(db.rows("select RISK_NAME from AUDIT_RISK_REGISTER where AUDIT_ID = :OWNER", owner()),
              QStringList{"Revenue overstated"});
    EXPECT_EQ(db.scalar("select count(*) from METHOD_RISK_REGISTER").toInt(), 1);
}

} // namespace
} // namespace quenley::test
