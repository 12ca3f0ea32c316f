/*
 * Shows one paper's texts as a list of tabs beside a stack of memos, and opens the same frame in a
 * modal window. A table of captions and accessors drives the frame: a tab's row, its page, its
 * memo and its table entry share one index. Selecting a tab loads its memo through the bound info
 * object, and an accepted edit goes back the same way after the access checks. Binding, reloading
 * and the read-only flag all end in one routine that decides anew which memos can be typed in.
 */
#include "engagement/views/info_frame.h"

#include "core/modules/engagement.h"
#include "engagement/common/audit_data_info.h"
#include "engagement/model/access_rules.h"
#include "engagement/views/memo_frame.h"
#include "platform/widgets/help_context.h"

#include <QListWidget>
#include <QSplitter>
#include <QStackedWidget>

namespace quenley {
namespace {

/// How a tab reaches its text; the plain texts and the issue lists answer alike.
struct TInfoText
{
    // Stored as the tab's user data, while FrameName becomes the memo's object name.
    const char* LayoutName;
    const char* FrameName;
    // Kept as the untranslated source text; the frame's constructor passes it through tr when it
    // makes the tab.
    const char* Caption;
    std::function<QString(TAuditDataInfo&)> Value;
    std::function<void(TAuditDataInfo&, const QString&)> SetValue;
    std::function<void(TAuditDataInfo&)> Unload;
};

// Entry is a pointer to a member function of TAuditDataInfo. Being a template argument, it needs
// no capture, and the entries may return different types as long as each has Value, SetValue and
// Unload.
template <auto Entry>
TInfoText Text(const char* layoutName, const char* frameName, const char* caption)
{
    return {layoutName,
            frameName,
            caption,
            [](TAuditDataInfo& info) { return (info.*Entry)().Value(); },
            [](TAuditDataInfo& info, const QString& value) { (info.*Entry)().SetValue(value); },
            [](TAuditDataInfo& info) { (info.*Entry)().Unload(); }};
}

// The entries must stand in the order of TText, because the enum value is used directly as the
// index: itPrevAuditQuestions is 5 and picks the sixth entry. A new text needs its enum value and
// its entry at the same position.
const std::array<TInfoText, TAuditDataFrameInfo::TextCount>& InfoTexts()
{
    static const std::array<TInfoText, TAuditDataFrameInfo::TextCount> texts{
        Text<&TAuditDataInfo::ControllerComment>("liControllerComments", "fraMemoControllerComment",
                                                 QT_TRANSLATE_NOOP("TAuditDataFrameInfo", "Reviewer's comment")),
        Text<&TAuditDataInfo::Conclusion>("liConclusion", "fraMemoConclusion",
                                          QT_TRANSLATE_NOOP("TAuditDataFrameInfo", "Findings")),
        Text<&TAuditDataInfo::TeamQuestions>(
            "liTeamQuestions", "fraMemoTeamQuestions",
            QT_TRANSLATE_NOOP("TAuditDataFrameInfo", "Issues to discuss with the team")),
        Text<&TAuditDataInfo::CustomerQuestions>(
            "liCustomerQuestions", "fraMemoCustomerQuestions",
            QT_TRANSLATE_NOOP("TAuditDataFrameInfo", "Issues to discuss with the client")),
        Text<&TAuditDataInfo::NextAuditNotes>("liNextAuditQuestions", "fraMemoNextAuditQuestions",
                                              QT_TRANSLATE_NOOP("TAuditDataFrameInfo", "Issues for subsequent audit")),
        Text<&TAuditDataInfo::PreviousAuditQuestions>(
            "liPrevAuditQuestions", "fraMemoPrevAuditQuestions",
            QT_TRANSLATE_NOOP("TAuditDataFrameInfo", "Issues from previous audit")),
        Text<&TAuditDataInfo::Note>("liNotes", "fraMemoNote", QT_TRANSLATE_NOOP("TAuditDataFrameInfo", "Note")),
        Text<&TAuditDataInfo::DocumentTypeInfo>("liDocType", "fraMemoDocType",
                                                QT_TRANSLATE_NOOP("TAuditDataFrameInfo", "Document type")),
        Text<&TAuditDataInfo::References>("liReferences", "fraMemoReferences",
                                          QT_TRANSLATE_NOOP("TAuditDataFrameInfo", "References")),
        Text<&TAuditDataInfo::MoreInfo>("liMoreInfo", "fraMemoMoreInfo",
                                        QT_TRANSLATE_NOOP("TAuditDataFrameInfo", "Other information")),
        Text<&TAuditDataInfo::Procedures>("liProcedures", "fraMemoProcedures",
                                          QT_TRANSLATE_NOOP("TAuditDataFrameInfo", "Procedures")),
    };
    return texts;
}

} // namespace

TAuditDataFrameInfo::TAuditDataFrameInfo() : lcLayoutGroup_Root(new QListWidget), FPages(new QStackedWidget)
{
    lcLayoutGroup_Root->setObjectName("lcLayoutGroup_Root");
    FPages->setObjectName("lcPages");
    lcLayoutGroup_Root->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lcLayoutGroup_Root->setTextElideMode(Qt::ElideRight);
    setHelpContext(*this, 201105);
    for (int index = 0; index < TextCount; ++index) {
        const TInfoText& text = InfoTexts()[index];
        auto* memo = new TInstance<TAuditDataFrameMemo>();
        memo->setObjectName(text.FrameName);
        // The callbacks capture the index, not a paper, and look at FInfo when they run. The same
        // memos therefore serve whichever paper is bound at that moment.
        memo->OnLoadMemo = [this, index](TAuditDataFrameMemo& frame) {
            if (FInfo)
                frame.SetContents(InfoTexts()[index].Value(*FInfo));
        };
        memo->OnSaveMemo = [this, index](TAuditDataFrameMemo& frame) {
            if (!FInfo)
                return;
            IAuditDataItem& item = FInfo->DataItem();
            // A completed engagement keeps its texts, whatever the paper's own state says.
            item.Method().CheckEditCompleted();
            // Tested again at the moment of writing, apart from the memo's own read-only state,
            // since that state was worked out earlier and the paper may have changed in the
            // meantime.
            if (!item.ReadOnly() && CanEditAt(item.AccessPermissions()))
                InfoTexts()[index].SetValue(*FInfo, frame.Contents());
        };
        memo->OnUnloadMemo = [this, index](TAuditDataFrameMemo&) {
            if (FInfo)
                InfoTexts()[index].Unload(*FInfo);
        };
        FMemos[index] = memo;
        // Giving the list as parent appends the tab, so its row equals index, as does the page
        // added below. Adding anything else to either widget would break that match.
        auto* tab = new QListWidgetItem(tr(text.Caption), lcLayoutGroup_Root);
        tab->setData(Qt::UserRole, QString(text.LayoutName));
        FPages->addWidget(memo);
    }
    // Done before the signal is connected, so no tab change is handled here; the first text is
    // loaded once a paper is bound.
    lcLayoutGroup_Root->setCurrentRow(0);
    // The tab the user last read comes back with his settings; one that the engagement hides leaves the first.
    StoreValue(
        "InfoIndex", [this] { return QString::number(CurrentTab()); },
        [this](const QString& text) {
            // The flag tells a stored 0 from text that is no number, for which toInt also returns
            // 0. An index out of range is ignored too: with eleven texts, "10" selects the last
            // tab and "11" changes nothing.
            bool number = false;
            const int index = text.toInt(&number);
            if (number && index >= 0 && index < TextCount)
                SelectTab(index);
        });
    // The memo is loaded before its page is brought to the front. The row is -1 when the list has
    // no current tab, and the page then stays as it is.
    connect(lcLayoutGroup_Root, &QListWidget::currentRowChanged, this, [this](int index) {
        TabChanging(index);
        if (index >= 0)
            FPages->setCurrentIndex(index);
    });
}

int TAuditDataFrameInfo::CurrentTab() const
{
    return lcLayoutGroup_Root->currentRow();
}

void TAuditDataFrameInfo::SelectTab(int index)
{
    lcLayoutGroup_Root->setCurrentRow(index);
}

bool TAuditDataFrameInfo::TabShown(int index) const
{
    return !lcLayoutGroup_Root->item(index)->isHidden();
}

TAuditDataFrameInfo::~TAuditDataFrameInfo() = default;

Layout TAuditDataFrameInfo::BuildLayout()
{
    return Splitter{Item{lcLayoutGroup_Root}.noCaption().width(32), Item{FPages}.noCaption().stretch(1)}.named(
        "splInfo");
}

void TAuditDataFrameInfo::SetInfo(TAuditDataInfo* info)
{
    // Binding the same object again does nothing, not even a new reading; Reload is there for
    // that.
    if (info == FInfo)
        return;
    if (FInfo) {
        // The unload callbacks run while the old texts are still bound.
        for (TAuditDataFrameMemo* memo : FMemos)
            memo->UnloadMemo();
    }
    FInfo = info;
    if (!FInfo)
        return;
    // The tabs are hidden first, so that the next test sees the new paper's state. If tab 4 was
    // current and the new paper belongs to a project, tab 0 is selected instead.
    ShowProjectTabs();
    if (!TabShown(CurrentTab()))
        SelectTab(0);
    // Taken once for each binding, whereas ReadOnly asks for the paper's access level at every
    // call.
    FNotPermitted = !CanEditAt(FInfo->DataItem().AccessPermissions());
    // Needed even though selecting a tab loads it: when the current row stays the same, the list
    // sends no signal and the new paper's text would not be loaded.
    TabChanging(CurrentTab());
    UpdateReadOnly();
}

void TAuditDataFrameInfo::ShowProjectTabs()
{
    // A project has neither a subsequent nor a previous audit.
    const bool project = FInfo->DataItem().Method().IsProject();
    // Hidden, not removed, so the rows after them keep their indexes into the memos and the table.
    for (TText text : {itNextAuditNotes, itPrevAuditQuestions})
        lcLayoutGroup_Root->item(text)->setHidden(project);
}

bool TAuditDataFrameInfo::ReadOnly() const
{
    return FReadOnly || FNotPermitted || !FInfo || !CanEditAt(FInfo->DataItem().AccessLevel());
}

void TAuditDataFrameInfo::SetReadOnly(bool readOnly)
{
    FReadOnly = readOnly;
    UpdateReadOnly();
}

void TAuditDataFrameInfo::Reload()
{
    if (!FInfo)
        return;
    // Every memo is unloaded, but only the current tab is loaded again at once; the others follow
    // when they are next shown.
    for (TAuditDataFrameMemo* memo : FMemos)
        memo->UnloadMemo();
    TabChanging(CurrentTab());
    UpdateReadOnly();
}

void TAuditDataFrameInfo::TabChanging(int index)
{
    // Unbound, a memo has nothing to read: it would stand loaded and empty once the texts are given.
    if (FInfo && index >= 0 && index < TextCount)
        FMemos[index]->CheckLoaded();
}

void TAuditDataFrameInfo::UpdateReadOnly()
{
    // Starts from the frame's own state and narrows it by the paper's review state, so nothing
    // below can make a read-only frame editable.
    const bool frameReadOnly = ReadOnly();
    bool editable = !frameReadOnly;
    bool leaderOnly = false;
    TAuditAccessLevel level = aalDenied;
    if (FInfo) {
        IAuditDataItem& item = FInfo->DataItem();
        // A checked paper is closed to everyone, a controller included. A completed but unchecked
        // one stays open to a controller or its completer: if employee 7 completed it, employee 9
        // with Full access can only read, while 7 can still type.
        level = item.AccessLevel();
        // The same rule as the paper's effective access: once completed, only its completer or a controller. A
        // locked engagement keeps every text: each opens to be read, not typed and then refused.
        editable = editable && !item.Method().Completed() && CanEditAt(level) && !item.Checked() &&
                   (level == aalController || !item.Completed() || item.CompletedBy() == CurrentEmployeeID());
        leaderOnly = item.Method().IsTeamLeader();
    }
    // Two texts ask for more than the common rule: the questions from the previous audit need the
    // team leader, the reviewer's comment a controller's level. Being one of these does not lift
    // the common conditions.
    for (int index = 0; index < TextCount; ++index) {
        bool memoEditable = editable;
        if (index == itPrevAuditQuestions)
            memoEditable = editable && leaderOnly;
        else if (index == itControllerComment)
            memoEditable = !frameReadOnly && editable && level == aalController;
        FMemos[index]->SetReadOnly(!memoEditable);
    }
}

TAuditDataInfoForm::TAuditDataInfoForm(TAuditDataInfo& info)
    : TTemplateSDIForm({.Caption = tr("Information"), .Icon = "information", .HelpContext = 201105, .Size = {90, 28}}),
      fr(new TInstance<TAuditDataFrameInfo>()),
      acClose(this, "acClose", tr("Close"), "close", [this] { Close(); })
{
    fr->setObjectName("fr");
    // Binds at once, so the current tab's text is read while the window is being constructed.
    fr->SetInfo(&info);
}

TAuditDataInfoForm::~TAuditDataInfoForm()
{
    // Unbinds while the caller's info object still exists, because the unload callbacks reach into
    // it.
    fr->SetInfo(nullptr);
}

Layout TAuditDataInfoForm::BuildLayout()
{
    return Column{Item{fr}.noCaption().stretch(1), Buttons{acClose}};
}

void EditItemInfo(IAuditDataItem& item)
{
    // The paper is loaded before the info object and the window are built on it.
    item.CheckLoaded();
    TAuditDataInfo info(item);
    // The window is a temporary that ends with this statement, before info goes out of scope; its
    // destructor relies on that order to unload the texts.
    TInstance<TAuditDataInfoForm>(info).ShowModal();
}

} // namespace quenley
