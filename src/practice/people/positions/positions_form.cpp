/*
 * Edits the job positions in a grid, each with four percentages of working time that go to other
 * activities. The dataset writes changes back to VIEW_HR_POSITIONS, while the effective time is
 * calculated from the four shares in each row and is not part of the select.
 */
#include "practice/people/positions/positions_form.h"

namespace quenley {
namespace {

const Sql kPositions{"select POSITION_ID, POSITION_CODE, POSITION_NAME, POSITION_DESC, SWD_UNPLANNED, SWD_EDUCATION, "
                     "SWD_SICKANDLEAVE, SWD_MISC from VIEW_HR_POSITIONS order by POSITION_CODE, POSITION_NAME"};

const QString kPercent = "0 %";

/// A share of the working day: none until the user gives one, as the table's default has it.
Field Percentage(const char* name, const QString& label)
{
    // Shares are whole percentages, so 15 means 15 % and not 0.15. Since a value is required and
    // starts at 0, the effective time has a number to subtract for a new row too.
    return Field{name, label, FieldType::Integer}.required().initially(0).range(0, 100).format(kPercent, "0");
}

} // namespace

THRJobPositionsFormEdit::THRJobPositionsFormEdit()
    : TTemplateDBGridForm({.Caption = tr("Job positions"),
                           .Icon = "employee",
                           .HelpContext = 400600,
                           .Context = tr("Nomenclatures"),
                           .Permission = "HR",
                           .Report = "HR.JobPositions"})
{
    // The calculated field captures this list by value, because its function is called long after
    // the constructor's local variables are gone.
    const QStringList shares{"SWD_UNPLANNED", "SWD_EDUCATION", "SWD_SICKANDLEAVE", "SWD_MISC"};
    ibdsMain.define(
        {.select = kPositions, .writeTo = "VIEW_HR_POSITIONS", .key = {"POSITION_ID", "GEN_HR_POSITIONS_ID"}},
        {Field{"POSITION_ID", tr("ID")}.hidden(), Field{"POSITION_CODE", tr("Code")}.width(10),
         Field{"POSITION_NAME", tr("Name")}.required(), Field{"POSITION_DESC", tr("Description")},
         Percentage("SWD_UNPLANNED", tr("Unplanned")), Percentage("SWD_EDUCATION", tr("Education")),
         Percentage("SWD_SICKANDLEAVE", tr("Sick and unplanned leave")), Percentage("SWD_MISC", tr("Other")),
         Field{"EFFECTIVE_TIME", tr("Effective time"), FieldType::Integer}.format(kPercent).calculated(
             [shares](const Row& row) -> Value {
                 // Shares of 10, 5, 5 and 10 leave 100 - 30 = 70 % effective time.
                 int effective = 100;
                 for (const QString& share : shares)
                     effective -= row[share].toInt();
                 return effective;
             })});
}

Grid THRJobPositionsFormEdit::MainGrid()
{
    std::vector<GridColumn> columns{"POSITION_CODE", GridColumn{"POSITION_NAME"}.stretch(), "POSITION_DESC"};
    // The shares of the hours that are not planned stand under one title, each named for what the hours go to.
    const std::pair<const char*, QString> shares[] = {{"SWD_UNPLANNED", tr("Unplanned activities")},
                                                      {"SWD_EDUCATION", tr("Education")},
                                                      {"SWD_SICKANDLEAVE", tr("Sick and unplanned leave")},
                                                      {"SWD_MISC", tr("Other activities")}};
    // The part before the bar is the common title and the part after it the column's own, as in
    // "Remaining hours distribution|Education". The first part must be the same text in all four
    // for them to stand together.
    for (const auto& [share, title] : shares)
        columns.push_back(GridColumn{share}.title(tr("Remaining hours distribution") + '|' + title));
    // The effective time comes last, after the shares it is calculated from.
    columns.emplace_back("EFFECTIVE_TIME");
    return TTemplateDBGridForm::MainGrid().columns(std::move(columns));
}

} // namespace quenley
