#pragma once

#include "engagement/files/files_fixture.h"
#include "engagement/files/item_edit_form.h"
#include "engagement/items/items.h"
#include "engagement/tickmarks/tickmarks_form.h"
#include "engagement/views/popup_menus.h"

namespace quenley::test {

/// The catalogue holds ✓ and ◊; Anna and Ben mark B11 on the server under their own logins.
class TickmarksFixture : public FilesFixture
{
protected:
    TickmarksFixture()
    {
        RegisterEngagementMenus();
        RegisterEngagementItems();
        RegisterEngagementTickmarks();
        for (const auto& [symbols, code] : {std::pair{"✓", "AGREED"}, std::pair{"◊", "TRACED"}})
            db.execute("insert into NOM_TICKMARKS (TICKMARK_SYMBOLS, TICKMARK_CODE, TICKMARK_DESCRIPTION) "
                       "values (:S, :C, :C)",
                       {{"S", symbols}, {"C", code}});
        services.restart("ANNA");
    }

    /// A tickmark on a paper as another client of the database makes it, under Ben's login.
    qint64 addAsBen(qint64 itemID, const QString& symbols, const Value& text)
    {
        Connection other(db.options("BEN"));
        const Value id = other.defaultTransaction().scalar(
            Sql{"select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :I, :A, :S, :T)"},
            {{"I", itemID}, {"A", auditID}, {"S", symbols}, {"T", text}});
        other.defaultTransaction().commit();
        return id.toInt64();
    }

    /// "symbols|text" of B11's tickmarks, by ID, from a connection of the test's own.
    QStringList storedTickmarks()
    {
        return db.rows("select T.TICKMARK_SYMBOLS, coalesce(T.TICKMARK_TEXT, '<null>') from AD_TICKMARKS T "
                       "join AD_AUDIT_STEP_ITEMS_TICKMARKS S on S.TICKMARK_ID = T.TICKMARK_ID "
                       "and S.AUDIT_ID = T.AUDIT_ID where S.ITEM_ID = :I order by T.TICKMARK_ID",
                       {{"I", paperID}});
    }

    TAuditDataTickmarksFrameTemplate& tickmarksPage(TTemplateItemEditForm& window)
    {
        return UiDriver::find<TAuditDataTickmarksFrameTemplate>(window, "fraTickmarks");
    }
};

} // namespace quenley::test
