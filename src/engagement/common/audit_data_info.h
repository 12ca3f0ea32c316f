#pragma once

#include "core/modules/engagement_elements.h"
#include "engagement/model/audit_data_item.h"
#include "platform/data/transaction.h"
#include "platform/xml/xml.h"

#include <QCoreApplication>
#include <QString>

#include <map>
#include <memory>

namespace quenley {

/// One free text of a working paper. It reads itself on first use and, unless CachedUpdates is on, writes a change
/// at once in a short transaction of its own. A row is stored only once a text has been written.
class TAuditDataInfoCustomItem
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataInfoCustomItem)

public:
    explicit TAuditDataInfoCustomItem(IAuditDataItem& owner) : FOwner(owner) {}
    virtual ~TAuditDataInfoCustomItem() = default;
    Q_DISABLE_COPY_MOVE(TAuditDataInfoCustomItem)

    bool CachedUpdates() const { return FCachedUpdates; }
    void SetCachedUpdates(bool on) { FCachedUpdates = on; }

    /// Reads the text first when it is not read yet.
    QString Value();
    /// The same text, compared in memory without reading, writes nothing.
    void SetValue(const QString& value) { Change(FValue, value, FChanged); }
    bool Loaded() const { return FLoaded; }

    /// Reads in `transaction`, or in one of its own when it is null.
    virtual void Load(Transaction* transaction) = 0;
    /// Writes a pending change in `transaction`, or in one of its own that it commits when it is null. A completed
    /// engagement refuses it with "The audit is completed".
    virtual void Save(Transaction* transaction) = 0;
    virtual void Unload() = 0;
    /// Appends an element of that name with the text as one CDATA section; an empty text writes nothing.
    virtual void WriteXML(const QString& name, const xml::Element& node) = 0;

protected:
    /// Takes a changed value and writes it at once unless CachedUpdates is on; a completed engagement refuses it
    /// before anything changes, so that what is in memory stays what is stored.
    template <class T>
    void Change(T& held, const T& value, bool& changed)
    {
        if (value == held)
            return;
        CheckEditable();
        held = value;
        changed = true;
        if (!FCachedUpdates)
            Save(nullptr);
    }
    void ClearValue()
    {
        FValue.clear();
        FLoaded = FChanged = false;
    }

    void CheckEditable();
    qint64 ItemID() const { return FOwner.ID(); }
    qint64 AuditID() const;
    /// Runs the statement in `transaction`, or in a write transaction of its own that is committed.
    void Write(Transaction* transaction, const SqlText& sql, const Params& params);

    IAuditDataItem& FOwner;
    QString FValue;
    bool FLoaded = false;
    bool FChanged = false;

private:
    bool FCachedUpdates = false;
};

class TAuditDataInfoSimpleItem : public TAuditDataInfoCustomItem
{
public:
    TAuditDataInfoSimpleItem(IAuditDataItem& owner, const char* viewName, const char* fieldName)
        : TAuditDataInfoCustomItem(owner), FViewName(viewName), FFieldName(fieldName)
    {
    }

    /// Copies the other's text, reading it first when needed.
    void Assign(TAuditDataInfoSimpleItem& source) { SetValue(source.Value()); }

    void Load(Transaction* transaction) override;
    void Save(Transaction* transaction) override;
    void Unload() override;
    void WriteXML(const QString& name, const xml::Element& node) override;
    void Reload();

    bool Changed() const { return FChanged; }

private:
    const char* FViewName;
    const char* FFieldName;
};

/// A list of issues with its "discussed" mark; each is written on its own.
class TAuditDataInfoQuestionsItem : public TAuditDataInfoCustomItem
{
public:
    TAuditDataInfoQuestionsItem(IAuditDataItem& owner, const char* viewName)
        : TAuditDataInfoCustomItem(owner), FViewName(viewName)
    {
    }

    bool Discussed();
    void SetDiscussed(bool discussed) { Change(FDiscussed, discussed, FDiscussedChanged); }
    void Assign(TAuditDataInfoQuestionsItem& source)
    {
        SetValue(source.Value());
        SetDiscussed(source.Discussed());
    }

    void Load(Transaction* transaction) override;
    void Save(Transaction* transaction) override;
    void Unload() override;
    /// With the attribute "discussed".
    void WriteXML(const QString& name, const xml::Element& node) override;
    /// Reads again on the next use.
    void Reload() { Unload(); }

