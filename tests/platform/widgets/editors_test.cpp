/*
 * Drives the field editors through real focus, keys, clicks and popups, and compares what each
 * editor shows with what its data set stores. The fixture binds one form to an orders table whose
 * owner field looks up a people table; other tests build smaller forms or use editors bound to no
 * data set. Input goes from the UI driver to the editor and on to the data set's current row, and
 * the checks read both ends. Messages, errors and file choices are announced to the driver before
 * the action that raises them. Display formats, the clipboard and the spell checker are shared by
 * the whole process, so a test sets what it needs first.
 */
#include "platform/data/data_set.h"
#include "platform/data/errors.h"
#include "platform/data/value_format.h"
#include "platform/system/files.h"
#include "platform/widgets/actions/action.h"
#include "platform/widgets/editors/editors.h"
#include "platform/widgets/editors/spelling.h"
#include "platform/widgets/layout/layout_view.h"
#include "platform/widgets/theme/icons.h"
#include "platform/widgets/theme/theme.h"
#include "support/ui/ui_driver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

// Every test starts on the first of two orders, with the form shown and no edit begun. The members
// are destroyed in reverse order: the form goes before the data sets it shows, and orders before
// the people it looks up. Keep that order when adding members.
struct Editors : testing::Test
{
    Editors()
    {
        people.createTable({Field{"ID", FieldType::Integer}, Field{"CODE", "Code", FieldType::String},
                            Field{"NAME", "Name", FieldType::String}});
        // IDs run from 1 to 4 and codes from E1 to E4. The names are chosen to collide: "Ann"
        // begins two of them, and Bob Stone is both 3 and 4, so only the code or the key tells
        // those two apart.
        for (int id = 0; const char* name : {"Ann Lee", "Annabel Roy", "Bob Stone", "Bob Stone"}) {
            ++id;
            people.append({{"ID", id}, {"CODE", QString("E%1").arg(id)}, {"NAME", name}});
        }
        // The limits here are what the tests push against: 8 characters for the title, 12 for the
        // note, -1000 to 5000 for the amount. Stage choices count from 5, so Draft is stored as 5
        // and Active as 6.
        orders.createTable({Field{"TITLE", "Title", FieldType::String, 8},
                            Field{"AMOUNT", "Amount", FieldType::Decimal, 2}.money().range(-1000, 5000),
                            Field{"DUE", "Due", FieldType::Date}, Field{"PAID", "Paid", FieldType::Boolean},
                            Field{"STAGE", "Stage", FieldType::Integer}.choicesFrom({"Draft", "Active"}, 5),
                            Field{"KINDS", "Kinds", FieldType::Integer}.choicesFrom({"Initial", "Follow-up"}),
                            Field{"OWNER", "Owner", FieldType::Integer}.lookup(people, "ID", "NAME", {"CODE", "NAME"}),
                            Field{"COLOR", "Colour", FieldType::Integer}, Field{"NOTE", "Note", FieldType::Memo, 12},
                            Field{"LOGO", "Logo", FieldType::Blob}});
        // Each odd value serves a check: owner 4 is the second of the namesakes, kinds 8 is a bit
        // that neither choice stands for, and the note has a CR LF that a text widget would turn
        // into a plain line feed.
        orders.append(
            {{"TITLE", "First"}, {"AMOUNT", Decimal("1234.5")}, {"OWNER", 4}, {"KINDS", 8}, {"NOTE", "a\r\nb"}});
        orders.append({{"TITLE", "Second"}, {"STAGE", 6}, {"PAID", true}});
        orders.first();
        // Flags and Color are asked for by name because both fields are plain integers.
        form.build(Column{"TITLE", Input{"AMOUNT"}.hint("Net of tax"), "DUE", "PAID", "STAGE",
                          Input{"KINDS"}.as(EditorKind::Flags), "OWNER", Input{"COLOR"}.as(EditorKind::Color), "NOTE",
                          "LOGO"}
                       .of(orders));
        ui.show(form);
    }

    // The display formats are global, so masks set by one test would otherwise reach the next.
    ~Editors() override { displayFormats() = {}; }

    // Replaces the field's text and stays in it, with nothing pressed to confirm, so a test can
    // look at the state in the middle of typing.
    void startTyping(const QString& field, const QString& keys)
    {
        form.focusItem(field);
        ui.press(form, "Ctrl+A");
        ui.typeKeys(form, keys);
    }

