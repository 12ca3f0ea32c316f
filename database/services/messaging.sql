-- Mail accounts, the queue in which each employee's messages wait to be sent, the log of those sent, the message
-- templates and the database-wide messaging options. An employee sees and sends only his own messages, through his
-- own accounts or the public ones; the server decides whose a row is.

-- What a message or a template was written for: a report type such as "ReportData.IncomeStatementReport", or a
-- kind of working paper. The program checks that every name it forms fits.
create domain DOM_TEMPLATE_CLASS as varchar(100);

@rights none @key
create table MESSAGE_ACCOUNTS (
    ACCOUNT_ID                     DOM_ID,
    EMPLOYEE_ID                    DOM_ID references EMPLOYEE on delete cascade,
    ACCOUNT_NAME                   DOM_SHORTSTRING,
    ACOCUNT_TYPE                   varchar(20) default 'e-mail',
    ACCOUNT_USERNAME               varchar(150),
    ACCOUNT_PASSWORD               varchar(150), -- encrypted, as Base64
    ACCOUNT_SERVER                 varchar(256),
    ACCOUNT_SERVER_SMTP_PORT       integer default 25,
    ACCOUNT_SERVER_USE_SSL         DOM_BOOLEAN,
    ACCOUNT_SERVER_USE_LOGIN       DOM_BOOLEAN,
    ACCOUNT_SERVER_ACCEPT_ALL_CRTS DOM_BOOLEAN, -- the owner has accepted a certificate that does not match
    ACCOUNT_SENDER_ADDRESS         DOM_EMAIL,
    ACCOUNT_SENDER_NAME            DOM_SHORTSTRING,
    ACCOUNT_IS_PUBLIC              DOM_BOOLEAN
);

-- The employee's own accounts and the public ones.
@rights all read
create view VIEW_USER_MESSAGE_ACCOUNTS as
select ACCOUNT_ID, EMPLOYEE_ID, ACCOUNT_NAME, ACOCUNT_TYPE, ACCOUNT_USERNAME, ACCOUNT_PASSWORD, ACCOUNT_SERVER,
    ACCOUNT_SERVER_SMTP_PORT, ACCOUNT_SERVER_USE_SSL, ACCOUNT_SERVER_USE_LOGIN, ACCOUNT_SERVER_ACCEPT_ALL_CRTS,
    ACCOUNT_SENDER_ADDRESS, ACCOUNT_SENDER_NAME, ACCOUNT_IS_PUBLIC,
    iif(EMPLOYEE_ID = CURRENT_EMPLOYEE_ID(), 1, 0) as ACCOUNT_IS_OWN
from MESSAGE_ACCOUNTS
where EMPLOYEE_ID = CURRENT_EMPLOYEE_ID() or ACCOUNT_IS_PUBLIC = 1;

-- 1 when the current employee may send through that account: his own or a public one, as it stands now, so that one
-- whose transaction reads the database as it was when it started sends nothing more through an account that its owner
-- has made private since. A login that is no employee's, to which the function is open as to every login, sends
-- through none and so learns nothing of the public ones.
@rights all
create function USER_MAY_USE_MESSAGE_ACCOUNT (ACCOUNT_ID DOM_ID) returns smallint
as
declare MAY smallint;
begin
    @return_as_it_stands(MAY, iif(exists (select 1 from MESSAGE_ACCOUNTS where ACCOUNT_ID = :ACCOUNT_ID
        and (EMPLOYEE_ID = CURRENT_EMPLOYEE_ID() or ACCOUNT_IS_PUBLIC = 1 and CURRENT_EMPLOYEE_ID() is not null)),
        1, 0))
end

@macro message_account_columns()
    ACCOUNT_NAME DOM_SHORTSTRING, ACOCUNT_TYPE varchar(20), ACCOUNT_USERNAME varchar(150),
    ACCOUNT_PASSWORD varchar(150), ACCOUNT_SERVER varchar(256), ACCOUNT_SENDER_ADDRESS DOM_EMAIL,
    ACCOUNT_SENDER_NAME DOM_SHORTSTRING, ACCOUNT_IS_PUBLIC smallint, ACCOUNT_SERVER_USE_SSL smallint,
    ACCOUNT_SERVER_USE_LOGIN smallint, ACCOUNT_SERVER_ACCEPT_ALL_CRTS smallint, ACCOUNT_SERVER_SMTP_PORT integer
@end

