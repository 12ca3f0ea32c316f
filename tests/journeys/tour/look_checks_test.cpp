#include "platform/data/data_set.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/view/grid_view.h"
#include "platform/widgets/actions/action.h"
#include "platform/widgets/actions/menus.h"
#include "platform/widgets/chart/chart_view.h"
#include "platform/widgets/code/code_editor.h"
#include "platform/widgets/editors/choice_editors.h"
#include "platform/widgets/editors/color_editor.h"
#include "platform/widgets/editors/line_editor.h"
#include "platform/widgets/editors/lookup_editor.h"
#include "platform/widgets/editors/memo_editor.h"
#include "platform/widgets/empty_text.h"
#include "platform/widgets/layout/layout_view.h"
#include "platform/widgets/ribbon/ribbon_button.h"
#include "platform/widgets/theme/icons.h"
#include "platform/widgets/theme/theme.h"
#include "platform/widgets/wrapped_rows.h"
#include "support/ui/look_checks.h"
#include "util/progress/progress_steps_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTime>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

/// The program's style and font, which the tour's windows are drawn in, whether or not a test before has started the
/// program.
void useTheProgramsLook()
{
    Theme::instance().install();
}

/// Shows the window at that size and lets it lay itself out.
void showAt(QWidget& window, QSize size)
{
    useTheProgramsLook();
    window.resize(size);
    window.show();
    QApplication::processEvents();
}

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// The faults as texts that the matchers read.
std::vector<std::string> texts(const QStringList& faults)
{
    std::vector<std::string> all;
    for (const QString& fault : faults)
        all.push_back(fault.toStdString());
    return all;
}

/// What the look checks find in a window of one list over the data, shown at the given size.
QStringList faultsOfList(const QString& title, const QString& name, DataSet& data, std::vector<GridColumn> columns,
                         QSize size)
{
    useTheProgramsLook();
    QWidget window;
    window.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new DataGrid(name);
    grid->setDataSet(&data);
    grid->setColumns(std::move(columns));
    layout->addWidget(grid);
    window.resize(size);
    window.show();
    QApplication::processEvents();
    return lookFaults(window);
}

TEST(LookChecks, TellInternalNamesFromWords)
{
    const std::pair<const char*, bool> captions[] = {
        {"acItemEdit", true},       {"lbName", true}, {"ITEM_NAME", true},       {"DocumentScore", true},
        {"engagement.title", true}, {"&Save", false}, {"Document score", false}, {"Save && close", false},
        {"VAT ID", false},          {"Edit", false},  {"E-mail", false},         {"", false},
    };
    for (const auto& [caption, raw] : captions)
        EXPECT_EQ(isRawCaption(caption), raw) << caption;
}

TEST(LookChecks, ACommandNeedsAnIconAndWords)
{
    QObject owner;
    const Action bare(&owner, "acBare", {}, {}, [] {});
    const Action named(&owner, "acNamed", "acNamed", "save", [] {});
    const Action good(&owner, "acGood", "Save", "save", [] {});
    EXPECT_THAT(commandFaults(bare), ElementsAre("acBare has no icon", "acBare has no text"));
    EXPECT_THAT(commandFaults(named), ElementsAre("acNamed is captioned \"acNamed\""));
    EXPECT_THAT(commandFaults(good), IsEmpty());
}

TEST(LookChecks, FindClippedLabelsRawCaptionsAndTabsBehindArrows)
{
    QWidget window;
    window.setWindowTitle("Paper");
    auto* layout = new QVBoxLayout(&window);
    auto* fine = new QLabel("Completed by");
    auto* raw = new QLabel("DocumentScore");
    auto* amps = new QLabel("Profit && loss");
    auto* banded = new QLabel("Residual risk|Likelihood");
    auto* clipped = new QPushButton("Attach as shortcut");
    clipped->setFixedWidth(30);
    auto* tabs = new QTabBar;
    for (const char* tab : {"General", "Team", "Contract parameters", "Previous", "Accounting", "Attachments"})
        tabs->addTab(tab);
    tabs->setFixedWidth(200);
    for (QWidget* part : {static_cast<QWidget*>(fine), static_cast<QWidget*>(raw), static_cast<QWidget*>(amps),
                          static_cast<QWidget*>(banded), static_cast<QWidget*>(clipped), static_cast<QWidget*>(tabs)})
        layout->addWidget(part);
    showAt(window, {700, 300});

    const QStringList faults = lookFaults(window);
    ASSERT_EQ(faults.size(), 5) << faults.join('\n').toStdString();
    EXPECT_THAT(faults[0].toStdString(), HasSubstr("\"DocumentScore\" is an internal name"));
    EXPECT_THAT(faults[1].toStdString(), HasSubstr("doubled ampersand"));
    EXPECT_THAT(faults[2].toStdString(), HasSubstr("\"Residual risk|Likelihood\" shows the bands"));
    EXPECT_THAT(faults[3].toStdString(), HasSubstr("\"Attach as shortcut\" is clipped"));
    EXPECT_THAT(faults[4].toStdString(), HasSubstr("the tabs need"));

    clipped->setFixedWidth(clipped->sizeHint().width());
    tabs->setFixedWidth(tabs->sizeHint().width() + 300);
    raw->setText("Document score");
    amps->setText("Profit & loss");
    banded->setText("Likelihood");
    QApplication::processEvents();
    // Given room to spare, a bar that expands its tabs stands their words apart in wide empty tabs.
    const QStringList stretched = lookFaults(window);
    ASSERT_EQ(stretched.size(), 1) << stretched.join('\n').toStdString();
    EXPECT_THAT(stretched[0].toStdString(), HasSubstr("\"General\" stretches its tabs over"));
    tabs->setExpanding(false);
    QApplication::processEvents();
    EXPECT_THAT(lookFaults(window), IsEmpty());
}

// The main window's tabs, one for each window the user opened: eight of them cut their captions short ("Dashbo…",
// "Risk mat…"). Shown whole, those the row has no room for are reached by its arrows.
TEST(LookChecks, TabsThatCutTheirCaptionsShortAreFoundAndTheMainWindowsMayScroll)
{
    useTheProgramsLook();
    QWidget window;
    window.setWindowTitle("Quenley");
    auto* layout = new QVBoxLayout(&window);
    auto* tabs = new QTabWidget;
    tabs->setDocumentMode(true);
    tabs->setElideMode(Qt::ElideRight);
    for (const char* title : {"Dashboard", "Risk matrix", "Risk register", "Control activities", "Trial balance",
                              "Statement of financial position", "Income statement", "Findings register"})
        tabs->addTab(new QWidget, title);
    layout->addWidget(tabs);
    showAt(window, {500, 200});
    EXPECT_THAT(texts(lookFaults(window)), ElementsAre(HasSubstr("the tabs cut their captions short")));

    tabs->setElideMode(Qt::ElideNone);
    tabs->setUsesScrollButtons(true);
    QApplication::processEvents();
    EXPECT_THAT(lookFaults(window), IsEmpty());
}

TEST(LookChecks, AListOfQtsOwnThatHasNoRowsSaysSoOrIsFound)
{
    QWidget window;
    window.setWindowTitle("Attached files");
    auto* layout = new QVBoxLayout(&window);
    auto* files = new QTreeWidget;
    files->setObjectName("tlFiles");
    files->setHeaderLabels({"File", "Description"});
    // A list without titles, such as the choices of a drop-down, is not a list of records.
    auto* choices = new QTreeWidget;
    choices->setHeaderHidden(true);
    layout->addWidget(files);
    layout->addWidget(choices);
    showAt(window, {500, 400});
    const QStringList faults = lookFaults(window);
    ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
    EXPECT_THAT(faults[0].toStdString(),
                HasSubstr("\"tlFiles\": \"Attached files\" shows no rows and does not say that it has none"));

    showEmptyText(*files);
    QApplication::processEvents();
    EXPECT_THAT(lookFaults(window), IsEmpty());
    EXPECT_EQ(shownEmptyText(*files).toStdString(), "No data to display");
    const QLabel* words = files->viewport()->findChild<QLabel*>();
    ASSERT_TRUE(words);
    EXPECT_EQ(words->geometry(), files->viewport()->rect()) << "the words stand in the middle of the rows' room";

    // The words go with the first row and come back with the last one gone.
    auto* row = new QTreeWidgetItem(files, {"letter.pdf", "Signed engagement letter"});
    QApplication::processEvents();
    EXPECT_FALSE(words->isVisible());
    EXPECT_TRUE(shownEmptyText(*files).isEmpty());
    delete row;
    QApplication::processEvents();
    EXPECT_TRUE(words->isVisible());
    files->clear();
    window.resize(600, 450);
    QApplication::processEvents();
    EXPECT_EQ(words->geometry(), files->viewport()->rect()) << "the words follow the list's size";
    EXPECT_THAT(lookFaults(window), IsEmpty());
}

TEST(LookChecks, CommandsHiddenBehindAToolBarsArrowAreFound)
{
    QWidget window;
    window.setWindowTitle("Papers");
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const char* command : {"Expand all", "Collapse all", "Description", "Word wrap", "Hidden"})
        bar->addAction(command);
    bar->addSeparator();
    bar->addAction("New task");
    bar->addAction("Invisible")->setVisible(false);
    layout->addWidget(bar);
    showAt(window, {200, 60});

    const QStringList faults = lookFaults(window);
    ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
    EXPECT_THAT(faults[0].toStdString(), HasSubstr("hide behind the arrow"));
    EXPECT_THAT(faults[0].toStdString(), HasSubstr("New task)"));
    EXPECT_THAT(faults[0].toStdString(), testing::Not(HasSubstr("Invisible")));

    window.resize(bar->sizeHint().width() + 40, 60);
    QApplication::processEvents();
    EXPECT_THAT(lookFaults(window), IsEmpty());
}

