#pragma once

#include <QString>

namespace quenley {

/// The help system. A context is the number of a topic; see setHelpContext.
class IVelHelp
{
public:
    virtual ~IVelHelp() = default;

    /// With 0, the default context.
    virtual void ShowContext(int context) = 0;

    int DefaultContext = 1;
    int TOC = 2; ///< The context of the table of contents.
    /// The address of the online pages, with "{page}" in place of the topic.
    QString ExternalUrl;
    bool UseExternal = false;
};

} // namespace quenley