-- An account of the current employee's own. Its key is drawn here and returned: a key that the caller chose could be
-- one that the generator hands out later, and another employee's account would then fail, so a caller's key is
-- refused.
@rights all
create procedure ADD_MESSAGE_ACCOUNTS (ACCOUNT_ID DOM_ID, @message_account_columns())
returns (NEW_ACCOUNT_ID DOM_ID)
as
begin
    if (ACCOUNT_ID >= 1) then
        exception ERRINCORRECTOPERATION;
    ACCOUNT_ID = gen_id(GEN_MESSAGE_ACCOUNTS_ID, 1);
    insert into MESSAGE_ACCOUNTS (ACCOUNT_ID, EMPLOYEE_ID, ACCOUNT_NAME, ACOCUNT_TYPE, ACCOUNT_USERNAME,
        ACCOUNT_PASSWORD, ACCOUNT_SERVER, ACCOUNT_SENDER_ADDRESS, ACCOUNT_SENDER_NAME, ACCOUNT_IS_PUBLIC,
        ACCOUNT_SERVER_USE_SSL, ACCOUNT_SERVER_USE_LOGIN, ACCOUNT_SERVER_ACCEPT_ALL_CRTS, ACCOUNT_SERVER_SMTP_PORT)
    values (:ACCOUNT_ID, CURRENT_EMPLOYEE_ID(), :ACCOUNT_NAME, coalesce(:ACOCUNT_TYPE, 'e-mail'), :ACCOUNT_USERNAME,
        :ACCOUNT_PASSWORD, :ACCOUNT_SERVER, :ACCOUNT_SENDER_ADDRESS, :ACCOUNT_SENDER_NAME, :ACCOUNT_IS_PUBLIC,
        :ACCOUNT_SERVER_USE_SSL, :ACCOUNT_SERVER_USE_LOGIN, :ACCOUNT_SERVER_ACCEPT_ALL_CRTS, :ACCOUNT_SERVER_SMTP_PORT)
    returning ACCOUNT_ID into :NEW_ACCOUNT_ID;
    suspend;
end

-- Only its owner changes or deletes an account, public or not.
@rights all
create procedure UPDATE_MESSAGE_ACCOUNTS (ACCOUNT_ID DOM_ID, @message_account_columns())
as
begin
    update MESSAGE_ACCOUNTS set ACCOUNT_NAME = :ACCOUNT_NAME, ACOCUNT_TYPE = coalesce(:ACOCUNT_TYPE, 'e-mail'),
        ACCOUNT_USERNAME = :ACCOUNT_USERNAME, ACCOUNT_PASSWORD = :ACCOUNT_PASSWORD, ACCOUNT_SERVER = :ACCOUNT_SERVER,
        ACCOUNT_SENDER_ADDRESS = :ACCOUNT_SENDER_ADDRESS, ACCOUNT_SENDER_NAME = :ACCOUNT_SENDER_NAME,
        ACCOUNT_IS_PUBLIC = :ACCOUNT_IS_PUBLIC, ACCOUNT_SERVER_USE_SSL = :ACCOUNT_SERVER_USE_SSL,
        ACCOUNT_SERVER_USE_LOGIN = :ACCOUNT_SERVER_USE_LOGIN,
        ACCOUNT_SERVER_ACCEPT_ALL_CRTS = :ACCOUNT_SERVER_ACCEPT_ALL_CRTS,
        ACCOUNT_SERVER_SMTP_PORT = :ACCOUNT_SERVER_SMTP_PORT
    where ACCOUNT_ID = :ACCOUNT_ID and EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();
    if (row_count = 0) then
        exception ERRNOPERMISSIONS;
end

@rights all
create procedure DELETE_MESSAGE_ACCOUNTS (ACCOUNT_ID DOM_ID)
as
begin
    delete from MESSAGE_ACCOUNTS where ACCOUNT_ID = :ACCOUNT_ID and EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();
    if (row_count = 0) then
        exception ERRNOPERMISSIONS;
end

