-- Finding an engagement's working papers by their texts, the questions of their checklists, the procedures of their
-- audit programs and their attached files.
-- Each list shows only what the current employee may read.

-- The level of the papers joined to the current employee's access rows on his teams' engagements, as
-- USER_ITEM_LEVEL gives it one paper at a time: the level that holds, denied without a row, and a controller's where
-- access goes unchecked (ACCESS_UNCHECKED).
@macro joined_item_level(ACCESS_ROW)
iif(ACCESS_UNCHECKED() = 1, 4, coalesce(${ACCESS_ROW}.ACTUAL_ACCESS_LEVEL, 1))
@end

-- The working papers of the current employee's teams, P, with his access row, L: a paper is his to read when
-- @paper_is_readable holds.
@macro readable_papers(P)
from VIEW_CURRENT_EMPLOYEE_TEAMS T
join AS_AUDIT_STEP_ITEMS ${P} on ${P}.AUDIT_ID = T.AUDIT_ID
left join AS_ACL_STEP_ITEMS L on L.ITEM_ID = ${P}.ITEM_ID and L.AUDIT_ID = ${P}.AUDIT_ID and L.EMPLOYEE_ID = T.EMPLOYEE_ID
@end

@macro paper_is_readable()
@joined_item_level(L) > 1
@end

-- The active working papers that the current employee may read: Read or better.
@rights Audits read
create view VIEW_USER_AUDIT_CHOOSE_ITEM as
select I.ITEM_ID, I.AUDIT_ID, I.ITEM_NO, I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_DESC, I.ITEM_TYPE, I.STEP_ID,
    I.ITEM_EXPECTED_DURATION, coalesce(L.ACCESS_LEVEL, 0) as ACCESS_LEVEL, @joined_item_level(L) as ACTUAL_ACCESS_LEVEL
@readable_papers(I)
where I.ITEM_ACTIVE = 1 and @paper_is_readable();

-- The active questions of those papers, with their answers and notes.
@rights Audits read
create view VIEW_USER_SEARCH_CHECKLISTS as
select Q.ITEM_ID, Q.AUDIT_ID, Q.ITEM_SHIF, Q.ITEM_NAME, Q.ITEM_DESCRIPTION, D.ITEM_VALUE, D.ITEM_NOTE,
    P.ITEM_ID as STEPITEM_ID, cast(trim(coalesce(P.ITEM_SHIF || ' ', '') || P.ITEM_NAME) as varchar(276)) as STEPITEM_NAME
from VIEW_USER_AUDIT_CHOOSE_ITEM P
join AS_IT_CHECKLIST_ITEMS Q on Q.STEPITEM_ID = P.ITEM_ID and Q.AUDIT_ID = P.AUDIT_ID
left join AD_IT_CHECKLIST_ITEMS D on D.ITEM_ID = Q.ITEM_ID and D.AUDIT_ID = Q.AUDIT_ID
where Q.ITEM_ACTIVE = 1;

-- The active procedures of those papers, with their notes.
@rights Audits read
create view VIEW_USER_SEARCH_PROGRAMS as
select Q.ITEM_ID, Q.AUDIT_ID, Q.ITEM_SHIF, Q.ITEM_NAME, Q.ITEM_DESCRIPTION, D.ITEM_NOTE,
    P.ITEM_ID as STEPITEM_ID, cast(trim(coalesce(P.ITEM_SHIF || ' ', '') || P.ITEM_NAME) as varchar(276)) as STEPITEM_NAME
from VIEW_USER_AUDIT_CHOOSE_ITEM P
join AS_IT_PROGRAM_ITEMS Q on Q.STEPITEM_ID = P.ITEM_ID and Q.AUDIT_ID = P.AUDIT_ID
left join AD_IT_PROGRAM_ITEMS D on D.ITEM_ID = Q.ITEM_ID and D.AUDIT_ID = Q.AUDIT_ID
where Q.ITEM_ACTIVE = 1;

