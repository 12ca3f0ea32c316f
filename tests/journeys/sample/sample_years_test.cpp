#include "app/sample/sample_years.h"
#include "platform/system/folders.h"
#include "platform/system/process.h"
#include "support/database/test_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

// The bank holidays that the sample's calendar held when they were a table of 2026 and 2027.
TEST(SampleYears, TheBankHolidaysAreEachYearsOwnOnWeekdays)
{
    std::vector<std::pair<QDate, QString>> both = SampleBankHolidays(2026);
    for (auto& holiday : SampleBankHolidays(2027))
        both.push_back(holiday);
    const std::vector<std::pair<QDate, QString>> table{{QDate(2026, 1, 1), "New Year's Day"},
                                                       {QDate(2026, 4, 3), "Good Friday"},
                                                       {QDate(2026, 4, 6), "Easter Monday"},
                                                       {QDate(2026, 5, 4), "Early May bank holiday"},
                                                       {QDate(2026, 5, 25), "Spring bank holiday"},
                                                       {QDate(2026, 8, 31), "Summer bank holiday"},
                                                       {QDate(2026, 12, 25), "Christmas Day"},
                                                       {QDate(2026, 12, 28), "Boxing Day (substitute day)"},
                                                       {QDate(2027, 1, 1), "New Year's Day"},
                                                       {QDate(2027, 3, 26), "Good Friday"},
                                                       {QDate(2027, 3, 29), "Easter Monday"},
                                                       {QDate(2027, 5, 3), "Early May bank holiday"},
                                                       {QDate(2027, 5, 31), "Spring bank holiday"},
                                                       {QDate(2027, 8, 30), "Summer bank holiday"},
                                                       {QDate(2027, 12, 27), "Christmas Day (substitute day)"},
                                                       {QDate(2027, 12, 28), "Boxing Day (substitute day)"}};
    EXPECT_EQ(both, table);
    // A Christmas Day on Sunday is kept after Boxing Day; a New Year's Day at a weekend on the Monday after; Easter
    // in March and late in April.
    const std::tuple<int, const char*, QDate> kept[] = {{2022, "Christmas Day (substitute day)", QDate(2022, 12, 27)},
                                                        {2022, "Boxing Day", QDate(2022, 12, 26)},
                                                        {2028, "New Year's Day (substitute day)", QDate(2028, 1, 3)},
                                                        {2033, "New Year's Day (substitute day)", QDate(2033, 1, 3)},
                                                        {2030, "Good Friday", QDate(2030, 4, 19)},
                                                        {2035, "Easter Monday", QDate(2035, 3, 26)},
                                                        {2038, "Easter Monday", QDate(2038, 4, 26)}};
    for (const auto& [year, name, day] : kept) {
        const auto holidays = SampleBankHolidays(year);
        const auto found =
            std::find_if(holidays.begin(), holidays.end(), [&](const auto& holiday) { return holiday.second == name; });
        ASSERT_NE(found, holidays.end()) << year << name;
        EXPECT_EQ(found->first, day) << name;
    }
    // The calendar's editor takes no holiday at a weekend.
    for (int year = 2020; year <= 2060; ++year) {
        const auto holidays = SampleBankHolidays(year);
        ASSERT_EQ(holidays.size(), 8u) << year;
        for (size_t i = 0; i < holidays.size(); ++i) {
            EXPECT_LT(holidays[i].first.dayOfWeek(), Qt::Saturday) << holidays[i].first.toString().toStdString();
            EXPECT_EQ(holidays[i].first.year(), year);
            if (i > 0) {
                EXPECT_LT(holidays[i - 1].first, holidays[i].first) << holidays[i].first.toString().toStdString();
            }
        }
    }
}

