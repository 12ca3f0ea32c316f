/*
 * Puts a small cash lead schedule into the test database and lets tests reach its item and menu.
 * The constructor registers the modules, then writes settings, statement lines, accounts, balances
 * and entries in that order, because later steps use the ids that earlier ones returned. Lines,
 * accounts and balances go straight into their tables, while entries go through the stored
 * procedures. Tests then work through b12() and choose(), and compare against the ids kept in the
 * members.
 */
#pragma once

#include "engagement/files/files_fixture.h"
#include "engagement/items/items.h"
#include "engagement/tickmarks/tickmarks_form.h"
#include "engagement/views/popup_menus.h"
#include "financials/lead_schedule/lead_schedule_form.h"
#include "financials/lead_schedule/lead_schedule_item.h"

namespace quenley::test {

/// On the server, Anna's and Ben's engagement has the cash lead schedule B12 over assets (A) with its sub-line cash
/// (A1: 501 and 503) and a trial balance: 501 100, 503 0 with a control of 5, and two posted entries, a misstatement
/// of 20 on 503 against 702 and an unposted one of 1000 on 501.
class LeadScheduleFixture : public FilesFixture
{
protected:
    // The base fixture is built first, so its database and engagement are ready for all that
    // follows. A derived fixture can pass another accounting type and keep the same data.
    explicit LeadScheduleFixture(int accountingType = 1)
    {
        RegisterEngagementMenus();
        RegisterEngagementItems();
        RegisterEngagementTickmarks();
        RegisterLeadSchedules();
        db.execute("update AUDIT_AUDITS set AUDIT_ACCOUNTING_TYPE = :T, AUDIT_ACC_USE_CONTROLTB = 1 "
                   "where AUDIT_ID = :A",
                   {{"T", accountingType}, {"A", auditID}});
        scheduleID = itemID("B12");
        // Works whether or not the item already has a details row: the pair of ids decides between
        // update and insert.
        db.execute("update or insert into AS_IT_LEADSCHEDULE_DETAILS (ITEM_ID, AUDIT_ID, LS_TYPE) values (:I, :A, 0) "
                   "matching (ITEM_ID, AUDIT_ID)",
                   {{"I", scheduleID}, {"A", auditID}});
        // An existing top group is reused, so the engagement does not end up with two. It has to
        // be known before the first store(), which files each amount under it.
        root = db.scalar("select first 1 ITEM_ID from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A and PARENT_ID is null",
                         {{"A", auditID}})
                   .toInt64();
        if (root <= 0) {
            root = db.scalar("select gen_id(GEN_AUDIT_TB_REPORTS_ID, 1) from RDB$DATABASE").toInt64();
            db.execute("insert into AS_AUDIT_TB_REPORTS (ITEM_ID, AUDIT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE) "
                       "values (:R, :A, 0, 'Trial balance', 0)",
                       {{"R", root}, {"A", auditID}});
        }
        // An empty parent makes a top line. The accounts hang on A1 and not on A, so a schedule
        // over A reaches them only through its sub-line.
        assets = addLine({}, 1, "A", "Assets");
        cashLine = addLine(assets, 1, "A1", "Cash");
        const qint64 income = addLine({}, 2, "P", "Income");
        cash = addAccount("501", "Cash in hand", cashLine);
        bank = addAccount("503", "Bank", cashLine);
        sales = addAccount("702", "Sales", income);
        store("AD_TB_START", cash, {0, 0, 0, 0, 100, 0});
        // Both sides are 300, so 503 nets to 0 although neither amount is zero; code that reads
        // only one side would show 300.
        store("AD_TB_START", bank, {0, 0, 0, 0, 300, 300});
        // The control figure for 503 is 5 against a net balance of 0, a difference of 5, while 501
        // agrees at 100.
        store("AD_TB_FINISH", bank, {0, 0, 0, 0, 5, 0});
        store("AD_TB_FINISH", cash, {0, 0, 0, 0, 100, 0});
        // The entry balances, but 702 belongs to the income line, outside the schedule's assets:
        // only the debit of 20 on 503 falls within it.
        addEntry(0, true, {{bank, 20, 0}, {sales, 0, 20}});
        // Not posted, and large beside the other amounts, so a total that wrongly took it in would
        // stand out.
        addEntry(0, false, {{cash, 1000, 0}});
        db.execute("insert into AS_IT_LEADSCHEDULE_FSITEMS (AUDIT_ID, ITEM_ID, FSITEM_ID) values (:A, :I, :F)",
                   {{"A", auditID}, {"I", scheduleID}, {"F", assets}});
    }