@rights none @key GEN_MESSAGE_EMAIL_ID
create table MESSAGE_EMAIL_QUEUE (
    EMAIL_ID            DOM_ID,
    EMPLOYEE_ID         DOM_ID not null references EMPLOYEE on delete cascade,
    ACCOUNT_ID          DOM_ID references MESSAGE_ACCOUNTS on delete set null, -- null is the default account
    EMAIL_SUBJECT       varchar(255),
    EMAIL_TO            DOM_EMAIL,
    EMAIL_CC            varchar(1024),
    EMAIL_BCC           varchar(1024),
    EMAIL_BODY          DOM_MEMO,
    EMAIL_IS_HTML       DOM_BOOLEAN default 1,
    EMAIL_CREATED       timestamp default current_timestamp,
    EMAIL_ERROR         varchar(1024), -- of the last attempt to send it
    EMAIL_SCHEDULED     DOM_BOOLEAN,
    EMAIL_SCHEDULED_FOR timestamp,
    TEMPLATE_CLASS      DOM_TEMPLATE_CLASS
);

-- A queued message goes through the account it names, so an account stays while a message waits for it: with the
-- account gone it would go through the default account, from another sender. The messages of an employee being
-- deleted go with him.
create trigger MESSAGE_ACCOUNTS_KEEP_QUEUED for MESSAGE_ACCOUNTS before delete position 10
as
begin
    if (exists (select 1 from MESSAGE_EMAIL_QUEUE Q join EMPLOYEE E on E.EMPLOYEE_ID = Q.EMPLOYEE_ID
                where Q.ACCOUNT_ID = old.ACCOUNT_ID)) then
        exception ERRRECORDINUSE;
end

-- How many queued messages wait to go through an account of the current employee's own: his own, and those that
-- colleagues queued through it while it was public, which he cannot see, so that the refusal to delete it can tell
-- him why. Of another's account it tells nothing.
@rights all
create procedure MESSAGE_ACCOUNT_QUEUED (ACCOUNT_ID DOM_ID)
returns (OWN_MESSAGES integer, OTHERS_MESSAGES integer)
as
begin
    select count(iif(Q.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID(), 1, null)),
        count(iif(Q.EMPLOYEE_ID <> CURRENT_EMPLOYEE_ID(), 1, null))
    from MESSAGE_EMAIL_QUEUE Q join EMPLOYEE E on E.EMPLOYEE_ID = Q.EMPLOYEE_ID
    where Q.ACCOUNT_ID = :ACCOUNT_ID and exists (select 1 from MESSAGE_ACCOUNTS A where A.ACCOUNT_ID = :ACCOUNT_ID
        and A.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID())
    into :OWN_MESSAGES, :OTHERS_MESSAGES;
    suspend;
end

-- 1 when the message carries a working paper that the current employee may not read: in his own queue, he was denied
-- it after he queued it, and such a message is not sent; among the messages sent to a client, it is a paper of an
-- engagement that he is not on or that he may not read. Either way its attachments, the paper among them, are not
-- shown to him.
@rights none
create function MESSAGE_CARRIES_DENIED_PAPER (EMAIL_ID DOM_ID) returns smallint
as
begin
    return iif(exists (select 1 from AD_AUDIT_STEP_ITEMS_MESSAGES L where L.EMAIL_ID = :EMAIL_ID
                       and USER_ITEM_LEVEL(L.AUDIT_ID, L.ITEM_ID) < 2), 1, 0);
end

-- The current employee's messages waiting to be sent. Inserting stamps him as their owner and the time; an account
-- given must be his own or a public one. The key is drawn by the server and kept: a message and its log row share
-- theirs, and so do the attachments and links that name it, so a key that the caller chose (another's message, or one
-- that the generator hands out later) would reach or take another's mail.
@rights all write @writes MESSAGE_EMAIL_QUEUE
create view VIEW_USER_MESSAGE_EMAIL_QUEUE as
select Q.EMAIL_ID, Q.EMPLOYEE_ID, Q.ACCOUNT_ID, Q.EMAIL_SUBJECT, Q.EMAIL_TO, Q.EMAIL_CC, Q.EMAIL_BCC, Q.EMAIL_BODY,
    Q.EMAIL_IS_HTML, Q.EMAIL_CREATED, Q.EMAIL_ERROR, Q.EMAIL_SCHEDULED, Q.EMAIL_SCHEDULED_FOR, Q.TEMPLATE_CLASS,
    iif(exists (select 1 from MESSAGE_EMAIL_ATTACHMENTS A where A.EMAIL_ID = Q.EMAIL_ID), 1, 0) as HAS_ATTACHMENTS,
    MESSAGE_CARRIES_DENIED_PAPER(Q.EMAIL_ID) as PAPER_DENIED
from MESSAGE_EMAIL_QUEUE Q
where Q.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();