/// A line parts two groups of commands: one before the first command shown, after the last or beside another parts
/// nothing. A bar made from a table shows only the lines between commands shown, also as its commands come and go.
TEST(LookChecks, ALineOnABarThatPartsNoCommandsIsFound)
{
    QWidget window;
    window.setWindowTitle("Employees");
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new QToolBar;
    bar->setObjectName("UserAccountButtons");
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addSeparator();
    bar->addAction(icon("user-add"), "Add");
    bar->addSeparator();
    bar->addSeparator();
    bar->addAction(icon("link"), "Link");
    bar->addSeparator();
    layout->addWidget(bar);
    showAt(window, {500, 60});
    const QStringList faults = lookFaults(window);
    ASSERT_EQ(faults.size(), 3) << faults.join('\n').toStdString();
    EXPECT_THAT(faults[0].toStdString(), HasSubstr("\"UserAccountButtons\" shows a line that parts no commands"));
    EXPECT_THAT(faults[1].toStdString(), HasSubstr("shows a line that parts no commands"));
    EXPECT_THAT(faults[2].toStdString(), HasSubstr("ends in a line"));
    delete bar;

    Action login(&window, "acLogin", "Admin login", "unlock");
    Action add(&window, "acAdd", "Add", "user-add");
    Action link(&window, "acLink", "Link", "link");
    login.setVisible(false);
    QToolBar* made = makeToolBar(&window, {&login, Separator{}, &add, Separator{}, Separator{}, &link});
    made->setObjectName("UserAccountButtons");
    layout->addWidget(made);
    QApplication::processEvents();
    EXPECT_THAT(lookFaults(window), IsEmpty()) << "the first command hidden";
    link.setVisible(false);
    QApplication::processEvents();
    EXPECT_THAT(lookFaults(window), IsEmpty()) << "the last command hidden";
    login.setVisible(true);
    link.setVisible(true);
    QApplication::processEvents();
    EXPECT_THAT(lookFaults(window), IsEmpty()) << "all shown";
    EXPECT_EQ(std::ranges::count_if(made->actions(),
                                    [](QAction* action) { return action->isSeparator() && action->isVisible(); }),
              2);
}

TEST(LookChecks, ACaptionThatLeadsABarAgainstItsEdgeIsFound)
{
    for (const int margin : {0, 6}) {
        SCOPED_TRACE(margin);
        QWidget window;
        window.setWindowTitle("Papers");
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* bar = new QToolBar;
        bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        auto* caption = new QLabel("Edit settings");
        caption->setContentsMargins(margin, 0, margin, 0);
        bar->addWidget(caption);
        bar->addAction("Save");
        layout->addWidget(bar);
        showAt(window, {300, 60});

        const QStringList faults = lookFaults(window);
        if (margin == 0) {
            ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
            EXPECT_THAT(faults[0].toStdString(), HasSubstr("\"Edit settings\" stands"));
        } else {
            EXPECT_THAT(faults, IsEmpty());
        }
    }
}

TEST(LookChecks, AWindowsButtonAgainstItsEdgeIsFound)
{
    for (const bool margins : {false, true}) {
        SCOPED_TRACE(margins);
        QWidget window;
        window.setWindowTitle("E-mail queue");
        auto* layout = new QVBoxLayout(&window);
        if (!margins)
            layout->setContentsMargins(0, 0, 0, 0);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(new QPushButton("Send"));
        buttons->addStretch();
        layout->addLayout(buttons);
        layout->addStretch();
        showAt(window, {400, 200});

        const QStringList faults = lookFaults(window);
        if (margins) {
            EXPECT_THAT(faults, IsEmpty());
        } else {
            ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
            EXPECT_THAT(faults[0].toStdString(), HasSubstr("\"Send\" stands against the window's edge"));
        }
    }
}

/// A status bar drawn in nothing but the window's colour, as the status bars of data windows were.
class BareStatusBar : public QStatusBar
{
    void paintEvent(QPaintEvent* /*event*/) override {}
};

// A data window's Refresh stood on its status bar below Save and Cancel, on the window's colour with nothing between:
// it read as a lone command on a strip of its own.
TEST(LookChecks, AStatusBarsCommandThatNothingSetsApartFromTheWindowIsFound)
{
    for (const bool bare : {true, false}) {
        SCOPED_TRACE(bare);
        QWidget window;
        window.setWindowTitle("Organisation data");
        auto* layout = new QVBoxLayout(&window);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(new QPushButton("Save"));
        buttons->addWidget(new QPushButton("Cancel"));
        layout->addLayout(buttons);
        QStatusBar* bar = bare ? new BareStatusBar : new QStatusBar;
        bar->setObjectName("rsbStatusBar");
        auto* refresh = new QToolButton;
        refresh->setText("Refresh");
        refresh->setAutoRaise(true);
        bar->addWidget(refresh);
        layout->addWidget(bar);
        showAt(window, {500, 120});

        const QStringList faults = lookFaults(window);
        if (bare) {
            ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
            EXPECT_THAT(faults[0].toStdString(),
                        HasSubstr("\"rsbStatusBar\": \"Refresh\" stands on a strip of its own that nothing sets "
                                  "apart from the window"));
        } else {
            EXPECT_THAT(faults, IsEmpty()) << "the program's status bar draws a line along its top";
        }
        // A status bar with nothing to offer is no strip of commands, but a band with nothing on it under the
        // window's buttons, as a window that hides its one command there kept.
        refresh->hide();
        const QStringList empty = lookFaults(window);
        ASSERT_EQ(empty.size(), 1) << empty.join('\n').toStdString();
        EXPECT_THAT(empty[0].toStdString(),
                    HasSubstr("\"rsbStatusBar\": \"Organisation data\" stands as an empty band: it shows nothing"));
        bar->hide();
        EXPECT_THAT(lookFaults(window), IsEmpty());
        // One that tells a message shows something.
        bar->show();
        bar->showMessage("3 rows");
        EXPECT_THAT(lookFaults(window), IsEmpty());
    }
}

// The office's Find and Replace kept a box for its list of earlier searches, hidden, under the box to type in: the
// row stood a spacing taller than the box, and so did others of its dialogs.
TEST(LookChecks, ABoxWhoseControlsAreAllHiddenKeepingItsSpacingIsFound)
{
    for (const bool folded : {false, true}) {
        SCOPED_TRACE(folded);
        QWidget window;
        window.setWindowTitle("Find and Replace");
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLineEdit);
        auto* earlier = new QWidget;
        (new QVBoxLayout(earlier))->addWidget(new QComboBox);
        earlier->findChild<QComboBox*>()->hide();
        layout->addWidget(earlier);
        earlier->setHidden(folded);
        // A box of Qt's own, a box with none of its controls hidden and one alone in its layout are none of it.
        auto* shown = new QWidget;
        (new QVBoxLayout(shown))->addWidget(new QCheckBox("Match case"));
        layout->addWidget(shown);
        auto* alone = new QWidget;
        auto* inner = new QWidget;
        (new QVBoxLayout(alone))->addWidget(inner);
        (new QVBoxLayout(inner))->addWidget(new QLabel("Searching"));
        inner->findChild<QLabel*>()->hide();
        layout->addWidget(alone);
        layout->addStretch();
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(new QPushButton("Close"));
        layout->addLayout(buttons);
        showAt(window, {400, 200});

        const QStringList faults = lookFaults(window);
        if (folded) {
            EXPECT_THAT(faults, IsEmpty());
        } else {
            ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
            EXPECT_THAT(faults[0].toStdString(),
                        HasSubstr("keeps the room of its layout's spacing for nothing: every control in it is hidden"));
        }
    }
}

TEST(LookChecks, AListAgainstTheWindowsEdgeBesideButtonsThatKeepTheirRoomIsFound)
{
    // The list and its window's buttons in one margin, or the list against the frame while the buttons keep theirs.
    for (const bool flush : {false, true}) {
        SCOPED_TRACE(flush);
        QWidget window;
        window.setWindowTitle("Trial balance groups");
        auto* layout = new QVBoxLayout(&window);
        auto* list = new QTreeWidget;
        list->setObjectName("tlReports");
        list->setHeaderLabels({"Group"});
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{"Balance sheet accounts"}));
        layout->addWidget(list);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(new QPushButton("Close"));
        layout->addLayout(buttons);
        if (flush) {
            layout->setContentsMargins(0, 0, 0, 0);
            buttons->setContentsMargins(12, 0, 12, 12);
        }
        showAt(window, {400, 300});

        const QStringList faults = lookFaults(window);
        if (!flush) {
            EXPECT_THAT(faults, IsEmpty());
        } else {
            ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
            EXPECT_THAT(faults[0].toStdString(), HasSubstr("tlReports"));
            EXPECT_THAT(faults[0].toStdString(), HasSubstr("stands against the window's edge"));
        }
    }
}

// A row of captions above their editors: a box, and three buttons lower than it. Set at the row's foot, as the
// finding's risk level was, the buttons' caption stands below the box's and the buttons off the box's line.
TEST(LookChecks, CaptionsAboveARowThatStandOffOneLineAreFound)
{
    useTheProgramsLook();
    QWidget window;
    window.setWindowTitle("Finding");
    auto* status = new QComboBox(&window);
    auto* levels = new QWidget(&window);
    auto* buttons = new QHBoxLayout(levels);
    buttons->setContentsMargins({});
    for (const char* level : {"Low", "Medium", "High"})
        buttons->addWidget(new QRadioButton(level));
    auto* statusCaption = new QLabel("Status", &window);
    auto* levelCaption = new QLabel("Risk level", &window);
    statusCaption->setBuddy(status);
    levelCaption->setBuddy(levels);
    statusCaption->setGeometry(10, 10, 100, 20);
    status->setGeometry(10, 33, 100, 30);
    levels->setGeometry(120, 39, 260, 24);
    const auto faultsWithLevelsAt = [&](int captionTop, int buttonsTop) {
        levelCaption->setGeometry(120, captionTop, 100, 20);
        levels->move(120, buttonsTop);
        return texts(lookFaults(window));
    };
    showAt(window, {420, 100});
    EXPECT_THAT(faultsWithLevelsAt(16, 39),
                ElementsAre(HasSubstr("\"Risk level\" stands 6 pixels below the caption \"Status\" beside it")));
    EXPECT_THAT(faultsWithLevelsAt(10, 33), ElementsAre(HasSubstr("\"Risk level\"'s editor stands 3 pixels off")));
    EXPECT_THAT(faultsWithLevelsAt(10, 36), IsEmpty());
}

TEST(LookChecks, ADateKeepsRoomForItselfInACrampedRowAndAnEditorMadeNarrowerIsFound)
{
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* squeezed = new DateEditor("dpFrom", "From");
    auto* narrowed = new DateEditor("dpTo", "To");
    auto* name = new LineEditor(Field{"NAME", "Name"});
    for (LineEditor* editor : std::initializer_list<LineEditor*>{squeezed, narrowed, name})
        row->addWidget(editor);
    squeezed->setValue(QDate(2026, 9, 28));
    narrowed->setValue(QDate(2026, 9, 30));
    name->setValue("Calder Mills Ltd, year ended 31 December 2025");
    narrowed->setFixedWidth(40);
    showAt(window, {60, 40});

    EXPECT_GT(squeezed->width(), squeezed->fontMetrics().horizontalAdvance(squeezed->text()));
    const QStringList faults = lookFaults(window);
    ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString() << "\na long name may scroll in its editor";
    EXPECT_THAT(faults[0].toStdString(), HasSubstr("\"dpTo\": \"30 Sep 2026\" is cut"));
}

