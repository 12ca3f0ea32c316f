create domain DOM_CURRENCY as varchar(3);

@rights Nomenclatures @view
create table NOM_CURRENCY (
    CURRENCY_CODE   DOM_CURRENCY not null primary key,
    CURRENCY_NAME   varchar(40),
    CURRENCY_SYMBOL varchar(5)
);

-- Documents name a currency by its code, so a stored code stays.
@keeps_column(VIEW_NOM_CURRENCY, CURRENCY_CODE)

@rights Nomenclatures
create table NOM_CURRENCY_RATES (
    CURRENCY_CODE DOM_CURRENCY not null references NOM_CURRENCY on delete cascade,
    RATE_DATE     date not null,
    RATE          numeric(18, 6) not null,
    primary key (CURRENCY_CODE, RATE_DATE)
);

@rights Nomenclatures
create table NOM_CURRENCY_ML (
    CURRENCY_CODE DOM_CURRENCY not null references NOM_CURRENCY on delete cascade,
    LANGUAGE_CODE DOM_LANGUAGE not null,
    CURRENCY_NAME varchar(40),
    primary key (CURRENCY_CODE, LANGUAGE_CODE)
);
