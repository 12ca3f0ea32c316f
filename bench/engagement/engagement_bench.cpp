#include "core/modules/audit_app.h"
#include "core/modules/engagement_manager.h"
#include "engagement/model/audit_data_methods.h"
#include "engagement/views/steps_form.h"
#include "engagement/views/steps_frame.h"
#include "engagement/views/steps_tree_form.h"
#include "methodology/model/item_kinds.h"
#include "methodology/model/root/audit_method.h"
#include "support/benchmark.h"
#include "support/sample/sample_methodology.h"
#include "support/services/test_services.h"
#include "ui/templates/base/form_utils.h"

#include <QApplication>

namespace quenley::bench {
namespace {

constexpr int kSections = 500;
constexpr int kItemsPerSection = 10;

/// A methodology of `sections` sections in two levels, each with its papers. Returns its root's ID.
qint64 buildMethodology(int sections)
{
    const auto method = TAuditStructMethods::GetMethod(TAuditStructMethods::NewMethod("E", "Engagement benchmark"));
    SaveScope save(method->Store().Work());
    const QString text = QString("Procedures to be performed on this area of the statements. ").repeated(4);
    for (int top = 0; top < sections / 10; ++top) {
        TStepNode& parent = method->Add({QString::number(top), "Area " + QString::number(top), text});
        for (int child = 0; child < 10; ++child) {
            TStepNode& section = child == 0 ? parent : parent.Add({QString("%1.%2").arg(top).arg(child), "Section"});
            for (int item = 0; item < kItemsPerSection; ++item) {
                std::unique_ptr<TBasicStepItem> added =
                    StepItemsFactory().CreateStructItem(section, item % 2 ? sitDocument : sitChecklist);
                added->SetShif(QString("%1.%2.%3").arg(top).arg(child).arg(item));
                added->SetName("Working paper " + QString::number(item));
                added->SetDescription(text);
                section.Items().Add(std::move(added));
            }
        }
    }
    return method->ID();
}

/// Two engagements, on a methodology of 500 sections with 5,000 papers and on one of a tenth of that.
struct Engagements
{
    Engagements()
    {
        RegisterEngagementModel();
        RegisterEngagementViews();
        large = test::addBareEngagement(services.database(), buildMethodology(kSections));
        small = test::addBareEngagement(services.database(), buildMethodology(kSections / 10));
    }

    test::TestServices services;
    qint64 large = -1, small = -1;
};

Engagements& engagements()
{
    static Engagements* const instance = [] {
        auto* made = new Engagements;
        atFinish([made] { delete made; });
        return made;
    }();
    return *instance;
}

/// From making the engagement current to the tree layout's first paint.
void openAsTree(qint64 auditID)
{
    AuditApp->Audits().OpenAudit(auditID).EditAsTree();
    TAuditDataStepsTreeForm* form = TFormUtils::FindForm<TAuditDataStepsTreeForm>();
    if (!form)
        throw Error("The engagement window did not open");
    form->grab();
    AuditApp->Audits().CloseCurrent();
}

Measurement opening()
{
    Engagements& data = engagements();
    return {seconds([&] { openAsTree(data.large); }, 5), seconds([&] { openAsTree(data.small); }, 5)};
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // Opening reads the first level only, so ten times the engagement may take at most twice as long.
    return {{"engagement-open", 2, opening}};
}

} // namespace quenley::bench