// A drop-down of several columns, on a form or in a list's cell, heads them with its list's labels; a list read without
// fields of its own heads them with the database's column names.
TEST(LookChecks, ADropDownWhoseListHeadsItsColumnsWithTheirNamesIsFound)
{
    DataSet labelled, bare;
    labelled.createTable({Field{"TYPE_ID", FieldType::BigInt}, Field{"TYPE_CODE", "Code", FieldType::String, 10},
                          Field{"TYPE_NAME", "Type", FieldType::String, 40}});
    // As a list read without fields of its own labels them: by their names.
    bare.createTable({Field{"TYPE_ID", FieldType::BigInt}, Field{"TYPE_CODE", FieldType::String, 10},
                      Field{"TYPE_NAME", FieldType::String, 40}});
    DataSet clients;
    clients.createTable(
        {Field{"SHOWN", "Shown", FieldType::BigInt}.lookup(labelled, "TYPE_ID", "TYPE_NAME",
                                                           {"TYPE_CODE", "TYPE_NAME"}),
         Field{"BARE", "Bare", FieldType::BigInt}.lookup(bare, "TYPE_ID", "TYPE_NAME", {"TYPE_CODE", "TYPE_NAME"})});
    clients.load({{"SHOWN", 1}, {"BARE", 1}});
    QWidget window;
    window.setWindowTitle("Client");
    auto* layout = new QVBoxLayout(&window);
    for (const char* name : {"SHOWN", "BARE"})
        layout->addWidget(new LookupEditor(clients.field(name)));
    auto* grid = new DataGrid("dgClients");
    grid->setDataSet(&clients);
    layout->addWidget(grid);
    showAt(window, {500, 300});
    std::vector<std::string> faults;
    for (const QString& fault : lookFaults(window))
        faults.push_back(fault.toStdString());
    EXPECT_THAT(faults, ElementsAre(HasSubstr("\"Bare\"'s drop-down heads a column TYPE_CODE"),
                                    HasSubstr("\"Bare\"'s drop-down heads a column TYPE_NAME"),
                                    HasSubstr("\"Bare\"'s drop-down heads a column TYPE_CODE"),
                                    HasSubstr("\"Bare\"'s drop-down heads a column TYPE_NAME")));
}

TEST(LookChecks, AListWithRowsButNoRoomToShowOneIsFound)
{
    DataSet papers;
    papers.createTable({Field{"NAME", "Name", FieldType::String, 60}});
    for (const char* name : {"B11 Bank letters", "B12 Cash count", "B13 Petty cash"})
        papers.load({{"NAME", name}});
    QWidget window;
    window.setWindowTitle("Project plan");
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new DataGrid("dgItems");
    grid->setDataSet(&papers);
    layout->addWidget(grid);
    showAt(window, {400, 300});
    EXPECT_THAT(lookFaults(window), IsEmpty());

    // Its titles take all the height that a crowded pane leaves it.
    grid->setFixedHeight(grid->view().places().titleArea().height() + 4);
    QApplication::processEvents();
    const QStringList faults = lookFaults(window);
    ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
    EXPECT_THAT(faults[0].toStdString(), HasSubstr("\"dgItems\" shows none of its 3 rows"));
}

/// A plan's tasks above their details: the tasks scroll while the details' pane below, taller than theirs, stands
/// mostly empty. Given the larger share, or all their rows in sight, the tasks look as they should.
TEST(LookChecks, AListThatScrollsBesideALargerPaneOfItsSplitterIsFound)
{
    DataSet tasks;
    tasks.createTable({Field{"TITLE", "Title", FieldType::String, 60}});
    for (int task = 1; task <= 12; ++task)
        tasks.load({{"TITLE", QString("Task %1").arg(task)}});
    QWidget window;
    window.setWindowTitle("Project plan");
    auto* layout = new QVBoxLayout(&window);
    auto* splitter = new QSplitter(Qt::Vertical);
    auto* grid = new DataGrid("dgTasks");
    grid->setDataSet(&tasks);
    splitter->addWidget(grid);
    splitter->addWidget(new QPlainTextEdit);
    layout->addWidget(splitter);
    showAt(window, {600, 500});
    splitter->setSizes({150, 330});
    QApplication::processEvents();
    const QStringList faults = lookFaults(window);
    ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
    EXPECT_THAT(faults[0].toStdString(), HasSubstr("\"dgTasks\" shows 4 of its 12 rows"));

    splitter->setSizes({330, 150});
    QApplication::processEvents();
    EXPECT_THAT(lookFaults(window), IsEmpty());
    // A short list keeps the smaller share.
    while (tasks.rowCount() > 2) {
        tasks.last();
        tasks.remove();
    }
    splitter->setSizes({150, 330});
    QApplication::processEvents();
    EXPECT_THAT(lookFaults(window), IsEmpty());
}

/// A start or an end reads to the minute, in a list or in an editor of its own; the same time shown with its seconds,
/// as a log stamps it, is found.
TEST(LookChecks, ATimeOfDayShownToTheSecondIsFound)
{
    DataSet records;
    records.createTable({Field{"START_TIME", "Start", FieldType::Time}.format("HH:mm"),
                         Field{"END_TIME", "End", FieldType::Time}.format("HH:mm:ss")});
    records.load({{"START_TIME", QTime(9, 0)}, {"END_TIME", QTime(11, 30)}});
    QWidget window;
    window.setWindowTitle("Audit data");
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new DataGrid("dgTimesheet");
    grid->setDataSet(&records);
    layout->addWidget(grid);
    // An event's times, typed into editors of their own.
    auto* start = new TimeEditor("teStart", "Start time");
    auto* end = new LineEditor(Field{"teFinish", "End time", FieldType::Time}.format("HH:mm:ss"));
    for (LineEditor* editor : std::initializer_list<LineEditor*>{start, end}) {
        editor->setValue(QTime(8, 30));
        layout->addWidget(editor);
    }
    showAt(window, {400, 300});
    const std::string faults = lookFaults(window).join('\n').toStdString();
    EXPECT_EQ(std::ranges::count(faults, '\n'), 1) << faults;
    EXPECT_THAT(faults, HasSubstr("\"End\" shows a time of day to the second: 11:30:00"));
    EXPECT_THAT(faults, HasSubstr("\"End time\" shows a time of day to the second: 08:30:00"));
}

/// A tree whose rows all fit its room but that opens with its nodes folded shows one line where the sample has several;
/// the same tree opened out, or one too long for its room, is not found.
TEST(LookChecks, ATreeThatFoldsAwayRowsItHasRoomForIsFound)
{
    DataSet entities;
    entities.createTable({Field{"ENTITY_ID", FieldType::Integer}.hidden(),
                          Field{"PARENT_ID", FieldType::Integer}.hidden(),
                          Field{"NAME", "Name", FieldType::String, 60}});
    entities.load({{"ENTITY_ID", 1}, {"NAME", "Practice"}});
    for (const auto& [id, name] : {std::pair{2, "Billing and fees"}, {3, "Engagement acceptance"}, {4, "Staff"}})
        entities.load({{"ENTITY_ID", id}, {"PARENT_ID", 1}, {"NAME", name}});
    entities.setTree("ENTITY_ID", "PARENT_ID");
    QWidget window;
    window.setWindowTitle("Audited entities");
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new DataGrid("dgEntities");
    grid->setDataSet(&entities);
    layout->addWidget(grid);
    showAt(window, {400, 300});
    const QStringList faults = lookFaults(window);
    ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
    EXPECT_THAT(faults[0].toStdString(), HasSubstr("\"dgEntities\" shows 1 of its 4 rows, folded"));

    grid->model().setAllExpanded(true);
    QApplication::processEvents();
    EXPECT_THAT(lookFaults(window), IsEmpty()) << "opened out";

    grid->model().setAllExpanded(false);
    grid->setFixedHeight(grid->view().places().titleArea().height() + 2 * grid->view().places().plainRowHeight());
    QApplication::processEvents();
    EXPECT_THAT(lookFaults(window), IsEmpty()) << "too low for all of them";
}

/// A tree indents its lines in its first column: there a column of numbers, which stand right, hides which line stands
/// under which. With the names first, or in a list without nesting, the numbers first are no fault.
TEST(LookChecks, ATreeThatNestsItsLinesInNumbersIsFound)
{
    DataSet lines;
    lines.createTable({Field{"ITEM_ID", FieldType::Integer}.hidden(), Field{"PARENT_ID", FieldType::Integer}.hidden(),
                       Field{"ITEM_NO", "№", FieldType::Integer}, Field{"ITEM_NAME", "Name", FieldType::String, 60}});
    lines.load({{"ITEM_ID", 1}, {"ITEM_NO", 1}, {"ITEM_NAME", "Current assets"}});
    lines.load({{"ITEM_ID", 2}, {"PARENT_ID", 1}, {"ITEM_NO", 2}, {"ITEM_NAME", "Trade receivables"}});
    lines.load({{"ITEM_ID", 3}, {"PARENT_ID", 1}, {"ITEM_NO", 3}, {"ITEM_NAME", "Cash at bank and in hand"}});
    lines.setTree("ITEM_ID", "PARENT_ID");
    QWidget window;
    window.setWindowTitle("Edit risk");
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new DataGrid("dgSFPItems");
    grid->setDataSet(&lines);
    grid->model().setAllExpanded(true);
    layout->addWidget(grid);
    showAt(window, {400, 300});
    const QStringList faults = lookFaults(window);
    ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
    EXPECT_THAT(faults[0].toStdString(), HasSubstr("\"№\" nests the rows of dgSFPItems in values that stand right"));

    grid->setColumns({GridColumn{"ITEM_NAME"}, GridColumn{"ITEM_NO"}});
    grid->model().setAllExpanded(true);
    QApplication::processEvents();
    EXPECT_THAT(lookFaults(window), IsEmpty()) << "the names first";

    DataSet flat;
    flat.createTable({Field{"ITEM_ID", FieldType::Integer}.hidden(), Field{"ITEM_NO", "№", FieldType::Integer},
                      Field{"ITEM_NAME", "Name", FieldType::String, 60}});
    flat.load({{"ITEM_ID", 1}, {"ITEM_NO", 1}, {"ITEM_NAME", "Turnover"}});
    flat.load({{"ITEM_ID", 2}, {"ITEM_NO", 2}, {"ITEM_NAME", "Cost of sales"}});
    grid->setDataSet(&flat);
    QApplication::processEvents();
    EXPECT_THAT(lookFaults(window), IsEmpty()) << "no line under another";
}