create trigger VIEW_USER_MESSAGE_EMAIL_Q_OWN for VIEW_USER_MESSAGE_EMAIL_QUEUE before insert or update position 10
as
begin
    if (inserting) then
    begin
        if (new.EMAIL_ID >= 1) then
            exception ERRNOPERMISSIONS;
        new.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();
        new.EMAIL_CREATED = current_timestamp;
    end
    else
    begin
        new.EMAIL_ID = old.EMAIL_ID;
        new.EMPLOYEE_ID = old.EMPLOYEE_ID;
        new.EMAIL_CREATED = old.EMAIL_CREATED;
    end
    if (new.ACCOUNT_ID is not null and new.ACCOUNT_ID is distinct from old.ACCOUNT_ID
        and USER_MAY_USE_MESSAGE_ACCOUNT(new.ACCOUNT_ID) = 0) then
        exception ERRNOPERMISSIONS;
end

-- A message leaves the queue with what belongs to it.
create trigger VIEW_USER_MESSAGE_EMAIL_Q_GONE for VIEW_USER_MESSAGE_EMAIL_QUEUE after delete position 110
as
begin
    delete from MESSAGE_EMAIL_ATTACHMENTS where EMAIL_ID = old.EMAIL_ID;
    delete from CRM_CONTRACTORS_MESSAGES where EMAIL_ID = old.EMAIL_ID;
    delete from AD_AUDIT_STEP_ITEMS_MESSAGES where EMAIL_ID = old.EMAIL_ID;
end

-- Queues a message of the current employee, for callers that link it to what it was written about. A null account
-- is the default one, chosen when the message is sent.
@rights none
create procedure ADD_MESSAGE_EMAIL_TO_QUEUE (
    EMAIL_SUBJECT varchar(255), EMAIL_TO DOM_EMAIL, EMAIL_CC varchar(1024), EMAIL_BCC varchar(1024),
    EMAIL_BODY DOM_MEMO, EMAIL_ERROR varchar(1024), TEMPLATE_CLASS DOM_TEMPLATE_CLASS, ACCOUNT_ID DOM_ID,
    EMAIL_IS_HTML smallint, EMAIL_SCHEDULED smallint, EMAIL_SCHEDULED_FOR timestamp)
returns (EMAIL_ID DOM_ID)
as
begin
    if (ACCOUNT_ID is not null and USER_MAY_USE_MESSAGE_ACCOUNT(ACCOUNT_ID) = 0) then
        exception ERRNOPERMISSIONS;

    insert into MESSAGE_EMAIL_QUEUE (EMPLOYEE_ID, ACCOUNT_ID, EMAIL_SUBJECT, EMAIL_TO, EMAIL_CC, EMAIL_BCC, EMAIL_BODY,
        EMAIL_ERROR, TEMPLATE_CLASS, EMAIL_IS_HTML, EMAIL_SCHEDULED, EMAIL_SCHEDULED_FOR)
    values (CURRENT_EMPLOYEE_ID(), :ACCOUNT_ID, :EMAIL_SUBJECT, :EMAIL_TO, :EMAIL_CC, :EMAIL_BCC, :EMAIL_BODY,
        :EMAIL_ERROR, :TEMPLATE_CLASS, :EMAIL_IS_HTML, :EMAIL_SCHEDULED, :EMAIL_SCHEDULED_FOR)
    returning EMAIL_ID into :EMAIL_ID;
end

-- The messages sent, with the same key that they had in the queue.
@rights none @key GEN_MESSAGE_EMAIL_ID @index (EMPLOYEE_ID)
create table MESSAGE_EMAIL_SENT (
    EMAIL_ID      DOM_ID,
    EMPLOYEE_ID   DOM_ID not null,
    ACCOUNT_ID    DOM_ID,
    EMAIL_SUBJECT varchar(255),
    EMAIL_TO      DOM_EMAIL,
    EMAIL_CC      varchar(1024),
    EMAIL_BCC     varchar(1024),
    EMAIL_BODY    DOM_MEMO,
    EMAIL_IS_HTML DOM_BOOLEAN,
    EMAIL_CREATED timestamp,
    EMAIL_SENT    timestamp default current_timestamp
);

@rights all read
create view VIEW_USER_MESSAGE_EMAIL_SENT as
select S.EMAIL_ID, S.ACCOUNT_ID, S.EMAIL_SUBJECT, S.EMAIL_TO, S.EMAIL_CC, S.EMAIL_BCC, S.EMAIL_BODY, S.EMAIL_IS_HTML,
    S.EMAIL_CREATED, S.EMAIL_SENT,
    iif(exists (select 1 from MESSAGE_EMAIL_ATTACHMENTS A where A.EMAIL_ID = S.EMAIL_ID), 1, 0) as HAS_ATTACHMENTS
