#pragma once

#include <functional>

#include "rights_sweep.h"

#include "support/sample/sample_staff.h"
#include "support/services/test_services.h"

#include <QDateTime>

#include <gmock/gmock.h>

namespace quenley::test {

/// On the server, the sample firm's staff and two engagements on the sample methodology, which is filled in: questions
/// in the checklists A1 and C1, procedures in the programs B11 and B21, and its reference lists.
///
/// Calder Mills (`engagement`, CM-2025) has work done in every section: papers completed, comments, files attached to
/// a paper, to a tickmark, to a finding and to the engagement itself, a note on the engagement letter A2. Its
/// administrator leads the team, on which stand, with their level at the root:
/// - HARLOW, the partner (controller), OKAFOR, the manager (full access), with the levels of their roles;
/// - NAIR, the assistant (full access), whose login holds nothing but "Work on engagements" (`Audits` at write);
/// - MEMBER, an auditor who may manage engagements and edit their approach, with full access but denied section A;
/// - READER, who may only read, and DENIED, who is denied the whole engagement, both holding only `Audits` at write.
/// Its sign-off, each mark with its employee and date as the server would have stamped them:
/// - A1 completed by NAIR, checked by OKAFOR and by HARLOW as partner; its first question (`questions`) the same;
/// - B11 completed by NAIR, her own paper, and its first procedure (`procedures`) completed by her;
/// - B21 completed by OKAFOR and not checked, its first procedure (`checkedProcedure`) completed and checked by him;
/// - section B.2 completed by OKAFOR;
/// - A2 completed by the administrator; everything else is open. A1, A2, B11 and C1 have the comment "Done".
///
/// Brightwater Foods (`other`, BW-2025) is staffed by the administrator, HARLOW and OKAFOR only: no other login is on
/// it. A1 is completed by OKAFOR and checked by HARLOW, with an answer and a note on its first question; A2 is
/// completed by OKAFOR, with a note and the signed letter attached.
///
/// Four more logins stand outside: NOBODY (no employee's), NEWCOMER (no permission at all), and OUTSIDER (who may
/// manage engagements and edit their approach, on no team).
///
/// OKAFOR has tasks of Calder Mills, in no plan: a private one (`privateTask`), one of default visibility
/// (`ownTask`) and a public one (`publicTask`), each with activities of several kinds (`taskActivities`) and a file in
/// its folder (`taskFolders`). A workflow template has two tasks (`templateTasks`), the first with a file. The
/// questions of C1 refer to the letter A2 and those of A1 to B11. TASKER works with tasks ("PMTasks" at write) and
/// with nothing else, and TASKREADER only reads them.
class RightsSweepOnServer : public testing::Test
{
protected:
    /// The kinds of papers that the sample methodology has, while the suite runs: the process's tests after it make
    /// their methodologies as they would alone.
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    RightsSweepOnServer();

    std::vector<qint64> ids(const QString& sql, const Params& params);
    static QString list(const std::vector<qint64>& keys);

    /// The stored key of a paper or a section of an engagement, by its code.
    Value paper(qint64 audit, const QString& code);
    Value section(qint64 audit, const QString& code);
    /// The questions of a checklist or the procedures of a program, in their order, without the root line.
    std::vector<qint64> questionsOf(qint64 audit, const QString& paperCode);
    std::vector<qint64> proceduresOf(qint64 audit, const QString& paperCode);
    /// Every attachment folder of an engagement: its own and those of its papers, questions, procedures, tickmarks and
    /// findings.
    std::vector<qint64> foldersOf(qint64 audit);
    /// A target of a sweep at every row of an engagement and its folders, with arguments that point at it and at its
    /// letter A2 and section A.
    SweepTarget wholeEngagement(qint64 audit);
    /// A target of a sweep at the working rows of these papers (with their questions, procedures and folders) and
    /// sections of an engagement, and at nothing else; `also` are further questions or procedures. Procedures get the
    /// first paper and the first section as arguments.
    SweepTarget elements(qint64 audit, const std::vector<qint64>& papers, const std::vector<qint64>& sections,
                         const std::vector<qint64>& also = {});
    /// Every paper or section of an engagement.
    std::vector<qint64> papersOf(qint64 audit);
    std::vector<qint64> sectionsOf(qint64 audit);
    /// The employee of a login.
    qint64 employeeOf(const QString& login);
    /// Lets the team rows of these logins on the engagement edit its approach.
    void letEditTheApproach(const QStringList& logins);
    /// READING, whose login holds "AuditMethods" at read only, joins the engagement's team and leads it, and NAIR,
    /// READING and MEMBER get the team row's right to edit the approach. Gives what makes another employee the leader,
    /// with full access at the root.
    std::function<void(qint64)> letReadingLeadTheTeam();

