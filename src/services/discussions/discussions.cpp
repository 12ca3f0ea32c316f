/*
 * Registers a module for IVelDiscussions that supplies a translated name and whose Show does
 * nothing.
 */
#include "services/discussions/discussions.h"

#include "core/modules/discussions.h"

#include <QCoreApplication>

namespace quenley {
namespace {

class TVelDiscussions : public IVelDiscussions
{
    Q_DECLARE_TR_FUNCTIONS(TVelDiscussions)

public:
    QString Name() const override { return tr("Workflows"); }
    void Show() override {}
};

} // namespace

void RegisterDiscussions()
{
    RegisterModule<IVelDiscussions, TVelDiscussions>();
}

} // namespace quenley
