#pragma once

#include "core/modules/engagement_archive.h"
#include "core/modules/engagement_attachments.h"
#include "core/modules/messaging.h"
#include "core/scripts/script_objects.h"
#include "engagement/model/element_base.h"
#include "platform/data/transaction.h"

#include <map>
#include <memory>

namespace quenley {

class TAuditDataArchiveSettings;
class TAuditDataItem;

/// The free texts of a working paper, which the paper loads, saves and unloads with itself. The engagement's common
/// data supplies them (RegisterAuditDataInfo); until it does, a paper has none.
class IAuditDataItemInfo
{
public:
    virtual ~IAuditDataItemInfo() = default;

    virtual void CheckLoaded() = 0;
    virtual void Save() = 0;
    virtual void Unload() = 0;
    /// Appends the "Info" element with the texts that are not empty.
    virtual void WriteXML(const xml::Element& node) = 0;
};

using TAuditDataInfoFactory = std::function<std::unique_ptr<IAuditDataItemInfo>(TAuditDataItem&)>;
void RegisterAuditDataInfo(TAuditDataInfoFactory factory);
/// Has the engagement file read every paper's own row by one statement.
void RegisterItemArchiveReadings();

/// The objects that a paper keeps for the templates that it fills, by a key of the template's making. An object put
/// in with `free` belongs to the cache, which unloads a paper among them before it lets it go.
class TStepCachedItems
{
public:
    TStepCachedItems() = default;
    ~TStepCachedItems();
    Q_DISABLE_COPY_MOVE(TStepCachedItems)

    /// Replaces what the key held, releasing that first.
    void Add(const QString& key, TScriptObjectPtr object, bool free);
    /// Null when the key holds nothing.
    TScriptObjectPtr FindItem(const QString& key) const;
    void Remove(const QString& key);

private:
    struct TEntry
    {
        TScriptObjectPtr Object;
        bool Free = false;
    };
    static void Release(TEntry& entry);

    std::map<QString, TEntry> FItems;
};

/// Where a paper stands: its engagement, section and ID.
struct TAuditDataItemPlace
{
    IAuditDataMethod& Method;
    qint64 StepID;
    qint64 ID;
};

/// A working paper of an open engagement, and the base of the kinds. It keeps its working state (marks, comment,
/// number, score) and writes each piece the moment it changes; opening and editing are guarded by access and state.
/// A kind supplies what it shows and stores through the Do... functions.
class TAuditDataItem : public TAuditDataElementBase<IAuditDataItem>, public IAuditDataFileHolder, public IScriptObject
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItem)

