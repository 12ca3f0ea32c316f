/*
 * Tests the static shortcuts of TDataSetHelper on a DataSet built from field definitions alone,
 * without a database. The fixture gives each test a fresh, empty table whose fields differ in
 * type, in being required and in being hidden. The tests then move it between the Browse, Insert
 * and Edit states and check what each helper changes and what it leaves alone.
 */
#include "engagement/common/data_set_helper.h"

#include "platform/data/errors.h"

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

class DataSetHelperTest : public testing::Test
{
protected:
    DataSetHelperTest()
    {
        // CODE is required and visible, AMOUNT required but hidden, and the others optional, which
        // separates the two modes of the required-field check.
        table.createTable({Field{"ID", FieldType::BigInt}, Field{"CODE", "Code", FieldType::String, 10}.required(),
                           Field{"AMOUNT", "Amount", FieldType::Decimal, 2}.required().hidden(),
                           Field{"DONE", FieldType::Boolean}, Field{"WHEN", FieldType::Date}});
    }

    // Gives the text of the ValidationError, or an empty string if the check passes. Any other
    // exception goes through and fails the test.
    QString requiredMessage(bool onlyVisible)
    {
        try {
            TDataSetHelper::CheckRequiredFields(table, onlyVisible);
        } catch (const ValidationError& error) {
            return error.message();
        }
        return {};
    }

    DataSet table;
};

TEST_F(DataSetHelperTest, RequiredFieldsAreListedInFieldOrderAndHiddenOnesOnlyWhenAsked)
{
    table.append();
    // With false the hidden AMOUNT is listed too; with true only CODE remains.
    EXPECT_EQ(requiredMessage(false), "Not all required fields are filled in.\r\nFill in the fields:\r\n"
                                      "   \u2022 Code\r\n   \u2022 Amount\r\n");
    EXPECT_EQ(requiredMessage(true), "Not all required fields are filled in.\r\nFill in the fields:\r\n"
                                     "   \u2022 Code\r\n");
    EXPECT_EQ(table.state(), DataSet::State::Insert) << "the check changes nothing";

    // Now only AMOUNT is missing, so the check of visible fields passes while the full one still
    // throws.
    table.set("CODE", "A1");
    EXPECT_TRUE(requiredMessage(true).isEmpty());
    EXPECT_FALSE(requiredMessage(false).isEmpty());
}

TEST_F(DataSetHelperTest, EditOrInsertAndThePostAndCancelShortcutsFollowTheState)
{
    TDataSetHelper::EditOrInsert(table);
    EXPECT_EQ(table.state(), DataSet::State::Insert) << "an empty data set gets a row";
    TDataSetHelper::EditOrInsert(table);
    EXPECT_EQ(table.rowCount(), 1) << "already inserting: nothing more";

    // Both required fields are filled in before posting.
    table.setValues({{"CODE", "A"}, {"AMOUNT", 1}});
    TDataSetHelper::PostIfEditing(table);
    EXPECT_EQ(table.state(), DataSet::State::Browse);

    TDataSetHelper::EditOrInsert(table);
    EXPECT_EQ(table.state(), DataSet::State::Edit) << "a data set with rows is edited";
    // PostIfInserting acts in the Insert state only, so the edit stays open and can still be
    // cancelled below, which brings "A" back.
    TDataSetHelper::PostIfInserting(table);
    EXPECT_EQ(table.state(), DataSet::State::Edit) << "editing is no inserting";
    table.set("CODE", "B");
    TDataSetHelper::CancelIfEditing(table);
    EXPECT_EQ(table["CODE"].toString(), "A");

    // Cancelling an insert removes the new row: the count goes from 2 back to 1.
    table.append();
    TDataSetHelper::CancelIfEditing(table);
    EXPECT_EQ(table.rowCount(), 1);
    table.close();
    TDataSetHelper::EditOrInsert(table);
    TDataSetHelper::PostIfEditing(table);
    EXPECT_FALSE(table.isOpen()) << "a closed data set is left alone";
}

TEST_F(DataSetHelperTest, FormatsGoOnlyToFieldsOfTheListedTypesThatHaveThem)
{
    // A null field is accepted and ignored, so the result of a field lookup can be passed on
    // unchecked.
    TDataSetHelper::SetFieldDisplayFormat(nullptr, "0.00");
    TDataSetHelper::SetFieldDisplayFormat(&table.field("CODE"), "0.00");
    TDataSetHelper::SetFieldDisplayFormat(&table.field("DONE"), "0.00");
    EXPECT_TRUE(table.field("CODE").displayFormat().isEmpty());
    EXPECT_TRUE(table.field("DONE").displayFormat().isEmpty());

    TDataSetHelper::SetFieldEditFormat(&table.field("WHEN"), "dd.MM.yyyy");
    EXPECT_TRUE(table.field("WHEN").editFormat().isEmpty()) << "dates have no edit format";

    const FieldType numbers[] = {FieldType::BigInt, FieldType::Decimal};
    // ID is of a listed type but excluded by name, so only AMOUNT gets the two formats.
    TDataSetHelper::SetFieldClassesDisplayEditFormat(table, "#,##0", "0", numbers, {"ID"});
    EXPECT_TRUE(table.field("ID").displayFormat().isEmpty()) << "left out";
    EXPECT_EQ(table.field("AMOUNT").displayFormat(), "#,##0");
    EXPECT_EQ(table.field("AMOUNT").editFormat(), "0");

    const FieldType dates[] = {FieldType::Date};
    TDataSetHelper::SetFieldsDisplayFormat(table, "dd.MM.yyyy", dates);
    EXPECT_EQ(table.field("WHEN").displayFormat(), "dd.MM.yyyy");
    EXPECT_EQ(table.field("AMOUNT").displayFormat(), "#,##0") << "not of the listed type";
}

TEST_F(DataSetHelperTest, ConditionalAssignmentsKeepWhatIsThere)
{
    table.append();
    // CODE holds three blanks and AMOUNT stays null, two different kinds of empty.
    table.setValues({{"ID", 5}, {"CODE", "   "}});

    // The last argument limits the assignment to empty fields: ID keeps 5, the null AMOUNT takes
    // 7, and with false ID is overwritten with 8.
    TDataSetHelper::SetFieldValue(table, "ID", 7, true);
    EXPECT_EQ(table["ID"].toInt64(), 5);
    TDataSetHelper::SetFieldValue(table, "AMOUNT", 7, true);
    EXPECT_EQ(table["AMOUNT"].toInt(), 7);
    TDataSetHelper::SetFieldValue(table, "ID", 8, false);
    EXPECT_EQ(table["ID"].toInt64(), 8);

    TDataSetHelper::SetFieldText(table, "CODE", "X", true);
    EXPECT_EQ(table["CODE"].toString(), "X") << "blanks count as empty";
    TDataSetHelper::SetFieldText(table, "CODE", "Y", true);
    EXPECT_EQ(table["CODE"].toString(), "X");

    // Here the flag means something else: it decides whether an empty text may be written. With
    // false "X" stays, with true the field is cleared.
    TDataSetHelper::SetTextIfNotEmpty(table, "CODE", "", false);
    EXPECT_EQ(table["CODE"].toString(), "X");
    TDataSetHelper::SetTextIfNotEmpty(table, "CODE", "", true);
    EXPECT_TRUE(table["CODE"].toString().isEmpty());
}

} // namespace
} // namespace quenley::test
