#pragma once

#include "core/modules/engagement_elements.h"
#include "platform/reflect/reflect.h"

#include <functional>
#include <memory>

namespace quenley {

/// The merge data of one working paper: an object tree whose property paths ("Document.Conclusion",
/// "Audit.Materiality.Value") are the fields of its document templates. Everything but "Document" is a snapshot of the
/// moment the tree was made; "Document" reads the paper on every access, and its writable texts go back into the paper
/// when a document is read back after editing.
class IAuditDataTemplate : public reflect::Object
{
public:
    /// Writes the edited texts of the other tree's document section through this one's, into this one's paper.
    virtual void Assign(IAuditDataTemplate& source) = 0;
};

/// The custom XML part in which a word-processing document carries the merge data, as a "Template" element.
inline constexpr auto TemplatesNamespace = "http://schemas.morvell.example/Quenley/Templates";

using TItemTemplateDataFactory = std::function<std::unique_ptr<IAuditDataTemplate>(IAuditDataItem&)>;

/// Called by the feature that builds the trees.
void RegisterItemTemplateData(TItemTemplateDataFactory factory);
bool HasItemTemplateData();
/// A new tree for the paper, with the standard document section; the caller owns it. Raises an error when no feature
/// has registered the trees.
std::unique_ptr<IAuditDataTemplate> CreateItemTemplateData(IAuditDataItem& item);

} // namespace quenley