public:
    TAuditDataItem(const TAuditDataItemPlace& place, QString itemType);
    ~TAuditDataItem() override;

    QString ItemType() const override { return FItemType; }
    QString ItemTypeName() override;
    int ImageIndex() override;
    QMenu* PopupMenu() override;
    qint64 StepID() const override { return FStepID; }
    int No() const { return FNo; }
    void SetNo(int no) { FNo = no; }
    qint64 NameSpaceID() const { return FNameSpaceID; }
    qint64 FolderID() const { return FFolderID; }
    QString Number() const override { return FNumber; }
    void SetNumber(const QString& number) override;
    int DocumentScore() const override { return FDocumentScore; }
    void SetDocumentScore(int score) override;
    QString Comment() override;
    /// Only in memory; EditComment stores.
    virtual void SetComment(const QString& comment);
    bool HasComment() const override { return FHasComment; }
    /// The list's, once the paper has handed it out.
    int AttachmentCount() const override;
    IAuditDataFileHolder& FileHolder() override { return *this; }
    qint64 HideParams() const override { return FHideParams; }
    bool TBC() const override { return FTBC; }
    Decimal ExpectedHours() const { return FExpectedHours; }
    bool TBD() const override { return FTBD; }
    bool Loaded() const { return FLoaded; }
    bool Changed() const { return FChanged; }
    void DoChange() override { FChanged = true; }

    bool ReadOnly() override;
    TAuditAccessLevel AccessPermissions() override;

    /// The light load of one paper by its ID.
    void BaseLoad();
    /// Takes a row of the papers' user view, as a section's list reads them.
    void Fill(const Query& row);
    void Fill(const Record& row);
    template <class Row>
    void FillFrom(const Row& row);
    /// Takes a row of a view of references to papers (a checklist question's, a procedure's): the paper's columns as
    /// the member sees them, of which the count of attachments, the hidden pages and the document number may be left
    /// out.
    void FillReference(const Query& row);

    void CheckLoaded() override;
    void Load();
    void Unload();
    void DefaultOpenAction() override;
    void View() override;
    void Edit() override;
    /// The rules of Edit before a command changes what the paper holds: full access, a paper completed by another only
    /// for its controller, a checked one for nobody, each refused with its message; a completed paper asks first.
    /// False when the user declines.
    bool ConfirmEdit();
    void Save() override;
    bool EditComment() override;
    /// Makes sure the paper has an attachment folder, and returns it.
    qint64 UpdateFolderID() override;
    /// The folder of this paper's backups: "Quenley/Backup/<engagement>_<client code>" in the user's documents.
    QString BackupFolder();
    /// A free name for a copy of the paper's document, named `name`, in the backup folder, which it makes:
    /// "<ID>_<name>_<time>_<n><extension>".
    QString FreeBackupName(const QString& name);

    TAuditAccessLevel GetAccessPermissions() override { return AccessPermissions(); }
    /// Made on first request and kept while the paper lives, so that windows may hold its attachments.
    IAuditDataAttachments& GetFileAttachments() override;
    IAuditDataMethod* GetMethod() override { return &FMethod; }

    /// The name of the paper's class, which picks the templates of its e-mail: "TAuditDataItemFile" and so on.
    virtual QString ClassName() const { return QStringLiteral("TAuditDataItem"); }
    /// The stylesheet that turns the paper's XML into its page, supplied by the kind.
    virtual QString XSLFilename() const { return {}; }
    /// The paper's free texts; null while nobody supplies them.
    IAuditDataItemInfo* Info();
    /// What the templates of this paper have asked for, made on first use and dropped when the paper unloads.
    TStepCachedItems& GetCachedItems();

    /// Writes the paper's details, marks, comment and the parts of other features into `node`; a kind adds its own.
    virtual void WriteXMLProperties(const xml::Element& node);
    /// The paper as an XML document of its own that names its stylesheet.
    virtual void SaveToXML(const QString& fileName);
    /// The paper's XML document, as SaveToXML writes it.
    xml::Document XMLDocument();
    /// Writes the paper's document into an engagement-file run and returns its path.
    QString WriteXML(TAuditDataArchiveSettings& settings);
    /// Writes the paper into the engagement file once per run, and appends its element to `node` when one is given.
    /// An inactive paper writes nothing. An error is kept among the run's warnings and the run goes on, except one of
    /// writing (WriteError), which ends it.
    virtual void SaveToAuditArchive(TAuditDataArchiveSettings& settings, const xml::Element& node);
    /// Writes only the paper's rendered report, once per run.
    virtual void SaveArchiveFile(TAuditDataArchiveSettings& settings, const xml::Element& node);
    /// Reads the paper for an engagement-file run. The file shows what is stored as the run reads it: a paper that was
    /// read before the run, and that holds no change of its own since, is read again the first time the run asks for
    /// it, so that what colleagues stored meanwhile is in the file.
    void ReadForRun(TAuditDataArchiveSettings& settings);

    /// Whether the paper's file can go with an e-mail: when its kind supplies one (IVelMessageAttachmentAware).
    virtual bool CanSendEmails();
    /// Sends the paper to the client through the mail queue, with its file when it has one.
    virtual void SendByEmail();
    /// Puts a composed message into the queue, linked to this paper, with its attachments; all or nothing.
    qint64 QueueEmail(const QString& templateClass, const TComposedEmail& email);

    /// A paper that its kind never edits, such as a read-only file: a double click views it.
    virtual bool OpensOnlyForViewing() const { return false; }

    /// The name offered when the paper is written to a file.
    virtual QString GetDefaultFileName() const { return QString::number(FID) + ".xml"; }
    /// Writes the paper's file; a kind without one writes nothing.
    virtual void SaveToFile(const QString& /*fileName*/) {}
    virtual void LoadFromFile(const QString& /*fileName*/) {}

