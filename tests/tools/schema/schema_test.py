"""Runs the schema tool on small sources of its own and looks at the database and the package that it makes."""

import os
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path
from xml.etree import ElementTree

TOOL = Path(__file__).resolve().parents[3] / "tools" / "schema"

# The least that the generated objects and rows rely on.
GROUND = """
create domain DOM_ID as bigint;
create domain DOM_USER as varchar(63);
create domain DOM_BOOLEAN as smallint default 0;
create exception ERRINCORRECTOPERATION 'IncorrectOperation';
create permission Lists (N, R, W);
create permission Open (R, W) desktop;
@macro plain(NAME)
@rights none @stamps none @log none
create table ${NAME}
@end
@plain(CORE_PARAMETERS) (PARAM_TYPE DOM_USER, PARAM_NAME DOM_USER, PARAM_CAPTION DOM_USER, PARAM_VALUE DOM_USER);
@plain(ACL) (ACL_SHIF DOM_USER, ACL_N DOM_ID, ACL_R DOM_ID, ACL_W DOM_ID, AVAILABLE_IN DOM_ID);
@plain(ACL_REL) (ACL_REL DOM_USER, REL_TYPE DOM_USER, ACL_SHIF DOM_USER, DEFAULT_SHIF DOM_USER, ACL_RW DOM_ID);
@plain(CORE_TABLE_GENERATORS) (TABLE_NAME DOM_USER, GENERATOR_NAME DOM_USER, FIELD_NAME DOM_USER,
    CATCH_UP_PERMISSION DOM_USER);
@plain(CORE_OFFLINE_TRIGGERS) (TRIGGER_NAME DOM_USER, TRIGGER_TYPE DOM_ID);
@plain(AUDIT_AUDITS) (AUDIT_ID DOM_ID primary key);
@rights none @stamps none @log none
create global temporary table GTT_WHOLE_AUDITS (AUDIT_ID DOM_ID primary key) on commit delete rows;
@rights none
create global temporary table GTT_RESTORED_STAMPS (TABLE_NAME DOM_USER not null primary key) on commit delete rows;
@rights none
create procedure LOG_CHANGE (T DOM_USER, O DOM_USER) returns (ID DOM_ID) as begin end
@rights none
create procedure LOG_KEY (ID DOM_ID, F DOM_USER, V DOM_USER) as begin end
@rights none
create procedure LOG_FIELD (ID DOM_ID, F DOM_USER, O DOM_USER, N DOM_USER) as begin end
"""