    bool Changed() const { return FChanged || FDiscussedChanged; }

private:
    bool FDiscussed = false;
    bool FDiscussedChanged = false;
    const char* FViewName;
};

/// The eleven free texts of a working paper, each made on first use.
class TAuditDataInfo : public IAuditDataItemInfo
{
public:
    /// The window that shows and edits the texts, registered by the engagement windows.
    using TEditForm = std::function<void(TAuditDataInfo&)>;
    static void RegisterEditForm(TEditForm form);
    static bool HasEditForm();

    explicit TAuditDataInfo(IAuditDataItem& owner) : FOwner(owner) {}
    Q_DISABLE_COPY_MOVE(TAuditDataInfo)

    IAuditDataItem& DataItem() const { return FOwner; }

    TAuditDataInfoSimpleItem& Conclusion();
    TAuditDataInfoSimpleItem& ControllerComment();
    TAuditDataInfoSimpleItem& NextAuditNotes();
    TAuditDataInfoSimpleItem& Note();
    TAuditDataInfoSimpleItem& DocumentTypeInfo();
    TAuditDataInfoSimpleItem& MoreInfo();
    TAuditDataInfoSimpleItem& References();
    TAuditDataInfoSimpleItem& Procedures();
    TAuditDataInfoQuestionsItem& TeamQuestions();
    TAuditDataInfoQuestionsItem& CustomerQuestions();
    TAuditDataInfoQuestionsItem& PreviousAuditQuestions();

    /// Reads all texts in one transaction. A paper that is not stored yet has none, and reads nothing.
    void Load();
    void CheckLoaded() override;
    bool Loaded() const { return FLoaded; }
    /// Writes what is still pending, in one transaction; a completed engagement refuses it.
    void Save() override;
    /// Drops the entries: the getters make new ones, which read again.
    void Unload() override;
    /// The "Info" element with every text that is not empty, and the paper's findings.
    void WriteXML(const xml::Element& node) override;
    /// Shows the texts in their window, which writes each change as it is made.
    void Edit();
    /// Copies every text of the other paper's information into this one's.
    void Assign(TAuditDataInfo& source);

private:
    TAuditDataInfoSimpleItem& Simple(std::unique_ptr<TAuditDataInfoSimpleItem>& entry, const char* table,
                                     const char* field);
    TAuditDataInfoQuestionsItem& Questions(std::unique_ptr<TAuditDataInfoQuestionsItem>& entry, const char* table);
    /// The existing entries, in the order they are read and written.
    std::vector<TAuditDataInfoCustomItem*> Entries() const;

    IAuditDataItem& FOwner;
    bool FLoaded = false;
    std::unique_ptr<TAuditDataInfoSimpleItem> FConclusion, FNote, FProcedures, FNextAuditNotes, FControllerComment,
        FDocumentTypeInfo, FMoreInfo, FReferences;
    std::unique_ptr<TAuditDataInfoQuestionsItem> FCustomerQuestions, FTeamQuestions, FPreviousAuditQuestions;
};

/// The free texts of every paper of one engagement, read table by table in a few statements for a run that writes all
/// its papers, such as the engagement file, rather than in eleven for each paper. While one stands, the papers of its
/// engagement take their texts from it; it must not outlive a change of the texts.
class TAuditDataInfoTexts
{
public:
    explicit TAuditDataInfoTexts(qint64 auditID);
    ~TAuditDataInfoTexts();
    Q_DISABLE_COPY_MOVE(TAuditDataInfoTexts)

    struct TText
    {
        QString Value;
        bool Discussed = false;
    };
    /// The text of a paper in one of the views; null when the engagement's texts are not read in a run now. A paper
    /// without a row of that view has an empty text.
    static const TText* Find(const char* view, qint64 auditID, qint64 itemID);

private:
    qint64 FAuditID;
    std::map<QString, std::map<qint64, TText>> FTexts; ///< By view, then by paper.
    TAuditDataInfoTexts* FOuter;
};

/// The paper's texts, which it made on first use; an error when nobody supplies them.
TAuditDataInfo& InfoOf(TAuditDataItem& item);

/// Makes the papers' free texts and registers the copy options that carry them into another engagement.
void RegisterEngagementInfoTexts();

} // namespace quenley