TEST(SampleYears, MoveDatesAndTheYearsInTextsAlike)
{
    const SampleYears years = SampleYears::ofYearOfWork(2030);
    EXPECT_EQ(years.years(), 4);
    EXPECT_EQ(years.date(2025, 12, 31), QDate(2029, 12, 31));
    EXPECT_EQ(years.at(2026, 1, 14, 11, 5), QDateTime(QDate(2030, 1, 14), QTime(11, 5)));
    EXPECT_EQ(years.date(2026, 2, 28), QDate(2030, 2, 28)) << "the last of February stays the 28th in a leap year";
    EXPECT_EQ(SampleYears(2).date(2026, 2, 28), QDate(2028, 2, 28));
    for (const auto& [written, moved] :
         {std::pair{"CM-2025", "CM-2029"},
          {"Internal audit 2026-2028", "Internal audit 2030-2032"},
          {"Invoice 20417 for fabric delivered on 6 January 2026.",
           "Invoice 20417 for fabric delivered on 6 January 2030."},
          {"Fee of 14,500 pounds; 01422 555 0134", "Fee of 14,500 pounds; 01422 555 0134"},
          {"2026", "2030"}})
        EXPECT_EQ(years.text(written), moved);
    EXPECT_EQ(SampleYears().text("CM-2025"), "CM-2025");
}

TEST(SampleYears, KeepTheDaysOfWorkOnTheNearestWeekdayOfTheirYear)
{
    for (const auto& [day, kept] : {std::pair{QDate(2027, 1, 8), QDate(2027, 1, 8)}, // a Friday
                                    {QDate(2027, 1, 9), QDate(2027, 1, 8)},          // a Saturday
                                    {QDate(2027, 1, 10), QDate(2027, 1, 11)},        // a Sunday
                                    {QDate(2022, 1, 1), QDate(2022, 1, 3)},          // a Saturday, New Year's Day
                                    {QDate(2028, 12, 31), QDate(2028, 12, 29)},      // a Sunday, New Year's Eve
                                    {QDate(2028, 1, 2), QDate(2028, 1, 3)}})
        EXPECT_EQ(SampleYears::nearestWeekday(day), kept) << day.toString().toStdString();
    const SampleYears years = SampleYears::ofYearOfWork(2027);
    EXPECT_EQ(years.workday(2026, 1, 16), QDate(2027, 1, 15));
    EXPECT_EQ(years.atWork(2026, 3, 20, 14), QDateTime(QDate(2027, 3, 19), QTime(14, 0)));
    EXPECT_EQ(SampleYears().workday(2026, 1, 16), QDate(2026, 1, 16));
}

// The firm written on a day is of that year once its work of the year so far is done, on the weekday that its last act
// keeps, and of the year before until then.
TEST(SampleYears, TheFirmWrittenOnADayIsOfTheLatestYearWhoseWorkIsDoneByThen)
{
    for (const auto& [day, yearOfWork] : {std::pair{QDate(2027, 1, 1), 2026},
                                          {QDate(2027, 1, 5), 2026},
                                          {QDate(2027, 2, 11), 2026},
                                          {QDate(2027, 2, 12), 2027}, // a Friday
                                          {QDate(2027, 12, 28), 2027},
                                          {QDate(2027, 12, 31), 2027},
                                          {QDate(2028, 2, 10), 2027},
                                          {QDate(2028, 2, 11), 2028}, // the Friday before Saturday the 12th
                                          {QDate(2034, 2, 12), 2033}, // a Sunday: its work is on the Monday after
                                          {QDate(2034, 2, 13), 2034}}) {
        const SampleYears years = SampleYears::forDay(day);
        EXPECT_EQ(years.year(SampleYears::kWrittenFor), yearOfWork) << day.toString(Qt::ISODate).toStdString();
        EXPECT_LE(years.lastRecordedAct(), day) << day.toString(Qt::ISODate).toStdString();
    }
}

// The briefing of every working day starts on the year's first: after New Year's Day, its weekend and its substitute.
TEST(SampleYears, TheFirstWorkingDayFollowsNewYearsDayAndTheWeekend)
{
    for (const auto& [year, first] : {std::pair{2026, QDate(2026, 1, 2)}, // New Year's Day a Thursday
                                      {2027, QDate(2027, 1, 4)},          // a Friday: the Monday after
                                      {2028, QDate(2028, 1, 4)},          // a Saturday, kept on Monday the 3rd
                                      {2029, QDate(2029, 1, 2)},          // a Monday
                                      {2033, QDate(2033, 1, 4)}})         // a Saturday
        EXPECT_EQ(SampleFirstWorkingDay(year), first) << year;
}