protected:
    const Sql& MarkStatement() const override;
    const char* KeyColumn() const override;
    /// Copies the marks, number, score and comment of the paper that this one stands for.
    void TakeWorkingState(const TAuditDataItem& other);
    /// The paper's own transaction, for the kinds' content; rolled back by Unload.
    Transaction& Work();

    /// What a kind adds to an engagement-file run: a rendered report listed among the files, its own content in the
    /// paper's element.
    virtual void SaveArchiveReport(IAuditDataArchiveSettings& /*settings*/, const xml::Element& /*node*/) {}
    virtual void SaveArchiveContent(IAuditDataArchiveSettings& /*settings*/, const xml::Element& /*node*/) {}
    /// What a kind adds to the attributes of the paper's XML, after the base ones.
    virtual void WriteXMLDetails(const xml::Element& /*node*/) {}
    /// The file that the kind supplies, as the attachment of its e-mail; none when it supplies none.
    virtual std::vector<TOnDemandAttachment> GetMessagingAttachments();
    /// The objects that fill the e-mail's template: the paper as "WorkingPaper".
    std::unique_ptr<TMustacheObjectList> GetMessagingObjects();

    virtual void DoView() {}
    virtual void DoEdit() {}
    virtual void DoLoad() {}
    virtual void DoSave() {}
    virtual void DoUnload() {}

private:
    void CheckNamespace();
    void SaveComment();
    void LoadComment();
    void SaveNumber();
    void SaveDocumentScore();
    void Write(const SqlText& sql, const Params& params);

    qint64 FStepID;
    QString FItemType;
    int FNo = 0;
    qint64 FNameSpaceID = 0;
    qint64 FFolderID = -1;
    QString FNumber;
    int FDocumentScore = 0;
    // The number and the score as read or last stored, so that a save of the paper writes them only when they
    // differ and leaves what a colleague has stored since as he stored it.
    QString FStoredNumber;
    int FStoredScore = 0;
    QString FComment;
    bool FHasComment = false;
    int FAttachmentCount = 0;
    qint64 FHideParams = 0;
    bool FTBC = false, FTBD = false;
    Decimal FExpectedHours;
    bool FLoaded = false, FChanged = false;
    std::unique_ptr<Transaction> FWork;
    int FImageIndex = -1;
    QString FItemTypeName;
    std::unique_ptr<QMenu> FPopupMenu;
    std::unique_ptr<IAuditDataAttachments> FFileAttachments;
    std::unique_ptr<IAuditDataItemInfo> FInfo;
    bool FInfoMade = false;
    std::unique_ptr<TStepCachedItems> FCachedItems;
};

/// A paper that exchanges merge data with a linked Office file; a section passes the exchange on to its links.
class IAuditDataTemplateDataLink
{
public:
    virtual ~IAuditDataTemplateDataLink() = default;
    /// From the linked file into the engagement.
    virtual void LoadTemplateData() = 0;
    /// From the engagement into the linked file.
    virtual void SaveTemplateData() = 0;
};

/// Stands for a kind that no feature has registered: it lists, carries marks and access, and opens to nothing.
class TAuditDataItemUnknown : public TAuditDataItem
{
public:
    using TAuditDataItem::TAuditDataItem;
    QString ClassName() const override { return QStringLiteral("TAuditDataItemUnknown"); }
};

} // namespace quenley