    /// Sets a review mark (COMPLETED, CHECKED, CHECKED_BY_MANAGER, CHECKED_BY_PARTNER) on the working row (`key`,
    /// AUDIT_ID) of `table` as the administrator, in `by`'s name and on `on`, making the row when it is missing.
    void sign(const QString& table, const QString& key, qint64 id, qint64 audit, const QString& mark, qint64 by,
              const QDateTime& on);
    void signPaper(qint64 audit, const QString& code, const QString& mark, qint64 by, const QDateTime& on);
    /// Runs `write` as the administrator with the paper's review marks lifted, as though it had been done before the
    /// review, and then puts the marks back as they were. A paper that bears a mark is read-only for everybody.
    void writeBeforeReview(qint64 audit, qint64 item, const std::function<void()>& write);

    /// Runs a statement as `login` and commits; "no error" or the error's text.
    std::string runAs(const QString& login, const QString& sql, const Params& params = {});
    QString scalarAs(const QString& login, const QString& sql, const Params& params = {});
    /// Puts a tickmark on the paper `item` of `audit` as `login`, through the paper's own procedure, and commits; its
    /// key.
    Value tickmarkAs(const QString& login, qint64 audit, const Value& item);
    /// Runs a change as `login` in a transaction of his own and rolls it back: "no error" when `stored`, read in the
    /// same transaction, then gives 1; otherwise the error's text, or that the change was not stored.
    std::string changeAs(const QString& login, const QString& change, const QString& stored, const Params& params);
    /// Tries each change (its `what`, `statement` and `stored`) as NAIR and READING, whose logins may not edit
    /// approaches though the team row lets them, expecting what `refused` matches, and as MEMBER, who may, expecting it
    /// made.
    template <class Changes, class Refused>
    void expectOnlyMemberMakes(const Changes& changes, const Params& params, const Refused& refused)
    {
        for (const auto& change : changes) {
            SCOPED_TRACE(change.what);
            for (const char* login : {"NAIR", "READING"})
                EXPECT_THAT(changeAs(login, change.statement, change.stored, params), refused) << login;
            EXPECT_EQ(changeAs("MEMBER", change.statement, change.stored, params), "no error");
        }
    }
    /// Runs the statements as `login` in one transaction, as a return writes its rows, and commits; what the server
    /// counted as skipped, each "view|count" in the order first skipped, or the error's text.
    QStringList skippedAs(const QString& login, const QStringList& statements, const Params& params = {});
    /// Each row as TestDatabase::rows() gives it, read as `login`.
    QStringList rowsAs(const QString& login, const QString& sql, const Params& params = {});

    /// Procedure arguments that point at `engagement`: its letter A2, section A and the partner.
    SweepTarget arguments() const;
    /// As arguments(), pointing at `audit` and its paper `item` and section `step`.
    static SweepTarget argumentsFor(qint64 audit, qint64 item, qint64 step, qint64 employee);
    /// A target at the rows of OKAFOR's private and own tasks, with their activities and files, and with `openToAll`
    /// also his public one and the files of the template's tasks. Procedures get the private task, its first activity
    /// and folder, the template, Calder Mills and its engagement.
    SweepTarget tasksOf(bool openToAll);
    /// Sweeps as `login`; with QUENLEY_RIGHTS_SWEEP=FILE set, writes the whole table to FILE.LOGIN.
    SweepResult sweepAs(const QString& login, SweepTarget target);

    TestServices services{TestServices::Server};
    TestDatabase& db = services.database();
    SampleStaff staff{};
    qint64 administrator = -1;
    qint64 method = -1;
    qint64 engagement = -1;
    qint64 other = -1;
    qint64 partner = -1;
    qint64 letter = -1;
    qint64 reader = -1, deniedMember = -1;
    /// The bank account of `engagement`, whose trial balance the fixture fills.
    qint64 bank = -1;
    /// The first question of A1 and the first procedures of B11 and B21 in `engagement`, signed as above.
    qint64 question = -1, procedure = -1, checkedProcedure = -1;
    std::vector<qint64> denied, deniedSections, deniedPapers, deniedFolders, engagementFolders;
    qint64 privateTask = -1, ownTask = -1, publicTask = -1;
    /// Of the private, own and public task, in that order, each of its own kinds.
    std::map<qint64, std::vector<qint64>> taskActivities;
    std::map<qint64, qint64> taskFolders;
    std::vector<qint64> templateTasks;
    std::vector<SweptObject> objects;

private:
    void separateKeys();
    void addEngagement();
    void addOtherEngagement();
    void addAccounts();
    void signOff();
    void addTasks();
    void addChecklistReferences();
};

} // namespace quenley::test