    UiDriver ui;
    DataSet people;
    DataSet orders;
    LayoutView form;
};

TEST_F(Editors, FollowTheCurrentRowWithoutEditingIt)
{
    EXPECT_EQ(ui.text(form, "AMOUNT"), "1,234.50");
    EXPECT_EQ(ui.text(form, "OWNER"), "Bob Stone");
    // Twelve stops are more than the form's ten inputs. Merely passing through the editors must
    // neither start an edit nor write their text back.
    for (int stop = 0; stop < 12; ++stop)
        ui.press(form, "Tab");
    orders.next();
    EXPECT_EQ(ui.text(form, "TITLE"), "Second");
    EXPECT_EQ(ui.text(form, "STAGE"), "Active");
    EXPECT_TRUE(form.widget<QCheckBox>("PAID").isChecked());
    EXPECT_FALSE(orders.isEditing());
    // Had the memo written back what it shows, the CR LF would have come back as a single line
    // feed.
    EXPECT_EQ(orders.rowAt(0)["NOTE"], "a\r\nb");
    // With no row left, the editors go empty and lock themselves.
    orders.close();
    EXPECT_EQ(ui.text(form, "TITLE"), "");
    EXPECT_TRUE(form.editor("TITLE").isLocked());
}

TEST_F(Editors, StoreWhatTheUserEnters)
{
    // The entries run in order on one row. The title is cut to its 8 characters, and the note to
    // 12 with its line break counted as one. An empty text stores null. An owner is found by name
    // in either case or by code. Follow-up adds its bit 2 to the 8 already stored, giving 10, so a
    // bit without a choice survives.
    const std::tuple<const char*, QString, Value> entries[] = {
        {"TITLE", "Much too long", "Much too"},
        {"TITLE", "", {}},
        {"AMOUNT", "-12.3", Decimal("-12.30")},
        {"DUE", formatValue(QDate(2026, 3, 31)), QDate(2026, 3, 31)},
        {"STAGE", "Draft", 5},
        {"KINDS", "Follow-up", 10},
        {"OWNER", "ann lee", 1},
        {"OWNER", "E2", 2},
        {"OWNER", "", {}},
        {"COLOR", "Orange", 0x4080ff},
        {"NOTE", "one\ntwo three four", "one\ntwo thre"}};
    for (const auto& [field, typed, stored] : entries) {
        ui.type(form, field, typed);
        EXPECT_EQ(orders[field], stored) << field << ' ' << qPrintable(typed) << ' ' << qPrintable(orders.text(field));
    }
    ui.check(form, "PAID");
    EXPECT_EQ(orders["PAID"], true);
}

// Typing stops at the field's size, but a paste that does not fit is refused whole and said so, rather than cut.
TEST_F(Editors, APasteTooLongForTheFieldIsRefusedWholeWithAMessage)
{
    form.focusItem("TITLE");
    ui.press(form, "Ctrl+A");
    QGuiApplication::clipboard()->setText("Much too long");
    // Ctrl+A selected "First", which the paste would replace, so only the 13 pasted characters
    // count.
    ui.expectMessage("Title: with the pasted text it would have 13 characters, and at most 8 fit");
    ui.press(form, "Ctrl+V");
    EXPECT_EQ(ui.text(form, "TITLE"), "First");
    EXPECT_EQ(orders["TITLE"], "First");

    // The first paste replaces the selection and the second appends, filling the 8 characters
    // exactly. A third would make 12, so it is refused and the text stays as it was.
    QGuiApplication::clipboard()->setText("Fits");
    ui.press(form, "Ctrl+A");
    ui.press(form, "Ctrl+V");
    ui.press(form, "Ctrl+V");
    EXPECT_EQ(ui.text(form, "TITLE"), "FitsFits");
    ui.expectMessage("at most 8 fit");
    ui.press(form, "Ctrl+V");
    EXPECT_EQ(ui.text(form, "TITLE"), "FitsFits");
}

