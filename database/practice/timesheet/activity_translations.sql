-- The names and descriptions of the activities in other languages, for the bills of clients who read them. They
-- are read and changed as the activities are.
@rights Timesheet
create table TIMESHEET_ACTIVITIES_ML (
    ACTIVITY_ID          DOM_ID not null references TIMESHEET_ACTIVITIES on delete cascade,
    LANGUAGE_CODE        DOM_LANGUAGE not null references CORE_LANGUAGES on delete cascade,
    ACTIVITY_NAME        varchar(150),
    ACTIVITY_DESCRIPTION varchar(4096),
    primary key (ACTIVITY_ID, LANGUAGE_CODE)
);

@activities_guard(TIMESHEET_ACTIVITIES_ML_GUARD, TIMESHEET_ACTIVITIES_ML)

-- Every activity once in each language, in its translation where there is one and as it stands otherwise.
@rights Timesheet read
create view VIEW_TIMESHEET_ACTIVITIES_ML as
select L.LANGUAGE_CODE, A.ACTIVITY_ID, A.ACTIVITY_CODE, coalesce(T.ACTIVITY_NAME, A.ACTIVITY_NAME) as ACTIVITY_NAME,
    coalesce(T.ACTIVITY_DESCRIPTION, A.ACTIVITY_DESCRIPTION) as ACTIVITY_DESCRIPTION, A.ACTIVITY_PRICE,
    A.ACTIVITY_MIN_QTY, A.ACTIVITY_ROUND_QTY_TO, A.ACTIVITY_PRICE_FORMATION, A.ACTIVITY_USE_IN_PLAN, A.PRODUCT_ID
from CORE_LANGUAGES L
cross join TIMESHEET_ACTIVITIES A
left join TIMESHEET_ACTIVITIES_ML T on T.ACTIVITY_ID = A.ACTIVITY_ID and T.LANGUAGE_CODE = L.LANGUAGE_CODE;
