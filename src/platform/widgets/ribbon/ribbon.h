#pragma once

#include "platform/widgets/ribbon/ribbon_item.h"

#include <QHash>
#include <QSet>

#include <optional>

class QMenu;
class QStackedWidget;

namespace quenley {

class RibbonButton;
class RibbonPage;
class RibbonTabBar;
class RibbonToolBar;

/// The tabs of commands at the top of a window, declared as tables of actions:
///
///     ribbon->addTab({"rtMain", tr("Currencies"), {
///         {"brEdit", tr("Edit"), {ribbon::large(acSave), acCancel, ribbon::separator(), acRefresh}}}});
///
/// Captions, visibility and state follow the actions. The shortcuts work throughout the ribbon's parent.
/// The ribbon stands outside its window's tab order: F10 enters it, Tab moves within it, and Esc leaves it.
class Ribbon : public QWidget
{
    Q_OBJECT

public:
    explicit Ribbon(QWidget* parent = nullptr);
    ~Ribbon() override;

    /// A tab whose name is known already gets the groups appended, and a known group the items.
    void addTab(const RibbonTab& tab);
    void addContext(const RibbonContext& context);
    void addToQuickAccess(const RibbonItems& items);
    /// Commands that stand nowhere until the user places them.
    void addSpareItems(const RibbonItems& items);
    /// Fixed commands at the far end of the tab row.
    void setTabAreaItems(const RibbonItems& items);
    void setApplicationMenu(const QString& caption, QMenu* menu);

    /// These take the name of a tab, a group or a context.
    void setPartVisible(const QString& name, bool visible);
    void setPartCaption(const QString& name, const QString& caption);
    bool isPartVisible(const QString& name) const;
    QString partCaption(const QString& name) const;
    /// The colour that tints a context's tabs; invalid for a context of the palette's highlight, or no context.
    QColor contextColor(const QString& name) const;

    /// The names of the tabs on show, merged ones included.
    QStringList shownTabs() const;
    QString activeTab() const;
    /// Does nothing when the tab is not on show.
    void setActiveTab(const QString& name);
    /// The active one among this ribbon's own tabs, or the one that comes back when a merged ribbon leaves.
    QString ownActiveTab() const { return m_ownActiveTab; }

    /// Shows the tabs of another window's ribbon after our own and brings them to the front. One ribbon is merged at
    /// a time; null ends the merge and returns to the tab that was active before.
    void merge(Ribbon* guest);

    /// Leaves only the tab row, until a tab is clicked.
    void setMinimized(bool minimized);
    /// Without its tab row the ribbon shows the active tab's groups alone, as a tool bar of a dialog does.
    void setTabRowShown(bool shown);
    bool isMinimized() const { return m_minimized; }

    const RibbonArrangement& arrangement() const { return m_custom ? *m_custom : m_builtIn; }
    const RibbonArrangement& builtInArrangement() const { return m_builtIn; }
    void setArrangement(const RibbonArrangement& arrangement);
    /// Every item that can be placed, each once.
    RibbonItems availableItems() const;

    /// The arrangement as INI text. Restoring keeps commands that the text does not know in their built-in places,
    /// and throws Error, changing nothing, when the text is no arrangement.
    QByteArray saveLayout() const;
    void restoreLayout(const QByteArray& text);

signals:
    /// The user chose to customise from the context menu. Unconnected, the ribbon shows RibbonCustomizer itself.
    void customizationRequested(bool quickAccess);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct ShownTab
    {
        Ribbon* owner;
        const RibbonTab* tab;
    };

    void adopt(const RibbonItems& items);
    void builtInChanged();
    void rebuild();
    bool isGroupVisible(const RibbonGroup& group) const;
    std::vector<ShownTab> tabsOnShow() const;
    int activeIndex(const std::vector<ShownTab>& tabs) const;
    void selectTab(int index);
    void releaseGuest();
    void setPeeking(bool peeking);
    void takeFocus();
    void commandChosen();
    void scheduleRefresh();
    void refresh();
    void showPage(RibbonPage& page);
    RibbonPage* pageOf(const RibbonTab& tab);
    void requestCustomization(bool quickAccess);

    RibbonArrangement m_builtIn;
    std::optional<RibbonArrangement> m_custom;
    QByteArray m_customText;
    RibbonItems m_spareItems;
    std::vector<RibbonContext> m_contexts;
    QSet<QString> m_hiddenParts;
    QHash<QString, QString> m_captions;

    QPointer<Ribbon> m_guest;
    QPointer<Ribbon> m_host;
    QPointer<QWidget> m_previousFocus;
    QString m_ownActiveTab;
    bool m_guestInFront = false;
    bool m_minimized = false;
    bool m_refreshPending = false;

    QHash<QString, QPointer<RibbonPage>> m_pages;
    RibbonButton* m_applicationButton = nullptr;
    QWidget* m_tabRow = nullptr;
    RibbonTabBar* m_tabBar;
    RibbonToolBar* m_quickAccess;
    RibbonToolBar* m_tabArea;
    QStackedWidget* m_stack;
};

} // namespace quenley
