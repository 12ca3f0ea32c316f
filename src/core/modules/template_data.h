#pragma once

#include "core/scripts/script_objects.h"
#include "platform/reflect/reflect.h"

#include <functional>
#include <memory>

namespace quenley {

class IAuditDataItem;

/// Word documents and workbooks find the custom XML part with a working paper's merge data by it. Its root is
/// "Template".
inline constexpr auto TemplatesNamespace = "http://schemas.morvell.example/Quenley/Templates";

/// The merge data of one working paper: the engagement, the client, the team and the paper itself, as properties
/// named by their paths ("Document.Conclusion"). Writing a text of the paper's section stores it with the paper.
using TItemTemplateDataFactory = std::function<std::unique_ptr<reflect::Object>(IAuditDataItem&)>;

/// Registered by the feature that builds the merge data.
void RegisterItemTemplateData(TItemTemplateDataFactory factory);
bool HasItemTemplateData();
/// A new object for the paper. Raises an error when no feature has registered one.
std::unique_ptr<reflect::Object> CreateItemTemplateData(IAuditDataItem& item);

/// A script object whose data a workbook's XML map or a report takes as one XML text.
class IAuditDataXMLDataObject
{
public:
    virtual ~IAuditDataXMLDataObject() = default;
    virtual QString GetXMLData() = 0;
};

/// A script object that hands out named texts, such as the "Notes" of a question.
class IAuditDataTextValueCollection
{
public:
    virtual ~IAuditDataTextValueCollection() = default;
    /// Empty for a name that it does not hold. Names are compared exactly.
    virtual QString GetValue(const QString& name) = 0;
    /// Replaces a text of the same name.
    virtual void Add(const QString& name, const QString& value) = 0;
};

} // namespace quenley
