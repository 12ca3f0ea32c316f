#include "platform/data/data_set.h"
#include "platform/widgets/editors/editors.h"
#include "platform/widgets/layout/layout_designer.h"
#include "platform/widgets/theme/theme.h"
#include "support/ui/ui_driver.h"

#include <QApplication>
#include <QDataStream>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

/// The items on show, as in "A (B C)".
QString outline(const LayoutItem& container)
{
    QStringList parts;
    for (const LayoutItem* item : container.children()) {
        if (item->isShown())
            parts << (item->isContainer() ? '(' + outline(*item) + ')' : item->name());
    }
    return parts.join(' ');
}

struct Layouts : testing::Test
{
    Layouts()
    {
        std::vector<Field> fields;
        for (const char* name : {"A", "B", "C", "D", "E"})
            fields.push_back(Field{name, QString("Field ") + name, FieldType::String});
        data.createTable(fields);
    }

    void show(const Layout& layout)
    {
        form.build(Column{layout}.of(data).flush());
        form.resize(600, 400);
        ui.show(form);
    }

    QRect place(const QString& name) const
    {
        const QWidget& widget = form.widget(name);
        return {widget.mapTo(&form, QPoint()), widget.size()};
    }

    QString shown() const { return outline(*form.root().children().first()); }

    QStringList tabOrder()
    {
        QStringList names;
        for (; !names.contains(form.focusWidget()->objectName()); ui.press(form, "Tab"))
            names << form.focusWidget()->objectName();
        return names;
    }

    UiDriver ui;
    DataSet data;
    LayoutView form;
};

TEST_F(Layouts, EditorsLineUpAcrossRowsAndGroupsAndButtonsStayAtTheBottom)
{
    Action acSave{&form, "acSave", "Save"};
    show(Column{Input{"A"}.caption("A much longer caption"), Group{"More", Across{"B", "C"}}, Input{"D"}.width(6),
                Buttons{acSave}});
    EXPECT_EQ(place("A").left(), place("B").left());
    EXPECT_EQ(place("A").left(), place("D").left());
    EXPECT_EQ(place("B").top(), place("C").top());
    EXPECT_LT(place("D").width(), 100);
    EXPECT_LT(place("D").bottom(), 200);
    EXPECT_EQ(place("acSave").bottomRight(), QPoint(587, 387));
}

TEST_F(Layouts, AnInputBecomesTheRightEditorOnceItsFieldIsKnown)
{
    DataSet late;
    show(Column{Input{late, "PAID"}, "A"});
    late.createTable({Field{"PAID", "Paid", FieldType::Boolean}});
    EXPECT_EQ(form.widget<QCheckBox>("PAID").text(), "Paid");
    EXPECT_TRUE(ui.isShown(form, "PAID"));
    form.focusItem("PAID");
    EXPECT_EQ(tabOrder(), (QStringList{"PAID", "A"}));
}

TEST_F(Layouts, ItemsFollowTheirRulesAndAnEmptyGroupGoesWithThem)
{
    bool detailed = false;
    Action acPrint{&form, "acPrint", "Print", {}, {.visible = [&] { return detailed; }}};
    show(Column{Input{"A"}.enabledWhen([&] { return detailed; }),
                Group{"Details", Input{"B"}.visibleWhen([&] { return detailed; })}.named("lgDetails"), acPrint});
    EXPECT_EQ(shown(), "A");
    EXPECT_FALSE(form.widget("A").isEnabled());
    detailed = true;
    EXPECT_TRUE(ui.isShown(form, "B") && ui.isShown(form, "acPrint"));
    EXPECT_TRUE(form.widget("A").isEnabled());
}