/// A text box that its own maximum keeps well below the room its frame gives it floats in the middle of that room; one
/// that fills its room, or whose frame ends where it does, is not found.
TEST(LookChecks, ATextBoxKeptLowerThanItsRoomIsFound)
{
    QWidget window;
    window.setWindowTitle("Identified risks");
    auto* layout = new QVBoxLayout(&window);
    auto* frame = new QWidget;
    auto* row = new QHBoxLayout(frame);
    auto* objective = new QPlainTextEdit;
    objective->setObjectName("edObjective");
    row->addWidget(objective);
    layout->addWidget(frame);
    showAt(window, {400, 300});
    EXPECT_THAT(lookFaults(window), IsEmpty());

    objective->setMaximumHeight(90);
    QApplication::processEvents();
    const QStringList faults = lookFaults(window);
    ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
    EXPECT_THAT(faults[0].toStdString(), HasSubstr("\"edObjective\": \"Identified risks\" floats"));

    frame->setMaximumHeight(90 + row->contentsMargins().top() + row->contentsMargins().bottom());
    layout->addStretch();
    QApplication::processEvents();
    EXPECT_THAT(lookFaults(window), IsEmpty());
}

/// A list whose columns all but fit, with a scroll bar for a sliver of them, is found; one much wider than its window
/// scrolls as it must.
TEST(LookChecks, AListThatScrollsSidewaysForASliverIsFound)
{
    DataSet papers;
    papers.createTable({Field{"CODE", "Code", FieldType::String, 8}, Field{"NAME", "Name", FieldType::String, 60}});
    papers.load({{"CODE", "B11"}, {"NAME", "Bank letters"}});
    QWidget window;
    window.setWindowTitle("Papers");
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new DataGrid("dgItems");
    grid->setDataSet(&papers);
    grid->setColumns({GridColumn{"CODE"}.width(100), GridColumn{"NAME"}.width(300)});
    layout->addWidget(grid);
    window.show();
    const auto faultsAt = [&](int width) {
        window.resize(width, 200);
        QApplication::processEvents();
        return lookFaults(window);
    };
    EXPECT_THAT(faultsAt(600), IsEmpty());
    const QStringList faults = faultsAt(420);
    ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
    EXPECT_THAT(faults[0].toStdString(), HasSubstr("\"dgItems\" scrolls sideways by"));
    EXPECT_THAT(faultsAt(250), IsEmpty());
}

/// Columns that end well short of the list's right edge leave a blank band beside them, with rows or without. The grid
/// gives that room to its columns; widths that the window fixes keep it blank.
// A column's field name stands for its caption where the column has none: at its head, and in the list of the hidden
// columns that the user may show. A key the user is never offered has no caption to give.
TEST(LookChecks, AColumnTitledByItsFieldsNameIsFoundShownOrOffered)
{
    DataSet marks;
    marks.createTable({Field{"TICKMARK_TEXT", "Text", FieldType::String, 60}, Field{"FOLDER_ID", FieldType::BigInt},
                       Field{"SYMBOL", FieldType::String, 4}, Field{"Glyph", FieldType::String, 4},
                       Field{"SIGN", "Sign", FieldType::String, 4}, Field{"MARK", "MARK", FieldType::String, 4}});
    marks.load({{"TICKMARK_TEXT", "Agreed to the bank letter"}, {"FOLDER_ID", 7}});
    // A one-word name in capitals is a name too; a label given, even the name's own letters ("ID"), is a caption.
    const std::tuple<GridColumn, const char*, const char*> cases[] = {
        {GridColumn{"FOLDER_ID"}, "heads a column with an internal name", "FOLDER_ID"},
        {GridColumn{"FOLDER_ID"}.hidden(), "offers a column with an internal name", "FOLDER_ID"},
        {GridColumn{"FOLDER_ID"}.internal(), nullptr, ""},
        {GridColumn{"SYMBOL"}, "heads a column with an internal name", "SYMBOL"},
        {GridColumn{"SYMBOL"}.hidden(), "offers a column with an internal name", "SYMBOL"},
        {GridColumn{"Glyph"}, nullptr, ""},
        {GridColumn{"SIGN"}, nullptr, ""},
        {GridColumn{"MARK"}, nullptr, ""},
    };
    for (const auto& [folder, fault, name] : cases) {
        SCOPED_TRACE(std::string(fault ? fault : "not offered") + " " + folder.name().toStdString());
        const QStringList faults = faultsOfList("Tickmarks", "dgTickmarks", marks,
                                                {GridColumn{"TICKMARK_TEXT"}.stretch(), folder}, {500, 200});
        if (!fault) {
            EXPECT_THAT(faults, IsEmpty());
            continue;
        }
        ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
        EXPECT_THAT(faults[0].toStdString(), HasSubstr(fault));
        EXPECT_THAT(faults[0].toStdString(), HasSubstr(name));
    }
}

// A form labels an editor by its field's label: a field given none shows its name, in capitals, also a one-word one
// and on a check box of its own, and a label left empty beside an editor says nothing of it. A label given in
// capitals ("VAT"), or marked required, is words of the program's own.
/// The rows of a form stand as far apart as those of any other form. Rows that each kept the window's margin above and
/// below them, as an order's header did, stood 24 pixels apart, three times the room between the rows elsewhere; rows
/// with a group's heading between them are apart by right.
TEST(LookChecks, RowsOfAFormThatStandFarApartAreFound)
{
    useTheProgramsLook();
    DataSet order;
    order.createTable({Field{"CLIENT", "Client", FieldType::String, 40}, Field{"DATE", "Date", FieldType::Date}});
    const auto faultsOf = [&](int apart, bool headed) {
        QWidget window;
        window.setWindowTitle("Edit order");
        auto* layout = new QVBoxLayout(&window);
        layout->setSpacing(0);
        layout->addWidget(new LineEditor(order.field("CLIENT")));
        layout->addSpacing(apart);
        if (headed)
            layout->addWidget(new QLabel("Dates"));
        layout->addWidget(new LineEditor(order.field("DATE")));
        layout->addStretch();
        showAt(window, {400, 200});
        return texts(lookFaults(window));
    };
    EXPECT_THAT(faultsOf(24, false), ElementsAre(HasSubstr("\"Client\" and \"Date\" under it stand 24 pixels apart")));
    EXPECT_THAT(faultsOf(spacing::kItems, false), IsEmpty());
    EXPECT_THAT(faultsOf(24, true), IsEmpty()) << "a heading stands between them";
}

TEST(LookChecks, AFormsLabelThatIsItsFieldsNameOrNothingIsFound)
{
    useTheProgramsLook();
    DataSet client;
    client.createTable({Field{"CODE", FieldType::String, 8}, Field{"NAME", "Name", FieldType::String, 40}.required(),
                        Field{"VAT", "VAT", FieldType::String, 12}, Field{"LISTED", FieldType::Boolean},
                        Field{"ACTIVE", "Active", FieldType::Boolean}, Field{"NOTE", "Note", FieldType::String, 40}});
    client.load({{"CODE", "CM"}, {"NAME", "Calder Mills Ltd"}, {"VAT", "GB123"}, {"LISTED", true}});
    QWidget window;
    window.setWindowTitle("Client");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new LayoutView(Column{"CODE", "NAME", "VAT", "LISTED", "ACTIVE"}.of(client)));
    auto* note = new LineEditor(client.field("NOTE"));
    auto* blank = new QLabel;
    blank->setBuddy(note);
    auto* row = new QHBoxLayout;
    row->addWidget(blank);
    row->addWidget(note);
    layout->addLayout(row);
    showAt(window, {500, 300});
    std::vector<std::string> faults;
    for (const QString& fault : lookFaults(window))
        faults.push_back(fault.toStdString());
    EXPECT_THAT(faults, ElementsAre(HasSubstr("\"CODE\" labels its editor with its field's name CODE"),
                                    HasSubstr("\"LISTED\" labels its editor with its field's name LISTED"),
                                    HasSubstr("\"\" labels its editor with nothing NOTE")));
}

// A label marks its editor required while the editor takes input; beside a locked one, as a window that shows a
// record to be read has it, the mark asks for what nobody can give there.
TEST(LookChecks, ARequiredMarkBesideAnEditorThatTakesNoInputIsFound)
{
    useTheProgramsLook();
    DataSet risk;
    risk.createTable({Field{"RISK", "Risk", FieldType::String, 40}.required()});
    risk.load({{"RISK", "Cash is taken or payments are made without approval"}});
    QWidget window;
    window.setWindowTitle("Risk");
    auto* layout = new QHBoxLayout(&window);
    auto* label = new QLabel("Risk *");
    auto* editor = new LineEditor(risk.field("RISK"));
    label->setBuddy(editor);
    layout->addWidget(label);
    layout->addWidget(editor);
    showAt(window, {500, 80});
    EXPECT_THAT(lookFaults(window), IsEmpty());
    editor->setLocked(true);
    const QStringList faults = lookFaults(window);
    ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
    EXPECT_THAT(faults[0].toStdString(), HasSubstr("\"Risk *\" marks as required an editor that takes no input RISK"));
}

// A window opened to be read locks every editor; each kind then looks as it is, and one drawn live among them, as a
// colour box once was beside a greyed OK, is found.
TEST(LookChecks, AnEditorThatTakesNoInputButIsDrawnAsOneThatDoesIsFound)
{
    QWidget window;
    window.setWindowTitle("Event (read-only)");
    auto* layout = new QVBoxLayout(&window);
    std::vector<Editor*> editors{new LineEditor(Field{"edCaption", "Subject", FieldType::String, 40}),
                                 new MemoEditor(Field{"meMessage", "Message", FieldType::Memo}),
                                 new CheckEditor(Field{"chPrivate", "Private", FieldType::Boolean}),
                                 new ComboEditor("cbStatus", "Status", {"Free", "Busy"}),
                                 new ColorEditor("cbLabel", "Label")};
    for (Editor* editor : editors) {
        layout->addWidget(&editor->widget());
        editor->setLocked(true);
    }
    showAt(window, {400, 300});
    EXPECT_THAT(lookFaults(window), IsEmpty());

    for (Editor* editor : editors) {
        editor->widget().setProperty(kLockedProperty, false);
        if (auto* line = qobject_cast<QLineEdit*>(&editor->widget()))
            line->setReadOnly(false);
        if (auto* text = qobject_cast<QPlainTextEdit*>(&editor->widget()))
            text->setReadOnly(false);
        const QStringList faults = lookFaults(window);
        ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
        EXPECT_THAT(faults[0].toStdString(),
                    HasSubstr(editor->field().name().toStdString() + "\": \"" + editor->field().label().toStdString() +
                              "\" takes no input but is drawn as one that does"));
        editor->setLocked(false);
        editor->setLocked(true);
    }
}

