#pragma once

#include "engagement/file_plugins/plugin_support.h"

namespace quenley {

/// What the PDF and the custom plugins share: the stored content is written to and read from plain files as it is.
class TAuditDataItemFilePlain : public TAuditDataItemFilePlugin
{
public:
    explicit TAuditDataItemFilePlain(IAuditDataFilePluginOwner& owner) : TAuditDataItemFilePlugin(owner), Helper(*this)
    {
    }

    void SaveArchiveReport(IAuditDataArchiveSettings& opts, xml::Element* node) override;
    void LoadFromFile(const QString& fileName) override;
    void SaveToFile(const QString& fileName) override;

protected:
    /// Reads the stored document when it is not in memory; false when there is none.
    bool LoadContent();

    TFilePluginHelper Helper;
};

/// PDF documents, shown in the program's own viewer. The program never changes them.
class TAuditDataItemFilePDF : public TAuditDataItemFilePlain
{
public:
    using TAuditDataItemFilePlain::TAuditDataItemFilePlain;

    const TFilePluginClass& PluginClass() const override;
    void DoView() override;
    void EditFile() override;
};

/// Any other file, opened with the desktop's program for its type.
class TAuditDataItemFileCustom : public TAuditDataItemFilePlain
{
public:
    using TAuditDataItemFilePlain::TAuditDataItemFilePlain;

    const TFilePluginClass& PluginClass() const override;
    void DoView() override;
    void EditFile() override;
};

} // namespace quenley