from MESSAGE_EMAIL_SENT S
where S.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();

-- Logs a message that the current employee has just sent, and gives its key, which is drawn here: a key given is
-- refused, as one that the generator hands out later would be another's queued message's. An account given must be
-- one that he may use.
@rights all
create procedure ADD_MESSAGE_EMAIL_SENT (
    EMAIL_ID DOM_ID, EMAIL_SUBJECT varchar(255), EMAIL_TO DOM_EMAIL, EMAIL_CC varchar(1024), EMAIL_BCC varchar(1024),
    EMAIL_BODY DOM_MEMO, ACCOUNT_ID DOM_ID, EMAIL_IS_HTML smallint)
returns (SENT_EMAIL_ID DOM_ID)
as
begin
    if (ACCOUNT_ID is not null and USER_MAY_USE_MESSAGE_ACCOUNT(ACCOUNT_ID) = 0) then
        exception ERRNOPERMISSIONS;
    if (EMAIL_ID >= 1) then
        exception ERRNOPERMISSIONS;
    insert into MESSAGE_EMAIL_SENT (EMAIL_ID, EMPLOYEE_ID, ACCOUNT_ID, EMAIL_SUBJECT, EMAIL_TO, EMAIL_CC, EMAIL_BCC,
        EMAIL_BODY, EMAIL_IS_HTML, EMAIL_CREATED, EMAIL_SENT)
    values (:EMAIL_ID, CURRENT_EMPLOYEE_ID(), :ACCOUNT_ID, :EMAIL_SUBJECT, :EMAIL_TO, :EMAIL_CC, :EMAIL_BCC,
        :EMAIL_BODY, coalesce(:EMAIL_IS_HTML, 0), current_timestamp, current_timestamp)
    returning EMAIL_ID into :SENT_EMAIL_ID;
    suspend;
end

-- Moves one of the current employee's queued messages into the log, keeping its key, its creation time, its
-- attachments and its links.
@rights all
create procedure SET_USER_MESSAGING_EMAIL_SENT (EMAIL_ID DOM_ID)
as
begin
    insert into MESSAGE_EMAIL_SENT (EMAIL_ID, EMPLOYEE_ID, ACCOUNT_ID, EMAIL_SUBJECT, EMAIL_TO, EMAIL_CC, EMAIL_BCC,
        EMAIL_BODY, EMAIL_IS_HTML, EMAIL_CREATED, EMAIL_SENT)
    select EMAIL_ID, EMPLOYEE_ID, ACCOUNT_ID, EMAIL_SUBJECT, EMAIL_TO, EMAIL_CC, EMAIL_BCC, EMAIL_BODY, EMAIL_IS_HTML,
        EMAIL_CREATED, current_timestamp
    from MESSAGE_EMAIL_QUEUE where EMAIL_ID = :EMAIL_ID and EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();
    if (row_count = 0) then
        exception ERRNOPERMISSIONS;
    delete from MESSAGE_EMAIL_QUEUE where EMAIL_ID = :EMAIL_ID;
end

-- Of queued and sent messages alike.
@rights none @key GEN_MESSAGE_EMAIL_ATTACHMENTS_I @index (EMAIL_ID)
create table MESSAGE_EMAIL_ATTACHMENTS (
    ATTACHMENT_ID   DOM_ID,
    EMAIL_ID        DOM_ID not null,
    ATTACHMENT_NAME varchar(255),
    ATTACHMENT_TYPE varchar(127),
    ATTACHMENT_DATA DOM_DATA
);

@rights all write @writes MESSAGE_EMAIL_ATTACHMENTS
create view VIEW_USER_MESSAGE_EML_Q_ATTACH as
select A.ATTACHMENT_ID, A.EMAIL_ID, A.ATTACHMENT_NAME, A.ATTACHMENT_TYPE, A.ATTACHMENT_DATA
from MESSAGE_EMAIL_ATTACHMENTS A
join MESSAGE_EMAIL_QUEUE Q on Q.EMAIL_ID = A.EMAIL_ID
where Q.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID() and MESSAGE_CARRIES_DENIED_PAPER(Q.EMAIL_ID) = 0;