TEST(LookChecks, AListWhoseColumnsEndShortOfItsEdgeIsFound)
{
    DataSet papers;
    papers.createTable({Field{"CODE", "Code", FieldType::String, 8}, Field{"NAME", "Name", FieldType::String, 60}});
    DataSet none;
    none.createTable({Field{"CODE", "Code", FieldType::String, 8}, Field{"NAME", "Name", FieldType::String, 60}});
    papers.load({{"CODE", "B11"}, {"NAME", "Bank letters"}});
    struct Case
    {
        const char* name;
        DataSet& data;
        std::vector<GridColumn> columns;
        int width;
        bool fault;
    };
    const Case cases[] = {
        {"the given widths start them",
         papers,
         {GridColumn{"CODE"}.width(100), GridColumn{"NAME"}.width(300)},
         600,
         false},
        {"fixed widths", papers, {GridColumn{"CODE"}.exactWidth(100), GridColumn{"NAME"}.exactWidth(300)}, 600, true},
        {"fixed widths, no rows",
         none,
         {GridColumn{"CODE"}.exactWidth(100), GridColumn{"NAME"}.exactWidth(300)},
         600,
         true},
        {"fixed widths a few pixels short",
         papers,
         {GridColumn{"CODE"}.exactWidth(100), GridColumn{"NAME"}.exactWidth(300)},
         455,
         false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const QStringList faults = faultsOfList("Papers", "dgItems", each.data, each.columns, {each.width, 200});
        ASSERT_EQ(faults.size(), each.fault ? 1 : 0) << faults.join('\n').toStdString();
        if (each.fault) {
            EXPECT_THAT(faults[0].toStdString(), HasSubstr("\"dgItems\" ends its columns"));
        }
    }
}

/// An icon that a row's style puts before its text starts after the cell's padding: in a column narrower than that and
/// the icon, it shows cut. One centred in its cell fits.
TEST(LookChecks, AnIconCutByItsCellIsFound)
{
    DataSet questions;
    questions.createTable(
        {Field{"TEXT", "Question", FieldType::String, 60}, Field{"STATE", "State", FieldType::String, 8}});
    questions.load({{"TEXT", "Has the letter of representation been signed?"}, {"STATE", ""}});
    struct Case
    {
        GridColumn state;
        bool fault;
    };
    const auto linked = [](int width) {
        return GridColumn{"STATE"}.width(width).titleIcon(icon("link")).style([](const Row&, CellStyle& style) {
            style.icon = icon("link");
        });
    };
    for (const auto& [state, fault] :
         {Case{linked(22), true}, Case{linked(30), false}, Case{linked(22).iconOnly(), false}}) {
        const QStringList faults =
            faultsOfList("Checklist", "dgQuestions", questions, {GridColumn{"TEXT"}.stretch(), state}, {500, 200});
        EXPECT_EQ(faults.size(), fault ? 1 : 0) << faults.join('\n').toStdString();
        if (fault && !faults.isEmpty()) {
            EXPECT_THAT(faults[0].toStdString(),
                        HasSubstr("\"dgQuestions\" cuts the icon of \"State\": 15 of 16 pixels"));
        }
    }
}

TEST(LookChecks, NumbersGivenTextsOfTheirOwnThatStandLeftAreFound)
{
    // Hours shown as days are numbers still; a level's words and plain numbers are no fault.
    DataSet ranges;
    ranges.createTable(
        {Field{"HOURS", "Days", FieldType::Integer}.onGetText([](const Row&, const Value& hours) {
             return hours.isNull() ? QString() : QString::number(hours.toInt64() / 8);
         }),
         Field{"LEVEL", "Level", FieldType::Integer}.onGetText(
             [](const Row&, const Value& level) { return level.toInt64() == 0 ? QString("Low") : QString("High"); }),
         Field{"COUNT", "Count", FieldType::Integer},
         // Minutes worked, as a timesheet shows them.
         Field{"MINUTES", "Duration", FieldType::BigInt}.onGetText([](const Row&, const Value& minutes) {
             return QString("%1:%2").arg(minutes.toInt64() / 60).arg(minutes.toInt64() % 60, 2, 10, QChar('0'));
         })});
    ranges.load({{"HOURS", 24}, {"LEVEL", 0}, {"COUNT", 3}, {"MINUTES", 150}});
    ranges.load({{"HOURS", Value{}}, {"LEVEL", 1}, {"COUNT", 5}, {"MINUTES", 45}});
    for (const bool right : {false, true}) {
        const auto standing = [right](const char* name) {
            return right ? GridColumn{name}.align(Qt::AlignRight) : GridColumn{name};
        };
        const QStringList faults = faultsOfList(
            "Ranges", "dgRanges", ranges,
            {standing("HOURS"), GridColumn{"LEVEL"}, GridColumn{"COUNT"}, standing("MINUTES")}, {600, 200});
        if (right) {
            EXPECT_THAT(faults, IsEmpty()) << faults.join('\n').toStdString();
        } else {
            EXPECT_THAT(texts(faults), ElementsAre(HasSubstr("\"Days\" heads numbers that stand left"),
                                                   HasSubstr("\"Duration\" heads numbers that stand left")));
        }
    }
}

// A list of values marks each value by a picture of its own, and none by About's, which reads as that command: the
// department type "Services" drew it. Each palette draws About's picture in colours of its own, and the check finds it
// in both, whichever it met first.
TEST(LookChecks, AListsValuesDrawingOnePictureOrAboutsAreFound)
{
    const auto light = qScopeGuard([] { Theme::instance().setPaletteName("Default"); });
    DataSet departments;
    departments.createTable({Field{"TYPE", "Type", FieldType::Integer}});
    departments.load({{"TYPE", 1}});
    const auto faultsWith = [&](const char* first, const char* second) {
        return faultsOfList(
            "Departments", "dgDepartments", departments,
            {GridColumn{"TYPE"}.width(200).choices({{1, "Sales", icon(first)}, {2, "Services", icon(second)}})},
            {300, 200});
    };
    for (const char* palette : {"Default", "Dark"}) {
        SCOPED_TRACE(palette);
        Theme::instance().setPaletteName(palette);
        EXPECT_THAT(faultsWith("order", "support"), IsEmpty())
            << faultsWith("order", "support").join('\n').toStdString();
        for (const auto& [second, fault] : {std::pair{"about", "value \"Services\" draws About's picture"},
                                            std::pair{"order", "value \"Services\" draws the picture of \"Sales\""}}) {
            const QStringList faults = faultsWith("order", second);
            ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
            EXPECT_THAT(faults[0].toStdString(), HasSubstr(fault));
        }
    }
}

TEST(LookChecks, MarksSideBySideWithOneTitleUprightAndTheOtherAcrossAreFound)
{
    DataSet errors;
    errors.createTable({Field{"POSTED", "Posted", FieldType::Boolean},
                        Field{"EXTRAPOLATED", "Extr.", FieldType::Boolean},
                        Field{"NAME", "Name", FieldType::String, 60}});
    errors.load({{"POSTED", true}, {"EXTRAPOLATED", false}, {"NAME", "Cut-off"}});
    struct Case
    {
        GridColumn posted;
        bool fault;
    };
    const auto mark = [](const char* name) { return GridColumn{name}.checkBox().width(20); };
    for (const auto& [posted, fault] : {Case{mark("POSTED"), true}, Case{mark("POSTED").verticalTitle(), false},
                                        Case{mark("POSTED").title({}).titleIcon(icon("post")), false}}) {
        const QStringList faults =
            faultsOfList("Errors", "dgErrors", errors,
                         {posted, mark("EXTRAPOLATED").verticalTitle(), GridColumn{"NAME"}.stretch()}, {400, 200});
        EXPECT_EQ(faults.size(), fault ? 1 : 0) << faults.join('\n').toStdString();
        if (fault && !faults.isEmpty()) {
            EXPECT_THAT(faults[0].toStdString(), HasSubstr("the marks \"Posted\" and \"Extr.\""));
        }
    }
}

TEST(LookChecks, ATreeThatWrapsItsCellsShowsEachWholeOrIsFound)
{
    QTreeWidget tree;
    tree.setHeaderLabels({"Sections"});
    auto* root = new QTreeWidgetItem(&tree, {"Calder Mills Ltd, year ended 31 December 2025"});
    new QTreeWidgetItem(root, {"B.2 Receivables, trade and other, and their allowance for expected losses"});
    new QTreeWidgetItem(root, {"C Completion"});
    root->setExpanded(true);
    tree.resize(220, 300);
    tree.show();

    // Qt breaks the lines but leaves each row one line high.
    tree.setWordWrap(true);
    tree.setUniformRowHeights(false);
    QApplication::processEvents();
    const QStringList faults = lookFaults(tree);
    ASSERT_EQ(faults.size(), 2) << faults.join('\n').toStdString();
    EXPECT_THAT(faults[0].toStdString(), HasSubstr("\"Calder Mills Ltd, year ended 31 December 2025\" is cut short"));
    EXPECT_THAT(faults[1].toStdString(), HasSubstr("B.2 Receivables"));

    setWrappedRows(tree, true);
    QApplication::processEvents();
    EXPECT_THAT(lookFaults(tree), IsEmpty());
    const int wrapped = tree.visualItemRect(root).height();
    EXPECT_GT(wrapped, tree.visualItemRect(root->child(1)).height() / 2);

    // A wider column needs fewer lines, and the rows follow it.
    tree.resize(900, 300);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_LT(tree.visualItemRect(root).height(), wrapped);
    EXPECT_THAT(lookFaults(tree), IsEmpty());

    // Unwrapped, a long name ends in an ellipsis by choice, which is no fault.
    tree.resize(220, 300);
    setWrappedRows(tree, false);
    QApplication::processEvents();
    EXPECT_FALSE(tree.wordWrap());
    EXPECT_EQ(tree.textElideMode(), Qt::ElideRight);
    EXPECT_THAT(lookFaults(tree), IsEmpty());
}

TEST(LookChecks, ATabThatOpensOntoAPageSwitchedOffIsFound)
{
    QWidget window;
    window.setWindowTitle("Section details");
    auto* tabs = new QTabWidget(&window);
    auto* dependencies = new QWidget;
    tabs->addTab(new QWidget, "General");
    tabs->addTab(dependencies, "Dependencies");
    dependencies->setEnabled(false);
    window.show();
    QApplication::processEvents();
    const QStringList faults = lookFaults(window);
    ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
    EXPECT_THAT(faults[0].toStdString(), HasSubstr("\"Dependencies\" opens onto a page that is switched off"));

    tabs->setTabEnabled(1, false);
    EXPECT_THAT(lookFaults(window), IsEmpty());
}

// In a dark palette a pane that keeps a light palette's white glares. The program's code editors and charts follow
// the palette; a pane that shows paper is white by right.
TEST(LookChecks, APaneThatStandsWhiteInADarkPaletteIsFoundUnlessItShowsPaper)
{
    Theme::instance().setPaletteName("Dark");
    const auto light = qScopeGuard([] { Theme::instance().setPaletteName("Default"); });
    QWidget window;
    window.setWindowTitle("Scripts");
    auto* layout = new QVBoxLayout(&window);
    const auto white = [](const char* name) {
        auto* pane = new QPlainTextEdit("Printed on 31 Dec 2026");
        pane->setObjectName(name);
        QPalette palette = pane->palette();
        palette.setColor(QPalette::Base, Qt::white);
        pane->setPalette(palette);
        return pane;
    };
    auto* code = new CodeEditor("edScript");
    code->setSyntax(Syntax::Pascal);
    code->setText("begin\n  Result := Sum(Debit) - Sum(Credit);\nend;");
    auto* chart = new ChartView;
    chart->setChart({.title = "Hours", .categories = {"Planned", "Spent"}, .series = {{.values = {40, 25}}}});
    // Also before it has a chart to show.
    auto* waiting = new ChartView;
    auto* paper = white("mePaper");
    paper->setProperty(kPaperProperty, true);
    for (QWidget* pane : std::initializer_list<QWidget*>{white("meGlaring"), code, chart, waiting, paper})
        layout->addWidget(pane);
    showAt(window, {600, 1400});
    const QStringList faults = lookFaults(window);
    ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
    EXPECT_THAT(faults[0].toStdString(), HasSubstr("\"meGlaring\": \"Scripts\" stands white in a dark palette"));

    // The same panes in a light palette are as they should be.
    Theme::instance().setPaletteName("Default");
    QApplication::processEvents();
    EXPECT_THAT(lookFaults(window), IsEmpty());
}

// A list whose margin is a wide frame in the window's colour, as the steps of a long run show, takes the dark
// palette's colour for it once the palette changes; one that keeps a light palette's white rings the list with it.
TEST(LookChecks, AListFramedInWhiteInADarkPaletteIsFound)
{
    TProgressStepsDialog steps("Fetching data");
    steps.NewRootStep("Exporting data");
    steps.NewStep("Risks");
    QTreeWidget framed;
    framed.setObjectName("tvFramed");
    framed.setWindowTitle("Steps");
    framed.setHeaderHidden(true);
    framed.setFrameStyle(int(QFrame::Box) | int(QFrame::Plain));
    framed.setLineWidth(12);
    QPalette palette = framed.palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    framed.setPalette(palette);
    new QTreeWidgetItem(&framed, {"Risks"});
    for (QWidget* window : std::initializer_list<QWidget*>{&steps, &framed})
        showAt(*window, {440, 320});
    Theme::instance().setPaletteName("Dark");
    const auto light = qScopeGuard([] { Theme::instance().setPaletteName("Default"); });
    QApplication::processEvents();
    EXPECT_THAT(texts(lookFaults(steps)), IsEmpty());
    EXPECT_THAT(texts(lookFaults(framed)),
                ElementsAre(HasSubstr("\"tvFramed\": \"Steps\" is framed in white in a dark palette")));
}

// A text box coloured in a light palette by the palette's roles, as a filter box on the info colours, and left so when
// the palette turns dark stands light in it and is found; one that takes its colours from the palette in use is not.
TEST(LookChecks, ATextBoxLeftLightInADarkPaletteIsFound)
{
    QWidget window;
    window.setWindowTitle("Search");
    auto* kept = new QLineEdit("cash", &window);
    kept->setObjectName("edKept");
    auto* following = new QLineEdit("cash", &window);
    following->setObjectName("edFollowing");
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(kept);
    layout->addWidget(following);
    QPalette palette = kept->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::Text, palette.color(QPalette::ToolTipText));
    kept->setPalette(palette);
    setPaletteColours(*following, [](QPalette& colours) {
        colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
        colours.setColor(QPalette::Text, colours.color(QPalette::ToolTipText));
    });
    showAt(window, {440, 60});
    EXPECT_THAT(texts(lookFaults(window)), IsEmpty()) << "in the light palette";
    Theme::instance().setPaletteName("Dark");
    const auto light = qScopeGuard([] { Theme::instance().setPaletteName("Default"); });
    QApplication::processEvents();
    EXPECT_THAT(texts(lookFaults(window)),
                ElementsAre(HasSubstr("\"edKept\": \"Search\" stands light in a dark palette")));
}

