/*
 * Exercises the list that hands out shared office applications by name, through first request,
 * reuse, conversion, crash and closing. The tests hold their own shared pointers, so an
 * application that the list has dropped can still be asked whether it runs and be told apart from
 * its successor.
 */
#include "methodology/office/ole_objects.h"
#include "platform/office/office_error.h"
#include "support/office/office_samples.h"

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

using enum OfficeFormat;

TEST(OleObjects, OneApplicationOfEachKindIsSharedUntilCloseAllEndsThem)
{
    TOleObjectsList list;
    const std::shared_ptr<IOfficeApplication> excel = list.GetExcel();
    const std::shared_ptr<IOfficeApplication> word = list.GetWord();
    EXPECT_EQ(list.GetExcel(), excel);
    EXPECT_NE(word, excel);
    EXPECT_EQ(excel->Kind(), "Excel.Application");
    EXPECT_EQ(word->Kind(), "Word.Application");
    EXPECT_EQ(list.Count(), 2);

    EXPECT_TRUE(pdfText(excel->Convert(sampleLedger(), Xlsm, Pdf)).contains("Below"));
    EXPECT_TRUE(pdfText(word->Convert(sampleLetter(), Docx, Pdf)).contains("Acme"));
    EXPECT_THROW(word->Convert(sampleLedger(), Xlsm, Pdf), OfficeError);

    list.CloseAll();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(excel->Running());
    EXPECT_THROW(excel->Convert(sampleLedger(), Xlsm, Pdf), OfficeStopped);
    // Closing a list that is already empty must not throw.
    list.CloseAll();

    const std::shared_ptr<IOfficeApplication> again = list.GetExcel();
    EXPECT_NE(again, excel);
    EXPECT_TRUE(again->Running());
    EXPECT_TRUE(pdfText(again->Convert(sampleLedger(), Xlsm, Pdf)).contains("Below"));
}

TEST(OleObjects, AnApplicationWhoseOfficeCrashedFailsUntilItIsClosedAndStartedAnew)
{
    TOleObjectsList list;
    const std::shared_ptr<IOfficeApplication> word = list.GetWord();
    EXPECT_TRUE(word->Running());
    killOfficeHost();
    EXPECT_THROW(word->Convert(sampleLetter(), Docx, Pdf), OfficeStopped);
    // The list does not look whether the application still runs: it returns the dead one until
    // CloseAll drops it.
    EXPECT_EQ(list.GetWord(), word);

    list.CloseAll();
    const std::shared_ptr<IOfficeApplication> fresh = list.GetWord();
    EXPECT_NE(fresh, word);
    EXPECT_TRUE(pdfText(fresh->Convert(sampleLetter(), Docx, Pdf)).contains("Acme"));
}

TEST(OleObjects, FailedPreparationKeepsNothingAFailedCloseKeepsTheRestAndTheEndClosesAll)
{
    TOleObjectsList list;
    // The first callback prepares the new application, the second closes it. When preparation
    // throws, the error reaches the caller and no entry stays behind.
    EXPECT_THROW(list.GetItem("Word.Application", [](IOfficeApplication&) { throw Error("refused"); }, {}), Error);
    EXPECT_EQ(list.Count(), 0);

    int closed = 0;
    list.GetItem("A", {}, [](IOfficeApplication&) { throw Error("busy"); });
    list.GetItem("B", {}, [&closed](IOfficeApplication&) { ++closed; });
    // CloseAll stops at the error from A, so B's callback has not run and both entries remain.
    EXPECT_THROW(list.CloseAll(), Error);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(closed, 0);

    std::shared_ptr<IOfficeApplication> excel, word;
    {
        // The inner scope destroys the list without a CloseAll, while the two pointers outside
        // outlive it.
        TOleObjectsList engagements;
        excel = engagements.GetExcel();
        word = engagements.GetWord();
    }
    EXPECT_FALSE(excel->Running());
    EXPECT_FALSE(word->Running());
}

} // namespace
} // namespace quenley::test
