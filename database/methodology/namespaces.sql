-- A namespace names the author of a methodology. With a UID it identifies a section or an item in every installation.

@rights Methods, all read @key @drawn_key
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
    -- Two imports at once that bring the same new namespace would each miss the other's and add it: the one that is
    -- about to add it takes the turn first and looks again.
    if (NAMESPACE_ID is null) then
    begin
        execute procedure CORE_TAKE_TURN('AUDIT_NAMESPACES', hash(:NAMESPACE));
        select min(NAMESPACE_ID) from AUDIT_NAMESPACES where NAMESPACE = :NAMESPACE into :NAMESPACE_ID;
    end
    if (NAMESPACE_ID is null) then
    begin
        @free_key(NAMESPACE_ID, GEN_AUDIT_NAMESPACES_ID, AUDIT_NAMESPACES, NAMESPACE_ID)
        insert into AUDIT_NAMESPACES (NAMESPACE_ID, NAMESPACE) values (:NAMESPACE_ID, :NAMESPACE);
    end
end