TEST_F(Editors, TextStillBeingTypedIsSeenByCommandsPostedWithItsRowAndDroppedByCancel)
{
    Value seen;
    Action command{&form, "acRead", "Read", {}, [&] { seen = orders["TITLE"]; }};
    startTyping("TITLE", "One");
    EXPECT_TRUE(orders.isEditing());
    // Setting another field of the same row must not reload the title's editor and lose the text
    // still being typed.
    orders.set("PAID", true);
    // The focus has not left the title, so the typed text must reach the data set before the
    // command's function reads it.
    command.trigger();
    EXPECT_EQ(seen, "One");

    startTyping("TITLE", "Two");
    // Leaving the row posts it, and the pending text goes with it. The typing that follows is on
    // the second row, so cancel brings back "Second".
    orders.next();
    EXPECT_EQ(orders.rowAt(0)["TITLE"], "Two");

    startTyping("TITLE", "Three");
    orders.cancel();
    EXPECT_EQ(ui.text(form, "TITLE"), "Second");
}

TEST_F(Editors, TextThatIsNoValueStaysAndRefusesThePost)
{
    // One case for each way to fail: no number, one above the highest amount, no such day, a name
    // that fits both Ann Lee and Annabel Roy, and a name that fits nobody.
    const std::pair<const char*, const char*> refused[] = {
        {"AMOUNT", "12x"}, {"AMOUNT", "5001"}, {"DUE", "31/31/2026"}, {"OWNER", "Ann"}, {"OWNER", "Nobody"}};
    for (const auto& [field, typed] : refused) {
        const Value before = orders[field];
        // The field's own tip gives way to the reason while it stands refused, and comes back once it is mended.
        const QString tip = form.widget(field).toolTip();
        ui.type(form, field, typed);
        EXPECT_THROW(orders.post(), ValidationError) << typed;
        EXPECT_EQ(ui.text(form, field), typed);
        EXPECT_EQ(orders[field], before);
        EXPECT_TRUE(form.widget(field).property(kRefusedProperty).toBool());
        EXPECT_NE(form.widget(field).toolTip(), tip) << typed;
        EXPECT_FALSE(form.widget(field).toolTip().isEmpty()) << typed;
        // Cancel clears the refusal and restores the tip, so the next case starts from a clean
        // row.
        orders.cancel();
        EXPECT_FALSE(form.widget(field).property(kRefusedProperty).toBool());
        EXPECT_EQ(form.widget(field).toolTip(), tip) << typed;
    }
    EXPECT_EQ(form.widget("AMOUNT").toolTip(), "Net of tax");
}

TEST_F(Editors, ChangeNothingInADataSetThatRefusesEdits)
{
    // The handler refuses as an edit begins, so the first key or click already fails and the
    // editor must return to the stored value.
    orders.beforeEdit.add([] { throw Error("The audit is completed."); });
    ui.expectError("The audit is completed.");
    startTyping("TITLE", "x");
    EXPECT_EQ(ui.text(form, "TITLE"), "First");
    ui.expectError("The audit is completed.");
    ui.check(form, "PAID");
    EXPECT_FALSE(form.widget<QCheckBox>("PAID").isChecked());

    // In a read-only data set the editors take no input at all, so no error is announced for these
    // steps. The stage stays empty because the first order has none.
    orders.setReadOnly(true);
    EXPECT_TRUE(form.widget<QLineEdit>("TITLE").isReadOnly());
    form.focusItem("STAGE");
    ui.press(form, "Down");
    ui.check(form, "PAID");
    EXPECT_EQ(ui.text(form, "STAGE"), "");
    EXPECT_FALSE(orders.isEditing());
}

TEST_F(Editors, TakeNewMasksAtOnceAndEditThePlainNumber)
{
    // The mask's sections are for positive, negative and zero amounts; the last one shows zero as
    // nothing.
    displayFormats().money = ",##0.00;(,##0.00);''";
    ui.type(form, "AMOUNT", "-1000");
    EXPECT_EQ(ui.text(form, "AMOUNT"), "(1,000.00)");
    displayFormats().money = ",##0.0;,##0.0-;''";
    // The amount itself has not changed since it was last shown, so the editor has to be told that
    // its text is to be formatted anew.
    Theme::instance().formatsChanged();
    EXPECT_EQ(ui.text(form, "AMOUNT"), "1,000.0-");

    ui.type(form, "AMOUNT", "0");
    EXPECT_EQ(ui.text(form, "AMOUNT"), "");
    // With the focus the editor shows the plain number in place of the mask, so a zero that
    // displays as nothing can still be seen and edited.
    form.focusItem("AMOUNT");
    EXPECT_EQ(ui.text(form, "AMOUNT"), "0.00");
}