// A list marks a cell by a small triangle in a corner, in a colour chosen for a light list: a checklist's default
// answer dark green or red, a lead schedule's tickmark red. Each stands out from its cell in both palettes, also on the
// current row, whose ground in a dark palette is a blue that dark green all but vanished on; one drawn over in a shade
// of its ground is found.
TEST(LookChecks, ACornerMarkStandsOutFromItsCellOrIsFound)
{
    useTheProgramsLook();
    const auto light = qScopeGuard([] { Theme::instance().setPaletteName("Default"); });
    DataSet questions;
    questions.createTable({Field{"CODE", "Code", FieldType::String, 10},
                           Field{"NAME", "Question", FieldType::String, 60}, Field{"ANSWER", FieldType::Integer}});
    for (const auto& [code, question, answer] :
         {std::tuple{"1.", "Are the firm and the team independent of the client?", 1},
          {"2.", "Has the previous auditor answered our clearance letter?", 0},
          {"3.", "Has the fee for the audit been agreed with the directors?", 1}})
        questions.load({{"CODE", code}, {"NAME", question}, {"ANSWER", answer}});
    Qt::Corner corner = Qt::BottomRightCorner;
    QWidget window;
    window.setWindowTitle("Client acceptance");
    auto* grid = new DataGrid("dgQuestions");
    grid->setDataSet(&questions);
    grid->setColumns({"CODE", GridColumn{"NAME"}.stretch().style([&corner](const Row& row, CellStyle& style) {
                          style.cornerMark = row["ANSWER"].toInt() == 0 ? QColor(Qt::red) : QColor(Qt::darkGreen);
                          style.cornerMarkAt = corner;
                      })});
    (new QVBoxLayout(&window))->addWidget(grid);
    showAt(window, {600, 200});
    for (const char* palette : {"Default", "Dark"}) {
        for (const Qt::Corner each : {Qt::BottomRightCorner, Qt::TopRightCorner, Qt::BottomLeftCorner}) {
            SCOPED_TRACE(testing::Message() << palette << ", corner " << int(each));
            Theme::instance().setPaletteName(palette);
            corner = each;
            questions.first();
            grid->update();
            QApplication::processEvents();
            EXPECT_THAT(lookFaults(window), IsEmpty());
        }
    }
    // The second question's mark painted over in a shade a step from its ground.
    grid->handlers().paint = [](const GridCell& cell, QPainter& painter, const QRect& place) {
        if (cell.is("NAME") && cell.row["ANSWER"].toInt() == 0)
            painter.fillRect(QRect(place.left(), place.bottom() - 5, 6, 6),
                             mixColors(themeColor(Tone::Surface), themeColor(Tone::Text), 0.1));
    };
    grid->update();
    QApplication::processEvents();
    const QStringList faults = lookFaults(window);
    ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
    EXPECT_THAT(faults[0].toStdString(),
                HasSubstr("\"dgQuestions\" draws a corner mark that hardly stands out, \"Question\" in row 1"));
}

// A sample's window colours the rows it chose; the current one among them must show as a plain row's does.
TEST(LookChecks, TheCurrentRowStandsOutOnARowOfItsOwnColourOrIsFound)
{
    useTheProgramsLook();
    const auto light = qScopeGuard([] { Theme::instance().setPaletteName("Default"); });
    DataSet rows;
    rows.createTable({Field{"CHOSEN", FieldType::Integer}, Field{"DOCUMENT", "Document", FieldType::String, 10},
                      Field{"CLIENT", "Client", FieldType::String, 40}});
    for (const auto& [chosen, document, client] : {std::tuple{1, "20370", "Northgate Retail"},
                                                   {0, "20371", "Pennine Outfitters"},
                                                   {1, "20373", "Aire Valley Mills"}})
        rows.load({{"CHOSEN", chosen}, {"DOCUMENT", document}, {"CLIENT", client}});
    QColor chosenGround(230, 255, 213);
    const auto chosenRow = [&chosenGround](const Row& row, CellStyle& style) {
        if (row["CHOSEN"].toInt() == 1)
            style.background = chosenGround;
    };
    QWidget window;
    window.setWindowTitle("Sample");
    auto* grid = new DataGrid("dgSample");
    grid->setDataSet(&rows);
    grid->setColumns({GridColumn{"DOCUMENT"}.style(chosenRow), GridColumn{"CLIENT"}.stretch().style(chosenRow)});
    (new QVBoxLayout(&window))->addWidget(grid);
    showAt(window, {600, 200});
    // The pale green of a light palette and the warm mark of a risk's chosen assertion, the first and the last row.
    for (const char* palette : {"Default", "Dark"}) {
        for (const QColor ground : {QColor(230, 255, 213), QColor(255, 228, 204)}) {
            for (const bool last : {false, true}) {
                SCOPED_TRACE(testing::Message() << palette << ", " << ground.name().toStdString() << ", last " << last);
                Theme::instance().setPaletteName(palette);
                chosenGround = ground;
                last ? rows.last() : rows.first();
                grid->update();
                QApplication::processEvents();
                EXPECT_THAT(lookFaults(window), IsEmpty());
            }
        }
    }
    // The current row painted over in its own colour.
    Theme::instance().setPaletteName("Default");
    chosenGround = QColor(230, 255, 213);
    rows.first();
    grid->handlers().paint = [](const GridCell& cell, QPainter& painter, const QRect& place) {
        if (cell.is("CLIENT") && cell.row["DOCUMENT"].toString() == "20370")
            painter.fillRect(place, QColor(230, 255, 213));
    };
    grid->update();
    QApplication::processEvents();
    const QStringList faults = lookFaults(window);
    ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
    EXPECT_THAT(faults[0].toStdString(),
                HasSubstr("\"dgSample\" draws its current row that hardly stands out from its colour, \"Client\" in "
                          "row 0"));
}

