-- The levels that may be given for each code; the lowest is the default. Their captions are in
-- src/app/accounts/permission_texts.cpp.

create permission Administration (N, R, W);
create permission AuditEdit (N, R, W);
create permission AuditMethods (N, W) desktop;
create permission Audits (N, R, W);
create permission Contractors (N, R, W);
create permission ContractorsTasks (N, R);
create permission HR (N, R, W);
create permission Messaging (N, R, W) desktop;
create permission Methods (N, R, W) desktop;
create permission Nomenclatures (R, W);
create permission NomenclaturesMerge (N, W) desktop;
create permission OfflineData (N, W) desktop;
create permission Organisation (R, W);
create permission PMEvents (N, W);
create permission PMEventsAll (N, R, W);
create permission PMEventsDepartment (N, R, W);
create permission PMEventsOffice (N, R, W);
create permission PMEventsOfficeDepart (N, R, W);
create permission PMTasks (N, W);
create permission PMTasksAll (N, R, W);
create permission PMTasksDepartment (N, R, W);
create permission PMTasksOffice (N, R, W);
create permission PMTasksOfficeDepart (N, R, W);
create permission Planning (N, R, W) desktop;
create permission ReportTemplates (R, W) desktop;
create permission SMISpecifications (R, W) desktop;
create permission TSOfficeContrReps (N, R);
create permission TSOfficeMateReps (N, R);
create permission TSProjectReps (N, R);
create permission Timesheet (N, R, W);
create permission TimesheetInvoicing (N, W);
create permission TimesheetReports (N, R);
