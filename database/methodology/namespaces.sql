-- A namespace names the author of a methodology. With a UID it identifies a section or an item in every installation.

@rights Methods, all read @key
create table AUDIT_NAMESPACES (
    NAMESPACE_ID DOM_ID,
    NAMESPACE    varchar(255) not null
);

-- Finds or enters the text. Open to all, as a package imported into an engagement brings namespaces too.
@rights all
create procedure ADD_NAMESPACE (NAMESPACE varchar(255))
returns (NAMESPACE_ID DOM_ID)
as
begin
    select min(NAMESPACE_ID) from AUDIT_NAMESPACES where NAMESPACE = :NAMESPACE into :NAMESPACE_ID;
    if (NAMESPACE_ID is null) then
    begin
        @free_key(NAMESPACE_ID, GEN_AUDIT_NAMESPACES_ID, AUDIT_NAMESPACES, NAMESPACE_ID)
        insert into AUDIT_NAMESPACES (NAMESPACE_ID, NAMESPACE) values (:NAMESPACE_ID, :NAMESPACE);
    end
end
