-- The messages in which working papers were sent, linked to the papers they carried.

@rights none
create table AD_AUDIT_STEP_ITEMS_MESSAGES (
    EMAIL_ID DOM_ID not null, -- of the queue or, once sent, of the log
    AUDIT_ID DOM_ID not null,
    ITEM_ID  DOM_ID not null,
    primary key (EMAIL_ID, ITEM_ID, AUDIT_ID),
    foreign key (AUDIT_ID, ITEM_ID) references AS_AUDIT_STEP_ITEMS on delete cascade
);

-- Queues a message of the current employee about a paper that they may read, as it stands now, and links the two.
@rights Audits read
create procedure ADD_AUDIT_STEPITEM_MSG_EMAIL_Q (
    EMAIL_SUBJECT varchar(255), EMAIL_TO DOM_EMAIL, EMAIL_CC varchar(1024), EMAIL_BCC varchar(1024),
    EMAIL_BODY DOM_MEMO, EMAIL_ERROR varchar(1024), AUDIT_ID DOM_ID, ITEM_ID DOM_ID, TEMPLATE_CLASS DOM_TEMPLATE_CLASS,
    ACCOUNT_ID DOM_ID, EMAIL_IS_HTML smallint = 1, EMAIL_SCHEDULED smallint = 0, EMAIL_SCHEDULED_FOR timestamp = null)
returns (EMAIL_ID DOM_ID)
as
begin
    if (USER_ITEM_LEVEL_NOW(AUDIT_ID, ITEM_ID) < 2) then
        exception ERRNOPERMISSIONS;
    execute procedure ADD_MESSAGE_EMAIL_TO_QUEUE(EMAIL_SUBJECT, EMAIL_TO, EMAIL_CC, EMAIL_BCC, EMAIL_BODY, EMAIL_ERROR,
        TEMPLATE_CLASS, ACCOUNT_ID, EMAIL_IS_HTML, EMAIL_SCHEDULED, EMAIL_SCHEDULED_FOR) returning_values EMAIL_ID;
    insert into AD_AUDIT_STEP_ITEMS_MESSAGES (EMAIL_ID, AUDIT_ID, ITEM_ID) values (:EMAIL_ID, :AUDIT_ID, :ITEM_ID);
    suspend;
end
