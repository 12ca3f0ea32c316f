#pragma once

// Written into the text of the statements that read the rows of an engagement's grid of sections and papers, as `S`:
// the columns of each row, with the names of who completed and checked it, which the joins find.
#define QUENLEY_GRID_ITEM_COLUMNS                                                                                      \
    "S.IS_ITEM, S.ITEM_NO, S.ITEM_SHIF, S.ITEM_NAME, S.ITEM_DESC, S.ITEM_TYPE, "                                       \
    "S.COMPLETED, S.COMPLETED_ON, S.COMPLETED_BY, E1.EMPLOYEE_NAME as COMPLETED_BY_NAME, "                             \
    "S.CHECKED, S.CHECKED_ON, S.CHECKED_BY, E2.EMPLOYEE_NAME as CHECKED_BY_NAME, "                                     \
    "S.CHECKED_BY_MANAGER, S.CHECKED_BY_MANAGER_ON, S.CHECKED_BY_MANAGER_BY, "                                         \
    "E3.EMPLOYEE_NAME as CHECKED_BY_MANAGER_BY_NAME, "                                                                 \
    "S.CHECKED_BY_PARTNER, S.CHECKED_BY_PARTNER_ON, S.CHECKED_BY_PARTNER_BY, "                                         \
    "E4.EMPLOYEE_NAME as CHECKED_BY_PARTNER_BY_NAME, "                                                                 \
    "S.ACTUAL_ACCESS_LEVEL, S.CAN_SAVE, S.HAS_COMMENT, S.FOLDER_ID, S.DOCUMENT_NUMBER, S.NAMESPACE_ID, "               \
    "S.HAS_ATTACHMENTS "
#define QUENLEY_GRID_ITEM_NAME_JOINS                                                                                   \
    "left join VIEW_EMPLOYEE E1 on E1.EMPLOYEE_ID = S.COMPLETED_BY "                                                   \
    "left join VIEW_EMPLOYEE E2 on E2.EMPLOYEE_ID = S.CHECKED_BY "                                                     \
    "left join VIEW_EMPLOYEE E3 on E3.EMPLOYEE_ID = S.CHECKED_BY_MANAGER_BY "                                          \
    "left join VIEW_EMPLOYEE E4 on E4.EMPLOYEE_ID = S.CHECKED_BY_PARTNER_BY "
