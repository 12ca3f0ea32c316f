#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "core/modules/audit_app.h"
#include "core/modules/engagement_manager.h"
#include "engagement/lifecycle/complete_audit_form.h"
#include "engagement/lifecycle/copy_audit_form.h"
#include "engagement/lifecycle/delete_audit_form.h"
#include "engagement/lifecycle/new_audit_dm.h"
#include "engagement/lifecycle/user_audits_form.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "support/app/test_app.h"
#include "support/benchmark.h"
#include "support/engagement_window.h"
#include "support/grown_firm/grown_firm.h"
#include "support/large_methodology/large_methodology.h"

#include <memory>

namespace quenley::bench {
namespace {

constexpr int kCrowd = 200;

/// A database of its own, a new one or one that `fill` puts in the place of the new one, and the whole program on it
/// while the firm is entered. The program runs on one firm at a time: entering a firm stops it on the other, since a
/// second program would answer the dialogs of the first.
class Firm
{
public:
    explicit Firm(const std::function<void(const QString& file)>& fill = {}, QString login = "SYSDBA")
        : m_login(std::move(login))
    {
        if (current)
            current->leave();
        if (fill)
            fill(m_database.fileName());
    }
    virtual ~Firm()
    {
        if (current == this)
            leave();
    }

    void enter()
    {
        if (current == this)
            return;
        if (current)
            current->leave();
        m_app = std::make_unique<test::TestApp>(m_database.options());
        m_app->start(m_login);
        current = this;
    }

    test::TestDatabase& db() { return m_database; }
    test::UiDriver& ui() { return m_app->ui; }

private:
    void leave()
    {
        m_app->stop();
        m_app.reset();
        current = nullptr;
    }

    static inline Firm* current = nullptr;
    QString m_login;
    test::TestDatabase m_database;
    std::unique_ptr<test::TestApp> m_app;
};

/// A firm of one engagement on a methodology of `sections` sections, with eight questions in each checklist: 20,000
/// in the large one. The team of thirty is the firm's staff, or thirty who join it.
class MethodFirm : public Firm
{
public:
    MethodFirm(const std::function<void(const QString&)>& fill, int sections) : Firm(fill)
    {
        enter();
        team = teamOf(db());
        if (int(team.size()) < kTeam)
            team = addStaff(db(), kTeam);
        client = db().scalar("select min(CONTRACTOR_ID) from CRM_CONTRACTORS").toInt64();
        if (client <= 0)
            client = db().scalar("insert into CRM_CONTRACTORS (CONTRACTOR_NAME) values ('Client') "
                                 "returning CONTRACTOR_ID")
                         .toInt64();
        method = buildMethodology(sections, "B", "Benchmark");
        questions = addQuestions(db(), method);
        engagement = create();
    }

    /// As the engagement dialog does it: the row when it opens, the team ticked, then the save that copies the
    /// methodology and gives the team its levels. Returns the new engagement, checked to hold every question.
    qint64 create()
    {
        TAuditDataMethodsNewAuditDM dialog(-1, client, true);
        dialog.LoadData();
        dialog.fbdsAudit.setValues(
            {{"AUDIT_NAME", "Annual audit"}, {"AUDIT_STEP_ID", method}, {"AUDIT_TEAM_LEADER", team.front()}});
        for (const qint64 member : team) {
            const Row row = dialog.fbdsTeam.find("EMPLOYEE_ID", member);
            if (!row)
                throw Error("The dialog does not offer the whole team");
            dialog.fbdsTeam.update(row.id(), {{"TEAM_MEMBER", 1}});
        }
        dialog.SaveData();
        dialog.UnloadData();
        return checkedNewest();
    }

    /// Through the command of the engagements' list and its dialog, with the options the dialog offers.
    qint64 copy(qint64 audit)
    {
        ui().expectDialog<TAuditDataMethodsCopyAudit>([this](auto& dialog) { ui().trigger(dialog, "acCopy"); });
        if (!AuditApp->Audits().CopyAudit(audit))
            throw Error("The engagement was not copied");
        ui().verify();
        return checkedNewest();
    }

    /// Through the command and its dialog, confirmed.
    void remove(qint64 audit)
    {
        ui().expectDialog<TAuditDataMethodsDeleteAudit>([this](auto& dialog) {
            ui().check(dialog, "chDelete");
            ui().expectMessage("Delete selected engagement?", "Yes");
            ui().trigger(dialog, "acDelete");
        });
        if (!AuditApp->Audits().DeleteAudit(audit))
            throw Error("The engagement was not deleted");
        ui().verify();
    }

    /// Through the command and its dialog, as it stands: the engagement is locked and followed by next year's.
    void complete(qint64 audit)
    {
        ui().expectDialog<TAuditDataMethodsCompleteAudit>([this](auto& dialog) { ui().trigger(dialog, "acComplete"); });
        if (!AuditApp->Audits().CompleteAudit(audit))
            throw Error("The engagement was not completed");
        ui().verify();
    }