TEST_F(Editors, ALookupNarrowsItsListAsTheUserTypesAndTellsNamesakesApart)
{
    startTyping("OWNER", "bob");
    auto* list = qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), "Code");
    // As wide as its codes and names, or the editor, not as the room that its last column would stretch into.
    const QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor);
    EXPECT_LT(list->width(), std::max(300, editor->width() + 1)) << editor->width();
    ui.screenshot(*list, "widgets/lookup_list");
    ui.press(form, "Return");
    EXPECT_EQ(orders["OWNER"], 3);

    // The list opens on the stored row, 3, and Down moves to the namesake, 4. The text is the same
    // for both, so the key must come from the chosen row and not from looking the name up again.
    ui.press(form, "F4, Down, Return");
    EXPECT_EQ(orders["OWNER"], 4);
    ui.press(form, "Ctrl+A, Backspace, Return");
    orders.post();
    EXPECT_TRUE(orders["OWNER"].isNull());
}

/// A lookup with groups lists its rows under the title of each group, as the source orders them; a title is never
/// chosen, not even as the first row that typing leaves.
TEST(GroupedLookups, ListTheRowsUnderTheirGroupsTitlesWhichCannotBeChosen)
{
    UiDriver ui;
    DataSet people;
    people.createTable({Field{"ID", FieldType::Integer}, Field{"NAME", "Name", FieldType::String},
                        Field{"EMPLOYED", FieldType::Integer}.choicesFrom({"Not employed", "Employed"})});
    // The first person is employed, so that group comes first although its stored value 1 is the
    // higher one.
    for (const auto& [id, name, employed] : {std::tuple{1, "Ann Lee", 1}, {2, "Bob Stone", 1}, {3, "Carla Lee", 0}})
        people.append({{"ID", id}, {"NAME", name}, {"EMPLOYED", employed}});
    DataSet tasks;
    tasks.createTable(
        {Field{"OWNER", "Owner", FieldType::Integer}.lookup(people, "ID", "NAME").lookupGroups("EMPLOYED")});
    tasks.append({{"OWNER", 3}});
    LayoutView form;
    form.build(Column{"OWNER"}.of(tasks));
    ui.show(form);
    // Writes the open list as text: titles, known by not being selectable, stand in brackets, and
    // " <" marks the current row. The result is empty when no list is open.
    const auto shown = [] {
        const auto* list = qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget());
        QStringList rows;
        for (int row = 0; list && row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            const bool title = !(list->model()->flags(index) & Qt::ItemIsSelectable);
            rows << (title ? "[" + index.data().toString() + "]" : index.data().toString().trimmed()) +
                        (list->currentIndex().row() == row ? " <" : "");
        }
        return rows;
    };

    form.focusItem("OWNER");
    ui.press(form, "Ctrl+A");
    ui.typeKeys(form, "lee");
    // "lee" is matched inside the names, which leaves out Bob Stone. The current row is the second
    // one, since the first is a title.
    EXPECT_EQ(shown(), QStringList({"[Employed]", "Ann Lee <", "[Not employed]", "Carla Lee"}));
    ui.press(form, "Return");
    tasks.post();
    EXPECT_EQ(tasks["OWNER"], 1);
    // Opened by key, the list is whole again and stands on the stored owner.
    ui.press(form, "F4");
    EXPECT_EQ(shown(), QStringList({"[Employed]", "Ann Lee <", "Bob Stone", "[Not employed]", "Carla Lee"}));
    ui.press(form, "Escape");
}

TEST_F(Editors, TheCalendarPicksTodayAndClears)
{
    // Today comes first so that Clear has a date to remove.
    for (const auto& [button, date] : {std::pair("Today", QDate::currentDate()), std::pair("Clear", QDate())}) {
        form.editor("DUE").dropDown();
        QWidget* calendar = QApplication::activePopupWidget();
        ASSERT_TRUE(calendar);
        ui.screenshot(*calendar, "widgets/calendar");
        ui.click(*calendar, button);
        EXPECT_EQ(orders["DUE"], Value(date));
    }
}

