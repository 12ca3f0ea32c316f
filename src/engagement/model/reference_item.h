#pragma once

#include "engagement/model/audit_data_item.h"

namespace quenley {

/// The object that holds a checklist question's or a program procedure's references to papers of other sections.
class IAuditDataItemRefHolder
{
public:
    virtual ~IAuditDataItemRefHolder() = default;

    virtual IAuditDataMethod& Method() = 0;
    virtual IAuditDataItem& ItemOwner() = 0;
    virtual void AddReference(qint64 itemID) = 0;
    virtual void RemoveReference(qint64 itemID) = 0;
    virtual void ReloadReferences() = 0;
    /// Whether its sign-off keeps its references as they stand for the current member, as the server does.
    virtual bool ReferencesSignedOff() { return false; }
};

/// A paper shown a second time, where a question or a procedure refers to it. It keeps its own copy of the paper's
/// row as the holder read it, and opens, edits and marks the paper itself, which it resolves on first need and owns.
class TAuditDataRefItem : public TAuditDataItem
{
public:
    explicit TAuditDataRefItem(IAuditDataItemRefHolder& holder, qint64 itemID, QString itemType);

    IAuditDataItemRefHolder& RefHolder() { return FHolder; }
    /// The paper itself; the unknown paper when its row is gone.
    TAuditDataItem& Item();
    bool IsReadOnly() const { return FIsReadOnly; }
    void SetReadOnly(bool readOnly) { FIsReadOnly = readOnly; }
    /// A holder switches a reference off where its own rules leave it out; the list's state counts only those on.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled) { FEnabled = enabled; }

    bool ReadOnly() override { return Item().ReadOnly(); }
    int AttachmentCount() const override
    {
        return FItem ? FItem->AttachmentCount() : TAuditDataItem::AttachmentCount();
    }
    IAuditDataFileHolder& FileHolder() override { return Item().FileHolder(); }
    QString GetDefaultFileName() const override;
    /// These go to the paper itself first; the reference keeps the new value too.
    void SetComment(const QString& comment) override;
    void SetNumber(const QString& number) override;
    void SetDocumentScore(int score) override;
    void CheckLoaded() override { Item().CheckLoaded(); }
    /// Told by the kind, so that a list of references resolves none of them to offer its commands.
    bool HasContent() const override;
    void DefaultOpenAction() override { Item().DefaultOpenAction(); }
    void View() override { Item().View(); }
    void Edit() override { Item().Edit(); }
    void Save() override { Item().Save(); }
    void SaveToFile(const QString& fileName) override { Item().SaveToFile(fileName); }
    void LoadFromFile(const QString& fileName) override { Item().LoadFromFile(fileName); }
    void SaveToXML(const QString& fileName) override { Item().SaveToXML(fileName); }
    /// The paper's page and files go into the engagement file only for a member who may read the paper, as a
    /// section writes only such papers: one referred to from a paper that he reads may stand in a section denied to
    /// him, and the server gives him none of its work, so its page would show it empty.
    void SaveToAuditArchive(TAuditDataArchiveSettings& settings, const xml::Element& node) override;
    /// Resolves nothing when the run has written the paper already, or when the member may not read it.
    void SaveArchiveFile(TAuditDataArchiveSettings& settings, const xml::Element& node) override;
    bool CanSendEmails() override { return Item().CanSendEmails(); }
    void SendByEmail() override { Item().SendByEmail(); }
    /// Appends the reference's "RefItem" element, as the holders write it into their papers' documents.
    void WriteXML(const xml::Element& node);
    bool EditComment() override;
    void DoCheck(bool checked, const QDateTime& date) override;
    void DoComplete(bool completed, const QDateTime& date) override;

private:
    IAuditDataItemRefHolder& FHolder;
    std::unique_ptr<TAuditDataItem> FItem;
    bool FIsReadOnly = false;
    bool FEnabled = true;
};

} // namespace quenley
