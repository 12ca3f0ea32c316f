-- The documents of the legal-information database to which link items can point. The program only reads the list.

@rights all read @stamps none @log none
create table CIELA_NORM_ID (
    NORM_ID   DOM_ID not null primary key,
    NORM_NAME varchar(1024)
);