// Keys typed into the open calendar pick no date of their own: Enter takes the day it shows, and the arrows move it. A
// date is typed into the field, which keeps every key.
TEST_F(Editors, KeysTypedIntoTheCalendarPickNoDateOfTheirOwn)
{
    ui.type(form, "DUE", formatValue(QDate(2026, 3, 5)));
    for (const QString& typed :
         {QString("12"), QString("12 Jan 2026"), formatValue(QDate(2026, 1, 12)), QString("12.01.2026")}) {
        SCOPED_TRACE(typed.toStdString());
        form.focusItem("DUE");
        ui.press(form, "F4");
        ASSERT_TRUE(QApplication::activePopupWidget());
        // The keys go to whichever widget has the focus, since the open calendar takes them and
        // not the form.
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ui.settle();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(orders["DUE"].toDate().toString(Qt::ISODate), QString("2026-03-05"));
    }
    form.focusItem("DUE");
    ui.press(form, "F4");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ui.settle();
    EXPECT_EQ(orders["DUE"].toDate().toString(Qt::ISODate), QString("2026-03-06")) << "the arrows move the day";
}

TEST_F(Editors, APictureKeepsTheBytesOfItsFileAndOtherFilesAreRefused)
{
    const QTemporaryDir folder;
    QImage logo(8, 8, QImage::Format_RGB32);
    // JPEG is lossy, so a picture decoded and saved again would hardly keep the same bytes;
    // comparing with the file shows that they are stored untouched.
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(folder.filePath("logo.jpg")));
    replaceFile(folder.filePath("text.png"), "no picture");

    ui.expectFile(folder.filePath("logo.jpg"));
    ui.trigger(form, "acPictureLoad");
    ui.expectFile(folder.filePath("text.png"));
    ui.expectError("cannot be read as a picture");
    ui.trigger(form, "acPictureLoad");
    // Read after the refused second file, so this also shows that a refusal leaves the earlier
    // picture in place.
    EXPECT_EQ(orders["LOGO"].toBytes(), readFile(folder.filePath("logo.jpg")));
    ui.trigger(form, "acPictureClear");
    EXPECT_TRUE(orders["LOGO"].isNull());

    // Paste is offered only while the clipboard holds a picture.
    QAction& paste = UiDriver::action(form, "acPicturePaste");
    QGuiApplication::clipboard()->setText("no picture");
    Action::updateAll();
    EXPECT_FALSE(paste.isEnabled());
    QGuiApplication::clipboard()->setImage(logo);
    Action::updateAll();
    ASSERT_TRUE(paste.isEnabled());
    ui.trigger(form, "acPicturePaste");
    // A pasted picture has no file whose bytes could be compared, so its size is checked.
    EXPECT_EQ(QImage::fromData(orders["LOGO"].toBytes()).size(), logo.size());
}

TEST(EditorKinds, ATimeAButtonAndAnImageComboEditTheirField)
{
    UiDriver ui;
    DataSet visits;
    visits.createTable({Field{"AT", "At", FieldType::Time}, Field{"PHONE", "Phone", FieldType::String, 20},
                        Field{"STATE", "State", FieldType::Integer}.choicesFrom({"Open", "Closed"})});
    visits.append({{"PHONE", "555 0100"}});
    QString called;
    const EditorButton call{.icon = "phone",
                            .hint = "Call",
                            .run = [&](Editor&) { called = visits["PHONE"].toString(); },
                            .shortcut = "F4"};
    const auto iconOf = [](const Value& value) { return value == 1 ? icon("lock") : icon("unlock"); };
    LayoutView form;
    form.build(
        Column{"AT", Input{"PHONE", EditorOptions{.buttons = {call}}}, Input{"STATE", EditorOptions{.iconOf = iconOf}}}
            .of(visits));
    ui.show(form);

    ui.type(form, "AT", "9:30");
    EXPECT_EQ(visits["AT"], QTime(9, 30));
    ui.type(form, "AT", "25:00");
    EXPECT_THROW(visits.post(), ValidationError);
    visits.cancel();

    ui.type(form, "PHONE", "555 0199");
    // The button's shortcut runs its function, which reads the data set, so the number just typed
    // must be stored by then.
    form.focusItem("PHONE");
    ui.press(form, "F4");
    EXPECT_EQ(called, "555 0199");

    ui.type(form, "STATE", "Closed");
    EXPECT_EQ(visits["STATE"], 1);
    const auto& states = form.widget<QComboBox>("STATE");
    ASSERT_EQ(states.count(), 2);
    EXPECT_FALSE(states.itemIcon(1).isNull());
}