/// The libfaketime library that makes a program's clock start at another moment, or empty without it.
QString fakeTimeLibrary()
{
    for (const QFileInfo& folder : QDir("/usr/lib").entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString library = folder.filePath() + "/faketime/libfaketime.so.1";
        if (QFileInfo::exists(library))
            return library;
    }
    return {};
}

/// Runs the sample's journey through every area's window in a program of its own whose clock starts at `now`: it writes
/// the sample for that year, and the windows open on that day.
void runTheJourneyAsOf(const QDateTime& now)
{
    // It is in the project's package list: a machine without it is not set up, and the test says so.
    const QString library = fakeTimeLibrary();
    ASSERT_FALSE(library.isEmpty()) << "needs libfaketime (the package libfaketime) to start a program's clock at "
                                       "another day";
    const QString sanitizer = qEnvironmentVariable("ASAN_OPTIONS");
    const ProcessResult run =
        runProcess({QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=SampleAreas.*"},
                    {{"LD_PRELOAD", library},
                     {"FAKETIME", now.toString("@yyyy-MM-dd HH:mm:ss")},
                     {"FAKETIME_DONT_FAKE_MONOTONIC", "1"},
                     {"QUENLEY_TEST_TODAY", now.date().toString(Qt::ISODate)},
                     // The address sanitizer's library must come first, which libfaketime does before it.
                     {"ASAN_OPTIONS", (sanitizer.isEmpty() ? "" : sanitizer + ":") + "verify_asan_link_order=0"}}});
    EXPECT_TRUE(run.succeeded()) << run.output.toStdString();
    int journey = 0;
    for (int suite = 0; suite < testing::UnitTest::GetInstance()->total_test_suite_count(); ++suite) {
        const testing::TestSuite& tests = *testing::UnitTest::GetInstance()->GetTestSuite(suite);
        if (std::string_view(tests.name()) == "SampleAreas")
            journey = tests.total_test_count();
    }
    ASSERT_GT(journey, 10);
    EXPECT_THAT(run.output.toStdString(),
                testing::HasSubstr(QString("[  PASSED  ] %1 tests.").arg(journey).toStdString()));
    EXPECT_THAT(run.output.toStdString(), testing::Not(testing::HasSubstr("FAILED")));
}

// In a year's first days, before the firm's work of the year is done: the firm is of the year before, all its work done
// and its plan's last tasks ahead, and its briefing goes on into the new year.
TEST(SampleOfAnotherDay, TheJourneyFindsEveryAreaOnTheFourthOfJanuary2027)
{
    runTheJourneyAsOf(QDateTime(QDate(2027, 1, 4), QTime(10, 0)));
}

// Four years on, in a year whose dates fall on other weekdays and that follows a leap year.
TEST(SampleOfAnotherDay, TheJourneyFindsEveryAreaOnTheFirstOfMarch2030)
{
    runTheJourneyAsOf(QDateTime(QDate(2030, 3, 1), QTime(10, 0)));
}

/// Writes the sample file for the year of work `year` into `file`.
void writeSampleFor(int year, const QString& file)
{
    const ProcessResult run = runProcess(
        {findProgram("quenley"), {"--samplefile=" + file}, {{"QUENLEY_SAMPLE_YEAR", QString::number(year)}}});
    ASSERT_TRUE(run.succeeded()) << run.output.toStdString();
}