// A required field's caption is marked while its editor takes input. In a window that shows the record to be read,
// its data set read-only or its editors locked, the mark goes, for it asks for what nobody can give there; a risk's
// details showed "Risk *", "Likelihood *" and "Impact *" beside boxes that took nothing.
TEST_F(Layouts, ARequiredFieldIsMarkedOnlyWhileItsEditorTakesInput)
{
    DataSet risk;
    risk.createTable(
        {Field{"RISK", "Risk", FieldType::String, 40}.required(), Field{"NOTE", "Note", FieldType::String, 40}});
    risk.load({{"RISK", "Cash is taken or payments are made without approval"}});
    show(Column{Input{risk, "RISK"}, Input{risk, "NOTE"}});
    const auto captions = [&] {
        ui.settle();
        QStringList shown;
        for (const char* name : {"RISK", "NOTE"}) {
            for (const QLabel* label : form.findChildren<QLabel*>())
                if (label->buddy() == &form.widget(name))
                    shown << label->text();
        }
        return shown.join(", ").toStdString();
    };
    EXPECT_EQ(captions(), "Risk *, Note");
    risk.setReadOnly(true);
    EXPECT_EQ(captions(), "Risk, Note");
    risk.setReadOnly(false);
    EXPECT_EQ(captions(), "Risk *, Note");
    Editor::of(&form.widget("RISK"))->setLocked(true);
    EXPECT_EQ(captions(), "Risk, Note");
    Editor::of(&form.widget("RISK"))->setLocked(false);
    EXPECT_EQ(captions(), "Risk *, Note");
}

// A button that drops down a menu is greyed while every entry that the menu shows is, as a nested menu is: the task's
// More stayed live with its three states all greyed for a completed task, and opened onto nothing to do.
TEST_F(Layouts, AButtonWithAMenuIsGreyedWhileEveryEntryItShowsIs)
{
    bool deferring = false;
    Action acDeferred{&form, "acDeferred", "Deferred", {}, {.enabled = [&] { return deferring; }}};
    Action acWait{&form, "acWait", "Wait", {}, {.enabled = [] { return false; }}};
    Action acHidden{&form, "acHidden", "Hidden", {}, {.visible = [] { return false; }}};
    show(Column{Button{"btMore", SubMenu{"More", "menu", {acDeferred, acWait, acHidden}}}});
    ui.settle();
    EXPECT_FALSE(form.widget("btMore").isEnabled());
    deferring = true;
    ui.settle();
    EXPECT_TRUE(form.widget("btMore").isEnabled());
}

// Pages of one shape are one form for different things, as a risk's ratings before and after its controls: their
// boxes stand in the same place on each tab, though a caption marked as required is wider on one of them. The boxes
// of the required ratings stood 11 pixels to the right of the others.
TEST_F(Layouts, PagesOfOneShapeKeepTheirBoxesInPlaceFromTabToTab)
{
    show(Column{Tabs{Page{"One", Across{Input{"A"}.caption("Likelihood *"), Input{"B"}.caption("Impact *")}},
                     Page{"Two", Across{Input{"C"}.caption("Likelihood"), Input{"D"}.caption("Impact")}},
                     Page{"Three", Input{"E"}.caption("Note")}}
                    .named("tabs")});
    auto& tabs = form.widget<QTabWidget>("tabs");
    const auto lefts = [&](const char* first, const char* second) {
        ui.settle();
        return std::to_string(place(first).left()) + ' ' + std::to_string(place(second).left());
    };
    const std::string one = lefts("A", "B");
    tabs.setCurrentIndex(1);
    EXPECT_EQ(lefts("C", "D"), one);
    tabs.setCurrentIndex(2);
    ui.settle();
    EXPECT_LT(place("E").left(), place("A").left()) << "a page of another shape keeps its own captions";
}

// A box that shares its half of a row with a bar of its own buttons stands in the second column, level with the box
// beside it: the nested row was taken for a tall item, which put every box of the row at its top, two pixels above the
// box that stands centred with the buttons.
TEST_F(Layouts, ABoxWithItsButtonsInTheSecondHalfOfARowStandsLevelWithItsNeighbour)
{
    Action acCurrent{&form, "acCurrent", "Current", "client"};
    Action acAll{&form, "acAll", "All", "users"};
    show(Column{Across{Input{"A"}.stretch(1), Input{"B"}.stretch(1)},
                Across{Input{"C"}.stretch(1), Across{Input{"D"}.stretch(1), ToolBar{acCurrent, acAll}}.stretch(1)}});
    ui.settle();
    EXPECT_EQ(place("D").left(), place("B").left());
    EXPECT_EQ(place("D").center().y(), place("C").center().y());
}