class SchemaTool(unittest.TestCase):
    def setUp(self):
        self.folder = Path(self.enterContext(tempfile.TemporaryDirectory()))
        self.sources = self.folder / "sources"
        self.sources.mkdir()
        (self.sources / "ground.sql").write_text(GROUND)

    def attempt(self, source):
        (self.sources / "area.sql").write_text(source)
        return subprocess.run([sys.executable, "-B", TOOL, self.sources, "1.2.3.4", self.folder,
                               self.folder / "test.fdb"],
                              capture_output=True, text=True)

    def build(self, source):
        result = self.attempt(source)
        self.assertEqual(result.returncode, 0, result.stderr)

    def sql(self, statements, user="SYSDBA"):
        """The words of the output."""
        result = subprocess.run(["isql-fb", "-quiet", "-bail", "-user", user, self.folder / "test.fdb"],
                                input=f"set heading off; {statements}; commit;", capture_output=True, text=True,
                                env=os.environ | {"FIREBIRD_LOCK": str(self.folder)})
        self.assertEqual(result.returncode, 0, result.stderr)
        return " ".join(result.stdout.split())

    def test_objects_may_come_in_any_order_and_run_with_their_own_privileges(self):
        self.build("""
            insert into LINES (HEAD_ID) values (1);
            @rights all
            create view VIEW_OUTER as select N from VIEW_INNER;
            @rights none
            create view VIEW_INNER as select N from COUNT_DOWN(2);
            @rights none
            create procedure COUNT_DOWN (FROM_N integer) returns (N integer) as
            begin
                N = case when FROM_N > 0 then FROM_N * LINE_COUNT() end; -- end; 'not the end
                suspend;
                if (FROM_N > 1) then for select N from GO_ON(:FROM_N - 1) into N do begin suspend; end
            end
            @rights none
            create procedure GO_ON (FROM_N integer) returns (N integer) as
            begin for select N from COUNT_DOWN(:FROM_N) into N do suspend; end
            @rights none
            create function LINE_COUNT returns integer as begin return (select count(*) from LINES); end
            @rights none @key
            create table LINES (LINE_ID DOM_ID, HEAD_ID DOM_ID references HEADS);
            @rights none @key
            create table HEADS (HEAD_ID DOM_ID, NAME varchar(20));
            insert into HEADS (NAME) values ('a; -- b');""")
        self.sql("grant select on VIEW_OUTER to ANNA")
        self.assertEqual(self.sql("select N from VIEW_OUTER", user="ANNA"), "2 1")
        self.assertEqual(self.sql("select NAME from HEADS"), "a; -- b")

    def test_a_joined_view_writes_its_table_with_key_defaults_and_stamps(self):
        self.build("""
            @rights none @key
            create table UNITS_WITH_A_VERY_LONG_NAME_31 (
                UNIT_ID DOM_ID, SHIF varchar(9), IS_USED DOM_BOOLEAN default 1, IS_KNOWN DOM_BOOLEAN default null,
                AUDIT_ID DOM_ID references AUDIT_AUDITS, SHOUTED computed by (upper(SHIF)));
            @rights Lists @writes UNITS_WITH_A_VERY_LONG_NAME_31
            create view VIEW_UNITS as
            select U.UNIT_ID, U.SHIF as CODE, U.IS_USED, U.IS_KNOWN, U.SHOUTED, A.AUDIT_ID as OTHER,
                U.CREATEDBY, U.MODIFIEDBY
            from UNITS_WITH_A_VERY_LONG_NAME_31 U left join AUDIT_AUDITS A on A.AUDIT_ID = U.AUDIT_ID;""")
        self.sql("grant all on VIEW_UNITS to ANNA")
        self.assertEqual(self.sql("""insert into VIEW_UNITS (UNIT_ID, CODE) values (0, 'kg') returning UNIT_ID, SHOUTED;
                                     insert into VIEW_UNITS (CODE) values ('m');
                                     update VIEW_UNITS set CODE = 'g', IS_USED = null where UNIT_ID = 1;
                                     delete from VIEW_UNITS where UNIT_ID = 2""", user="ANNA"), "1 KG")
        self.assertEqual(self.sql("select * from VIEW_UNITS"), "1 g 1 <null> G <null> ANNA ANNA")

    def test_generators_are_used_only_by_the_code_that_names_them(self):
        self.build("""
            @rights none @key
            create table UNITS (UNIT_ID DOM_ID, NAME varchar(9));
            @rights all
            create procedure ADD_UNIT (NAME varchar(9)) returns (UNIT_ID DOM_ID) as
            begin insert into UNITS (NAME) values (:NAME) returning UNIT_ID into :UNIT_ID; suspend; end
            @rights all @generators any
            create procedure DRAW (NAME varchar(31)) returns (KEY_VALUE DOM_ID) as
            begin
                execute statement 'select gen_id("' || NAME || '", 1) from RDB$DATABASE' with caller privileges
                    into :KEY_VALUE;
                suspend;
            end""")
        self.sql("grant execute on procedure ADD_UNIT to ANNA; grant execute on procedure DRAW to ANNA")
        self.assertEqual(self.sql("select UNIT_ID from ADD_UNIT('kg')", user="ANNA"), "1")
        self.assertEqual(self.sql("select KEY_VALUE from DRAW('GEN_UNITS_ID')", user="ANNA"), "2")
        refused = subprocess.run(["isql-fb", "-quiet", "-bail", "-user", "ANNA", self.folder / "test.fdb"],
                                 input="select gen_id(GEN_UNITS_ID, -2) from RDB$DATABASE;", capture_output=True,
                                 text=True, env=os.environ | {"FIREBIRD_LOCK": str(self.folder)})
        self.assertIn("no permission for USAGE access to GENERATOR GEN_UNITS_ID", refused.stderr)
        self.assertEqual(self.sql("select gen_id(GEN_UNITS_ID, 0) from RDB$DATABASE"), "2")
        self.assertIn("the form is: @generators any", self.attempt("""
            @rights all @generators some
            create procedure DRAWS_SOME returns (K DOM_ID) as begin suspend; end""").stderr)

    def test_a_generator_is_caught_up_past_a_tables_keys_by_who_may_write_the_table_not_its_twin(self):
        self.build("""
            @rights Lists @key @catch_up @twin
            create table ENTRIES (ENTRY_ID DOM_ID, NAME varchar(9));
            @rights Lists @key
            create table OTHERS (OTHER_ID DOM_ID);""")
        self.assertEqual(self.sql("""select TABLE_NAME, GENERATOR_NAME, coalesce(CATCH_UP_PERMISSION, '-')
                                     from CORE_TABLE_GENERATORS order by 1"""),
                         "AS_ENTRIES GEN_ENTRIES_ID - ENTRIES GEN_ENTRIES_ID Lists OTHERS GEN_OTHERS_ID -")
        # A key ahead of the generator is refused on a server only: a file of one's own keeps the keys it brings,
        # in the table and in its engagement's copy.
        self.assertEqual(self.sql("""insert into ENTRIES (ENTRY_ID, NAME) values (5, 'ahead');
                                     insert into ENTRIES (NAME) values ('drawn');
                                     insert into AUDIT_AUDITS values (7);
                                     insert into AS_ENTRIES (AUDIT_ID, ENTRY_ID, NAME) values (7, 9, 'copied');
                                     select ENTRY_ID, NAME, gen_id(GEN_ENTRIES_ID, 0) from ENTRIES order by 1"""),
                         "1 drawn 1 5 ahead 1")
        for source, message in (("@rights Lists read @key @catch_up", "its @rights name no code that writes it"),
                                ("@rights all @key @catch_up", "its @rights name no code that writes it"),
                                ("@rights Lists @catch_up", "@catch_up takes nothing, and stands beside @key"),
                                ("@rights Lists @key @catch_up Lists", "@catch_up takes nothing")):
            self.assertIn(message, self.attempt(source + "\ncreate table T (T_ID DOM_ID);").stderr, source)

    def test_a_table_whose_keys_are_drawn_ahead_takes_only_those_that_its_generator_handed_out(self):
        self.build("""
            @rights Lists @key @drawn_key
            create table CLIENTS (CLIENT_ID DOM_ID, NAME varchar(9));
            @rights Lists @key
            create table OTHERS (OTHER_ID DOM_ID);""")
        self.assertEqual(self.sql("""select trim(RDB$TRIGGER_NAME) from RDB$TRIGGERS
                                     where trim(RDB$TRIGGER_NAME) like '%DRAWN_KEY' order by 1"""),
                         "CLIENTS_DRAWN_KEY")
        self.assertEqual(self.sql("""select TABLE_NAME, coalesce(CATCH_UP_PERMISSION, '-') from CORE_TABLE_GENERATORS
                                     order by 1"""), "CLIENTS - OTHERS -")
        self.assertEqual(self.sql("""insert into CLIENTS (CLIENT_ID, NAME) values (5, 'own file');
                                     select CLIENT_ID, NAME from CLIENTS"""), "5 own file")
        for source in ("@rights Lists @drawn_key", "@rights Lists @key @drawn_key Lists",
                       "@rights Lists @key @drawn_key GEN_T_ID"):
            self.assertIn("@drawn_key takes nothing, and stands beside @key, or names the generator of a table without"
                          " it", self.attempt(source + "\ncreate table T (T_ID DOM_ID);").stderr, source)

    def test_a_table_that_draws_its_own_keys_names_the_generator_whose_keys_it_takes(self):
        # Its own trigger draws the keys, and 0 is a key of its own, which @key would draw anew.
        self.build("""
            create generator GEN_LISTS_ID;
            @rights Lists @drawn_key GEN_LISTS_ID
            create table PRICE_LISTS (LIST_ID DOM_ID primary key, NAME varchar(9));
            create trigger PRICE_LISTS_KEY for PRICE_LISTS before insert position 1 as begin
                if (new.LIST_ID is null) then new.LIST_ID = next value for GEN_LISTS_ID; end""")
        self.assertEqual(self.sql("""select trim(RDB$TRIGGER_NAME) from RDB$TRIGGERS
                                     where trim(RDB$TRIGGER_NAME) like '%DRAWN_KEY' order by 1"""),
                         "PRICE_LISTS_DRAWN_KEY")
        self.assertEqual(self.sql("""select count(*) from CORE_TABLE_GENERATORS"""), "0")
        self.assertEqual(self.sql("""insert into PRICE_LISTS (LIST_ID, NAME) values (0, 'default');
                                     insert into PRICE_LISTS (NAME) values ('drawn');
                                     insert into PRICE_LISTS (LIST_ID, NAME) values (5, 'own file');
                                     select LIST_ID, NAME from PRICE_LISTS order by 1"""),
                         "0 default 1 drawn 5 own file")

    def test_twins_keep_each_engagement_apart(self):
        self.build("""
            @rights none @key @twin
            create table STEPS (STEP_ID DOM_ID, NEXT_ID DOM_ID references STEPS on delete set null);
            @rights none @key @view @twin replacing STEP_ID
            create table SECTORS (
                SECTOR_ID DOM_ID, STEP_ID DOM_ID references STEPS, {audit: IS_ON DOM_BOOLEAN default 1,} CODE integer,
                unique (STEP_ID, CODE));
            @rights none @twin DROP_AS_STEP
            create procedure DROP_STEP (ID DOM_ID {audit: , AUDIT_ID DOM_ID}) as
            begin delete from STEPS where STEP_ID = :ID {audit: and AUDIT_ID = :AUDIT_ID}; end""")
        self.sql("""insert into AUDIT_AUDITS values (7); insert into AUDIT_AUDITS values (8);
                    insert into STEPS (NEXT_ID) values (null); insert into STEPS (NEXT_ID) values (1);
                    insert into AS_STEPS (STEP_ID, NEXT_ID, AUDIT_ID)
                        select STEP_ID, NEXT_ID, AUDIT_ID from STEPS, AUDIT_AUDITS order by STEP_ID;
                    insert into VIEW_SECTORS (STEP_ID, CODE) values (1, 5);
                    insert into VIEW_AS_SECTORS (AUDIT_ID, CODE) select AUDIT_ID, 5 from AUDIT_AUDITS;
                    execute procedure DROP_AS_STEP(1, 7)""")
        self.assertEqual(self.sql("select AUDIT_ID, STEP_ID, NEXT_ID from AS_STEPS order by 1, 2"),
                         "7 2 <null> 8 1 <null> 8 2 1")
        self.assertEqual(self.sql("""delete from AUDIT_AUDITS where AUDIT_ID = 8; select count(*) from AS_STEPS;
                                     select SECTOR_ID, IS_ON, AUDIT_ID from AS_SECTORS"""), "1 2 1 7")
        # The engagement leads the twins' keys and their references, so that one engagement's rows lie together.
        segments = """select trim(S.RDB$FIELD_NAME) from RDB$RELATION_CONSTRAINTS C
                      join RDB$INDEX_SEGMENTS S on S.RDB$INDEX_NAME = C.RDB$INDEX_NAME
                      where C.RDB$RELATION_NAME = '{}' and C.RDB$CONSTRAINT_TYPE = '{}'
                      order by C.RDB$CONSTRAINT_NAME, S.RDB$FIELD_POSITION"""
        self.assertEqual(self.sql(segments.format("AS_STEPS", "PRIMARY KEY")), "AUDIT_ID STEP_ID")
        self.assertEqual(self.sql(segments.format("AS_SECTORS", "UNIQUE")), "AUDIT_ID CODE")
        self.assertEqual(self.sql(segments.format("AS_STEPS", "FOREIGN KEY")), "AUDIT_ID NEXT_ID AUDIT_ID")

    def test_an_engagement_table_is_read_by_its_engagement_through_its_index(self):
        self.build("""
            @rights none @index (AUDIT_ID)
            create table WORK (ITEM_ID DOM_ID, AUDIT_ID DOM_ID, NOTE varchar(9), primary key (ITEM_ID, AUDIT_ID));""")
        self.assertIn("PLAN (WORK INDEX (IX_WORK_1))",
                      self.sql("set plan on; select count(*) from WORK where AUDIT_ID = 7"))

    def test_a_new_table_joins_the_change_log_and_the_offline_lists_by_itself(self):
        self.build("""
            @rights none @key
            create table NOTES (NOTE_ID DOM_ID, BODY varchar(20), AUDIT_ID DOM_ID references AUDIT_AUDITS);
            @rights none @key @log none @stamps none
            create table SCRATCH (SCRATCH_ID DOM_ID);
            @offline suspended
            create trigger NOTES_DERIVE for NOTES before insert position 20 as begin end""")
        self.assertEqual(self.sql("""select trim(RDB$TRIGGER_NAME), RDB$TRIGGER_INACTIVE from RDB$TRIGGERS
                                     where RDB$TRIGGER_NAME starting 'IBE$' order by 1"""),
                         "IBE$NOTES_AD 1 IBE$NOTES_AI 1 IBE$NOTES_AU 1")
        self.assertEqual(self.sql("select TABLE_NAME, GENERATOR_NAME, FIELD_NAME from CORE_TABLE_GENERATORS order by 1"),
                         "NOTES GEN_NOTES_ID NOTE_ID SCRATCH GEN_SCRATCH_ID SCRATCH_ID")
        self.assertEqual(self.sql("select TRIGGER_NAME, TRIGGER_TYPE from CORE_OFFLINE_TRIGGERS order by 1"),
                         "NOTES_BICL 1 NOTES_BUCL 1 NOTES_DERIVE 0")

    def test_the_package_and_the_database_agree_on_version_and_rights(self):
        self.build("""
            @rights Lists @view
            create table A (ID DOM_ID primary key);
            @rights Lists, all read
            create table B (ID DOM_ID);
            @rights Open read
            create view C as select ID from A;
            @rights all write
            create global temporary table D (ID DOM_ID) on commit preserve rows;
            @rights Lists
            create procedure READS as begin delete from D; end
            @rights Lists
            create procedure WRITES as begin execute procedure WRITES_FOR_READERS; end
            @rights Lists read
            create procedure WRITES_FOR_READERS as begin update A set ID = 1; end""")
        expected = {"A": "T Lists N 1", "VIEW_A": "V Lists N 1", "B": "T Lists R 1", "C": "V Open R 0", "D": "T - W 1",
                    "READS": "P Lists N 0", "WRITES": "P Lists N 1", "WRITES_FOR_READERS": "P Lists N 0",
                    "ACL": "T - N 0"}
        subprocess.run(["7zz", "x", "vupdate_database.7z"], cwd=self.folder, check=True, capture_output=True)
        rights = ElementTree.parse(self.folder / "ACLs" / "acl_0.xml")
        for name, row in expected.items():
            item = rights.find(f"ACLRel/Item[@RelName='{name}']").attrib
            writes = int(item["ACLRW"] == "True")
            self.assertEqual(f"{item['RelType']} {item['ACLShif'] or '-'} {item['DefaultACL']} {writes}", row)
            self.assertEqual(self.sql("select REL_TYPE, coalesce(ACL_SHIF, '-'), DEFAULT_SHIF, ACL_RW from ACL_REL"
                                      f" where ACL_REL = '{name}'"), row)
        self.assertEqual(self.sql("select * from ACL"), "Lists 1 1 1 3 Open 0 1 1 1")
        self.assertEqual(self.sql("select PARAM_VALUE from CORE_PARAMETERS where PARAM_NAME = 'DB_VERSION'"),
                         "1.2.3.4")
        # The day it was made stands as its last update until the program updates it.
        made = self.sql("select PARAM_VALUE from CORE_PARAMETERS where PARAM_NAME = 'DB_UPDATED'")
        self.assertEqual(made, time.strftime("%d.%m.%Y"))
        self.assertEqual(ElementTree.parse(self.folder / "database.xml").find("*/Version").get("MaxVersion"), "1.2.3.4")

    def test_errors_name_the_file_and_the_line(self):
        cases = [
            ("\ncreate table T (A integer);", 2, "T has no @rights"),
            ("@rights Nobody\ncreate table T (A integer);", 2, "no permission code 'Nobody'"),
            ("@rights none @kye\ncreate table T (A integer);", 2, "@kye"),
            ("@rights none\ncreate table T (\nA integer references NOWHERE);", 3, "no table NOWHERE"),
            ("@rights none\ncreate table T (A integer)\n@rights none\ncreate table U (A integer);", 3,
             "';' is expected"),
            ("@rights none\ncreate view ACL as select 1 as A from RDB$DATABASE;", 2, "defined at"),
            ("@rights none\ncreate table T (\nA integer,\n\nB varchar);", 5, "Token unknown"),
            ("@rights none\ncreate procedure P as\nbegin\n-- why\n\ndelete from ACL where\nMISSPELT = 1;\nend", 7,
             "MISSPELT"),
            ("@rights none\ncreate table T (\nA varchar(9) references AUDIT_AUDITS,\n"
             "B DOM_ID references AUDIT_AUDITS);", 3, "incompatible"),
            ("\n\ninsert into AUDIT_AUDITS\nvalues (null);", 3, "validation error"),
            ("@rights none\ncreate table T (\nITEM_ID DOM_ID primary key, AUDIT_ID DOM_ID, unique (ITEM_ID, AUDIT_ID));",
             2, "T holds an engagement's rows, but no key or index of it leads with AUDIT_ID"),
            ("@rights none @index (AUDIT_ID)\ncreate table T (\nAUDIT_ID DOM_ID references AUDIT_AUDITS);", 2,
             "T has an index on (AUDIT_ID) already"),
            ("@rights none @index (A, B)\ncreate table T (\nA DOM_ID, B DOM_ID, primary key (A, B));", 2,
             "T has an index on (A, B) already"),
            ("@rights none @index (A)\ncreate table T (\nA DOM_ID, B DOM_ID, primary key (A, B));", 2,
             "T has an index on (A) already"),
            ("@rights none @index (A, C)\ncreate table T (\nA DOM_ID);", 2, "T has no column C to index"),
            ("@rights none\ncreate table T (ITEM_ID DOM_ID, AUDIT_ID DOM_ID, primary key (AUDIT_ID, ITEM_ID));\n"
             "@rights none\ncreate table U (ITEM_ID DOM_ID, AUDIT_ID DOM_ID primary key,\n"
             "foreign key (ITEM_ID, AUDIT_ID) references T);", 5,
             "U refers to T by (ITEM_ID, AUDIT_ID), but its key is (AUDIT_ID, ITEM_ID)"),
            ("@rights none @index (AUDIT_ID, CODE)\ncreate table AD_A_LONG_TABLE_NAME_ABOUT_WORK (\n"
             "AUDIT_ID DOM_ID, CODE varchar(4000));", 2, "AD_A_LONG_TABLE_NAME_ABOUT_WORK: CREATE INDEX"),
        ]
        for source, line, message in cases:
            with self.subTest(source):
                result = self.attempt(source)
                self.assertNotEqual(result.returncode, 0)
                self.assertRegex(result.stderr, rf"area\.sql:{line}\b")
                self.assertIn(message, result.stderr)
                self.assertFalse((self.folder / "test.fdb").exists())


if __name__ == "__main__":
    unittest.main()