/// A text's years moved by `years`: a year of the sample's, 2019 to 2029, that stands alone or begins a period of six
/// digits (yyyyMM), or the two digits that end a code such as "AP-26" or begin the day of a bill "E250131" (yyMMdd).
/// Other years, such as an Act's, stay.
QString movedText(const QString& text, int years)
{
    static const QRegularExpression year(
        "\\b20[12]\\d(?=\\b|\\d\\d\\b)|(?<=^[A-Z]{2}-)\\d\\d$|(?<=^E)\\d\\d(?=\\d{4}$)");
    QString moved = text;
    for (auto found = year.globalMatch(text); found.hasNext();) {
        const QRegularExpressionMatch match = found.next();
        const int written = match.captured().toInt();
        if (match.capturedLength() == 2)
            moved.replace(match.capturedStart(), 2, QString::number(written + years));
        else if (written >= 2019 && written <= 2029)
            moved.replace(match.capturedStart(), 4, QString::number(written + years));
    }
    return moved;
}

/// A text without the keys of 32 hexadecimal digits that a questionnaire's questions take anew at each writing.
QString withoutKeys(QString text)
{
    static const QRegularExpression key("[0-9A-F]{32}");
    return text.replace(key, "KEY");
}

/// Where two texts part, for a message.
QString whereTheyDiffer(const QString& a, const QString& b)
{
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    return QString("...%1... against ...%2...")
        .arg(a.mid(std::max<qsizetype>(at - 40, 0), 100), b.mid(std::max<qsizetype>(at - 40, 0), 100));
}

