@rights Nomenclatures @view
create table NOM_TICKMARKS (
    TICKMARK_SYMBOLS     varchar(3) primary key,
    TICKMARK_CODE        varchar(10),
    TICKMARK_DESCRIPTION varchar(255)
);

-- Working papers name a tickmark by its symbols, so stored symbols stay.
@keeps_column(VIEW_NOM_TICKMARKS, TICKMARK_SYMBOLS)

create trigger NOM_TICKMARKS_ANNOUNCE for NOM_TICKMARKS after insert or update or delete
as
begin
    post_event 'TICKMARKS_UPDATED';
end
