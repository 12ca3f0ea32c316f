-- The level of each risk score, the product of a likelihood and an impact of 0 to 5. Every such product has a row, so
-- that a view joining a risk to its level keeps the risk; 7, 11 or 24 cannot occur and have none. The colour serves
-- other readers of the database; the program colours levels from the user's settings.

create domain DOM_HTML_COLOR as varchar(25);

@rights Audits read @log none
create table AUDIT_RISK_SCORE_TABLE (
    RISK_SCORE       integer not null primary key,
    RISK_LEVEL       integer not null check (RISK_LEVEL between 0 and 4), -- undefined, low, medium, high, very high
    RISK_LEVEL_COLOR DOM_HTML_COLOR
);

insert into AUDIT_RISK_SCORE_TABLE (RISK_SCORE, RISK_LEVEL, RISK_LEVEL_COLOR) values (0, 0, '#FFFFFF');
insert into AUDIT_RISK_SCORE_TABLE (RISK_SCORE, RISK_LEVEL, RISK_LEVEL_COLOR) values (1, 1, '#4CAF50');
insert into AUDIT_RISK_SCORE_TABLE (RISK_SCORE, RISK_LEVEL, RISK_LEVEL_COLOR) values (2, 1, '#4CAF50');
insert into AUDIT_RISK_SCORE_TABLE (RISK_SCORE, RISK_LEVEL, RISK_LEVEL_COLOR) values (3, 1, '#4CAF50');
insert into AUDIT_RISK_SCORE_TABLE (RISK_SCORE, RISK_LEVEL, RISK_LEVEL_COLOR) values (4, 2, '#FFEB3B');
insert into AUDIT_RISK_SCORE_TABLE (RISK_SCORE, RISK_LEVEL, RISK_LEVEL_COLOR) values (5, 2, '#FFEB3B');
insert into AUDIT_RISK_SCORE_TABLE (RISK_SCORE, RISK_LEVEL, RISK_LEVEL_COLOR) values (6, 2, '#FFEB3B');
insert into AUDIT_RISK_SCORE_TABLE (RISK_SCORE, RISK_LEVEL, RISK_LEVEL_COLOR) values (8, 3, '#FB8C00');
insert into AUDIT_RISK_SCORE_TABLE (RISK_SCORE, RISK_LEVEL, RISK_LEVEL_COLOR) values (9, 3, '#FB8C00');
insert into AUDIT_RISK_SCORE_TABLE (RISK_SCORE, RISK_LEVEL, RISK_LEVEL_COLOR) values (10, 3, '#FB8C00');
insert into AUDIT_RISK_SCORE_TABLE (RISK_SCORE, RISK_LEVEL, RISK_LEVEL_COLOR) values (12, 3, '#FB8C00');
insert into AUDIT_RISK_SCORE_TABLE (RISK_SCORE, RISK_LEVEL, RISK_LEVEL_COLOR) values (15, 4, '#FF5252');
insert into AUDIT_RISK_SCORE_TABLE (RISK_SCORE, RISK_LEVEL, RISK_LEVEL_COLOR) values (16, 4, '#FF5252');
insert into AUDIT_RISK_SCORE_TABLE (RISK_SCORE, RISK_LEVEL, RISK_LEVEL_COLOR) values (20, 4, '#FF5252');
insert into AUDIT_RISK_SCORE_TABLE (RISK_SCORE, RISK_LEVEL, RISK_LEVEL_COLOR) values (25, 4, '#FF5252');