// The sample written for 2030 holds what the sample of 2026 holds, row by row, each date and moment four years on,
// each year of a period or plan four on, and each year named in a text; only the moments of writing the file do not
// move, and the bank holidays are each year's own.
TEST(SampleYears, EveryStoredDateOfTheSampleMovesByTheSameYears)
{
    const QTemporaryDir folder;
    const QDateTime begun = QDateTime::currentDateTime().addSecs(-60);
    writeSampleFor(2026, folder.filePath("2026.fdb"));
    writeSampleFor(2030, folder.filePath("2030.fdb"));
    const QDateTime ended = QDateTime::currentDateTime().addSecs(60);
    const auto written = [&](const QDateTime& moment) { return moment >= begun && moment <= ended; };
    constexpr int kYears = 4;
    TestDatabase before(ConnectionOptions{.database = folder.filePath("2026.fdb"), .user = "SYSDBA"});
    TestDatabase after(ConnectionOptions{.database = folder.filePath("2030.fdb"), .user = "SYSDBA"});

    const QStringList tables =
        before.rows("select trim(RDB$RELATION_NAME) from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and "
                    "RDB$VIEW_BLR is null and RDB$RELATION_TYPE = 0 order by 1");
    QStringList faults;
    std::map<QString, int> moved; // by kind
    for (const QString& table : tables) {
        if (table == "HR_WORKCALENDAR_HOLIDAYS" || table == "HR_WORKCALENDAR_DAYS")
            continue; // each year's own, checked below
        const QStringList key = before.rows(
            "select trim(S.RDB$FIELD_NAME) from RDB$RELATION_CONSTRAINTS C join RDB$INDEX_SEGMENTS S on "
            "S.RDB$INDEX_NAME = C.RDB$INDEX_NAME where C.RDB$RELATION_NAME = :T and C.RDB$CONSTRAINT_TYPE = "
            "'PRIMARY KEY' order by S.RDB$FIELD_POSITION",
            {{"T", table}});
        const QString order = key.isEmpty() ? "RDB$DB_KEY" : key.join(", ");
        const QString count = QString("select count(*) from %1").arg(table);
        if (before.scalar(count) != after.scalar(count)) {
            faults << QString("%1: %2 rows against %3")
                          .arg(table, before.scalar(count).toString(), after.scalar(count).toString());
            continue;
        }
        if (before.scalar(count).toInt() == 0)
            continue;
        // Dates and moments; whole numbers that name a year; texts, and text blobs.
        const QStringList columns = before.rows(
            "select trim(F.RDB$FIELD_NAME), T.RDB$FIELD_TYPE from RDB$RELATION_FIELDS F join RDB$FIELDS T on "
            "T.RDB$FIELD_NAME = F.RDB$FIELD_SOURCE where F.RDB$RELATION_NAME = :T and T.RDB$COMPUTED_BLR is null and "
            "F.RDB$FIELD_NAME not in ('CREATEDON', 'MODIFIEDON') and (T.RDB$FIELD_TYPE in (12, 35, 14, 37) or (T.RDB$FIELD_TYPE = 261 and T.RDB$FIELD_SUB_TYPE = 1) or "
            "(T.RDB$FIELD_TYPE in (7, 8, 16) and coalesce(T.RDB$FIELD_SCALE, 0) = 0 and "
            "(F.RDB$FIELD_NAME like '%YEAR%' or F.RDB$FIELD_NAME like '%PERIOD%'))) order by F.RDB$FIELD_POSITION",
            {{"T", table}});
        for (const QString& column : columns) {
            const QString name = column.section('|', 0, 0);
            const int type = column.section('|', 1, 1).toInt();
            const QString select =
                QString("select cast(%1 as varchar(8000)) from %2 order by %3").arg(name, table, order);
            const QStringList was = type == 261
                                        ? before.rows(QString("select %1 from %2 order by %3").arg(name, table, order))
                                        : before.rows(select);
            const QStringList is = type == 261
                                       ? after.rows(QString("select %1 from %2 order by %3").arg(name, table, order))
                                       : after.rows(select);
            for (qsizetype row = 0; row < was.size(); ++row) {
                const QString& a = was[row];
                const QString& b = is[row];
                const QString where = QString("%1.%2 row %3: %4 -> %5").arg(table, name).arg(row).arg(a, b);
                if (a == "<null>" || b == "<null>") {
                    if (a != b)
                        faults << where;
                } else if (type == 12) {
                    const QDate day = QDate::fromString(a, Qt::ISODate), later = QDate::fromString(b, Qt::ISODate);
                    // A day of the firm's work that the years bring to a weekend is kept on a weekday.
                    if (later == day.addYears(kYears) || later == SampleYears::nearestWeekday(day.addYears(kYears)))
                        ++moved["date"];
                    else if (!(day == later && day >= begun.date() && day <= ended.date()))
                        faults << where;
                } else if (type == 35) {
                    const QDateTime moment = QDateTime::fromString(a.left(19), "yyyy-MM-dd HH:mm:ss"),
                                    later = QDateTime::fromString(b.left(19), "yyyy-MM-dd HH:mm:ss");
                    const QDateTime plain = moment.addYears(kYears);
                    if (later.isValid() &&
                        (later == plain || later == QDateTime(SampleYears::nearestWeekday(plain.date()), plain.time())))
                        ++moved["moment"];
                    else if (!(written(moment) && written(later)))
                        faults << where;
                } else if (type == 7 || type == 8 || type == 16) {
                    const int year = a.toInt();
                    if (year >= 2000 && year < 2100 ? b.toInt() == year + kYears : a == b)
                        moved["year"] += year >= 2000;
                    else
                        faults << where;
                } else if (name == "RECURRENCE_INFO") {
                    // The rule as it was; its exceptions are the bank holidays of the years, checked below.
                    const auto rule = [](const QString& text) { return text.section('\n', 0, 0); };
                    if (rule(a) != rule(b))
                        faults << where;
                } else if (withoutKeys(b) == withoutKeys(movedText(a, kYears))) {
                    moved["text"] += a != b;
                } else if (!(a == b && a.contains(begun.date().toString("dd.MM.yyyy")))) {
                    faults << QString("%1.%2 row %3: %4").arg(table, name).arg(row).arg(whereTheyDiffer(a, b));
                }
            }
        }
    }
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.join("\n").toStdString();
    // What the windows show moved: the engagement, its plan, the time, the calendar, findings, quotes and orders.
    EXPECT_GT(moved["date"], 100);
    EXPECT_GT(moved["moment"], 20);
    EXPECT_GE(moved["year"], 5);
    EXPECT_GT(moved["text"], 10);
    for (const auto& [sql, expected] :
         {std::pair{"select AUDIT_SHIF || ' ' || AUDIT_PERIOD_FROM || ' ' || AUDIT_PERIOD_TO || ' ' || "
                    "AUDIT_START_DATE from AUDIT_AUDITS",
                    "CM-2029 2029-01-01 2029-12-31 2030-01-11"},
          // The first day of the time, a Saturday in 2030, is kept on the Friday before, the last, a Sunday, on the
          // Monday after.
          {"select min(RECORD_DATE) || ' ' || max(RECORD_DATE) from TIMESHEET_WORKRECORDS", "2030-01-11 2030-02-11"},
          {"select min(HOLIDAY_DATE) || ' ' || max(HOLIDAY_DATE) || ' ' || count(*) from HR_WORKCALENDAR_HOLIDAYS",
           "2030-01-01 2031-12-26 16"},
          {"select list(DOCUMENT_NUMBER) from AD_RD_VAT_DOCUMENTS where DOCUMENT_NUMBER starting with 'E'",
           "E290131,E290228"}})
        EXPECT_EQ(after.rows(sql), QStringList{expected}) << sql;
    // The calendar's holidays and the exceptions of the repeating events are the bank holidays of 2030 and 2031.
    QStringList holidays;
    for (const int year : {2030, 2031})
        for (const auto& [day, name] : SampleBankHolidays(year))
            holidays << day.toString(Qt::ISODate) + "|" + name;
    EXPECT_EQ(after.rows("select HOLIDAY_DATE, HOLIDAY_NAME from HR_WORKCALENDAR_HOLIDAYS order by 1"), holidays);
    for (const QString& rule : after.rows("select RECURRENCE_INFO from PM_EVENTS where RECURRENCE_INFO is not null")) {
        for (const QString& line : rule.split('\n').mid(1)) {
            const QDate day = QDate::fromString(line.mid(7, 8), "yyyyMMdd");
            EXPECT_TRUE(std::any_of(holidays.begin(), holidays.end(), [&](const QString& holiday) {
                return holiday.startsWith(day.toString(Qt::ISODate));
            })) << line.toStdString();
        }
    }
}