-- The files attached to working papers ('i'), to checklist questions ('c') and to program procedures ('p') that the
-- current employee may read: a question's or a procedure's file is its paper's. Files of inactive papers and
-- questions are files of the engagement all the same.
@rights Audits read
create view VIEW_AD_ATTACHED_FILES as
select P.AUDIT_ID, F.FILE_ID, F.FILE_NAME, F.FILE_DESCRIPTION, F.FILE_DATA, cast('i' as char(1)) as REFERER_TYPE,
    P.ITEM_ID as REFERER_ID, cast(trim(coalesce(P.ITEM_SHIF || ' ', '') || P.ITEM_NAME) as varchar(276)) as REFERER_NAME,
    P.ITEM_TYPE, cast(null as varchar(276)) as REFERER_OWNER_NAME
@readable_papers(P)
join AD_AUDIT_STEP_ITEMS W on W.ITEM_ID = P.ITEM_ID and W.AUDIT_ID = P.AUDIT_ID
join AD_ATTACHMENT_FILES F on F.FOLDER_ID = W.FOLDER_ID
where @paper_is_readable()
union all
select P.AUDIT_ID, F.FILE_ID, F.FILE_NAME, F.FILE_DESCRIPTION, F.FILE_DATA, 'c', P.ITEM_ID,
    trim(coalesce(Q.ITEM_SHIF || ' ', '') || Q.ITEM_NAME), P.ITEM_TYPE, trim(coalesce(P.ITEM_SHIF || ' ', '') || P.ITEM_NAME)
@readable_papers(P)
join AS_IT_CHECKLIST_ITEMS Q on Q.STEPITEM_ID = P.ITEM_ID and Q.AUDIT_ID = P.AUDIT_ID
join AD_IT_CHECKLIST_ITEMS W on W.ITEM_ID = Q.ITEM_ID and W.AUDIT_ID = Q.AUDIT_ID
join AD_ATTACHMENT_FILES F on F.FOLDER_ID = W.FOLDER_ID
where @paper_is_readable()
union all
select P.AUDIT_ID, F.FILE_ID, F.FILE_NAME, F.FILE_DESCRIPTION, F.FILE_DATA, 'p', P.ITEM_ID,
    trim(coalesce(Q.ITEM_SHIF || ' ', '') || Q.ITEM_NAME), P.ITEM_TYPE, trim(coalesce(P.ITEM_SHIF || ' ', '') || P.ITEM_NAME)
@readable_papers(P)
join AS_IT_PROGRAM_ITEMS Q on Q.STEPITEM_ID = P.ITEM_ID and Q.AUDIT_ID = P.AUDIT_ID
join AD_IT_PROGRAM_ITEMS W on W.ITEM_ID = Q.ITEM_ID and W.AUDIT_ID = Q.AUDIT_ID
join AD_ATTACHMENT_FILES F on F.FOLDER_ID = W.FOLDER_ID
where @paper_is_readable();

-- The papers whose text in TABLE.COLUMN holds the search string, each once with the place PLACE, when FLAG asks.
@macro found_in_text(FLAG, PLACE, TABLE, COLUMN)
    if (${FLAG} = 1) then
        for select I.ITEM_ID, I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_DESC, I.ITEM_TYPE, I.ACTUAL_ACCESS_LEVEL
            from VIEW_USER_AUDIT_CHOOSE_ITEM I
            join ${TABLE} T on T.ITEM_ID = I.ITEM_ID and T.AUDIT_ID = I.AUDIT_ID
            where I.AUDIT_ID = :AUDIT_ID and T.${COLUMN} containing :SEARCH_STRING
            into :ITEM_ID, :ITEM_SHIF, :ITEM_NAME, :ITEM_DESC, :ITEM_TYPE, :ACCESS_LEVEL do
        begin
            FOUND_IN = ${PLACE};
            suspend;
        end
@end

-- Suspends the current row with the place PLACE when FLAG asks for its text VALUE and that holds the search string.
@macro suspend_found(FLAG, PLACE, VALUE)
    if (${FLAG} = 1 and ${VALUE} containing SEARCH_STRING) then
    begin
        FOUND_IN = ${PLACE};
        suspend;
    end
@end