-- An attachment's key is the server's, as a message's is.
create trigger VIEW_USER_MESSAGE_EML_Q_OWN for VIEW_USER_MESSAGE_EML_Q_ATTACH before insert or update position 10
as
begin
    if (inserting and new.ATTACHMENT_ID >= 1) then
        exception ERRNOPERMISSIONS;
    if (updating) then
        new.ATTACHMENT_ID = old.ATTACHMENT_ID;
    if (not exists (select 1 from MESSAGE_EMAIL_QUEUE
                    where EMAIL_ID = new.EMAIL_ID and EMPLOYEE_ID = CURRENT_EMPLOYEE_ID())) then
        exception ERRNOPERMISSIONS;
end

@rights all write @writes MESSAGE_EMAIL_ATTACHMENTS
create view VIEW_USER_MESSAGE_EML_S_ATTACH as
select A.ATTACHMENT_ID, A.EMAIL_ID, A.ATTACHMENT_NAME, A.ATTACHMENT_TYPE, A.ATTACHMENT_DATA
from MESSAGE_EMAIL_ATTACHMENTS A
join MESSAGE_EMAIL_SENT S on S.EMAIL_ID = A.EMAIL_ID
where S.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();

-- What was sent stays as it was sent: attachments are only added.
create trigger VIEW_USER_MESSAGE_EML_S_OWN for VIEW_USER_MESSAGE_EML_S_ATTACH before insert or update or delete
position 10
as
begin
    if (not inserting or new.ATTACHMENT_ID >= 1 or not exists (select 1 from MESSAGE_EMAIL_SENT
                                     where EMAIL_ID = new.EMAIL_ID and EMPLOYEE_ID = CURRENT_EMPLOYEE_ID())) then
        exception ERRNOPERMISSIONS;
end

-- Message templates, shared by all users; TEMPLATE_TYPE 0 is an e-mail template. The templates' window adds one without
-- a key, and the view and the procedure that add one take only a key that the generator handed out.
@rights none @key @drawn_key
create table MESSAGE_TEMPLATES (
    TEMPLATE_ID      DOM_ID,
    TEMPLATE_NAME    DOM_SHORTSTRING,
    TEMPLATE_SUBJECT varchar(255),
    TEMPLATE_BODY    DOM_MEMO,
    TEMPLATE_TYPE    smallint default 0,
    TEMPLATE_CLASS   DOM_TEMPLATE_CLASS,
    TEMPLATE_IS_HTML DOM_BOOLEAN
);

@rights Messaging, all read
create view VIEW_MESSAGE_TEMPLATES as
select TEMPLATE_ID, TEMPLATE_NAME, TEMPLATE_SUBJECT, TEMPLATE_BODY, TEMPLATE_TYPE, TEMPLATE_CLASS, TEMPLATE_IS_HTML
from MESSAGE_TEMPLATES;

@macro message_template_columns()
    TEMPLATE_NAME DOM_SHORTSTRING, TEMPLATE_BODY DOM_MEMO, TEMPLATE_SUBJECT varchar(255), TEMPLATE_TYPE smallint,
    TEMPLATE_CLASS DOM_TEMPLATE_CLASS, TEMPLATE_IS_HTML smallint
@end

@rights Messaging
create procedure ADD_MESSAGE_TEMPLATES (TEMPLATE_ID DOM_ID, @message_template_columns())
returns (NEW_TEMPLATE_ID DOM_ID)
as
begin
    insert into MESSAGE_TEMPLATES (TEMPLATE_ID, TEMPLATE_NAME, TEMPLATE_BODY, TEMPLATE_SUBJECT, TEMPLATE_TYPE,
        TEMPLATE_CLASS, TEMPLATE_IS_HTML)
    values (:TEMPLATE_ID, :TEMPLATE_NAME, :TEMPLATE_BODY, :TEMPLATE_SUBJECT, coalesce(:TEMPLATE_TYPE, 0),
        :TEMPLATE_CLASS, coalesce(:TEMPLATE_IS_HTML, 0))
    returning TEMPLATE_ID into :NEW_TEMPLATE_ID;
    suspend;
end

-- CHANGED_COLUMNS, where given, holds each column that the editor changed between commas (",TEMPLATE_SUBJECT,"; blank
-- for none), and only those are written: a colleague may have changed another since the editor read the template, and
-- the value it read would put that back. Without it every column is written.
@macro template_kept(COLUMN)
@changed_or_stored(${COLUMN}, T.${COLUMN})
@end