// A row whose captions stand above their editors: a status, a date and a level of three buttons. The row centred each
// item at its foot, so that the buttons, lower than the boxes, stood with their caption 5 pixels below the others and
// off the boxes' line.
TEST_F(Layouts, CaptionsAboveARowOfEditorsOfDifferentHeightsStandOnOneLineAndTheEditorsOnAnother)
{
    DataSet finding;
    finding.createTable({Field{"STATE", "Status", FieldType::Integer}.choices({{0, "Identified"}, {1, "Open"}}),
                         Field{"DUE", "Deadline date", FieldType::Date},
                         Field{"LEVEL", "Risk level", FieldType::Integer}.choices({{1, "Low"}, {2, "High"}})});
    LayoutView row(Column{
        Across{Input{"STATE"}.captionAbove().stretch(1), Input{"DUE"}.captionAbove(),
               Input{"LEVEL"}.as(EditorKind::Radio).captionAbove()},
        Stretch{}}.of(finding));
    row.resize(700, 200);
    ui.show(row);
    const auto at = [&](const QWidget& widget) { return QRect(widget.mapTo(&row, QPoint()), widget.size()); };
    const auto captionOf = [&](const char* name) -> const QLabel& {
        for (const QLabel* label : row.findChildren<QLabel*>())
            if (label->buddy() == &row.widget(name))
                return *label;
        throw std::runtime_error(name);
    };
    ASSERT_LT(at(row.widget("LEVEL")).height(), at(row.widget("STATE")).height()) << "the case needs a lower editor";
    for (const char* name : {"DUE", "LEVEL"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(at(captionOf(name)).top(), at(captionOf("STATE")).top());
        EXPECT_LE(std::abs(at(row.widget(name)).center().y() - at(row.widget("STATE")).center().y()), 1);
    }
}

// A dialog's tabs never hide behind the bar's arrows, however narrow it is made: its least width holds them all. At
// its least size the finding's editor showed "Corrective measures" behind them. (A window in the main window takes the
// main window's width, which its tabs do not hold: the risk matrix's journey narrows the main window.)
TEST_F(Layouts, ADialogsTabsShowWholeAtItsLeastWidth)
{
    form.setWindowFlags(Qt::Dialog);
    Tabs pages{Page{"General", "A", "B", Stretch{}}, Page{"Finding", Input{"C"}.memo().noCaption().stretch(1)}};
    for (const char* caption : {"Reviewer's comment", "Conclusion", "Recommendations", "Auditee's comment",
                                "Area manager's response", "Corrective measures"})
        pages.add(Page{caption, Input{"D"}.memo().noCaption().stretch(1)});
    show(Column{pages.named("tabs")});
    form.resize(form.minimumSizeHint());
    ui.settle();
    const QTabBar& bar = *form.widget<QTabWidget>("tabs").tabBar();
    EXPECT_LE(bar.tabRect(bar.count() - 1).right(), bar.width()) << "the last tab hides behind the arrows";
}

// Tabs are as high as their pages need: a page of text that would like more takes the room that the page of fixed
// rows needs, rather than holding the window higher and leaving an empty band under those rows. Where every page would
// like more, the tallest asks for its room.
TEST_F(Layouts, TabsAreAsHighAsAPageOfRowsNeedsAndAPageOfTextFillsThatRoom)
{
    form.setWindowFlags(Qt::Dialog);
    const Page text{"Notes", Input{"C"}.memo().noCaption().stretch(1)};
    show(Column{Tabs{Page{"General", "A", "B", Stretch{}}, text}.named("tabs")});
    const QTabWidget& tabs = form.widget<QTabWidget>("tabs");
    const QWidget& general = *tabs.widget(0);
    const QWidget& notes = *tabs.widget(1);
    ASSERT_GT(notes.sizeHint().height(), general.sizeHint().height()) << "the text would like more than the rows";
    const int need = std::max(general.sizeHint().height(), notes.minimumSizeHint().height());
    form.resize(form.width(), form.sizeHint().height());
    ui.settle();
    EXPECT_LT(general.height(), notes.sizeHint().height()) << "as high as the text would like";
    EXPECT_LE(general.height(), need + 8) << "higher than the pages need";
    ui.click(form, "Notes");
    ui.settle();
    const QRect memo = place("C");
    EXPECT_GE(memo.height(), form.widget("C").minimumSizeHint().height());
    EXPECT_GE(memo.bottom() + 16, notes.mapTo(&form, QPoint(0, notes.height())).y()) << "the text leaves room below";

    LayoutView texts;
    texts.setWindowFlags(Qt::Dialog);
    texts.build(Column{Tabs{text, Page{"More", Input{"D"}.memo().noCaption().stretch(1)}}.named("tabs")}.of(data));
    const QTabWidget& both = texts.widget<QTabWidget>("tabs");
    EXPECT_GE(both.sizeHint().height(), both.widget(0)->sizeHint().height());
}

// The rows of a column laid out flush, as an order's header above its lines, stand as far apart as those of a padded
// column: each kept the window's margin above and below it, and two rows stood three times as far apart.
TEST_F(Layouts, RowsOfAColumnLaidOutFlushStandAsThoseOfAPaddedOne)
{
    const auto rows = [&](bool flush) {
        Column column{Across{"A", "B"}, Across{"C", "D"}, Group{"More", "E"}};
        column.of(data);
        if (flush)
            column.flush();
        LayoutView view;
        view.build(column);
        view.resize(600, 400);
        ui.show(view);
        const auto top = [&](const char* name) { return view.widget(name).mapTo(&view, QPoint()).y(); };
        return std::vector<int>{top("C") - top("A"), top("E") - top("C")};
    };
    const std::vector<int> padded = rows(false);
    EXPECT_EQ(rows(true), padded);
}

TEST_F(Layouts, TabsComeAndGoAtRunTime)
{
    show(Column{Tabs{Page{"One", "A"}.named("tsOne"), Page{"Two", "B"}.named("tsTwo").hidden()}.named("tabs")});
    QStringList announced;
    QObject::connect(&form, &LayoutView::pageChanged, [&](const QString&, const QString& page) { announced << page; });
    const QTabWidget& tabs = form.widget<QTabWidget>("tabs");
    const QPointer frame = new QLabel("Contacts");

    form.add("tabs", Item{frame.data()}.named("tsFrame").caption("Frame"));
    form.item("tsTwo").setVisible(true);
    EXPECT_EQ(tabs.tabText(1) + tabs.tabText(2), "TwoFrame");
    EXPECT_EQ(form.currentPage("tabs"), "tsOne");
    ui.click(form, "Frame");
    EXPECT_TRUE(frame->isVisible());

    form.remove("tsFrame");
    EXPECT_FALSE(frame);
    EXPECT_TRUE(form.focusItem("A"));
    EXPECT_EQ(announced, (QStringList{"tsFrame", "tsTwo", "tsOne"}));
}

TEST_F(Layouts, APageThatMayNotBeUsedHasItsTabGreyedWhereverItStands)
{
    bool stored = false;
    show(Column{Tabs{
        Page{"General", "A"}.named("tsGeneral"), Page{"Dependencies", "B"}.named("tsDependencies").enabledWhen([&] {
            return stored;
        })}.named("tabs")});
    const QTabWidget& tabs = form.widget<QTabWidget>("tabs");
    EXPECT_FALSE(tabs.isTabEnabled(1));

    stored = true;
    UiDriver::settle();
    EXPECT_TRUE(tabs.isTabEnabled(1));
    EXPECT_TRUE(form.widget("B").isEnabled());

    // A tab set anew, when the pages before it come and go, keeps the state of its page.
    stored = false;
    UiDriver::settle();
    form.item("tsGeneral").setVisible(false);
    ASSERT_EQ(tabs.tabText(0), "Dependencies");
    EXPECT_FALSE(tabs.isTabEnabled(0));
}

TEST_F(Layouts, ATabGroupKeepsTheWindowsMarginWhereNothingPaddedHoldsIt)
{
    // In a window laid out flush, as a page of a paper opened alone is: the tabs lead it, and below them a splitter
    // holds a group beside a tab group. Each bar stands off the edges as the group does, and a page's editor lines
    // up with the group's.
    show(Column{Tabs{Page{"One", "A"}.named("tsOne")}.named("tabsTop"),
                Splitter{Group{"Group", "B"}.named("lgGroup"), Tabs{Page{"Two", "C"}.named("tsTwo")}.named("tabsLow")}
                    .vertical()
                    .stretch(1)}
             .flush());
    const int margin = spacing::kWindowMargin;
    for (const char* name : {"tabsTop", "tabsLow"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(place(name).left(), margin);
        EXPECT_EQ(place(name).right(), form.width() - 1 - margin);
    }
    EXPECT_EQ(place("tabsTop").top(), margin) << "the tabs that lead the window";
    EXPECT_EQ(place("C").left(), place("B").left()) << "the page's editor and the group's";

    // Pages laid out flush, as lists that fill the window from edge to edge are, keep their tabs there with them.
    LayoutView edgeToEdge(Column{Tabs{Page{"One", "A"}.flush().named("tsOne")}.named("tabs")}.of(data).flush());
    edgeToEdge.resize(600, 400);
    ui.show(edgeToEdge);
    EXPECT_EQ(edgeToEdge.widget("tabs").mapTo(&edgeToEdge, QPoint()).x(), 0);

    // Inside a padded column the column's margin is the tabs' own: none is added to it.
    LayoutView padded(Column{Tabs{Page{"One", "D"}.named("tsOne")}.named("tabs"), Input{"E"}}.of(data));
    padded.resize(600, 400);
    ui.show(padded);
    EXPECT_EQ(padded.widget("tabs").mapTo(&padded, QPoint()).x(), margin);
}

TEST_F(Layouts, SplittersAndCollapsedGroupsAreRemembered)
{
    const Layout layout =
        Column{Splitter{Column{"A", "C", "D", "E"}.width(20), Group{"More", "B"}.collapsible().named("lgMore")}};
    show(layout);
    const int firstWidth = place("A").right();
    EXPECT_LT(firstWidth, 200);
    ui.find<QSplitter>(form).setSizes({400, 170});
    ui.click(form, "lgMore:collapse");
    // Collapsed, the group's heading stays at the top of its pane, beside the first field, not half-way down.
    const QWidget* collapse = form.findChild<QWidget*>("lgMore:collapse");
    ASSERT_TRUE(collapse);
    EXPECT_LE(collapse->mapTo(&form, QPoint()).y(), place("A").top() + 10);

    LayoutView again(Column{layout}.of(data).flush());
    again.restoreState(form.saveState());
    again.resize(form.size());
    ui.show(again);
    EXPECT_FALSE(ui.isShown(again, "B"));
    EXPECT_EQ(again.widget("A").width(), place("A").width());
    EXPECT_GT(place("A").right(), firstWidth + 100);
}

TEST_F(Layouts, ACollapsedPaneOfAVerticalSplitterLeavesItsRoomToTheOthersAndTakesItBackAsItOpens)
{
    show(Column{Splitter{Group{"List", "A"}, Group{"More", "B"}.collapsible().named("lgMore")}.vertical()});
    QSplitter& splitter = ui.find<QSplitter>(form);
    splitter.setSizes({200, 180});
    QApplication::processEvents();
    const QList<int> open = splitter.sizes();

    ui.click(form, "lgMore:collapse");
    EXPECT_FALSE(ui.isShown(form, "B"));
    EXPECT_LT(splitter.sizes()[1], 40) << "only the heading stays";
    EXPECT_EQ(splitter.sizes()[0] + splitter.sizes()[1], open[0] + open[1]);

    ui.click(form, "lgMore:collapse");
    EXPECT_TRUE(ui.isShown(form, "B"));
    EXPECT_EQ(splitter.sizes(), open);
}

// The heading of a group that folds answers a click as its arrow does, on its title and beside it.
TEST_F(Layouts, AClickOnTheHeadingOfAGroupThatFoldsOpensAndFoldsIt)
{
    show(Column{Group{"More", "B"}.collapsible(true).named("lgMore"), "A"});
    QLabel* title = nullptr;
    for (QLabel* label : form.findChildren<QLabel*>())
        if (label->text() == "More")
            title = label;
    ASSERT_TRUE(title);
    ASSERT_FALSE(ui.isShown(form, "B"));

    UiDriver::clickAt(*title, title->rect().center());
    UiDriver::settle();
    EXPECT_TRUE(ui.isShown(form, "B"));
    QWidget& heading = *title->parentWidget();
    UiDriver::clickAt(heading, {heading.width() - 5, heading.height() / 2});
    UiDriver::settle();
    EXPECT_FALSE(ui.isShown(form, "B"));
    ui.click(form, "lgMore:collapse");
    EXPECT_TRUE(ui.isShown(form, "B")) << "the arrow still works alone";
}

TEST_F(Layouts, ADamagedSplitterStateIsPassedOver)
{
    show(Column{Splitter{Column{"A"}.width(20), Column{"B"}}});
    const QSplitter& splitter = ui.find<QSplitter>(form);
    const QList<int> sizes = splitter.sizes();
    const QString name = form.saveState().section('=', 0, 0);
    // As QSplitter writes its state: a marker, a version, the sizes, and its flags and handle.
    const auto state = [&](quint32 count, const QList<qint32>& values) {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << qint32(0xff) << qint32(1) << count;
        for (const qint32 value : values)
            stream << value;
        stream << true << qint32(-1) << true << qint32(Qt::Horizontal) << false;
        return name + '=' + bytes.toHex();
    };
    for (const QString& damaged : {state(2, {154, 2000000000}), state(2, {-5, 100}), state(0xffffffff, {1, 2})}) {
        form.restoreState(damaged);
        UiDriver::settle();
        EXPECT_EQ(splitter.sizes(), sizes) << qPrintable(damaged);
        EXPECT_LT(form.width(), 2000) << qPrintable(damaged);
    }
    form.restoreState(state(2, {100, 400}));
    EXPECT_NE(splitter.sizes(), sizes);
}

// A splitter whose default changed in a later revision takes back a state stored since, under its revision, and passes
// over one stored before it; the window's other splitters keep theirs either way.
TEST_F(Layouts, ARevisedSplitterPassesOverTheSizesStoredBeforeItsRevisionOnly)
{
    const auto layout = [](int revision) {
        return Column{Splitter{Column{"A"}, Column{"B"}}.named("kept"),
                      Splitter{Column{"C"}.stretch(3), Column{"D"}.stretch(1)}.named("revised").revised(revision)};
    };
    LayoutView before(Column{layout(0)}.of(data));
    before.resize(600, 400);
    ui.show(before);
    for (const char* name : {"kept", "revised"})
        ui.find<QSplitter>(before, name).setSizes({150, 450});
    const QString older = before.saveState();

    show(layout(1));
    form.resize(600, 400);
    UiDriver::settle();
    auto& kept = ui.find<QSplitter>(form, "kept");
    auto& revised = ui.find<QSplitter>(form, "revised");
    const auto share = [](const QSplitter& splitter) {
        return double(splitter.sizes()[0]) / (splitter.sizes()[0] + splitter.sizes()[1]);
    };
    const QList<int> fresh = revised.sizes();
    form.restoreState(older);
    UiDriver::settle();
    EXPECT_NEAR(share(kept), 0.25, 0.02);
    EXPECT_EQ(revised.sizes(), fresh);
    EXPECT_GT(fresh[0], 2 * fresh[1]);

    revised.setSizes({250, 350});
    const QString since = form.saveState();
    EXPECT_THAT(since.toStdString(), testing::HasSubstr("revised@1="));
    revised.setSizes(fresh);
    form.restoreState(since);
    UiDriver::settle();
    EXPECT_NEAR(share(revised), 250.0 / 600, 0.02);
}

TEST_F(Layouts, AStoredArrangementSurvivesFieldsThatALaterVersionAddsAndDrops)
{
    LayoutView older(Column{Column{"A", "E", "B", "C"}.named("main")}.of(data));
    LayoutItem& group = older.addUserContainer(LayoutKind::Group, older.item("main"), 0);
    group.setUserCaption("100% = [all]\n");
    older.move(older.item("C"), group);
    older.item("A").setPlaced(false);

    show(Column{"A", "B", "C", "D"}.named("main"));
    const QByteArray builtIn = form.saveArrangement();
    form.restoreArrangement(older.saveArrangement());
    EXPECT_EQ(shown(), "(C) B D");
    EXPECT_EQ(form.item("C").parent()->caption(), "100% = [all]\n");
    form.focusItem("C");
    EXPECT_EQ(tabOrder(), (QStringList{"C", "B", "D"}));

    form.restoreArrangement(builtIn);
    EXPECT_EQ(form.saveArrangement(), builtIn);
    EXPECT_EQ(shown(), "A B C D");
}

TEST_F(Layouts, AnArrangementCannotShowWhatTheProgramHidesNorBreakTheTree)
{
    show(Column{Column{Column{"A"}.named("inner")}.named("outer"), Input{"B"}.hidden(), "C"});
    for (const char* broken : {"", "junk", "[Arrangement]\nVersion=2\n", "[Arrangement]\nVersion=1\nPlaced=0\n"})
        EXPECT_THROW(form.restoreArrangement(broken), Error) << broken;
    form.restoreArrangement(
        "[Arrangement]\nVersion=1\n[Item outer]\nParent=inner\n[Item Root]\nParent=inner\nPlaced=0\n"
        "[Item B]\nParent=outer\nPlaced=1\n[Item C]\nParent=A\n");
    EXPECT_EQ(shown(), "((A)) C");
    EXPECT_TRUE(ui.isShown(form, "A"));
}

TEST_F(Layouts, TheDesignerMovesGroupsRenamesAndLeavesOutItems)
{
    show(Column{"A", "B", "C", Input{"D"}.spare()});
    auto* designer = new LayoutDesigner(form);
    ui.show(*designer);
    const auto node = [&](const QString& title) {
        return ui.find<QTreeWidget>(*designer).findItems(title, Qt::MatchRecursive).first();
    };

    QWidget& overlay = ui.find(form, "designOverlay");
    QTest::mousePress(&overlay, Qt::LeftButton, {}, place("A").center());
    QTest::mouseRelease(&overlay, Qt::LeftButton, {}, place("C").center() + QPoint(0, 8));
    EXPECT_EQ(shown(), "B C A");
    ui.trigger(*designer, "acMoveUp");
    ui.trigger(*designer, "acGroup:form");
    ui.expectInput("Main");
    ui.trigger(*designer, "acRename");
    node("Field D")->setCheckState(0, Qt::Checked);
    node("Field B")->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(shown(), "(A) C D");
    EXPECT_EQ(form.item("A").parent()->caption(), "Main");
    ui.screenshot(*designer, "widgets/designer");
    ui.screenshot(form, "widgets/designed_form");

    ui.trigger(*designer, "acUngroup");
    EXPECT_EQ(shown(), "A C D");
    delete designer;
    EXPECT_FALSE(ui.isShown(form, "designOverlay"));
}

// A window's frames may be members of it rather than children, and a frame hides itself as it goes. When the window
// goes with the main window around it, as on quitting before a closed window's deferred deletion ran, the frame's
// going reaches the window's view while the main window is half destroyed and out of its own focus chain.
TEST(LayoutTeardown, AFrameThatHidesAsItGoesWithTheWindowAroundLeavesTheViewUnharmed)
{
    struct Frame : QLineEdit
    {
        ~Frame() override { hide(); }
    };
    struct Form : LayoutView
    {
        explicit Form(QWidget* parent) : LayoutView(parent)
        {
            build(Column{Layout(first), Layout(*frame), Layout(last)});
        }
        QLineEdit* first = new QLineEdit(this);
        std::unique_ptr<Frame> frame = std::make_unique<Frame>();
        QLineEdit* last = new QLineEdit(this);
    };
    UiDriver ui;
    for (const bool formClosedFirst : {false, true}) {
        SCOPED_TRACE(formClosedFirst ? "form closed first" : "form open");
        auto* main = new QWidget;
        (new QVBoxLayout(main))->addWidget(new Form(main));
        ui.show(*main);
        if (formClosedFirst)
            main->findChild<Form*>()->deleteLater();
        delete main;
    }
}

} // namespace
} // namespace quenley::test
