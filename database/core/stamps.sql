-- The tables whose rows a procedure of this transaction is putting back as they were made, with the stamps of who
-- made them and when; a change of any other row keeps those stamps (tools/schema, the stamps' triggers).
@rights none
create global temporary table GTT_RESTORED_STAMPS (
    TABLE_NAME varchar(31) not null primary key
) on commit delete rows;
