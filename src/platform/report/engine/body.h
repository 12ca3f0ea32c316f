#pragma once

#include "platform/report/engine/band.h"

namespace quenley::report {

/// Receives the printed bands one after another.
class Flow
{
public:
    virtual ~Flow() = default;

    virtual void place(const Band& band, Block block) = 0;
    /// The records that the band heads are over: it is no longer repeated, nor kept waiting for the next band.
    virtual void release(const Band& /*band*/) {}
};

/// The bands of a page that take turns in its body, as the tree that their order and levels describe.
class Body
{
public:
    using Step = std::function<void(Flow&)>;

    Body(Context& context, const Node& page, const Scope& outer);

    void print(Flow& flow);
    /// That of the first data band, which the page's own bands share.
    const Scope& mainScope() const { return m_mainScope; }

private:
    std::vector<Step> m_steps;
    Scope m_mainScope;
};

} // namespace quenley::report