-- One row for each place where a paper's text holds the whole search string, in any case. FOUND_IN: 0 code (so a
-- string longer than a code finds none), 1 name, 2 description, 3 comment, 4 notes, 5 findings, 6 issues for the
-- team, 7 for the client, 8 reviewer's comments, 9 for the subsequent audit, 10 from the previous audit.
-- The code, name and description are searched in one pass over the readable papers.
@rights Audits read
create procedure SEARCH_DOCUMENTS (AUDIT_ID DOM_ID, SEARCH_STRING varchar(255), SEARCH_IN_CODES smallint,
    SEARCH_IN_NAMES smallint, SEARCH_IN_DESC smallint, SEARCH_IN_COMMENTS smallint, SEARCH_IN_NOTES smallint,
    SEARCH_IN_FINDINGS smallint, SEARCH_IN_TEAMQ smallint, SEARCH_IN_CUSTQ smallint, SEARCH_IN_REVCOMMENT smallint,
    SEARCH_IN_NEXT smallint, SEARCH_IN_PREV smallint)
returns (ITEM_ID DOM_ID, ITEM_SHIF DOM_CODE, ITEM_NAME DOM_ITEM_NAME, ITEM_DESC DOM_DESCRIPTION,
    ITEM_TYPE varchar(30), ACCESS_LEVEL smallint, FOUND_IN smallint)
as
begin
    if (SEARCH_IN_CODES = 1 or SEARCH_IN_NAMES = 1 or SEARCH_IN_DESC = 1) then
        for select I.ITEM_ID, I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_DESC, I.ITEM_TYPE, I.ACTUAL_ACCESS_LEVEL
            from VIEW_USER_AUDIT_CHOOSE_ITEM I
            where I.AUDIT_ID = :AUDIT_ID and (:SEARCH_IN_CODES = 1 and I.ITEM_SHIF containing :SEARCH_STRING
                or :SEARCH_IN_NAMES = 1 and I.ITEM_NAME containing :SEARCH_STRING
                or :SEARCH_IN_DESC = 1 and I.ITEM_DESC containing :SEARCH_STRING)
            into :ITEM_ID, :ITEM_SHIF, :ITEM_NAME, :ITEM_DESC, :ITEM_TYPE, :ACCESS_LEVEL do
        begin
            @suspend_found(SEARCH_IN_CODES, 0, ITEM_SHIF)
            @suspend_found(SEARCH_IN_NAMES, 1, ITEM_NAME)
            @suspend_found(SEARCH_IN_DESC, 2, ITEM_DESC)
        end
    @found_in_text(SEARCH_IN_COMMENTS, 3, AD_AUDIT_STEP_ITEMS, COMMENT)
    @found_in_text(SEARCH_IN_NOTES, 4, AD_DOCUMENT_NOTES, DOCUMENT_NOTE)
    @found_in_text(SEARCH_IN_FINDINGS, 5, AD_DOCUMENT_CONCLUSIONS, DOCUMENT_CONCLUSION)
    @found_in_text(SEARCH_IN_TEAMQ, 6, AD_DOCUMENT_TEAM_QUESTIONS, QUESTIONS)
    @found_in_text(SEARCH_IN_CUSTQ, 7, AD_DOCUMENT_CUSTOMER_QUESTIONS, QUESTIONS)
    @found_in_text(SEARCH_IN_REVCOMMENT, 8, AD_DOCUMENT_CONTROLLER_COMMENTS, CONTROLLER_COMMENT)
    @found_in_text(SEARCH_IN_NEXT, 9, AD_DOCUMENT_NEXTAUDIT_NOTES, NEXTAUDIT_NOTE)
    @found_in_text(SEARCH_IN_PREV, 10, AD_DOCUMENT_PREVAUDIT_QUESTIONS, QUESTIONS)
end

-- Of a line of questions or procedures: its code, name or description holds the search string where the flags ask (a
-- string longer than a code finds none).
@macro line_text_found()
(:SEARCH_IN_CODES = 1 and ITEM_SHIF containing :SEARCH_STRING
    or :SEARCH_IN_NAMES = 1 and ITEM_NAME containing :SEARCH_STRING
    or :SEARCH_IN_DESC = 1 and ITEM_DESCRIPTION containing :SEARCH_STRING)
@end

-- The lines of a view of questions or procedures of the engagement for which CONDITION holds, in one pass over the
-- view: the statement up to its "into". The working row, which holds the note, is read only for the lines found unless
-- the notes are searched.
@macro lines_found(VIEW, CONDITION, COLUMNS)
    for select ${COLUMNS}
        from ${VIEW}
        where AUDIT_ID = :AUDIT_ID and (${CONDITION})
@end