/// A dialog that another program draws, handed over as one picture in that program's colours, with more drawn on it.
class DrawnDialog : public QWidget
{
public:
    explicit DrawnDialog(QColor ground, std::function<void(QPainter&)> more = {})
        : m_ground(ground), m_more(std::move(more))
    {
        setWindowTitle("Insert Table");
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_ground);
        painter.setPen(m_ground.lightness() > 128 ? Qt::black : Qt::white);
        painter.drawText(rect().adjusted(10, 10, -10, -10), "Columns: 2   Rows: 2");
        if (m_more)
            m_more(painter);
    }

private:
    QColor m_ground;
    std::function<void(QPainter&)> m_more;
};

// The office draws its dialogs whole; a picture in its own light grey glares as much as a white pane.
TEST(LookChecks, ADialogDrawnWholeInALightPaletteIsFoundInADarkOne)
{
    Theme::instance().setPaletteName("Dark");
    const auto light = qScopeGuard([] { Theme::instance().setPaletteName("Default"); });
    DrawnDialog glaring(QColor(0xefefef));
    DrawnDialog following(glaring.palette().color(QPalette::Window));
    for (QWidget* dialog : {static_cast<QWidget*>(&glaring), static_cast<QWidget*>(&following)}) {
        dialog->resize(343, 277);
        dialog->show();
    }
    QApplication::processEvents();
    const QStringList faults = lookFaults(glaring);
    ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
    EXPECT_THAT(faults[0].toStdString(), HasSubstr("\"Insert Table\" stands white in a dark palette"));
    EXPECT_THAT(lookFaults(following), IsEmpty());

    Theme::instance().setPaletteName("Default");
    QApplication::processEvents();
    EXPECT_THAT(lookFaults(glaring), IsEmpty());
}

// Put on a dark ground, what the light palette drew white shows as white boxes and as rims of letters.
TEST(LookChecks, WhiteCheckBoxesAndHollowLettersOfADialogDrawnWholeAreFoundInADarkPalette)
{
    Theme::instance().setPaletteName("Dark");
    const auto light = qScopeGuard([] { Theme::instance().setPaletteName("Default"); });
    const QColor ground = QApplication::palette().color(QPalette::Window);
    const QColor text = QApplication::palette().color(QPalette::WindowText);
    QFont font;
    font.setPixelSize(13);
    QPainterPath caption;
    caption.addText(20, 60, font, "Font Effects Position Hyperlink");
    // Font names in a list, drawn in the text colour on its field; broken, the lighter shades of their edges are
    // dark, as when they are taken for shades of another colour on the dialog's white.
    const auto names = [&](bool broken) {
        const QColor field = QApplication::palette().color(QPalette::Base);
        QImage list(200, 60, QImage::Format_RGB32);
        list.fill(field);
        QPainter painter(&list);
        painter.setFont(font);
        painter.setPen(QApplication::palette().color(QPalette::Text));
        painter.drawText(4, 16, "C059");
        painter.drawText(4, 34, "D050000L");
        painter.drawText(4, 52, "DejaVu Math TeX Gyre");
        painter.end();
        for (int y = 0; broken && y < list.height(); ++y) {
            for (int x = 0; x < list.width(); ++x) {
                if (const int shade = QColor(list.pixel(x, y)).lightness(); shade >= 120 && shade < 215)
                    list.setPixel(x, y, QColor(0x3c4047).rgb());
            }
        }
        return list;
    };
    // A font's preview: its name in black on paper, which stays white or, its white taken for the ground, is lost.
    const auto preview = [&](const QColor& paper) {
        QImage box(200, 40, QImage::Format_RGB32);
        box.fill(Qt::white);
        QPainter painter(&box);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(10, 26, "Calibri Liberation Serif");
        painter.end();
        for (int y = 0; y < box.height(); ++y) {
            for (int x = 0; x < box.width(); ++x) {
                if (box.pixel(x, y) == qRgb(255, 255, 255))
                    box.setPixel(x, y, paper.rgb());
            }
        }
        return box;
    };
    const std::pair<const char*, std::function<void(QPainter&)>> drawings[] = {
        {"check boxes light inside",
         [](QPainter& painter) {
             for (int y : {80, 100}) {
                 painter.fillRect(20, y, 13, 13, QColor(0x3a3a38));
                 painter.fillRect(22, y + 2, 9, 9, QColor(0xfafafa));
             }
         }},
        {"captions whose white became the ground",
         [&](QPainter& painter) { painter.strokePath(caption, QPen(QColor(0xf3f3f3), 1)); }},
        {"names of a list whose strokes are broken",
         [&](QPainter& painter) { painter.drawImage(20, 130, names(true)); }},
        {"a preview's black name whose paper became the ground",
         [&](QPainter& painter) { painter.drawImage(20, 200, preview(ground)); }},
        {"dark check boxes, whole captions and names, and a preview on paper",
         [&](QPainter& painter) {
             painter.fillRect(20, 80, 13, 13, QColor(0x3a3a38));
             painter.fillPath(caption, text);
             painter.drawImage(20, 130, names(false));
             painter.drawImage(20, 200, preview(Qt::white));
         }},
    };
    QStringList found;
    for (const auto& [what, drawing] : drawings) {
        DrawnDialog dialog(ground, drawing);
        showAt(dialog, {343, 277});
        found << QString(what) + ": " + lookFaults(dialog).join(", ");
    }
    EXPECT_EQ(
        found.join('\n').toStdString(),
        "check boxes light inside: QWidget \"\": \"Insert Table\" shows a check box white inside in a dark palette\n"
        "captions whose white became the ground: QWidget \"\": \"Insert Table\" shows letters drawn hollow in a dark "
        "palette\n"
        "names of a list whose strokes are broken: QWidget \"\": \"Insert Table\" shows letters whose strokes are "
        "broken in a dark palette\n"
        "a preview's black name whose paper became the ground: QWidget \"\": \"Insert Table\" shows black letters on "
        "the ground in a dark palette\n"
        "dark check boxes, whole captions and names, and a preview on paper: ");
}

/// A window that only shows closes with Close: Cancel as its one button has nothing to cancel. Beside Save it is found
/// in no window, nor alone in a window of progress, whose Cancel stops its work.
TEST(LookChecks, CancelAsAWindowsOneButtonIsFound)
{
    const auto faultsOf = [](std::initializer_list<const char*> captions, bool progress) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QPlainTextEdit("A director should approve every change of bank details."));
        if (progress)
            layout->addWidget(new QProgressBar);
        auto* row = new QHBoxLayout;
        layout->addLayout(row);
        for (const char* caption : captions)
            row->addWidget(new QPushButton(caption));
        showAt(window, {400, 200});
        return lookFaults(window);
    };
    const QStringList alone = faultsOf({"&Cancel"}, false);
    ASSERT_EQ(alone.size(), 1) << alone.join('\n').toStdString();
    EXPECT_THAT(alone[0].toStdString(), HasSubstr("\"Cancel\" is the one button of a window with nothing to cancel"));
    EXPECT_THAT(faultsOf({"Save", "Cancel"}, false), IsEmpty());
    EXPECT_THAT(faultsOf({"Close"}, false), IsEmpty());
    EXPECT_THAT(faultsOf({"Cancel"}, true), IsEmpty());
}

/// OK beside Cancel where nothing can be typed, chosen from a list or set through a context menu confirms nothing:
/// such a window closes with Close. A question's OK and Cancel are its answers.
TEST(LookChecks, OKBesideCancelWhereNothingCanBeChangedIsFound)
{
    enum class Inside { Words, Text, Rows, Menu };
    const auto faultsOf = [](Inside inside) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel("Nobody in your scope holds a position today."));
        if (inside == Inside::Text)
            layout->addWidget(new QLineEdit("Planning meeting"));
        if (inside == Inside::Rows)
            (new QListWidget(&window))->addItems({"Daniel Okafor", "Priya Nair"});
        if (inside == Inside::Rows)
            layout->addWidget(window.findChild<QListWidget*>());
        if (inside == Inside::Menu) {
            auto* map = new QWidget;
            map->setMinimumSize(200, 100);
            map->setContextMenuPolicy(Qt::CustomContextMenu);
            layout->addWidget(map);
        }
        auto* row = new QHBoxLayout;
        layout->addLayout(row);
        for (const char* caption : {"&OK", "Cancel"})
            row->addWidget(new QPushButton(caption));
        showAt(window, {400, 200});
        return lookFaults(window);
    };
    EXPECT_THAT(texts(faultsOf(Inside::Words)),
                ElementsAre(HasSubstr("\"OK\" stands beside Cancel in a window where nothing can be changed")));
    for (const Inside other : {Inside::Text, Inside::Rows, Inside::Menu})
        EXPECT_THAT(faultsOf(other), IsEmpty()) << int(other);
    QMessageBox question(QMessageBox::Question, "Events", "Delete the event?", QMessageBox::Ok | QMessageBox::Cancel);
    showAt(question, {300, 120});
    EXPECT_THAT(lookFaults(question), IsEmpty());
}

/// A chart with nothing to draw says so where its frame would stand, as a list without rows does; a bare title over an
/// empty frame is found.
TEST(LookChecks, AnEmptyChartThatDoesNotSaySoIsFound)
{
    const auto faultsOf = [](const Chart& shown, bool hideItsWords) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* chart = new ChartView;
        chart->setChart(shown);
        layout->addWidget(chart);
        showAt(window, {400, 300});
        if (hideItsWords) {
            chart->findChild<QLabel*>("lbNoChart")->hide();
            chart->findChild<QLabel*>("lbNoChart")->setText({});
        }
        return lookFaults(window);
    };
    const Chart hours{.title = "Hours", .categories = {"Calder Mills"}, .series = {{.name = "Hours", .values = {40}}}};
    const Chart none{.title = "Hours", .series = {{.name = "Hours"}}};
    EXPECT_THAT(faultsOf(hours, false), IsEmpty());
    EXPECT_THAT(faultsOf(none, false), IsEmpty()) << "it says that it has no data";
    EXPECT_THAT(texts(faultsOf(none, true)),
                ElementsAre(HasSubstr("\"Hours\" draws an empty chart and does not say that it has no data")));
}

