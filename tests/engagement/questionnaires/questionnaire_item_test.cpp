#include "engagement/questionnaires/questionnaire_fixture.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

TEST(QuestionnaireScore, WeighsTheFirstAnswerOfEachQuestionAtEveryDepthAndRoundsHalvesToEven)
{
    const xml::Document questions = xml::Document::fromText(kQuestions);
    const xml::Document answers = xml::Document::fromText(
        "<Answers><Answer ID=\"Q11\" Score=\"1\"/><Answer ID=\"Q1\" Score=\"2\"/><Answer ID=\"Q1\" Score=\"9\"/>"
        "<Answer ID=\"\" Score=\"5\"/><Answer ID=\"Q3\"><AnswerText><![CDATA[Yes]]></AnswerText></Answer>"
        "<Answer ID=\"Q9\" Score=\"4\"/><Answer ID=\"Q2\" Score=\"many\"/></Answers>");
    // 2 x 1.5 for the parent, 1 x 2 for its sub-question; Q3 has no score, Q9 no question, the second Q1 no say, and
    // a damaged score counts as none.
    EXPECT_DOUBLE_EQ(QuestionnaireTotal(questions.root(), TQuestionnaireAnswerList(GetAnswers(answers))), 5.0);
    EXPECT_DOUBLE_EQ(QuestionnaireTotal(questions.root(), TQuestionnaireAnswerList()), 0.0);
    // The first of two answers is the one that is edited; the second stays as it was.
    TQuestionnaireAnswerList list(GetAnswers(answers));
    list.GetOrCreate(GetAnswers(answers), "Q1").Comment = "First";
    EXPECT_EQ(answersOf(GetAnswers(answers)).mid(1, 2), (QStringList{"Q1=/2/First", "Q1=/9/"}));
    EXPECT_EQ(GetAnswers(answers).Count(), 7);

    for (auto [total, stored] : {std::pair{2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {7.49, 7}, {7.51, 8}})
        EXPECT_EQ(RoundedScore(total), stored) << total;
    // The total must exceed the border value.
    EXPECT_TRUE(ScoreWarning(7, 7));
    EXPECT_TRUE(ScoreWarning(0, 0));
    EXPECT_FALSE(ScoreWarning(6, 7));
}

class QuestionnaireItem : public QuestionnaireFixture
{
protected:
    QuestionnaireItem() { startEngagement(); }
};

TEST_F(QuestionnaireItem, WithoutQuestionsItLoadsNothingStoresOnlyTheScoreAndRefusesToExport)
{
    TAuditDataItemQuestionnaire& item = a11();
    item.CheckLoaded();
    EXPECT_FALSE(item.HasQuestions());
    EXPECT_EQ(item.AccessLevel(), aalController);
    item.LoadQuestions();
    item.LoadAnswers();
    EXPECT_TRUE(item.Questions().isNull());
    EXPECT_FALSE(item.AnswersLoaded());

    item.SetTotalScore(4);
    item.Save();
    EXPECT_EQ(stored(), "-|4");
    // The lists take a questionnaire's score from its answers.
    EXPECT_EQ(db.scalar("select DOCUMENT_SCORE from VIEW_USER_AUDIT_STEP_ITEMS_NC where ITEM_ID = :I and AUDIT_ID = :A",
                        {{"I", itemID}, {"A", auditID}}),
              4);

    const QString target = folder.filePath("answers.xls");
    replaceFile(target, QByteArray("kept"));
    EXPECT_THAT(errorOf([&] { item.ExportToXLSFile(target); }), HasSubstr("has no questions"));
    EXPECT_EQ(readFile(target), "kept");
}

TEST_F(QuestionnaireItem, StoresTheAnswersElementAndKeepsUnreadableStoredAnswersUntilAnsweredAnew)
{
    storeQuestions();
    storeAnswers("<Answers><Answer ID=\"Q1\"", 3);
    TAuditDataItemQuestionnaire& item = a11();
    item.CheckLoaded();
    EXPECT_TRUE(item.HasQuestions());
    EXPECT_TRUE(item.HasAnswers());
    EXPECT_EQ(item.TotalScore(), 3);
    EXPECT_EQ(item.BorderValue(), 5);

    item.LoadQuestions();
    item.LoadAnswers();
    EXPECT_EQ(QuestionChildren(item.Questions()).size(), 3u);
    EXPECT_EQ(item.Answers().Count(), 0);
    EXPECT_FALSE(item.AnswersProblem().isEmpty());
    item.Save();
    EXPECT_EQ(stored(), "<Answers><Answer ID=\"Q1\"|3");

    TQuestionnaireAnswerList list(item.Answers());
    const TXMLQuestionnaireAnswer answer = list.GetOrCreate(item.Answers(), "Q3");
    answer.AnswerText = "Every month";
    answer.Score = 4;
    item.AnswersEdited();
    item.SetTotalScore(4);
    item.Save();
    EXPECT_EQ(storedAnswers(), QStringList{"Q3=Every month/4/"});
    EXPECT_FALSE(stored().startsWith("<?xml"));

    // What the engagement file shows is the stored total, read by a paper that was not loaded.
    item.Unload();
    xml::Document document;
    item.WriteXMLProperties(document.ensureRoot("StepItem"));
    EXPECT_EQ(document.root().attribute("Score"), "4");
    EXPECT_EQ(document.root().attribute("Shif"), "A11");
    const QString page =
        document.transformToText(xml::Document::fromFile(resourcePath("archive/items/questionnaire.xsl")));
    EXPECT_THAT(page.toStdString(), HasSubstr("<title>A11 Control environment</title>"));
    EXPECT_THAT(page.toStdString(), HasSubstr("<td class=\"score\">4</td>"));
}

TEST_F(QuestionnaireItem, ACopyOfTheEngagementKeepsTheAnswers)
{
    storeQuestions();
    storeAnswers("<Answers><Answer ID=\"Q3\" Score=\"2\"/></Answers>", 2);
    const Value copy = db.scalar("execute procedure COPY_AUDIT(:OLD)", {{"OLD", auditID}});
    EXPECT_EQ(
        db.rows("select D.QUESTIONNAIRE_ANSWERS || '|' || D.QUESTIONNAIRE_SCORE from AD_IT_QUESTIONNAIRE_DETAILS D "
                "where D.AUDIT_ID = :A",
                {{"A", copy}}),
        QStringList{"<Answers><Answer ID=\"Q3\" Score=\"2\"/></Answers>|2"});
}

/// On the server, under ordinary logins: a member with full access, a reader and someone outside the team.
// The answers are one document, and an answer editor may stand open while a colleague answers and stores: a save
// keeps the colleague's answers to the questions that this user left as they were read, puts this user's over the
// colleague's where both answered one question, and totals what it stores.
TEST_F(QuestionnaireItem, ASaveKeepsTheAnswersAColleagueStoredMeanwhileToTheQuestionsItLeft)
{
    storeQuestions();
    const auto answers = [](const QStringList& entries) {
        QString text = "<Answers>";
        for (const QString& entry : entries) {
            const QStringList parts = entry.split('/');
            text += QString("<Answer ID=\"%1\" Score=\"%2\"><AnswerText><![CDATA[%3]]></AnswerText>"
                            "<Comment><![CDATA[%4]]></Comment></Answer>")
                        .arg(parts[0], parts[2], parts[1], parts[3]);
        }
        return text + "</Answers>";
    };
    storeAnswers(answers({"Q1/Old/2/Seen", "Q3/Monthly/1/"}), 4);
    TAuditDataItemQuestionnaire& item = a11();
    item.CheckLoaded();
    item.LoadQuestions();
    item.LoadAnswers();
    // Meanwhile a colleague answers 1.1, changes 3 and 1.
    storeAnswers(answers({"Q1/Theirs/2/Seen", "Q3/Quarterly/3/", "Q11/Yes/4/"}), 15);

    TQuestionnaireAnswerList list(item.Answers());
    list.GetOrCreate(item.Answers(), "Q1").AnswerText = "Mine";
    item.AnswersEdited();
    item.SetTotalScore(4);
    item.Save();
    EXPECT_EQ(storedAnswers(), (QStringList{"Q1=Mine/2/Seen", "Q3=Quarterly/3/", "Q11=Yes/4/"}));
    // 2 x 1.5 + 4 x 2 + 3 x 1
    EXPECT_EQ(stored().section('|', -1), "14");

    // A second save of the same editor goes over what it stored itself, as it stands.
    list.GetOrCreate(item.Answers(), "Q3").Comment = "Asked again";
    item.AnswersEdited();
    item.Save();
    EXPECT_EQ(storedAnswers(), (QStringList{"Q1=Mine/2/Seen", "Q3=Quarterly/3/Asked again", "Q11=Yes/4/"}));
}

class QuestionnaireOnServer : public QuestionnaireFixture
{
protected:
    QuestionnaireOnServer() : QuestionnaireFixture(TestServices::Server)
    {
        const std::map<QString, TACLType> auditor{{"Audits", aclWrite}, {"AuditEdit", aclWrite}};
        member = services.addUser("MEMBER", auditor);
        reader = services.addUser("READER", auditor);
        services.addUser("OUTSIDER", auditor);
        startEngagement();
        for (auto [employee, level] : {std::pair{member, 3}, {reader, 2}}) {
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
                       {{"A", auditID}, {"E", employee}});
            db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, :LEVEL, :SAVE, 1)",
                       {{"ID", methodID}, {"A", auditID}, {"E", employee}, {"LEVEL", level}, {"SAVE", int(level > 2)}});
        }
        storeQuestions();
    }

    /// "no error" when the write went through, else the error.
    std::string answerAs(const QString& login, const QString& answers)
    {
        return errorOf([&] {
            Connection connection(db.options(login));
            connection.defaultTransaction().execute(
                SqlText::dynamic("update or insert into VIEW_USER_AD_IT_QUESTNAIRE_DET (ITEM_ID, AUDIT_ID, "
                                 "QUESTIONNAIRE_ANSWERS, QUESTIONNAIRE_SCORE) values (:I, :A, :D, 1) "
                                 "matching (ITEM_ID, AUDIT_ID)"),
                {{"I", itemID}, {"A", auditID}, {"D", answers}});
            connection.defaultTransaction().commit();
        });
    }

    QStringList seenBy(const QString& login)
    {
        Connection connection(db.options(login));
        QStringList rows;
        for (const Query& row : connection.defaultTransaction().query(
                 SqlText::dynamic("select ACTUAL_ACCESS_LEVEL, CAN_SAVE, BORDER_VALUE from "
                                  "VIEW_USER_QUESTIONNAIRE_DETAILS where AUDIT_ID = :A"),
                 {{"A", auditID}}))
            rows << QString("%1|%2|%3").arg(row[0].toInt()).arg(row[1].toInt()).arg(row[2].toInt());
        return rows;
    }

    qint64 member = -1, reader = -1;
};