-- A row of such a line for each place where the string was found, 0 to 3.
@macro suspend_lines_found()
    begin
        @suspend_found(SEARCH_IN_CODES, 0, ITEM_SHIF)
        @suspend_found(SEARCH_IN_NAMES, 1, ITEM_NAME)
        @suspend_found(SEARCH_IN_DESC, 2, ITEM_DESCRIPTION)
        @suspend_found(SEARCH_IN_NOTES, 3, ITEM_NOTE)
    end
@end

-- One row for each place where a question holds the search string: 0 code, 1 name,
-- 2 description, 3 note.
@rights Audits read
create procedure SEARCH_CHECKLISTS (AUDIT_ID DOM_ID, SEARCH_STRING varchar(255), SEARCH_IN_CODES smallint,
    SEARCH_IN_NAMES smallint, SEARCH_IN_DESC smallint, SEARCH_IN_NOTES smallint)
returns (ITEM_ID DOM_ID, ITEM_SHIF DOM_CODE, ITEM_NAME DOM_LINE_TEXT, ITEM_DESCRIPTION DOM_DESCRIPTION,
    ITEM_VALUE smallint, ITEM_NOTE DOM_MEMO, STEPITEM_ID DOM_ID, STEPITEM_NAME varchar(276), FOUND_IN smallint)
as
begin
    if (SEARCH_IN_NOTES = 1) then
        @lines_found(VIEW_USER_SEARCH_CHECKLISTS, @line_text_found() or ITEM_NOTE containing :SEARCH_STRING,
            ITEM_ID, ITEM_SHIF, ITEM_NAME, ITEM_DESCRIPTION, ITEM_VALUE, ITEM_NOTE, STEPITEM_ID, STEPITEM_NAME)
        into :ITEM_ID, :ITEM_SHIF, :ITEM_NAME, :ITEM_DESCRIPTION, :ITEM_VALUE, :ITEM_NOTE, :STEPITEM_ID,
            :STEPITEM_NAME do
        @suspend_lines_found()
    else
        @lines_found(VIEW_USER_SEARCH_CHECKLISTS, @line_text_found(),
            ITEM_ID, ITEM_SHIF, ITEM_NAME, ITEM_DESCRIPTION, ITEM_VALUE, ITEM_NOTE, STEPITEM_ID, STEPITEM_NAME)
        into :ITEM_ID, :ITEM_SHIF, :ITEM_NAME, :ITEM_DESCRIPTION, :ITEM_VALUE, :ITEM_NOTE, :STEPITEM_ID,
            :STEPITEM_NAME do
        @suspend_lines_found()
end

-- The same for the procedures of the programs.
@rights Audits read
create procedure SEARCH_PROGRAMS (AUDIT_ID DOM_ID, SEARCH_STRING varchar(255), SEARCH_IN_CODES smallint,
    SEARCH_IN_NAMES smallint, SEARCH_IN_DESC smallint, SEARCH_IN_NOTES smallint)
returns (ITEM_ID DOM_ID, ITEM_SHIF DOM_CODE, ITEM_NAME DOM_LINE_TEXT, ITEM_DESCRIPTION DOM_DESCRIPTION,
    ITEM_NOTE DOM_MEMO, STEPITEM_ID DOM_ID, STEPITEM_NAME varchar(276), FOUND_IN smallint)
as
begin
    if (SEARCH_IN_NOTES = 1) then
        @lines_found(VIEW_USER_SEARCH_PROGRAMS, @line_text_found() or ITEM_NOTE containing :SEARCH_STRING,
            ITEM_ID, ITEM_SHIF, ITEM_NAME, ITEM_DESCRIPTION, ITEM_NOTE, STEPITEM_ID, STEPITEM_NAME)
        into :ITEM_ID, :ITEM_SHIF, :ITEM_NAME, :ITEM_DESCRIPTION, :ITEM_NOTE, :STEPITEM_ID, :STEPITEM_NAME do
        @suspend_lines_found()
    else
        @lines_found(VIEW_USER_SEARCH_PROGRAMS, @line_text_found(),
            ITEM_ID, ITEM_SHIF, ITEM_NAME, ITEM_DESCRIPTION, ITEM_NOTE, STEPITEM_ID, STEPITEM_NAME)
        into :ITEM_ID, :ITEM_SHIF, :ITEM_NAME, :ITEM_DESCRIPTION, :ITEM_NOTE, :STEPITEM_ID, :STEPITEM_NAME do
        @suspend_lines_found()
end