/// A slice that hardly stands out from the ground is found: the colour a chart gives it, or, where the chart leaves it
/// to the view, the view's, which it shades for the palette. A lone slice was drawn all but black on the dark ground.
TEST(LookChecks, APieSliceThatHardlyStandsFromItsGroundIsFound)
{
    const auto faultsOf = [](const char* palette, QList<QColor> colors) {
        Theme::instance().setPaletteName(palette);
        const auto light = qScopeGuard([] { Theme::instance().setPaletteName("Default"); });
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* chart = new ChartView;
        chart->setChart({.title = "Balance",
                         .categories = {"Assets", "Income"},
                         .series = {{.kind = Chart::Series::Kind::Pie, .values = {48200, 0}, .sliceColors = colors}}});
        layout->addWidget(chart);
        showAt(window, {400, 300});
        return lookFaults(window);
    };
    EXPECT_THAT(faultsOf("Dark", {}), IsEmpty());
    EXPECT_THAT(faultsOf("Default", {}), IsEmpty());
    EXPECT_THAT(texts(faultsOf("Dark", {"#0b2a3a", "#2f6db5"})),
                ElementsAre(HasSubstr("\"Balance\" draws a slice in #0b2a3a on")));
    EXPECT_THAT(faultsOf("Default", {"#0b2a3a", "#2f6db5"}), IsEmpty());
}

/// Save greyed beside Cancel in a window where nothing can be typed or chosen stays greyed for good: such a window
/// only shows. Where a text can be typed, Save waits for it; and Save that may be pressed is no fault.
TEST(LookChecks, ASaveGreyedForGoodBesideCancelIsFound)
{
    const auto faultsOf = [](bool textReadOnly, bool saveEnabled) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* text = new QPlainTextEdit("Two suppliers' bank details changed in October.");
        text->setReadOnly(textReadOnly);
        layout->addWidget(text);
        auto* row = new QHBoxLayout;
        layout->addLayout(row);
        auto* save = new QPushButton("&Save");
        save->setEnabled(saveEnabled);
        row->addWidget(save);
        row->addWidget(new QPushButton("Cancel"));
        showAt(window, {400, 200});
        return lookFaults(window);
    };
    const QStringList greyed = faultsOf(true, false);
    ASSERT_EQ(greyed.size(), 1) << greyed.join('\n').toStdString();
    EXPECT_THAT(greyed[0].toStdString(),
                HasSubstr("\"Save\" stands greyed beside Cancel in a window that takes no input"));
    EXPECT_THAT(faultsOf(false, false), IsEmpty()) << "a text to type first";
    EXPECT_THAT(faultsOf(true, true), IsEmpty());
}

/// A window's own Save that may be pressed where nothing takes input, as in a list whose records change through their
/// own editors, saves nothing. Where a text can be typed, or Save is greyed or hidden, it is no fault.
TEST(LookChecks, ASaveOfferedWhereNothingTakesInputIsFound)
{
    const auto faultsOf = [](bool textReadOnly, bool saveEnabled, bool saveVisible) {
        QWidget window;
        window.setWindowTitle("Risk factors");
        auto* layout = new QVBoxLayout(&window);
        auto* text = new QPlainTextEdit("Practice risks 2026");
        text->setReadOnly(textReadOnly);
        layout->addWidget(text);
        Action save(
            &window, "acSave", "Save", "save",
            {.enabled = [saveEnabled] { return saveEnabled; }, .visible = [saveVisible] { return saveVisible; }});
        auto* bar = new QToolBar;
        bar->addAction(&save);
        layout->addWidget(bar);
        showAt(window, {400, 200});
        return lookFaults(window);
    };
    const QStringList offered = faultsOf(true, true, true);
    ASSERT_EQ(offered.size(), 1) << offered.join('\n').toStdString();
    EXPECT_THAT(offered[0].toStdString(), HasSubstr("offers Save in a window that takes no input"));
    EXPECT_THAT(faultsOf(false, true, true), IsEmpty()) << "a text to type";
    EXPECT_THAT(faultsOf(true, false, true), IsEmpty());
    EXPECT_THAT(faultsOf(true, true, false), IsEmpty());
}

/// A toggle of its own state greyed because it does nothing, such as "Auto edit" in a list the user may only read, that
/// is drawn pressed tells of something switched on that is not: on a toolbar or a ribbon. Pressed and offered, or
/// greyed and released, it is no fault, nor is one whose rule shows a mode that is on, greyed while it lasts.
TEST(LookChecks, AGreyedToggleDrawnSwitchedOnIsFound)
{
    const auto faultsOf = [](bool enabled, bool on, bool onRibbon, bool computed = false) {
        QWidget window;
        window.setWindowTitle("Products");
        auto* layout = new QVBoxLayout(&window);
        ActionOptions options{.enabled = [enabled] { return enabled; }, .toggle = true, .on = on};
        if (computed)
            options.checked = [on] { return on; };
        Action toggle(&window, "acAutoEdit", "Auto edit", "edit", options);
        if (onRibbon) {
            layout->addWidget(new RibbonButton(RibbonItem(&toggle), &window));
        } else {
            auto* bar = new QToolBar;
            bar->addAction(&toggle);
            layout->addWidget(bar);
        }
        layout->addWidget(new QPlainTextEdit("Audit of accounts"));
        showAt(window, {400, 200});
        return lookFaults(window);
    };
    for (const bool onRibbon : {false, true}) {
        const QStringList greyed = faultsOf(false, true, onRibbon);
        ASSERT_EQ(greyed.size(), 1) << onRibbon << greyed.join('\n').toStdString();
        EXPECT_EQ(greyed[0].toStdString(), "\"Auto edit\" is drawn switched on while it is greyed");
        EXPECT_THAT(faultsOf(true, true, onRibbon), IsEmpty()) << onRibbon;
        EXPECT_THAT(faultsOf(false, false, onRibbon), IsEmpty()) << onRibbon;
        EXPECT_THAT(faultsOf(false, true, onRibbon, true), IsEmpty()) << onRibbon << " a mode that is on";
    }
}

/// Two commands offered together under one key run the first of them, whatever the window's buttons say: the
/// spreadsheet picker's F5, named on its Select, refreshed its list. A command of that key that is hidden, greyed or
/// offered by another part of the window, which the focus chooses between, is no fault.
TEST(LookChecks, TwoCommandsOfOneKeyOfferedTogetherAreFound)
{
    const auto faultsOf = [](bool refreshShown, bool refreshEnabled, bool refreshOnItsOwnPart) {
        QWidget window;
        window.setWindowTitle("Search");
        auto* layout = new QVBoxLayout(&window);
        auto* part = new QPlainTextEdit("Engagement letter");
        layout->addWidget(part);
        Action select(&window, "acSelect", "Select", "apply", {.shortcut = "F5"});
        Action refresh(refreshOnItsOwnPart ? static_cast<QObject*>(part) : &window, "acRefresh", "Refresh", "refresh",
                       {.shortcut = "F5",
                        .enabled = [refreshEnabled] { return refreshEnabled; },
                        .visible = [refreshShown] { return refreshShown; }});
        auto* buttons = new QToolBar;
        buttons->addAction(&select);
        layout->addWidget(buttons);
        showAt(window, {400, 200});
        return lookFaults(window);
    };
    EXPECT_THAT(faultsOf(true, true, false), ElementsAre("F5 is the key of \"Select\" and \"Refresh\" at once"));
    EXPECT_THAT(faultsOf(false, true, false), IsEmpty());
    EXPECT_THAT(faultsOf(true, false, false), IsEmpty());
    EXPECT_THAT(faultsOf(true, true, true), IsEmpty());
}

/// "Auto edit" offered beside lists that take changes must be drawn as typing in them behaves: released while typing
/// starts an edit in every list, or pressed while it starts one in none, it is found. Greyed, as for a list that the
/// user may only read, or beside lists that only read, it tells nothing.
TEST(LookChecks, AnAutoEditDrawnAgainstWhatTypingDoesIsFound)
{
    DataSet categories;
    categories.createTable({Field{"NAME", "Name", FieldType::String, 60}});
    categories.load({{"NAME", "Third parties"}});
    const auto faultsOf = [&](bool pressed, bool typingEdits, bool enabled = true, bool readOnly = false) {
        QWidget window;
        window.setWindowTitle("Risk categories");
        auto* layout = new QVBoxLayout(&window);
        Action toggle(&window, "acAutoEdit", "Auto edit", "edit",
                      {.enabled = [enabled] { return enabled; }, .toggle = true, .on = pressed});
        layout->addWidget(new RibbonButton(RibbonItem(&toggle), &window));
        for (const char* name : {"dgMainGrid", "grTypes"}) {
            auto* grid = new DataGrid(name);
            grid->setDataSet(&categories);
            grid->setOption(&GridOptions::autoEdit, typingEdits);
            if (readOnly)
                grid->setOption(&GridOptions::operations, GridOperations{});
            layout->addWidget(grid);
        }
        showAt(window, {400, 300});
        return lookFaults(window);
    };
    EXPECT_THAT(texts(faultsOf(false, true)),
                ElementsAre("\"Auto edit\" is drawn released while typing edits every list"));
    EXPECT_THAT(texts(faultsOf(true, false)), ElementsAre("\"Auto edit\" is drawn pressed while typing edits no list"));
    EXPECT_THAT(faultsOf(false, false), IsEmpty());
    EXPECT_THAT(faultsOf(true, true), IsEmpty());
    EXPECT_THAT(faultsOf(false, true, false), IsEmpty()) << "greyed";
    EXPECT_THAT(faultsOf(true, false, true, true), IsEmpty()) << "beside lists that only read";
}

TEST(LookChecks, ThePagesToLookAtAreThoseTheUserCanChoose)
{
    QWidget window;
    auto* tabs = new QTabWidget(&window);
    for (const char* page : {"Questions", "Objective", "Files", "Findings", "Tickmarks"})
        tabs->addTab(new QWidget, page);
    tabs->setTabVisible(1, false);
    tabs->setTabEnabled(3, false);
    // A page with tabs of its own, as the dependencies of a paper have.
    auto* inner = new QTabWidget(tabs->widget(4));
    for (const char* page : {"Engagement", "Statement items", "Sectors of economy"})
        inner->addTab(new QWidget, page);
    window.show();
    QStringList shown;
    forEachOtherPage(window, [&](QTabWidget& set, int page) {
        EXPECT_EQ(set.currentIndex(), page);
        shown << set.tabText(page);
    });
    EXPECT_EQ(shown, QStringList({"Files", "Tickmarks", "Statement items", "Sectors of economy"}))
        << "neither the current, the hidden nor the disabled page";
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(inner->currentIndex(), 0);
}

} // namespace
} // namespace quenley::test