/// The days and moments on which the firm's people meet and work: meetings, time records, sign-offs, the beginning
/// and end of the plan's work, the first day of the engagement, the findings, the adjustment and the quote and order,
/// by "TABLE.COLUMN row N" in the order of the table's key.
std::vector<std::pair<QString, QDateTime>> daysOfWork(TestDatabase& db)
{
    std::vector<std::pair<QString, QDateTime>> days;
    for (const auto& [table, columns] : {std::pair{"PM_EVENTS", "EVENT_START, EVENT_FINISH"},
                                         {"TIMESHEET_WORKRECORDS", "RECORD_DATE"},
                                         {"AD_AUDIT_STEP_ITEMS", "COMPLETED_ON, CHECKED_ON, CHECKED_BY_PARTNER_ON"},
                                         {"AD_AUDIT_PLAN", "PLAN_CREATED_ON"},
                                         {"PM_TASKS", "ACTUAL_START, ACTUAL_FINISH"},
                                         {"AUDIT_AUDITS", "AUDIT_START_DATE"},
                                         {"AD_ADJUSTMENTS", "ADJUSTMENT_FIXED_DATE"},
                                         {"AD_DOCUMENT_ASCERTAINMENTS", "IDENTIFIED_ON"},
                                         {"FDOCS_QUOTES", "QUOTE_DATE"},
                                         {"FDOCS_ORDERS", "ORDER_DATE"}}) {
        const QStringList key =
            db.rows("select trim(S.RDB$FIELD_NAME) from RDB$RELATION_CONSTRAINTS C join RDB$INDEX_SEGMENTS S on "
                    "S.RDB$INDEX_NAME = C.RDB$INDEX_NAME where C.RDB$RELATION_NAME = :T and C.RDB$CONSTRAINT_TYPE = "
                    "'PRIMARY KEY' order by S.RDB$FIELD_POSITION",
                    {{"T", table}});
        for (const QString& column : QString(columns).split(", ")) {
            const QStringList values =
                db.rows(QString("select cast(cast(%1 as timestamp) as varchar(30)) from %2 order by %3")
                            .arg(column, table, key.join(", ")));
            for (qsizetype row = 0; row < values.size(); ++row)
                if (values[row] != "<null>")
                    days.emplace_back(QString("%1.%2 row %3").arg(table, column).arg(row),
                                      QDateTime::fromString(values[row].left(19), "yyyy-MM-dd HH:mm:ss"));
        }
    }
    return days;
}