@rights Messaging
create procedure UPDATE_MESSAGE_TEMPLATES (TEMPLATE_ID DOM_ID, @message_template_columns(),
    CHANGED_COLUMNS varchar(200) = null)
as
begin
    -- The template is held from here, so that what a colleague stored is read.
    if (CHANGED_COLUMNS is not null) then
        select @template_kept(TEMPLATE_NAME), @template_kept(TEMPLATE_BODY), @template_kept(TEMPLATE_SUBJECT),
            @template_kept(TEMPLATE_TYPE), @template_kept(TEMPLATE_CLASS), @template_kept(TEMPLATE_IS_HTML)
        from MESSAGE_TEMPLATES T where T.TEMPLATE_ID = :TEMPLATE_ID
        with lock
        into :TEMPLATE_NAME, :TEMPLATE_BODY, :TEMPLATE_SUBJECT, :TEMPLATE_TYPE, :TEMPLATE_CLASS, :TEMPLATE_IS_HTML;
    update MESSAGE_TEMPLATES set TEMPLATE_NAME = :TEMPLATE_NAME, TEMPLATE_BODY = :TEMPLATE_BODY,
        TEMPLATE_SUBJECT = :TEMPLATE_SUBJECT, TEMPLATE_TYPE = coalesce(:TEMPLATE_TYPE, 0),
        TEMPLATE_CLASS = :TEMPLATE_CLASS, TEMPLATE_IS_HTML = coalesce(:TEMPLATE_IS_HTML, 0)
    where TEMPLATE_ID = :TEMPLATE_ID;
    -- Deleted by a colleague while its editor was open, or missed as his save of it ended: nothing is stored, and the
    -- editor is told so rather than closing as saved with the text typed into it. A null key names none.
    if (row_count = 0 and TEMPLATE_ID is not null) then
        @row_gone_unless_there(MESSAGE_TEMPLATES, TEMPLATE_ID = :TEMPLATE_ID)
end

-- A template that is not there, deleted by a colleague meanwhile, is refused as gone.
@rights Messaging
create procedure DELETE_MESSAGE_TEMPLATES (TEMPLATE_ID DOM_ID)
as
begin
    delete from MESSAGE_TEMPLATES where TEMPLATE_ID = :TEMPLATE_ID;
    if (row_count = 0 and TEMPLATE_ID is not null) then
        @row_gone_unless_there(MESSAGE_TEMPLATES, TEMPLATE_ID = :TEMPLATE_ID)
end

-- Database-wide switches; a category and a name make the key, and 1 is on.
@rights none
create table MESSAGE_OPTIONS (
    OPTION_CATEGORY varchar(20) not null,
    OPTION_NAME     varchar(20) not null,
    OPTION_VALUE    smallint,
    primary key (OPTION_CATEGORY, OPTION_NAME)
);

create trigger MESSAGE_OPTIONS_CHANGED for MESSAGE_OPTIONS after insert or update or delete position 100
as
begin
    post_event 'MESSAGE_OPTIONS_CHANGED';
end

@rights all read
create view VIEW_MESSAGE_OPTIONS as
select OPTION_CATEGORY, OPTION_NAME, OPTION_VALUE from MESSAGE_OPTIONS;

-- Sets an existing option; rows are not added here.
@rights Administration
create procedure UPDATE_MESSAGE_OPTIONS (OPTION_CATEGORY varchar(20), OPTION_NAME varchar(20), OPTION_VALUE smallint)
as
begin
    update MESSAGE_OPTIONS set OPTION_VALUE = :OPTION_VALUE
    where OPTION_CATEGORY = :OPTION_CATEGORY and OPTION_NAME = :OPTION_NAME;
end

insert into MESSAGE_OPTIONS (OPTION_CATEGORY, OPTION_NAME, OPTION_VALUE) values ('General', 'UseMailerService', 0);
insert into MESSAGE_OPTIONS (OPTION_CATEGORY, OPTION_NAME, OPTION_VALUE) values ('Events', 'Tasks', 1);

-- Replies that clients sent to the firm's messages, as an outside mailer service stores them; EMAIL_IN_REPLY_TO is
-- the key of the sent message that they answer.
@rights none @key GEN_MESSAGE_EMAIL_RCVD_ID @index (EMAIL_IN_REPLY_TO)
create table MESSAGE_EMAIL_RECEIVED (
    EMAIL_ID           DOM_ID,
    EMAIL_IN_REPLY_TO  DOM_ID not null,
    EMAIL_SUBJECT      varchar(255),
    EMAIL_TO           varchar(1024),
    EMAIL_SENDER       DOM_EMAIL,
    EMAIL_BODY         DOM_MEMO,
    EMAIL_CONTENT_TYPE varchar(129),
    EMAIL_RECEIVED     timestamp
);