    /// Untimed, after a run: what the run added goes again, so that every run finds the same firm.
    void dropNewerThan(qint64 audit)
    {
        for (const QString& id : db().rows("select AUDIT_ID from AUDIT_AUDITS where AUDIT_ID > :A order by AUDIT_ID "
                                           "desc",
                                           {{"A", audit}}))
            dropEngagement(id.toLongLong());
    }

    void dropEngagement(qint64 audit)
    {
        db().execute("execute procedure UNCOMPLETE_AUDIT(:A)", {{"A", audit}});
        db().execute("execute procedure DELETE_AUDIT(:A)", {{"A", audit}});
    }

    qint64 newest() { return db().scalar("select max(AUDIT_ID) from AUDIT_AUDITS").toInt64(); }

    std::vector<qint64> team;
    qint64 client = -1;
    qint64 method = -1;
    qint64 questions = 0;
    qint64 engagement = -1;

private:
    qint64 checkedNewest()
    {
        const qint64 audit = newest();
        const qint64 held = db().scalar("select count(*) from AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :A "
                                        "and PARENT_ID is not null",
                                        {{"A", audit}})
                                .toInt64();
        if (held != questions)
            throw Error(QString("The engagement holds %1 questions instead of %2").arg(held).arg(questions));
        const qint64 members = rowsOfEngagement(db(), "AUDIT_TEAMS", audit);
        if (members < kTeam)
            throw Error(QString("The engagement has a team of %1").arg(members));
        return audit;
    }
};

/// The grown firm with the large engagement among its 20,000.
struct LargeInGrownFirm : MethodFirm
{
    LargeInGrownFirm() : MethodFirm(GrownFirm::copyInto, kSections) {}
};

struct LargeFirm : MethodFirm
{
    LargeFirm() : MethodFirm({}, kSections) {}
};
struct SmallFirm : MethodFirm
{
    SmallFirm() : MethodFirm({}, kSections / 10) {}
};

/// Each side: its firm entered before a sample; each run leaves the firm as it found it.
Side creating(MethodFirm& firm)
{
    return {.work = [&firm] { firm.create(); },
            .after = [&firm] { firm.dropNewerThan(firm.engagement); },
            .enter = [&firm] { firm.enter(); }};
}

Side copying(MethodFirm& firm)
{
    return {.work = [&firm] { firm.copy(firm.engagement); },
            .after = [&firm] { firm.dropNewerThan(firm.engagement); },
            .enter = [&firm] { firm.enter(); }};
}

Side deleting(MethodFirm& firm)
{
    auto target = std::make_shared<qint64>(-1);
    return {.work = [&firm, target] { firm.remove(*target); },
            .prepare =
                [&firm, target] {
                    *target = firm.db()
                                  .scalar("execute procedure COPY_AUDIT(:A, null, null, :OPTIONS)",
                                          {{"A", firm.engagement}, {"OPTIONS", everyCopyOption()}})
                                  .toInt64();
                },
            .after =
                [&firm, target] {
                    if (rowsOfEngagement(firm.db(), "AUDIT_AUDITS", *target) != 0)
                        throw Error("The engagement is still there");
                },
            .enter = [&firm] { firm.enter(); }};
}

Side completing(MethodFirm& firm)
{
    auto target = std::make_shared<qint64>(-1);
    return {.work = [&firm, target] { firm.complete(*target); },
            .prepare =
                [&firm, target] {
                    *target = firm.db()
                                  .scalar("execute procedure COPY_AUDIT(:A, null, null, :OPTIONS)",
                                          {{"A", firm.engagement}, {"OPTIONS", everyCopyOption()}})
                                  .toInt64();
                },
            .after = [&firm] { firm.dropNewerThan(firm.engagement); },
            .enter = [&firm] { firm.enter(); }};
}

/// Against a tenth of the methodology, in a firm of its own.
Measurement againstTenth(Side (*side)(MethodFirm&))
{
    return compare(side(shared<LargeFirm>()), side(shared<SmallFirm>()), 3);
}

/// The large engagement in the grown firm, against the same in a firm of one engagement. The limit is a fifth, and a
/// single sample of either side moves by a quarter with the machine's load: five samples a side keep one slow sample
/// out of each median.
constexpr int kGrownSamples = 5;

Measurement againstSingle(Side (*side)(MethodFirm&))
{
    return compare(side(shared<LargeInGrownFirm>()), side(shared<LargeFirm>()), kGrownSamples);
}

/// The sample firm, its engagement alone or among 200 copies of it: each with the papers, answers, attached files and
/// team of the sample's.
class SampleFirmDatabase : public Firm
{
public:
    explicit SampleFirmDatabase(int copies)
    {
        enter();
        engagement = writeSampleFirm(VelDM->cnVel).engagement;
        db().execute("execute block (A bigint = :A, N int = :N, OPTIONS varchar(1000) = :OPTIONS) as "
                     "declare I int = 0; declare C bigint; begin "
                     "while (I < N) do begin execute procedure COPY_AUDIT(:A, null, null, :OPTIONS) "
                     "returning_values :C; I = I + 1; end end",
                     {{"A", engagement}, {"N", copies}, {"OPTIONS", everyCopyOption()}});
        const qint64 worked =
            db().scalar("select count(distinct AUDIT_ID) from AD_IT_CHECKLIST_ITEMS where ITEM_NOTE is not null")
                .toInt64();
        if (worked != copies + 1)
            throw Error(QString("%1 engagements carry work instead of %2").arg(worked).arg(copies + 1));
    }