// Written for any year, the firm's meetings and work fall on weekdays, as they do in 2026, each on its own day or the
// nearest weekday of the same year at its own time, and in the order that they have in 2026. Only the moments of
// writing the file, such as a sampled invoice's review, stay as they are.
TEST(SampleYears, TheFirmsWorkFallsOnWeekdaysOfItsYearInItsOwnOrder)
{
    const QTemporaryDir folder;
    writeSampleFor(2026, folder.filePath("2026.fdb"));
    TestDatabase written(ConnectionOptions{.database = folder.filePath("2026.fdb"), .user = "SYSDBA"});
    std::vector<std::pair<QString, QDateTime>> work;
    for (const auto& [where, moment] : daysOfWork(written)) {
        if (moment.date().year() == 2026) {
            ASSERT_LT(moment.date().dayOfWeek(), Qt::Saturday) << where.toStdString() << " in 2026";
            work.emplace_back(where, moment);
        }
    }
    ASSERT_GT(work.size(), 30u);
    std::stable_sort(work.begin(), work.end(), [](const auto& a, const auto& b) { return a.second < b.second; });

    // Every weekday that 2026's days of work fall on comes to a weekend in one of these years.
    for (int year = 2027; year <= 2033; ++year) {
        SCOPED_TRACE(year);
        const QString file = folder.filePath(QString("%1.fdb").arg(year));
        writeSampleFor(year, file);
        TestDatabase moved(ConnectionOptions{.database = file, .user = "SYSDBA"});
        std::map<QString, QDateTime> stored;
        for (const auto& [where, moment] : daysOfWork(moved))
            stored[where] = moment;
        QStringList faults;
        // Days in the order of 2026's, and the moments of a day, which are those with a time, in theirs.
        std::pair<QString, QDateTime> lastDay, lastMoment;
        const auto keepsOrder = [&](std::pair<QString, QDateTime>& last, const QString& where, const QDateTime& is,
                                    bool early) {
            if (last.second.isValid() && early)
                faults << QString("%1 %2 before %3 %4")
                              .arg(where, is.toString(Qt::ISODate), last.first, last.second.toString(Qt::ISODate));
            last = {where, is};
        };
        for (const auto& [where, written] : work) {
            const QDateTime plain = written.addYears(year - 2026), is = stored[where];
            if (is.date().dayOfWeek() >= Qt::Saturday || is.date().year() != year ||
                std::abs(plain.date().daysTo(is.date())) > 2 || is.time() != written.time())
                faults << QString("%1: %2 for %3").arg(where, is.toString(Qt::ISODate), written.toString(Qt::ISODate));
            keepsOrder(lastDay, where, is, is.date() < lastDay.second.date());
            if (is.time() != QTime(0, 0))
                keepsOrder(lastMoment, where, is, is < lastMoment.second);
        }
        EXPECT_THAT(faults, testing::IsEmpty()) << faults.join("\n").toStdString();
    }
}

/// Writes the sample file into `file` as the program does on `now`: its clock starts then.
void writeSampleOn(const QDateTime& now, const QString& file)
{
    const QString library = fakeTimeLibrary();
    ASSERT_FALSE(library.isEmpty()) << "needs libfaketime (the package libfaketime)";
    const QString sanitizer = qEnvironmentVariable("ASAN_OPTIONS");
    // Not held to the tests' year: the program chooses the firm's year by the day.
    const QByteArray pinned = qgetenv("QUENLEY_SAMPLE_YEAR");
    qunsetenv("QUENLEY_SAMPLE_YEAR");
    const ProcessResult run =
        runProcess({findProgram("quenley"),
                    {"--samplefile=" + file},
                    {{"LD_PRELOAD", library},
                     {"FAKETIME", now.toString("@yyyy-MM-dd HH:mm:ss")},
                     {"FAKETIME_DONT_FAKE_MONOTONIC", "1"},
                     {"ASAN_OPTIONS", (sanitizer.isEmpty() ? "" : sanitizer + ":") + "verify_asan_link_order=0"}}});
    qputenv("QUENLEY_SAMPLE_YEAR", pinned);
    ASSERT_TRUE(run.succeeded()) << run.output.toStdString();
}