@rights none @key GEN_MESSAGE_EMAIL_RCVD_ATT_ID
create table MESSAGE_EMAIL_RCVD_ATTACH (
    ATTACHMENT_ID   DOM_ID,
    EMAIL_ID        DOM_ID not null references MESSAGE_EMAIL_RECEIVED on delete cascade,
    ATTACHMENT_NAME varchar(255),
    ATTACHMENT_TYPE varchar(127),
    ATTACHMENT_DATA DOM_DATA
);

-- The messages sent to a client and the replies that answer them (EMAIL_REPLY 1), for whoever may read clients. The
-- attachments of a message that carried a working paper show only to one who may read that paper, as every view of a
-- paper's contents does (MESSAGE_CARRIES_DENIED_PAPER); the message itself shows to all of them.
@rights Contractors read
create view VIEW_CRM_CONTRACTOR_EMAIL_MSG as
select L.CONTRACTOR_ID, S.EMAIL_ID, S.EMAIL_ID as ID, cast(null as bigint) as EMAIL_IN_REPLY_TO, S.EMAIL_SUBJECT,
    cast(S.EMAIL_TO as varchar(1024)) as EMAIL_TO, cast(null as varchar(255)) as EMAIL_SENDER, S.EMAIL_BODY,
    iif(S.EMAIL_IS_HTML = 1, cast('text/html' as varchar(129)), cast('text/plain' as varchar(129)))
        as EMAIL_CONTENT_TYPE,
    iif(exists (select 1 from MESSAGE_EMAIL_ATTACHMENTS A where A.EMAIL_ID = S.EMAIL_ID)
        and MESSAGE_CARRIES_DENIED_PAPER(S.EMAIL_ID) = 0, 1, 0) as HAS_ATTACHMENTS,
    S.EMAIL_SENT, 0 as EMAIL_REPLY
from CRM_CONTRACTORS_MESSAGES L
join MESSAGE_EMAIL_SENT S on S.EMAIL_ID = L.EMAIL_ID
union all
select L.CONTRACTOR_ID, R.EMAIL_ID, -R.EMAIL_ID, R.EMAIL_IN_REPLY_TO, R.EMAIL_SUBJECT, R.EMAIL_TO, R.EMAIL_SENDER,
    R.EMAIL_BODY, R.EMAIL_CONTENT_TYPE,
    iif(exists (select 1 from MESSAGE_EMAIL_RCVD_ATTACH A where A.EMAIL_ID = R.EMAIL_ID), 1, 0),
    R.EMAIL_RECEIVED, 1
from CRM_CONTRACTORS_MESSAGES L
join MESSAGE_EMAIL_SENT S on S.EMAIL_ID = L.EMAIL_ID
join MESSAGE_EMAIL_RECEIVED R on R.EMAIL_IN_REPLY_TO = S.EMAIL_ID;

@rights Contractors read
create view VIEW_CRM_CONTRACTOR_EMAIL_ATT as
select L.CONTRACTOR_ID, A.ATTACHMENT_ID, A.ATTACHMENT_NAME, A.ATTACHMENT_TYPE, A.ATTACHMENT_DATA, A.EMAIL_ID,
    0 as EMAIL_REPLY
from CRM_CONTRACTORS_MESSAGES L
join MESSAGE_EMAIL_SENT S on S.EMAIL_ID = L.EMAIL_ID
join MESSAGE_EMAIL_ATTACHMENTS A on A.EMAIL_ID = S.EMAIL_ID
where MESSAGE_CARRIES_DENIED_PAPER(S.EMAIL_ID) = 0
union all
select L.CONTRACTOR_ID, A.ATTACHMENT_ID, A.ATTACHMENT_NAME, A.ATTACHMENT_TYPE, A.ATTACHMENT_DATA, A.EMAIL_ID, 1
from CRM_CONTRACTORS_MESSAGES L
join MESSAGE_EMAIL_RECEIVED R on R.EMAIL_IN_REPLY_TO = L.EMAIL_ID
join MESSAGE_EMAIL_RCVD_ATTACH A on A.EMAIL_ID = R.EMAIL_ID;