    qint64 addLine(const Value& parent, int number, const QString& code, const QString& name)
    {
        // The id is drawn before the insert so that it can be returned and serve as the parent of
        // a further line.
        const qint64 id = db.scalar("select gen_id(GEN_AUDIT_ACCOUNT_FSITEMS_ID, 1) from RDB$DATABASE").toInt64();
        db.execute("insert into AS_AUDIT_ACCOUNT_ITEMS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME) "
                   "values (:ID, :A, :P, :N, :CODE, :NAME)",
                   {{"ID", id}, {"A", auditID}, {"P", parent}, {"N", number}, {"CODE", code}, {"NAME", name}});
        return id;
    }

    qint64 addAccount(const QString& code, const QString& name, qint64 line)
    {
        const qint64 id = db.scalar("select gen_id(GEN_AUDIT_ACCOUNTCHART_ID, 1) from RDB$DATABASE").toInt64();
        db.execute("insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME, "
                   "ACCOUNTITEM_ID) values (:ID, :A, :CODE, :NAME, :LINE)",
                   {{"ID", id}, {"A", auditID}, {"CODE", code}, {"NAME", name}, {"LINE", line}});
        return id;
    }

    // The table name is joined into the statement because a parameter cannot stand for one. The
    // six amounts go by position, the closing debit and credit last, and a second call for the
    // same account and table replaces the first.
    void store(const QString& table, qint64 account, const std::array<int, 6>& a)
    {
        db.execute("update or insert into " + table +
                       " (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT) "
                       "values (:ACC, :A, :R, :A0, :A1, :A2, :A3, :A4, :A5) matching (AUDIT_ID, REPORT_ID, ACCOUNT_ID)",
                   {{"ACC", account},
                    {"A", auditID},
                    {"R", root},
                    {"A0", a[0]},
                    {"A1", a[1]},
                    {"A2", a[2]},
                    {"A3", a[3]},
                    {"A4", a[4]},
                    {"A5", a[5]}});
    }

    /// An entry of B11 with one closing-balance line per account: {account, debit, credit}.
    void addEntry(int kind, bool posted, const std::vector<std::tuple<qint64, int, int>>& lines)
    {
        // The procedure returns the new entry's id, which ties the lines below to it. The last
        // argument, the group, stays null.
        const qint64 id = db.scalar("execute procedure ADD_AD_ADJUSTMENTS(null, :A, :ITEM, :KIND, :POSTED, "
                                    "'Cut-off', null, null, 0, null)",
                                    {{"A", auditID}, {"ITEM", paperID}, {"KIND", kind}, {"POSTED", posted ? 1 : 0}})
                              .toInt64();
        // Lines are numbered from 0 in the order given. The four zeros in the call leave the
        // opening and turnover amounts alone.
        int number = 0;
        for (const auto& [account, debit, credit] : lines)
            db.execute(
                "execute procedure ADD_AD_ADJUSTMENT_ENTRIES(null, :A, :ADJ, :ACC, :NO, 0, 0, 0, 0, :DT, :KT)",
                {{"A", auditID}, {"ADJ", id}, {"ACC", account}, {"NO", number++}, {"DT", debit}, {"KT", credit}});
    }

    TAuditDataItem& b12() { return paper("B.1", "B12"); }
    void choose(const QString& entry) { UiDriver::action(*b12().PopupMenu(), entry).trigger(); }

    // -1 marks an id not yet set; the constructor fills in all of them before a test body runs.
    qint64 scheduleID = -1, root = -1, assets = -1, cashLine = -1, cash = -1, bank = -1, sales = -1;
};

} // namespace quenley::test
