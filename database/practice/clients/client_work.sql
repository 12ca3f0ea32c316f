-- The client's folder of attached files. The database gives every new client one; a client that has lost it, or that
-- came without, gets one on its first attachment. A folder that another window gave the client meanwhile is the one
-- answered: a client's folder, once given, is never replaced. For a client that does not exist, none.
@rights Contractors
create procedure CRM_CONTRACTOR_FOLDER (CONTRACTOR_ID DOM_ID)
returns (AFOLDER_ID DOM_ID)
as
begin
    -- Two windows at the same moment: the second waits on the lock and is refused, rather than give a second folder.
    select FOLDER_ID from CRM_CONTRACTORS where CONTRACTOR_ID = :CONTRACTOR_ID for update with lock into :AFOLDER_ID;
    if (row_count > 0 and AFOLDER_ID is null) then
    begin
        insert into AD_ATTACHMENT_FOLDERS (OBJECT_TYPE) values ('Client') returning FOLDER_ID into :AFOLDER_ID;
        update CRM_CONTRACTORS set FOLDER_ID = :AFOLDER_ID where CONTRACTOR_ID = :CONTRACTOR_ID;
    end
    suspend;
end
