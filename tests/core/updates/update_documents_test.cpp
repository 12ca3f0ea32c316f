/*
 * The tests parse update documents from inline XML and check the version ranges, script chains and
 * statements read from them. The rights tests then apply such a document to a test database and
 * compare the rows of ACL and ACL_REL. The last one applies the shipped document to emptied tables
 * and expects the rows of a new database.
 */
#include "core/updates/rights_renewal.h"
#include "core/updates/vel_updater.h"
#include "support/database/test_database.h"

namespace quenley::test {
namespace {

using testing::ElementsAre;
using testing::Field;

xml::Element parse(const QString& text)
{
    return xml::Document::fromText(text).root();
}

TEST(UpdateDocuments, TheIndexGivesRangesAndChains)
{
    const TDatabaseUpdates index = TDatabaseUpdates::FromXML(parse(R"(
        <DatabaseUpdate>
          <DatabaseModuleVersions>
            <Version Name="Quenley" MinVersion="2.3.99.99" MaxVersion="2.5.4.10"/>
            <Version Name="Quenley" MinVersion="1" MaxVersion="9"/>
          </DatabaseModuleVersions>
          <DatabaseSteps><DatabaseStep Name="One">
            <Queries>
              <Query Module="Quenley" FileName="b" OldVersion="2.4.1" NewVersion="2.4.2"/>
              <Query Module="Quenley" OldVersion="2.4.0" NewVersion="2.4.2"/>
              <Query Module="Vel" FileName="other" OldVersion="2.4.0" NewVersion="2.4.1"/>
              <Query Module="Quenley" FileName="a" OldVersion="2.4.0" NewVersion="2.4.1"/>
              <Query Module="Quenley" FileName="circle" OldVersion="2.4.2" NewVersion="2.4.0"/>
            </Queries>
            <DatabaseModuleVersions><Version Name="Quenley" MinVersion="2.4.0" MaxVersion="2.4.2"/></DatabaseModuleVersions>
          </DatabaseStep></DatabaseSteps>
        </DatabaseUpdate>)"));

    // This is a copy, so widening it below leaves the index as parsed.
    TDatabaseModuleVersions ranges = index.DatabaseModuleVersions;
    for (const auto& [version, supported] :
         {std::pair{"2.3.99.99", true}, {"2.5.4.9", true}, {"2.5.4.10", false}, {"2.3.5.0", false}})
        EXPECT_EQ(ranges.SupportsVersion("Quenley", version), supported) << version;
    EXPECT_FALSE(ranges.SupportsVersion("quenley", "2.4"));
    ranges.UpdateModuleVer("Quenley", "2.4", "2.10");
    EXPECT_TRUE(ranges.SupportsVersion("Quenley", "2.3.99.99") && ranges.SupportsVersion("Quenley", "2.9"));

    const auto file = [](const char* name) { return Field(&TDatabaseQueryItem::FileName, name); };
    // Each script starts at the version where the last one ended: a leads to 2.4.1, b to 2.4.2 and
    // circle back to 2.4.0, where the chain stops instead of going round. The query without a file
    // name and the one for Vel take no part.
    EXPECT_THAT(index.DatabaseSteps.at(0).Chain("Quenley", "2.4.0"), ElementsAre(file("a"), file("b"), file("circle")));
    // The step's own range excludes its maximum 2.4.2, so the chain is empty although circle
    // starts there.
    EXPECT_THAT(index.DatabaseSteps.at(0).Chain("Quenley", "2.4.2"), testing::IsEmpty());

    // Two rights documents for one module are refused.
    EXPECT_THROW(TDatabaseUpdates::FromXML(parse(R"(<DatabaseUpdate><ACLs><acl Module="A" FileName="1"/>
                                                    <acl Module="A" FileName="2"/></ACLs></DatabaseUpdate>)")),
                 Error);
}

TEST(UpdateDocuments, AScriptKeepsItsStatementsAsTheyAre)
{
    const TDatabaseUpdateItem script = TDatabaseUpdateItem::FromXML(parse(R"(
        <DatabaseItem Module="Vel" NewVersion="2">
          <Query Index="1">
            <![CDATA[begin A = :B < 1; end]]>
          </Query>
          <Query/>
          <Query Index="0">x &lt; y</Query>
        </DatabaseItem>)"));
    EXPECT_EQ(script.Module + script.NewVersion, "Vel2");
    // Statements keep document order whatever their Index says. Space around the CDATA is trimmed,
    // the empty query is dropped and the escaped sign is decoded.
    EXPECT_THAT(script.Statements, ElementsAre("begin A = :B < 1; end", "x < y"));
}

TEST(RightsRenewal, TheDocumentReplacesCodesAndObjects)
{
    TestDatabase db;
    const QString codes = "select ACL_SHIF, ACL_N, ACL_R, ACL_W, AVAILABLE_IN from ACL order by 1";
    const QStringList shipped = db.rows(codes);
    TRightsRenewal renewal(db.admin());
    // Before a document has been applied there is nothing to compare with, so no code is removed.
    renewal.RemoveObsoleteACL();
    EXPECT_EQ(db.rows(codes), shipped);

    const TDatabaseACL document = TDatabaseACL::FromXML(parse(R"(
        <ACLs>
          <acl>
            <Item Shif="audits" ACLn="-1" ACLr="0" ACLw="tRUE" AvailableIn="1"/>
            <Item Shif="HR" ACLr="1" AvailebleIn="2"/>
            <Item ACLn="1"/>
          </acl>
          <ACLRel>
            <Item RelName="EMPLOYEE" RelType="T" ACLShif="HR" DefaultACL="Read" ACLRW="True"/>
            <Item RelName="CALL_NUMBER" RelType="P" ACLShif="  "/>
            <Item RelName="UNTYPED"/>
          </ACLRel>
        </ACLs>)"));
    // Writing the document to XML and reading it back first shows that GetXML loses nothing the
    // renewal needs.
    renewal.Apply(TDatabaseACL::FromXML(document.GetXML().root()));
    renewal.RemoveObsoleteACL();

    // Any nonzero number or "true" in any case sets a flag, and an absent one is 0. The attribute
    // that counts is spelled AvailebleIn: HR gets 2 from it, while audits, spelled AvailableIn,
    // gets 3. Audits survives the removal beside audits, and the item without a Shif adds no row.
    EXPECT_THAT(db.rows(codes), ElementsAre("Audits|1|1|1|3", "HR|0|1|0|2", "audits|1|0|1|3"));
    // A blank code is stored as null, an absent default becomes N, and the relation without a type
    // is left out.
    EXPECT_THAT(db.rows("select ACL_REL, REL_TYPE, ACL_SHIF, DEFAULT_SHIF, ACL_RW from ACL_REL order by 1"),
                ElementsAre("CALL_NUMBER|P|<null>|N|0", "EMPLOYEE|T|HR|R|1"));
}

TEST(RightsRenewal, TheShippedDocumentGivesWhatTheEmptyDatabaseHas)
{
    TestDatabase db;
    const auto rights = [&] {
        return db.rows("select ACL_SHIF, ACL_N, ACL_R, ACL_W, AVAILABLE_IN from ACL order by 1") +
               db.rows("select ACL_REL, REL_TYPE, ACL_SHIF, DEFAULT_SHIF, ACL_RW from ACL_REL order by 1");
    };
    const QStringList shipped = rights();
    // These rows refer to codes in ACL, so they are deleted first.
    db.execute("delete from ACL_REL");
    db.execute("delete from ACL");

    const TUpdatePackage package = TUpdatePackage::Load(TVelUpdater::ShippedPackage()).value();
    TRightsRenewal(db.admin()).Apply(TDatabaseACL::FromXML(package.Document(package.Index().ACLs.value("Quenley"))));
    EXPECT_EQ(rights(), shipped);
}

} // namespace
} // namespace quenley::test
