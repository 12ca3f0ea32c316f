#pragma once

#include "core/modules/engagement_elements.h"

#include <QString>

#include <functional>
#include <memory>

namespace quenley {

class IAuditDataArchiveSettings;
class IAuditDataMethod;

namespace xml {
class Element;
}

/// One file attached to an engagement element. The setters store a change at once, unless the list holds its changes
/// until the owner saves; setting the value that is there does nothing.
class IAuditDataAttachment
{
public:
    virtual ~IAuditDataAttachment() = default;

    virtual QString GetFileName() const = 0;
    virtual void SetFileName(const QString& name) = 0;
    virtual QString GetDescription() const = 0;
    virtual void SetDescription(const QString& description) = 0;
    /// Carried into the following year's engagement.
    virtual bool GetPinned() const = 0;
    virtual void SetPinned(bool pinned) = 0;
    /// Whether any data is stored for it.
    virtual bool GetHasFile() const = 0;

    /// Reads the whole file as the attachment's data, under the attachment's lock; another user's lock refuses with
    /// its own message.
    virtual void LoadFromFile(const QString& path) = 0;
    /// Writes the data to the path, creating or replacing the file.
    virtual void SaveToFile(const QString& path) = 0;
    virtual void OpenFile() = 0;
    virtual void EditFile() = 0;
};

/// The attachment folder of one element.
class IAuditDataAttachments
{
public:
    virtual ~IAuditDataAttachments() = default;

    virtual int GetCount() = 0;
    virtual IAuditDataAttachment& GetItem(int index) = 0;
    /// Appends an attachment; `id` is -1 for a new one.
    virtual IAuditDataAttachment& New(qint64 id, const QString& fileName, const QString& description, bool hasFile,
                                      bool pinned) = 0;
    /// Appends a new attachment named `fileName` with the content of the file at `path`, its row and its content
    /// stored together: after a failure or a crash the folder has all of it or nothing.
    virtual IAuditDataAttachment& NewFromFile(const QString& path, const QString& fileName) = 0;
    /// Takes it from the list and deletes its stored row at once.
    virtual void RemoveItem(IAuditDataAttachment& attachment) = 0;
    /// Shows the owner's attached files in a window of their own; true when something changed.
    virtual bool Edit() = 0;
    /// Appends an "Attachments" element with one "Attachment" for each file.
    virtual void WriteXML(const xml::Element& parent) = 0;
    /// Writes the files into the engagement file's "items/attachments" folder and lists them for its viewer.
    virtual void SaveArchiveFile(IAuditDataArchiveSettings& opts) = 0;
};

/// An element that has attached files: a working paper, a question, or another owner of an attachment folder.
class IAuditDataFileHolder
{
public:
    virtual ~IAuditDataFileHolder() = default;

    /// The level combined with the element's state, as for the element itself.
    virtual TAuditAccessLevel GetAccessPermissions() = 0;
    virtual IAuditDataAttachments& GetFileAttachments() = 0;
    /// The engagement whose completion stops every change of the files; null for an owner outside engagements.
    virtual IAuditDataMethod* GetMethod() { return nullptr; }
    /// The owner's attachment folder, made when it has none yet; -1 for an owner that cannot have one.
    virtual qint64 UpdateFolderID() { return -1; }
    /// Told when one of its files changed.
    virtual void DoChange() {}
    /// Makes sure the owner itself is loaded.
    virtual void CheckLoaded() {}
};

/// The attachment lists of the owners. The feature that stores attached files registers its list; until it does,
/// asking an owner for its list raises an error.
class TAuditDataAttachmentsFactory
{
public:
    /// The list of an owner whose own row told its folder (-1 for none yet) and its number of files (-1 when unknown).
    using TCreate =
        std::function<std::unique_ptr<IAuditDataAttachments>(IAuditDataFileHolder& owner, qint64 folderID, int count)>;

    static void Register(TCreate create);
    static bool Registered();
    /// Raises an error while nobody has registered.
    static std::unique_ptr<IAuditDataAttachments> Create(IAuditDataFileHolder& owner, qint64 folderID, int count);
};

} // namespace quenley