// Written on any day, in a year's first days as in its last, the firm has done nothing after it: every date and moment
// it keeps is on or before that day, but for what is planned, due or to meet, and the calendar's holidays. The
// engagement has begun by then, and its work is done as its story tells it.
TEST(SampleYears, NoRecordedActOfTheFirmLiesAfterTheDayItIsWritten)
{
    // What is planned or due and the calendar, which may lie ahead.
    const QStringList ahead{"AUDIT_AUDITS.AUDIT_PLANNED_END_DATE",
                            "AUDIT_AUDITS.AUDIT_PLANNED_FIELDWORK_START",
                            "AUDIT_AUDITS.AUDIT_PLANNED_FIELDWORK_END",
                            "PM_EVENTS.EVENT_START",
                            "PM_EVENTS.EVENT_FINISH",
                            "PM_TASKS.START_DATE",
                            "PM_TASKS.DUE_DATE",
                            "AD_DOCUMENT_ASCERTAINMENTS.DEADLINE_DATE",
                            "FDOCS_QUOTES.QUOTE_VALID_TO",
                            "HR_WORKCALENDAR_HOLIDAYS.HOLIDAY_DATE",
                            "HR_WORKCALENDAR_DAYS.CALENDAR_DATE"};
    const QTemporaryDir folder;
    for (const QDateTime& now :
         {QDateTime(QDate(2027, 1, 5), QTime(10, 0)), QDateTime(QDate(2027, 12, 28), QTime(16, 0))}) {
        SCOPED_TRACE(now.toString(Qt::ISODate).toStdString());
        const QString file = folder.filePath(now.toString("yyyyMMdd") + ".fdb");
        writeSampleOn(now, file);
        TestDatabase written(ConnectionOptions{.database = file, .user = "SYSDBA"});
        QStringList later;
        int acts = 0;
        for (
            const QString& column : written.rows(
                "select trim(F.RDB$RELATION_NAME) || '.' || trim(F.RDB$FIELD_NAME) from RDB$RELATION_FIELDS F join "
                "RDB$FIELDS T on T.RDB$FIELD_NAME = F.RDB$FIELD_SOURCE join RDB$RELATIONS R on R.RDB$RELATION_NAME = "
                "F.RDB$RELATION_NAME where coalesce(R.RDB$SYSTEM_FLAG, 0) = 0 and R.RDB$VIEW_BLR is null and "
                "R.RDB$RELATION_TYPE = 0 and T.RDB$FIELD_TYPE in (12, 35) and T.RDB$COMPUTED_BLR is null order by 1")) {
            if (ahead.contains(column))
                continue;
            const QString table = column.section('.', 0, 0), name = column.section('.', 1);
            acts += written.scalar(QString("select count(%1) from %2").arg(name, table)).toInt();
            for (const QString& value :
                 written.rows(QString("select distinct cast(%1 as varchar(30)) from %2 where cast(%1 as date) > :DAY")
                                  .arg(name, table),
                              {{"DAY", now.date()}}))
                later << column + " " + value;
        }
        EXPECT_THAT(later, testing::IsEmpty()) << later.join("\n").toStdString();
        EXPECT_GT(acts, 100);
        // The engagement is under way: begun, with its papers signed off, its time recorded and its entry posted.
        EXPECT_EQ(written.rows("select count(*) from AD_AUDIT_STEP_ITEMS where COMPLETED_ON is not null"),
                  QStringList{"4"});
        EXPECT_EQ(written.rows("select count(*) from TIMESHEET_WORKRECORDS"), QStringList{"8"});
        EXPECT_EQ(written.rows("select count(*) from AD_ADJUSTMENTS where ADJUSTMENT_FIXED_DATE is not null"),
                  QStringList{"1"});
    }
}

} // namespace
} // namespace quenley::test
