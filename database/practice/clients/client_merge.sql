-- Stands beside every table that refers to clients, so that merging them moves its rows.
@macro merge_clients_in(TABLE, FIELD)
insert into MERGE_NOM_FIELDS (NOM_NAME, TABLE_NAME, FIELD_NAME) values ('CRM_CONTRACTORS', ${TABLE}, ${FIELD});
@end

@merge_clients_in('CRM_CONTRACTORS', 'PARENT_ID')
@merge_clients_in('CRM_CONTRACTORS_MESSAGES', 'CONTRACTOR_ID')
@merge_clients_in('CRM_CONTRACTOR_EMPLOYEES', 'CONTRACTOR_ID')
@merge_clients_in('CRM_CONTRACTOR_OFFICES', 'CONTRACTOR_ID')
@merge_clients_in('CRM_CONTRACTOR_PRODUCTS', 'CONTRACTOR_ID')
@merge_clients_in('AUDIT_AUDITS', 'CONTRACTOR_ID')

insert into MERGE_NOM_FIELDS (NOM_NAME, TABLE_NAME, FIELD_NAME, LINKED_FIELD)
values ('CRM_CONTRACTORS', 'CRM_CONTRACTOR_TAGS', 'CONTRACTOR_ID', 'TAG_ID');
insert into MERGE_NOM_FIELDS (NOM_NAME, TABLE_NAME, FIELD_NAME, LINKED_FIELD)
values ('CRM_CONTRACTORS', 'CRM_CONTRACTORS_MARKETS', 'CONTRACTOR_ID', 'MARKET_ID');
insert into MERGE_NOM_FIELDS (NOM_NAME, TABLE_NAME, FIELD_NAME, MASTER_FIELD)
values ('CRM_CONTRACTORS', 'CRM_CONTRACTORS', 'CONTRACTOR_ID', 1);

-- The attached files of each client, by the client whose folder holds them. A file given to another client moves
-- into that client's folder, which the client gets first when it has none: so a merge brings the files of the
-- duplicates over to the client that remains, where they would otherwise stay in a folder that no client names.
@rights none
create view VIEW_CRM_CONTRACTOR_FILES as
select C.CONTRACTOR_ID, F.FILE_ID
from CRM_CONTRACTORS C
join AD_ATTACHMENT_FILES F on F.FOLDER_ID = C.FOLDER_ID;

create trigger VIEW_CRM_CONTRACTOR_FILES_MOVE for VIEW_CRM_CONTRACTOR_FILES before update
as
declare FOLDER_ID DOM_ID;
begin
    if (new.CONTRACTOR_ID is not distinct from old.CONTRACTOR_ID and new.FILE_ID is not distinct from old.FILE_ID) then
        exit;
    if (new.FILE_ID is distinct from old.FILE_ID) then
        exception ERRINCORRECTOPERATION;
    FOLDER_ID = (select AFOLDER_ID from CRM_CONTRACTOR_FOLDER(new.CONTRACTOR_ID));
    if (FOLDER_ID is null) then
        exception ERRNODATA;
    update AD_ATTACHMENT_FILES set FOLDER_ID = :FOLDER_ID where FILE_ID = old.FILE_ID;
end

@merge_clients_in('VIEW_CRM_CONTRACTOR_FILES', 'CONTRACTOR_ID')
