#pragma once

#include "core/database/raw_sections.h"
#include "core/modules/engagement.h"
#include "core/modules/engagement_archive.h"
#include "core/modules/engagement_attachments.h"
#include "core/modules/file_plugins.h"
#include "core/modules/item_pages.h"
#include "core/modules/item_parts.h"

#include <QString>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace quenley {

/// A paper part's class, as TItemParts keeps it.
struct TItemPartClass
{
    TItemParts::TFactory Factory;
    std::function<bool()> Available;
};

/// The kinds of stored files, as TAuditDataFilePlugins keeps them.
struct TFilePluginKinds
{
    /// A deque, so that the classes handed out stay where they are while others register.
    std::deque<TFilePluginClass> Plugins;
    std::map<QString, size_t> Extensions;
};

/// What the process has registered of modules, engagement parts, paper parts, paper pages, kinds of stored files,
/// lists of attached files, the papers' output writers, the engagement file's readings and the families of raw files
/// that carry an engagement offline and back, each registry whole: for a caller that puts stand-ins in for a while and
/// then gives the registries back as they were, as a test does that registers fakes in place of the program's modules.
struct TRegistrations
{
    std::map<std::type_index, std::function<std::shared_ptr<void>()>> Modules;
    std::map<std::type_index, TEngagementParts::TFactory> EngagementParts;
    std::map<std::type_index, TItemPartClass> PaperParts;
    std::vector<TAuditDataItemPageClass> PaperPages;
    TFilePluginKinds FileKinds;
    TAuditDataAttachmentsFactory::TCreate Attachments;
    std::map<TItemOutputPart, TItemOutputWriter> OutputWriters;
    std::vector<TArchiveReading> ArchiveReadings;
    std::vector<TRawFileFamily> RawFileFamilies;
};

TRegistrations Registrations();
void RestoreRegistrations(TRegistrations registrations);

/// The registries themselves, each kept by its own file.
namespace registries {
std::map<std::type_index, std::function<std::shared_ptr<void>()>>& Modules();
std::map<std::type_index, TEngagementParts::TFactory>& EngagementParts();
std::map<std::type_index, TItemPartClass>& PaperParts();
std::vector<TAuditDataItemPageClass>& PaperPages();
TFilePluginKinds& FileKinds();
TAuditDataAttachmentsFactory::TCreate& Attachments();
std::map<TItemOutputPart, TItemOutputWriter>& OutputWriters();
std::vector<TArchiveReading>& ArchiveReadings();
std::vector<TRawFileFamily>& RawFileFamilies();
} // namespace registries

} // namespace quenley
