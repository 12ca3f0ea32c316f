/*
 * Loads, caches and saves the texts kept for an engagement's items, each in a view row keyed by
 * ITEM_ID and AUDIT_ID, and writes them as XML. One entry object holds one text, reads it when
 * first asked and writes it if it has changed. TAuditDataInfo makes the entries on demand and
 * loads or saves them together in one transaction. While a TAuditDataInfoTexts for the same
 * engagement is alive, loading takes values from the maps it read in bulk instead of querying per
 * item. The view name ties the two together: it is the key of those maps and also what each entry
 * looks itself up by.
 */
#include "engagement/common/audit_data_info.h"

#include "core/database/vel_dm.h"
#include "core/modules/audit_copy_options.h"
#include "core/modules/engagement.h"
#include "core/modules/engagement_archive.h"
#include "platform/widgets/busy.h"

namespace quenley {
namespace {

// The view names here must match those passed by the accessors of TAuditDataInfo further down. A
// name that differs is not found in the bulk maps, and the entry then falls back to a query of its
// own for each item.
const Macros kConclusions{{"table", "VIEW_DOC_CONCLUSIONS"}, {"column", "DOCUMENT_CONCLUSION"}};
const Macros kControllerComments{{"table", "VIEW_DOC_CONTROLLER_COMMENTS"}, {"column", "CONTROLLER_COMMENT"}};
const Macros kNextAuditNotes{{"table", "VIEW_DOC_NEXTAUDIT_NOTES"}, {"column", "NEXTAUDIT_NOTE"}};
const Macros kNotes{{"table", "VIEW_DOC_NOTES"}, {"column", "DOCUMENT_NOTE"}};
const Macros kTypeInfo{{"table", "VIEW_DOC_TYPE_INFO"}, {"column", "DOCUMENT_TYPE_INFO"}};
const Macros kMoreInfo{{"table", "VIEW_DOC_MORE_INFO"}, {"column", "DOCUMENT_MORE_INFO"}};
const Macros kReferences{{"table", "VIEW_DOC_REFERENCES"}, {"column", "DOCUMENT_REFERENCES"}};
const Macros kProcedures{{"table", "VIEW_DOC_PROCEDURES"}, {"column", "DOCUMENT_PROCEDURES"}};
// The bulk read walks this list, so a view left out of it is still readable, but one item at a
// time.
const std::vector<Macros> kTexts{kConclusions, kControllerComments, kNextAuditNotes, kNotes,
                                 kTypeInfo,    kMoreInfo,           kReferences,     kProcedures};
// No column is given because the question views share the same two, QUESTIONS and
// QUESTIONS_DISCUSSED, which the statements name directly.
const std::vector<Macros> kQuestionLists{{{"table", "VIEW_DOC_TEAM_QUESTIONS"}},
                                         {{"table", "VIEW_DOC_CUSTOMER_QUESTIONS"}},
                                         {{"table", "VIEW_DOC_PREVAUDIT_QUESTIONS"}}};

// With kNotes, for example, this becomes "select DOCUMENT_NOTE from VIEW_DOC_NOTES where ...".
const Sql kReadText{"select %column% from %table% where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID", kTexts};
const Sql kReadTexts{"select ITEM_ID, %column% from %table% where AUDIT_ID = :AUDIT_ID", kTexts};
// "matching" makes the pair of item and engagement the key: an existing row is updated, otherwise
// one is inserted, so saving needs no look-up first. An emptied text is stored as an empty value;
// its row is not deleted.
const Sql kWriteText{"update or insert into %table% (ITEM_ID, AUDIT_ID, %column%) values (:ITEM_ID, :AUDIT_ID, :VALUE) "
                     "matching (ITEM_ID, AUDIT_ID)",
                     kTexts};
const Sql kReadQuestions{
    "select QUESTIONS, QUESTIONS_DISCUSSED from %table% where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID",
    kQuestionLists};
const Sql kReadAllQuestions{"select ITEM_ID, QUESTIONS, QUESTIONS_DISCUSSED from %table% where AUDIT_ID = :AUDIT_ID",
                            kQuestionLists};
const Sql kWriteQuestions{"update or insert into %table% (ITEM_ID, AUDIT_ID, QUESTIONS, QUESTIONS_DISCUSSED) "
                          "values (:ITEM_ID, :AUDIT_ID, :QUESTIONS, :QUESTIONS_DISCUSSED) matching (ITEM_ID, AUDIT_ID)",
                          kQuestionLists};
// Leaves QUESTIONS_DISCUSSED out, so that changing the text does not overwrite the flag in an
// existing row.
const Sql kWriteQuestionsText{
    "update or insert into %table% (ITEM_ID, AUDIT_ID, QUESTIONS) values (:ITEM_ID, :AUDIT_ID, :QUESTIONS) "
    "matching (ITEM_ID, AUDIT_ID)",
    kQuestionLists};
// The counterpart for the flag: the stored questions stay as they are.
const Sql kWriteQuestionsDiscussed{"update or insert into %table% (ITEM_ID, AUDIT_ID, QUESTIONS_DISCUSSED) "
                                   "values (:ITEM_ID, :AUDIT_ID, :QUESTIONS_DISCUSSED) matching (ITEM_ID, AUDIT_ID)",
                                   kQuestionLists};

Macros TextMacros(const char* table, const char* column)
{
    return {{"table", table}, {"column", column}};
}

Macros TableMacros(const char* table)
{
    return {{"table", table}};
}

/// Runs `read` in `transaction`, or in a read-only one of its own.
template <class Read>
void Reading(Transaction* transaction, Read read)
{
    WaitCursor wait;
    // A transaction passed in belongs to the caller, who also commits it. TAuditDataInfo::Load has
    // already started its transaction when it gets here, once per entry, so this relies on start()
    // accepting one that is running.
    if (transaction) {
        transaction->start();
        read(*transaction);
        return;
    }
    Transaction own(VelDM->cnVel, Transaction::ReadOnly);
    own.start();
    read(own);
    own.commit();
}

void WriteText(const QString& name, const QString& text, const xml::Element& node, const char* discussed = nullptr)
{
    // An empty text leaves no element at all, so whoever reads the XML has to take a missing
    // element as empty. For questions the "discussed" attribute goes with it.
    if (text.isEmpty())
        return;
    const xml::Element element = node.appendChild(name);
    if (discussed)
        element.setAttribute("discussed", QString::fromLatin1(discussed));
    // CDATA lets the text hold characters such as < and & without escaping.
    element.appendCData(text);
}

TAuditDataInfo::TEditForm& EditForm()
{
    // A static inside the function is built on the first call, so a form can be registered at any
    // point of start-up, whatever the order in which files are initialised.
    static TAuditDataInfo::TEditForm form;
    return form;
}

/// The texts of the run that reads an engagement's texts at once, if one is going on.
TAuditDataInfoTexts* CurrentTexts = nullptr;

QString MacroValue(const Macros& macros, const char* name)
{
    // The keys are C strings, hence qstrcmp: == would compare addresses. A name that is not among
    // the macros gives a null string.
    for (const auto& [key, value] : macros)
        if (qstrcmp(key, name) == 0)
            return QString::fromLatin1(value);
    return {};
}

} // namespace

qint64 TAuditDataInfoCustomItem::AuditID() const
{
    return FOwner.Method().AuditID();
}

QString TAuditDataInfoCustomItem::Value()
{
    // The first request reads the value; later ones return the cached copy until the entry is
    // unloaded or loaded again.
    if (!FLoaded)
        Load(nullptr);
    return FValue;
}

void TAuditDataInfoCustomItem::CheckEditable()
{
    FOwner.Method().CheckEditCompleted();
}

void TAuditDataInfoCustomItem::Write(Transaction* transaction, const SqlText& sql, const Params& params)
{
    WaitCursor wait;
    // As with reading, the caller's transaction is left open, so what is written here becomes
    // permanent when the caller commits.
    if (transaction) {
        transaction->start();
        transaction->execute(sql, params);
        return;
    }
    Transaction own(VelDM->cnVel);
    own.start();
    own.execute(sql, params);
    own.commit();
}

TAuditDataInfoTexts::TAuditDataInfoTexts(qint64 auditID) : FAuditID(auditID), FOuter(CurrentTexts)
{
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    for (const Macros& text : kTexts) {
        // The [] creates the view's map even when the query returns no rows. Find depends on this
        // to tell a view that was read and holds nothing from one that was not read.
        std::map<qint64, TText>& texts = FTexts[MacroValue(text, "table")];
        const QString column = MacroValue(text, "column");
        for (const Query& row : read.query(kReadTexts.with(text), {{"AUDIT_ID", auditID}}))
            texts[row["ITEM_ID"].toInt64()].Value = row[column].toString();
    }
    for (const Macros& list : kQuestionLists) {
        std::map<qint64, TText>& texts = FTexts[MacroValue(list, "table")];
        for (const Query& row : read.query(kReadAllQuestions.with(list), {{"AUDIT_ID", auditID}}))
            texts[row["ITEM_ID"].toInt64()] = {row["QUESTIONS"].toString(), row["QUESTIONS_DISCUSSED"].toBool()};
    }
    read.commit();
    // Set last: if a query above throws, the destructor does not run, and the pointer would
    // otherwise be left on an object that no longer exists.
    CurrentTexts = this;
}

TAuditDataInfoTexts::~TAuditDataInfoTexts()
{
    // Puts back the run that was current before this one, so nested runs have to end in the
    // reverse order of their start, as local variables do.
    CurrentTexts = FOuter;
}

const TAuditDataInfoTexts::TText* TAuditDataInfoTexts::Find(const char* view, qint64 auditID, qint64 itemID)
{
    // Null tells the caller to ask the database: no run is going on, or it is for another
    // engagement.
    if (!CurrentTexts || CurrentTexts->FAuditID != auditID)
        return nullptr;
    // Static, because its address is returned and must stay valid after the call.
    static const TText none;
    const auto texts = CurrentTexts->FTexts.find(QString::fromLatin1(view));
    if (texts == CurrentTexts->FTexts.end())
        return nullptr;
    const auto found = texts->second.find(itemID);
    // An item without a row gets the empty text rather than null, which spares a query whose
    // answer is already known. A pointer into the map is good while the run lives, so callers copy
    // what they need.
    return found == texts->second.end() ? &none : &found->second;
}

void TAuditDataInfoSimpleItem::Load(Transaction* transaction)
{
    // With a bulk run in force the transaction passed in is not used.
    if (const TAuditDataInfoTexts::TText* text = TAuditDataInfoTexts::Find(FViewName, AuditID(), ItemID())) {
        FValue = text->Value;
        FChanged = false;
        FLoaded = true;
        return;
    }
    Reading(transaction, [&](Transaction& read) {
        const std::optional<Record> row = read.row(kReadText.with(TextMacros(FViewName, FFieldName)),
                                                   {{"ITEM_ID", ItemID()}, {"AUDIT_ID", AuditID()}});
        // No row and an empty stored text look the same from here on.
        FValue = row ? (*row)[QString::fromLatin1(FFieldName)].toString() : QString();
    });
    // Loading replaces the value, and with it any change not yet saved.
    FChanged = false;
    FLoaded = true;
}

void TAuditDataInfoSimpleItem::Save(Transaction* transaction)
{
    if (!FChanged)
        return;
    // Comes after the early return, so an unchanged entry is not checked.
    CheckEditable();
    Write(transaction, kWriteText.with(TextMacros(FViewName, FFieldName)),
          {{"ITEM_ID", ItemID()}, {"AUDIT_ID", AuditID()}, {"VALUE", FValue}});
    FChanged = false;
}

void TAuditDataInfoSimpleItem::Unload()
{
    ClearValue();
}

void TAuditDataInfoSimpleItem::WriteXML(const QString& name, const xml::Element& node)
{
    WriteText(name, Value(), node);
}

void TAuditDataInfoSimpleItem::Reload()
{
    // During a bulk run for this engagement the value comes from the run's maps again, and Save
    // does not update those.
    Unload();
    Load(nullptr);
}

bool TAuditDataInfoQuestionsItem::Discussed()
{
    // Flag and text are read together, so asking for either one loads both.
    if (!FLoaded)
        Load(nullptr);
    return FDiscussed;
}

void TAuditDataInfoQuestionsItem::Load(Transaction* transaction)
{
    if (const TAuditDataInfoTexts::TText* text = TAuditDataInfoTexts::Find(FViewName, AuditID(), ItemID())) {
        FValue = text->Value;
        FDiscussed = text->Discussed;
        FChanged = FDiscussedChanged = false;
        FLoaded = true;
        return;
    }
    Reading(transaction, [&](Transaction& read) {
        const std::optional<Record> row =
            read.row(kReadQuestions.with(TableMacros(FViewName)), {{"ITEM_ID", ItemID()}, {"AUDIT_ID", AuditID()}});
        FValue = row ? (*row)["QUESTIONS"].toString() : QString();
        // An item without a row counts as not discussed.
        FDiscussed = row && (*row)["QUESTIONS_DISCUSSED"].toBool();
    });
    FChanged = FDiscussedChanged = false;
    FLoaded = true;
}

void TAuditDataInfoQuestionsItem::Save(Transaction* transaction)
{
    if (!FChanged && !FDiscussedChanged)
        return;
    CheckEditable();
    // Writes just what changed. Text and flag both changed take the full statement, the text alone
    // kWriteQuestionsText, and the flag alone the last one; the case of neither has already
    // returned.
    const Sql& statement = FChanged && FDiscussedChanged ? kWriteQuestions
                           : FChanged                    ? kWriteQuestionsText
                                                         : kWriteQuestionsDiscussed;
    // All four parameters are passed whichever statement was chosen, so this relies on execute()
    // accepting one that the statement does not name.
    Write(transaction, statement.with(TableMacros(FViewName)),
          {{"ITEM_ID", ItemID()},
           {"AUDIT_ID", AuditID()},
           {"QUESTIONS", FValue},
           {"QUESTIONS_DISCUSSED", int(FDiscussed)}});
    FChanged = FDiscussedChanged = false;
}

void TAuditDataInfoQuestionsItem::WriteXML(const QString& name, const xml::Element& node)
{
    WriteText(name, Value(), node, FDiscussed ? "true" : "false");
}

void TAuditDataInfoQuestionsItem::Unload()
{
    ClearValue();
    FDiscussed = FDiscussedChanged = false;
}

TAuditDataInfoSimpleItem& TAuditDataInfo::Simple(std::unique_ptr<TAuditDataInfoSimpleItem>& entry, const char* table,
                                                 const char* field)
{
    // Table and field count on the first call alone; afterwards the existing entry is returned.
    // The reference is good until TAuditDataInfo::Unload.
    if (!entry)
        entry = std::make_unique<TAuditDataInfoSimpleItem>(FOwner, table, field);
    return *entry;
}

TAuditDataInfoQuestionsItem& TAuditDataInfo::Questions(std::unique_ptr<TAuditDataInfoQuestionsItem>& entry,
                                                       const char* table)
{
    if (!entry)
        entry = std::make_unique<TAuditDataInfoQuestionsItem>(FOwner, table);
    return *entry;
}

// clang-format off
TAuditDataInfoSimpleItem& TAuditDataInfo::Conclusion() { return Simple(FConclusion, "VIEW_DOC_CONCLUSIONS", "DOCUMENT_CONCLUSION"); }
TAuditDataInfoSimpleItem& TAuditDataInfo::ControllerComment() { return Simple(FControllerComment, "VIEW_DOC_CONTROLLER_COMMENTS", "CONTROLLER_COMMENT"); }
TAuditDataInfoSimpleItem& TAuditDataInfo::NextAuditNotes() { return Simple(FNextAuditNotes, "VIEW_DOC_NEXTAUDIT_NOTES", "NEXTAUDIT_NOTE"); }
TAuditDataInfoSimpleItem& TAuditDataInfo::Note() { return Simple(FNote, "VIEW_DOC_NOTES", "DOCUMENT_NOTE"); }
TAuditDataInfoSimpleItem& TAuditDataInfo::DocumentTypeInfo() { return Simple(FDocumentTypeInfo, "VIEW_DOC_TYPE_INFO", "DOCUMENT_TYPE_INFO"); }
TAuditDataInfoSimpleItem& TAuditDataInfo::MoreInfo() { return Simple(FMoreInfo, "VIEW_DOC_MORE_INFO", "DOCUMENT_MORE_INFO"); }
TAuditDataInfoSimpleItem& TAuditDataInfo::References() { return Simple(FReferences, "VIEW_DOC_REFERENCES", "DOCUMENT_REFERENCES"); }
TAuditDataInfoSimpleItem& TAuditDataInfo::Procedures() { return Simple(FProcedures, "VIEW_DOC_PROCEDURES", "DOCUMENT_PROCEDURES"); }
TAuditDataInfoQuestionsItem& TAuditDataInfo::TeamQuestions() { return Questions(FTeamQuestions, "VIEW_DOC_TEAM_QUESTIONS"); }
TAuditDataInfoQuestionsItem& TAuditDataInfo::CustomerQuestions() { return Questions(FCustomerQuestions, "VIEW_DOC_CUSTOMER_QUESTIONS"); }
TAuditDataInfoQuestionsItem& TAuditDataInfo::PreviousAuditQuestions() { return Questions(FPreviousAuditQuestions, "VIEW_DOC_PREVAUDIT_QUESTIONS"); }
// clang-format on

std::vector<TAuditDataInfoCustomItem*> TAuditDataInfo::Entries() const
{
    // Entries nobody has asked for are still null and are skipped, so Save touches just those in
    // use. A new kind of text must be added here, and also in Load, Unload, WriteXML and Assign.
    std::vector<TAuditDataInfoCustomItem*> entries;
    for (TAuditDataInfoCustomItem* entry : std::initializer_list<TAuditDataInfoCustomItem*>{
             FConclusion.get(), FControllerComment.get(), FNextAuditNotes.get(), FNote.get(), FProcedures.get(),
             FDocumentTypeInfo.get(), FMoreInfo.get(), FReferences.get(), FCustomerQuestions.get(),
             FTeamQuestions.get(), FPreviousAuditQuestions.get()})
        if (entry)
            entries.push_back(entry);
    return entries;
}

void TAuditDataInfo::Load()
{
    FOwner.CheckLoaded();
    if (FOwner.ID() >= 0) {
        // The results are ignored: the calls are made to create all eleven entries, as Entries()
        // below returns none that do not exist yet.
        Conclusion(), ControllerComment(), NextAuditNotes(), Note(), Procedures(), DocumentTypeInfo(), MoreInfo(),
            References(), CustomerQuestions(), TeamQuestions(), PreviousAuditQuestions();
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        read.start();
        // One read-only transaction serves all the entries, instead of one for each.
        for (TAuditDataInfoCustomItem* entry : Entries())
            entry->Load(&read);
        read.commit();
    }
    // Set for an item with a negative ID too, so that CheckLoaded does not try again on every
    // call.
    FLoaded = true;
}

void TAuditDataInfo::CheckLoaded()
{
    if (!FLoaded)
        Load();
}

void TAuditDataInfo::Save()
{
    // An item without an ID has no key to write under. The entries keep their values and change
    // marks, so Save has to be called again once the item has its ID.
    if (FOwner.ID() < 0)
        return;
    FOwner.Method().CheckEditCompleted();
    Transaction write(VelDM->cnVel);
    write.start();
    for (TAuditDataInfoCustomItem* entry : Entries())
        entry->Save(&write);
    // The texts are committed together: if one entry throws, this line is not reached.
    write.commit();
    FLoaded = true;
}

void TAuditDataInfo::Unload()
{
    // Destroys the entries, so references obtained from the accessors become invalid and unsaved
    // changes are lost.
    FConclusion.reset(), FNote.reset(), FProcedures.reset(), FNextAuditNotes.reset(), FControllerComment.reset(),
        FDocumentTypeInfo.reset(), FMoreInfo.reset(), FReferences.reset();
    FCustomerQuestions.reset(), FTeamQuestions.reset(), FPreviousAuditQuestions.reset();
    FLoaded = false;
}

void TAuditDataInfo::WriteXML(const xml::Element& node)
{
    // Loads everything in one transaction first; otherwise each entry would open its own when its
    // value is asked for.
    CheckLoaded();
    const xml::Element info = node.appendChild("Info");
    Conclusion().WriteXML("Conclusion", info);
    Note().WriteXML("Note", info);
    Procedures().WriteXML("Procedures", info);
    CustomerQuestions().WriteXML("CustomerQuestions", info);
    TeamQuestions().WriteXML("TeamQuestions", info);
    NextAuditNotes().WriteXML("NextAuditNotes", info);
    ControllerComment().WriteXML("ControllerComment", info);
    PreviousAuditQuestions().WriteXML("PreviousAuditQuestions", info);
    References().WriteXML("References", info);
    MoreInfo().WriteXML("MoreInfo", info);
    DocumentTypeInfo().WriteXML("DocumentTypeInfo", info);
    // Findings are written by a separately registered writer, into the same Info element. Without
    // one, the part is left out.
    if (const TItemOutputWriter* findings = ItemOutputWriter(TItemOutputPart::Findings); findings && findings->WriteXML)
        findings->WriteXML(FOwner, info);
}

void TAuditDataInfo::RegisterEditForm(TEditForm form)
{
    // One form serves the whole program; registering another replaces it.
    EditForm() = std::move(form);
}

bool TAuditDataInfo::HasEditForm()
{
    return bool(EditForm());
}

void TAuditDataInfo::Edit()
{
    FOwner.CheckLoaded();
    // Without a registered form nothing happens; HasEditForm lets a caller find out beforehand.
    if (EditForm())
        EditForm()(*this);
}

TAuditDataInfo& InfoOf(TAuditDataItem& item)
{
    // The cast gives null both for an item without info and for info of another type, so the two
    // end in the same error.
    auto* info = dynamic_cast<TAuditDataInfo*>(item.Info());
    if (!info)
        throw Error(QCoreApplication::translate("TAuditDataInfo", "This function is not available."));
    return *info;
}

void RegisterEngagementInfoTexts()
{
    RegisterAuditDataInfo([](TAuditDataItem& item) { return std::make_unique<TAuditDataInfo>(item); });
    // QT_TRANSLATE_NOOP merely marks the caption for translation and returns it unchanged. The
    // translation is looked up later under a context, so the class name given beside it has to
    // equal the one in the macro.
    TAuditCopyOptions::RegisterOption("DOCCONCL", "TAuditDataInfo",
                                      QT_TRANSLATE_NOOP("TAuditDataInfo", "Documents: Conclusions"));
    TAuditCopyOptions::RegisterOption("DOCQTNS", "TAuditDataInfo",
                                      QT_TRANSLATE_NOOP("TAuditDataInfo", "Documents: Questions"));
    TAuditCopyOptions::RegisterOption("DOCINF", "TAuditDataInfo",
                                      QT_TRANSLATE_NOOP("TAuditDataInfo", "Documents: Information"));
}

void TAuditDataInfo::Assign(TAuditDataInfo& source)
{
    // Both sides go through the accessors, which create missing entries in the source as well;
    // that is why it is not const.
    Conclusion().Assign(source.Conclusion());
    Note().Assign(source.Note());
    CustomerQuestions().Assign(source.CustomerQuestions());
    TeamQuestions().Assign(source.TeamQuestions());
    NextAuditNotes().Assign(source.NextAuditNotes());
    ControllerComment().Assign(source.ControllerComment());
    PreviousAuditQuestions().Assign(source.PreviousAuditQuestions());
    MoreInfo().Assign(source.MoreInfo());
    DocumentTypeInfo().Assign(source.DocumentTypeInfo());
    References().Assign(source.References());
    Procedures().Assign(source.Procedures());
}

} // namespace quenley