TEST(UnboundEditors, ReportConfirmedChangesButNotTheProgramsOwn)
{
    UiDriver ui;
    NumberEditor count{"edCount", "Count", 0, {.spin = true}};
    count.setField(Field(count.field()).range(1, 3));
    QStringList changes;
    count.changed.add([&] { changes << count.value().toString(); });
    // The handler is already attached, so a report of this change by the program would show up as
    // a "2" in the list.
    count.setValue(2);
    ui.show(count);
    // The first Up gives 3 and is reported; the second stays at the limit and reports nothing. The
    // typed 1 is the value at once, but is reported only on Return.
    ui.press(count, "Up, Up, Ctrl+A, 1");
    EXPECT_EQ(count.value(), 1);
    ui.press(count, "Return");
    EXPECT_EQ(changes, (QStringList{"3", "1"}));
}

// A field that offers suggestions, as the server of a database entry does: clicking the next field while the list of
// suggestions is open moves there, so that the port typed next is not added to the server's name.
TEST(UnboundEditors, AClickOnTheNextFieldWhileSuggestionsShowMovesThere)
{
    UiDriver ui;
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* server = new TextEditor{"edServer", "Server", {.suggestions = {"localhost", "127.0.0.1"}}};
    auto* port = new TextEditor{"edPort", "Port"};
    layout->addWidget(server);
    layout->addWidget(port);
    ui.show(window);
    server->setFocus();
    ui.press(*server, "1, 2, 7");
    QWidget* list = server->completer()->popup();
    ASSERT_TRUE(list->isVisible());
    // An open popup receives mouse presses made outside it, so the press is sent to the list, at
    // the centre of the port field translated into the list's own coordinates.
    QTest::mousePress(list, Qt::LeftButton, {}, list->mapFromGlobal(port->mapToGlobal(port->rect().center())));
    QApplication::processEvents();
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(port->hasFocus());
    ui.press(*port, "3, 3, 9, 2");
    EXPECT_EQ(server->text(), "127");
    EXPECT_EQ(port->text(), "3392");
}

TEST(Spelling, MarksWhatNoUsableDictionaryKnowsAndOffersCorrections)
{
    UiDriver ui;
    const QTemporaryDir folder;
    // Of these only fr_FR is to be used: de_DE gets no .aff file, and xx_YY names no real
    // language. The byte E9 is "é" in the ISO 8859-1 that the .aff file declares.
    for (const char* name : {"de_DE", "xx_YY", "fr_FR"})
        replaceFile(folder.filePath(QString(name) + ".dic"), "1\ncaf\xe9\n");
    for (const char* name : {"xx_YY", "fr_FR"})
        replaceFile(folder.filePath(QString(name) + ".aff"), "SET ISO8859-1\n");
    MemoEditor memo{"meNote"};
    SpellChecker::instance().loadDictionaries({folder.path(), "/usr/share/hunspell"});
    // The dictionaries are loaded in the background, so the languages must be waited for. Only the
    // first two are compared, as the system's folder may hold more; the test needs an en_US
    // dictionary there.
    ASSERT_TRUE(ui.waitUntil([] { return !SpellChecker::instance().languages().isEmpty(); }));
    EXPECT_EQ(SpellChecker::instance().languages().mid(0, 2), (QStringList{"fr-FR", "en-US"}));
    memo.setValue("The ledgr: café, IFRS, A12b, a@b.zz");
    ui.show(memo);

    // The marks are formats of the layout and not part of the text, so they leave the memo
    // unchanged. Only "ledgr" has one: "café" is known to the French dictionary, and capitals,
    // words with digits and mail addresses are passed over.
    const QList<QTextLayout::FormatRange> marks = memo.document()->firstBlock().layout()->formats();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(memo.toPlainText().mid(marks[0].start, marks[0].length), "ledgr");
    EXPECT_FALSE(memo.isDirty());

    // The cursor found for "led" stands inside the misspelt word, which makes the menu offer
    // corrections for that word.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, memo.cursorRect(memo.document()->find("led")).center(), {});
    QApplication::sendEvent(memo.viewport(), &rightClick);
    ui.chooseFromMenu("ledger");
    EXPECT_TRUE(memo.value().toString().startsWith("The ledger:"));
}

} // namespace
} // namespace quenley::test
