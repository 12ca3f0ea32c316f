#include "core/modules/audit_app.h"
#include "core/modules/engagement_manager.h"
#include "engagement/model/audit_data_methods.h"
#include "engagement/views/steps_form.h"
#include "engagement/views/steps_frame.h"
#include "engagement/views/steps_grid_form.h"
#include "engagement/views/steps_tree_form.h"
#include "methodology/model/item_kinds.h"
#include "methodology/model/root/audit_method.h"
#include "support/benchmark.h"
#include "support/engagement_window.h"
#include "support/large_methodology/large_methodology.h"
#include "support/sample/sample_methodology.h"
#include "support/services/test_services.h"
#include "ui/templates/base/form_utils.h"

#include <QApplication>

namespace quenley::bench {
namespace {

/// Two engagements, on a methodology of 500 sections with 5,000 papers and on one of a tenth of that.
struct Engagements
{
    Engagements()
    {
        RegisterEngagementModel();
        RegisterEngagementViews();
        large = test::addBareEngagement(services.database(), buildMethodology(kSections, "E", "Engagement benchmark"));
        small =
            test::addBareEngagement(services.database(), buildMethodology(kSections / 10, "E", "Engagement benchmark"));
        count(large, kSections, "large");
        count(small, kSections / 10, "small");
    }

    /// What the engagement's window reads, counted before anything is timed.
    void count(qint64 audit, int sections, const QString& which)
    {
        test::TestDatabase& db = services.database();
        expectCount("sections of the " + which + " engagement and its root",
                    db.scalar("select count(*) from AS_AUDIT_STEPS where AUDIT_ID = :A", {{"A", audit}}).toInt64(),
                    sections + 1);
        expectCount("papers of the " + which + " engagement",
                    db.scalar("select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A", {{"A", audit}}).toInt64(),
                    qint64(sections) * kItemsPerSection);
    }

    test::TestServices services;
    qint64 large = -1, small = -1;
};

Engagements& engagements()
{
    return shared<Engagements>();
}

Measurement openingGrid()
{
    Engagements& data = engagements();
    return compare({.work = [&] { openAsGrid(data.large); }}, {.work = [&] { openAsGrid(data.small); }});
}

Measurement opening()
{
    Engagements& data = engagements();
    return compare({.work = [&] { openAsTree(data.large); }}, {.work = [&] { openAsTree(data.small); }});
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // The window paints its first level before the next two open, so ten times the engagement may take at most
    // twice as long to its first paint.
    // The grid reads the whole engagement: ten times the engagement, at most twelve times as long.
    return {{"engagement-open", 2, opening}, {"engagement-grid", 12, openingGrid}};
}

} // namespace quenley::bench