TEST_F(QuestionnaireOnServer, OnlyTheTeamSeesTheQuestionnaireAndOnlyFullAccessWhileOpenStoresAnswers)
{
    EXPECT_EQ(seenBy("MEMBER"), QStringList{"3|1|5"});
    EXPECT_EQ(seenBy("READER"), QStringList{"2|0|5"});
    EXPECT_EQ(seenBy("OUTSIDER"), QStringList{});

    EXPECT_EQ(answerAs("MEMBER", "<Answers/>"), "no error");
    EXPECT_THAT(answerAs("READER", "<Answers><Answer ID=\"Q1\"/></Answers>"), HasSubstr("ermission"));
    EXPECT_NE(answerAs("OUTSIDER", "<Answers><Answer ID=\"Q1\"/></Answers>"), "no error");
    EXPECT_EQ(stored(), "<Answers/>|1");

    // The reader's paper is read-only and its save stores nothing.
    services.restart("READER");
    TAuditDataItemQuestionnaire& item = a11();
    item.CheckLoaded();
    EXPECT_EQ(item.AccessLevel(), aalRead);
    EXPECT_FALSE(item.ACL().CanSave);
    item.LoadAnswers();
    item.SetTotalScore(9);
    item.Save();
    EXPECT_EQ(stored(), "<Answers/>|1");
    // The reader may preview the paper, so the menu offers the workbook, which the paper's save right then refuses.
    auto& save = dynamic_cast<Action&>(UiDriver::action(*item.PopupMenu(), "miItemSaveToFile"));
    save.update();
    EXPECT_TRUE(save.isVisible());
    EXPECT_TRUE(save.isEnabled());
    services.ui.expectError("You have no permission to perform this action.");
    save.trigger();
    services.ui.verify();

    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", {{"A", auditID}});
    EXPECT_NE(answerAs("MEMBER", "<Answers><Answer ID=\"Q3\"/></Answers>"), "no error");
    EXPECT_EQ(stored(), "<Answers/>|1");
}

} // namespace
} // namespace quenley::test
