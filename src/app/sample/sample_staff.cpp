/*
 * Creates the firm's three employees and two leave types, and returns their keys for the rest of
 * the sample. Each person is built in steps on one key: the basic rows first, then the details,
 * position and office that refer to them.
 */
#include "app/sample/sample_staff.h"

#include "app/sample/sample_rows.h"

namespace quenley {

// Writes a person as two rows sharing one EMPLOYEE_ID, and returns that key. Daniel Okafor gets
// the code DO and an address starting with daniel. The address uses the first name only, so two
// people with the same first name would share it.
qint64 addSampleEmployee(SampleDatabase& db, const QString& firstName, const QString& lastName)
{
    const QString initials = firstName.left(1) + lastName.left(1);
    const Value id = insertRow(db, "VIEW_EMPLOYEE",
                               {{"EMPLOYEE_FIRSTNAME", firstName},
                                {"EMPLOYEE_LASTNAME", lastName},
                                {"EMPLOYEE_CODE", initials},
                                {"EMPLOYEE_EMAIL", QString(firstName.toLower() + "@harlowfinch.example")}},
                               "EMPLOYEE_ID");
    // Has to follow the first insert, whose key it reuses instead of getting a new one.
    insertRow(db, "VIEW_EMPLOYEE_AUDIT", {{"EMPLOYEE_ID", id}, {"SIGN_INITIALS", initials}}, "EMPLOYEE_ID");
    return id.toInt64();
}

SampleStaff addSampleStaff(SampleDatabase& db, const SampleOrganisation& firm, const SampleYears& years)
{
    // Completes an employee that addSampleEmployee has begun. The updates find both of its rows by
    // the key, so they must come after it.
    const auto employ = [&](const char* firstName, const char* lastName, const char* positionCode, const char* position,
                            qint64 department, const char* phone, const char* qualification, const char* education) {
        const qint64 id = addSampleEmployee(db, firstName, lastName);
        db.execute("update VIEW_EMPLOYEE set EMPLOYEE_PHONE = :PHONE where EMPLOYEE_ID = :ID",
                   {{"PHONE", phone}, {"ID", id}});
        db.execute("update VIEW_EMPLOYEE_AUDIT set EMPLOYEE_SPECIALITY = 'Audit and assurance', "
                   "EMPLOYEE_QUALIFICATION = :QUALIFICATION, EMPLOYEE_EDUCATION = :EDUCATION where EMPLOYEE_ID = :ID",
                   {{"QUALIFICATION", qualification}, {"EDUCATION", education}, {"ID", id}});
        const Record shares{{"POSITION_CODE", positionCode},
                            {"POSITION_NAME", position},
                            {"SWD_UNPLANNED", 10},
                            {"SWD_EDUCATION", 5},
                            {"SWD_SICKANDLEAVE", 3}};
        // The inner insert makes the position and yields its key for this row. Each call makes a
        // new position, so employing two people with the same code would create it twice.
        insertRow(db, "VIEW_EMPLOYEE_POSITIONS",
                  {{"EMPLOYEE_ID", id},
                   {"POSITION_ID", insertRow(db, "VIEW_HR_POSITIONS", shares, "POSITION_ID")},
                   {"APPOINTED", years.date(2020, 1, 1)},
                   {"DEPARTMENT_ID", department},
                   {"OFFICE_ID", firm.headOffice}},
                  "EMPPOSITION_ID");
        db.execute("execute procedure EMPLOYEE_SET_OFFICE(:ID, :OFFICE, 1)", {{"ID", id}, {"OFFICE", firm.headOffice}});
        return id;
    };
    // The two flags are independent: annual leave is open to the employee's choice and needs
    // approval, while sick leave is neither.
    const auto addLeaveType = [&](const char* code, const char* name, bool requiresApproval, bool ownChoice,
                                  const char* description) {
        const Record values{{"LEAVE_CODE", code},
                            {"LEAVE_NAME", name},
                            {"REQUIRES_APPROVAL", requiresApproval},
                            {"AVAILABLE_TO_EMPLOYEE", ownChoice},
                            {"LEAVE_DESCRIPTION", description}};
        return insertRow(db, "VIEW_HR_PLANNED_LEAVE", values, "LEAVE_ID").toInt64();
    };
    // Braced initialisers run in the order written, so the partner is inserted first, then the
    // manager, the assistant and the two leave types. The fields must keep the order in which
    // SampleStaff declares them.
    return {.partner = employ("Margaret", "Harlow", "P", "Partner", firm.partners, "0113 496 0211",
                              "FCA, registered auditor", "BA Economics, University of Leeds"),
            .manager = employ("Daniel", "Okafor", "AM", "Audit manager", firm.assurance, "0113 496 0214", "ACA",
                              "BSc Accounting and Finance, University of Manchester"),
            .assistant = employ("Priya", "Nair", "AA", "Audit assistant", firm.assurance, "0113 496 0217",
                                "ACA student, second year", "BSc Mathematics, University of York"),
            .annualLeave = addLeaveType("AL", "Annual leave", true, true,
                                        "Twenty-five days a year besides the bank holidays, booked with the manager "
                                        "at least two weeks ahead."),
            .sickLeave = addLeaveType("SL", "Sick leave", false, false,
                                      "Recorded by the office manager. Up to seven days on the employee's own word, "
                                      "then with a fit note.")};
}

} // namespace quenley
