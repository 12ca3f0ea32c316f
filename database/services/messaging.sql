-- Mail accounts, and the queue in which each employee's messages wait to be sent.

@rights none @key
create table MESSAGE_ACCOUNTS (
    ACCOUNT_ID                     DOM_ID,
    EMPLOYEE_ID                    DOM_ID references EMPLOYEE on delete cascade,
    ACCOUNT_NAME                   DOM_SHORTSTRING,
    ACOCUNT_TYPE                   varchar(20) default 'e-mail',
    ACCOUNT_USERNAME               varchar(150),
    ACCOUNT_PASSWORD               varchar(150), -- encrypted, as Base64
    ACCOUNT_SERVER                 varchar(256),
    ACCOUNT_SERVER_SMTP_PORT       integer,
    ACCOUNT_SERVER_USE_SSL         DOM_BOOLEAN,
    ACCOUNT_SERVER_USE_LOGIN       DOM_BOOLEAN,
    ACCOUNT_SERVER_ACCEPT_ALL_CRTS DOM_BOOLEAN,
    ACCOUNT_SENDER_ADDRESS         DOM_EMAIL,
    ACCOUNT_SENDER_NAME            DOM_SHORTSTRING,
    ACCOUNT_IS_PUBLIC              DOM_BOOLEAN
);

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
    TEMPLATE_CLASS      varchar(31)
);

-- Of queued and sent messages alike.
@rights none @key GEN_MESSAGE_EMAIL_ATTACHMENTS_I @index (EMAIL_ID)
create table MESSAGE_EMAIL_ATTACHMENTS (
    ATTACHMENT_ID   DOM_ID,
    EMAIL_ID        DOM_ID not null,
    ATTACHMENT_NAME varchar(255),
    ATTACHMENT_TYPE varchar(127),
    ATTACHMENT_DATA DOM_DATA
);

@rights Messaging @writes MESSAGE_EMAIL_ATTACHMENTS
create view VIEW_USER_MESSAGE_EML_Q_ATTACH as
select A.ATTACHMENT_ID, A.EMAIL_ID, A.ATTACHMENT_NAME, A.ATTACHMENT_TYPE, A.ATTACHMENT_DATA
from MESSAGE_EMAIL_ATTACHMENTS A
join MESSAGE_EMAIL_QUEUE Q on Q.EMAIL_ID = A.EMAIL_ID
where Q.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();

create trigger VIEW_USER_MESSAGE_EML_Q_OWN for VIEW_USER_MESSAGE_EML_Q_ATTACH before insert or update position 10
as
begin
    if (not exists (select 1 from MESSAGE_EMAIL_QUEUE
                    where EMAIL_ID = new.EMAIL_ID and EMPLOYEE_ID = CURRENT_EMPLOYEE_ID())) then
        exception ERRNOPERMISSIONS;
end

-- Queues a message of the current employee: without an account, for the first of their own.
@rights none
create procedure ADD_MESSAGE_EMAIL_TO_QUEUE (
    EMAIL_SUBJECT varchar(255), EMAIL_TO DOM_EMAIL, EMAIL_CC varchar(1024), EMAIL_BCC varchar(1024),
    EMAIL_BODY DOM_MEMO, EMAIL_ERROR varchar(1024), TEMPLATE_CLASS varchar(31), ACCOUNT_ID DOM_ID,
    EMAIL_IS_HTML smallint, EMAIL_SCHEDULED smallint, EMAIL_SCHEDULED_FOR timestamp)
returns (EMAIL_ID DOM_ID)
as
begin
    if (ACCOUNT_ID is null) then
        ACCOUNT_ID = (select min(ACCOUNT_ID) from MESSAGE_ACCOUNTS where EMPLOYEE_ID = CURRENT_EMPLOYEE_ID());
    else if (not exists (select 1 from MESSAGE_ACCOUNTS where ACCOUNT_ID = :ACCOUNT_ID
                             and (EMPLOYEE_ID = CURRENT_EMPLOYEE_ID() or ACCOUNT_IS_PUBLIC = 1))) then
        exception ERRNOPERMISSIONS;

    insert into MESSAGE_EMAIL_QUEUE (EMPLOYEE_ID, ACCOUNT_ID, EMAIL_SUBJECT, EMAIL_TO, EMAIL_CC, EMAIL_BCC, EMAIL_BODY,
        EMAIL_ERROR, TEMPLATE_CLASS, EMAIL_IS_HTML, EMAIL_SCHEDULED, EMAIL_SCHEDULED_FOR)
    values (CURRENT_EMPLOYEE_ID(), :ACCOUNT_ID, :EMAIL_SUBJECT, :EMAIL_TO, :EMAIL_CC, :EMAIL_BCC, :EMAIL_BODY,
        :EMAIL_ERROR, :TEMPLATE_CLASS, :EMAIL_IS_HTML, :EMAIL_SCHEDULED, :EMAIL_SCHEDULED_FOR)
    returning EMAIL_ID into :EMAIL_ID;
end
