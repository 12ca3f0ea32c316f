/*
 * Creates a NOTES table before each test and defines data sets on it, so that Stored can check
 * what was saved through the database service rather than through the data set under test.
 */
#pragma once

#include "platform/data/data_set.h"
#include "support/services/test_services.h"
#include "ui/templates/base/form_utils.h"

namespace quenley::test {

/// A table of notes, which refuses the name "bad".
class NotesTest : public testing::Test
{
public:
    static void Define(DataSet& notes, bool cached)
    {
        notes.define({.select = SqlText::dynamic("select * from NOTES order by NAME"),
                      .writeTo = "NOTES",
                      .key = {"NAME"},
                      .cached = cached},
                     {Field{"NAME", "Name"}.required(), Field{"AUTHOR", "Author"}.required().initially("me")});
    }

protected:
    NotesTest()
    {
        services.database().execute(
            "create table NOTES (NAME varchar(10) primary key check (NAME <> 'bad'), AUTHOR varchar(10))");
    }

    /// As another user sees them.
    QString Stored() { return services.database().rows("select NAME from NOTES order by NAME").join(' '); }

    // Declared before ui, which is bound to a part of it: members are initialised in the order of
    // their declaration.
    TestServices services;
    UiDriver& ui = services.ui;
};

} // namespace quenley::test