    qint64 engagement = -1;
};

struct CrowdedFirm : SampleFirmDatabase
{
    CrowdedFirm() : SampleFirmDatabase(kCrowd) {}
};
struct LoneFirm : SampleFirmDatabase
{
    LoneFirm() : SampleFirmDatabase(0) {}
};

Measurement crowding()
{
    const auto opening = [](SampleFirmDatabase& firm) {
        // A program that has just started opens its first engagement cold: that opening is not timed.
        return Side{.work = [&firm] { openAsTree(firm.engagement); },
                    .enter =
                        [&firm] {
                            firm.enter();
                            openAsTree(firm.engagement);
                        }};
    };
    return compare(opening(shared<CrowdedFirm>()), opening(shared<LoneFirm>()));
}

/// What "Select engagement" selects: the yardstick, with its filters as the window starts, on active engagements.
const Sql kUserAudits{
    "select AUDIT_ID, CONTRACTOR_ID, CONTRACTOR_NAME, CONTRACTOR_UIC, CONTRACTOR_VATID, AUDIT_SHIF, AUDIT_NAME, "
    "AUDIT_PERIOD, AUDIT_NOTE, STEP_ID, STEP_NAME, IS_TEAM_LEADER, IS_MANAGER, IS_PARTNER, EDIT_METHOD, AUDIT_TYPE, "
    "AUDIT_COMPLETED, AUDIT_IS_PROJECT, AUDIT_IS_PLANNED, AUDIT_HAS_METHOD, AUDIT_PREVIOUS_ID, AUDITED_ENTITY "
    "from VIEW_USER_AUDITS where AUDIT_HAS_METHOD = 1 and AUDIT_COMPLETED = 0 "
    "order by AUDIT_PERIOD desc, AUDIT_SHIF, AUDIT_NAME"};

/// The grown firm as the user on 2,000 teams has it.
struct UserInGrownFirm : Firm
{
    UserInGrownFirm() : Firm(GrownFirm::copyInto, kGrownUser) {}
};

/// From the command to the first paint of the user's list, against fetching its rows bare on the program's
/// connection.
Measurement selecting()
{
    UserInGrownFirm& firm = shared<UserInGrownFirm>();
    firm.enter();
    const auto fetchBare = [] {
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        DataSet rows(read);
        rows.define({.select = kUserAudits});
        rows.open();
        return rows.rowCount();
    };
    const int listed = fetchBare();
    if (listed != kUserTeams)
        throw Error(QString("The user has %1 engagements").arg(listed));
    const Side ours{.work =
                        [&] {
                            AuditApp->Audits().ChooseAudit(false);
                            auto* list = TFormUtils::FindForm<TAuditDataMethodsUserAudits>();
                            if (!list)
                                throw Error("The list did not open");
                            list->grab();
                            if (list->fbdsAudits.rowCount() != listed)
                                throw Error(QString("The list shows %1 engagements").arg(list->fbdsAudits.rowCount()));
                        },
                    // Closing the list is not part of reaching its first paint.
                    .after =
                        [&firm] {
                            if (auto* list = TFormUtils::FindForm<TAuditDataMethodsUserAudits>())
                                list->Close();
                            firm.ui().settle();
                        }};
    // Each side takes some hundredths of a second, which a burst of the machine's load moves by half: nine samples a
    // side keep one burst out of the medians.
    return compare(ours, {.work = fetchBare, .enter = [&firm] { firm.enter(); }}, 9);
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // Ten times the methodology may take twelve times as long: what is done once per section or item is fine. In the
    // grown firm an engagement's work may cost at most a fifth more than in a firm of that one engagement: it reads
    // its own rows, not the firm's.
    return {{"engagement-crowded", 1.3, crowding},
            {"engagement-create", 12, [] { return againstTenth(creating); }},
            {"engagement-copy", 12, [] { return againstTenth(copying); }},
            {"engagement-delete", 12, [] { return againstTenth(deleting); }},
            {"engagement-create-grown", 1.2, [] { return againstSingle(creating); }},
            {"engagement-copy-grown", 1.2, [] { return againstSingle(copying); }},
            {"engagement-delete-grown", 1.2, [] { return againstSingle(deleting); }},
            {"engagement-complete-grown", 1.2, [] { return againstSingle(completing); }},
            // The list reads the user's engagements and paints its first page: little more than fetching them.
            {"select-engagement", 1.5, selecting}};
}

} // namespace quenley::bench
