-- The languages that clients, employees and the organisation carry, and in which named lists keep their translations.
@rights Administration, all read
create table CORE_LANGUAGES (
    LANGUAGE_CODE DOM_LANGUAGE not null primary key,
    LANGUAGE_NAME varchar(60) not null
);

insert into CORE_LANGUAGES (LANGUAGE_CODE, LANGUAGE_NAME) values ('en', 'English');
insert into CORE_LANGUAGES (LANGUAGE_CODE, LANGUAGE_NAME) values ('bg', 'Bulgarian');
insert into CORE_LANGUAGES (LANGUAGE_CODE, LANGUAGE_NAME) values ('es', 'Spanish');
insert into CORE_LANGUAGES (LANGUAGE_CODE, LANGUAGE_NAME) values ('de', 'German');
insert into CORE_LANGUAGES (LANGUAGE_CODE, LANGUAGE_NAME) values ('fr', 'French');
insert into CORE_LANGUAGES (LANGUAGE_CODE, LANGUAGE_NAME) values ('lt', 'Lithuanian');
insert into CORE_LANGUAGES (LANGUAGE_CODE, LANGUAGE_NAME) values ('ka', 'Georgian');
insert into CORE_LANGUAGES (LANGUAGE_CODE, LANGUAGE_NAME) values ('no', 'Norwegian');
