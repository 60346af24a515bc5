-- The archive database "tarvello" (the file tarvello.db).
--
-- Column types are the INFORMIX type names: CHAR(n), SMALLINT, INTEGER, SERIAL, DATE,
-- DECIMAL(p,s). The SQL client reads them back (PRAGMA table_info) to pad, cut and convert
-- values, so they must stay exactly in this form.
--
-- Values as stored:
--   CHAR     without trailing blanks (an all-blank value is the empty text, never NULL)
--   DATE     the day number, day 1 = 1900-01-01
--   DECIMAL  a number
--   SERIAL   an integer; an insert of 0 is given the next number by the client
--
-- The programs write only note_head, note_tail, audit_trail and their temporary hittable;
-- everything else is loaded by the set-up tools (here: the fixture builder).
-- The fixture builder runs the CREATE INDEX statements after its bulk load, so every index
-- is created here by a statement of its own.

-- Users who may sign on. status "A" = active, any other value refuses the sign-on.
CREATE TABLE users_def (
    user_seq      INTEGER  NOT NULL PRIMARY KEY,
    user_fname    CHAR(15) NOT NULL,
    user_lname    CHAR(25) NOT NULL,
    fullname      CHAR(25),
    status        CHAR(1)  NOT NULL
);

-- One row per user and application the user may use. application is matched with MATCHES
-- against the program's first argument; attribs holds attribute letters ("H" forces
-- masking on in the viewer).
CREATE TABLE user_app (
    user_seq      INTEGER  NOT NULL,
    application   CHAR(12) NOT NULL,
    app_seq       SMALLINT NOT NULL,
    attribs       CHAR(15),
    PRIMARY KEY (user_seq, application, app_seq)
);

-- One row: the audit level (0 none, 1 enter/exit, 2 all events, 3 all and a note on each
-- printed or faxed document) and the multi-user switch (1 = copy documents through the
-- local cache).
CREATE TABLE sys_def (
    audit_trail   SMALLINT,
    multiuser     SMALLINT
);

-- One row per application and sequence number. overlay_file is the overlay's base name
-- (at most 8 characters, a trailing "*" offers graphic overlays); compress "Y" or "y"
-- means the containers hold compressed pages.
CREATE TABLE app_def (
    application   CHAR(12) NOT NULL,
    seq_number    SMALLINT NOT NULL,
    overlay_file  CHAR(12),
    row_offset    SMALLINT,
    col_offset    SMALLINT,
    compress      CHAR(1),
    description   CHAR(50),
    PRIMARY KEY (application, seq_number)
);

-- Query field headings: "Line1|Line2", ":" shown as a blank; fld_number is the sort key.
CREATE TABLE field_def (
    application   CHAR(12) NOT NULL,
    seq_number    SMALLINT NOT NULL,
    field_heading CHAR(20),
    fld_number    SMALLINT NOT NULL
);
CREATE INDEX field_def_app ON field_def (application, seq_number, fld_number);

-- One row per optical disk; jukebox_id "N/A" = not in a jukebox.
CREATE TABLE od_catalog (
    od_label      CHAR(11) NOT NULL PRIMARY KEY,
    jukebox_id    CHAR(11) NOT NULL
);

-- One row per jukebox: the drive letter through which it shows its disks ("0" = none).
CREATE TABLE jukebox (
    id            CHAR(11) NOT NULL PRIMARY KEY,
    drive         CHAR(1)  NOT NULL
);

-- Printers. A name containing " /NF" gets no form feed after the last page; a name
-- containing "FAX" (any case) is audited as a fax. set_up_string uses the <Esc>/<nnn>
-- notation. p_command and driver_name are kept for the set-up utility.
CREATE TABLE print_def (
    print_name    CHAR(20) NOT NULL PRIMARY KEY,
    port          CHAR(20),
    p_command     CHAR(55),
    set_up_string CHAR(70),
    driver_name   CHAR(50),
    printlines    SMALLINT
);

-- The head of a document's notes. The insert is positional ("values ( 0 , ? , ? , ? )"),
-- so these four columns stay in this order. od_file holds the document path from its
-- ninth character on (the container name when od_dir has 6 characters).
CREATE TABLE note_head (
    note_seq      SERIAL   NOT NULL PRIMARY KEY,
    od_label      CHAR(11) NOT NULL,
    od_file       CHAR(11) NOT NULL,
    od_doc_offset SMALLINT NOT NULL
);
CREATE INDEX note_head_doc ON note_head (od_label, od_file, od_doc_offset);

-- The highest SERIAL number given in each table (by lower-case table name), kept by the
-- SQL client so that a number is never given twice, also after its row was deleted.
CREATE TABLE qz_serial (
    tabname       CHAR(18) NOT NULL PRIMARY KEY,
    last_serial   INTEGER  NOT NULL
);

-- The notes themselves: 10 lines of 50 characters without line ends; suppress "X" keeps a
-- note from being printed. Rows are addressed by rowid.
CREATE TABLE note_tail (
    note_seq      INTEGER   NOT NULL,
    user_id       INTEGER   NOT NULL,
    note_date     DATE      NOT NULL,
    note          CHAR(512),
    suppress      CHAR(1)
);
CREATE INDEX note_tail_seq ON note_tail (note_seq, note_date);

-- Audit records. The insert is positional with six values: these six columns, in this order.
CREATE TABLE audit_trail (
    user_seq          INTEGER,
    audit_date        CHAR(8),
    audit_time        CHAR(7),
    event_name        CHAR(12),
    audit_application CHAR(12),
    audit_text        CHAR(20)
);

-- The document tables, one per application. The column order is fixed: "select *" fills
-- the hit record by position. field01 onward are the application's index values;
-- od_label, od_dir, od_file and od_doc_offset name the document on its optical disk;
-- od_doc_type "QZ" is a text document, "G4" an image.
CREATE TABLE qzc04 (
    application   CHAR(12) NOT NULL,
    app_seq       SMALLINT NOT NULL,
    field01       CHAR(35),
    field02       CHAR(20),
    field03       DATE,
    od_label      CHAR(11) NOT NULL,
    od_dir        CHAR(8)  NOT NULL,
    od_file       CHAR(8)  NOT NULL,
    od_doc_offset SMALLINT NOT NULL,
    od_page_count SMALLINT NOT NULL,
    od_doc_type   CHAR(2)  NOT NULL,
    od_date       DATE
);

CREATE TABLE qzi01 (
    application   CHAR(12) NOT NULL,
    app_seq       SMALLINT NOT NULL,
    field01       DECIMAL(15,0),
    field02       CHAR(50),
    field03       CHAR(15),
    field04       DATE,
    od_label      CHAR(11) NOT NULL,
    od_dir        CHAR(8)  NOT NULL,
    od_file       CHAR(8)  NOT NULL,
    od_doc_offset SMALLINT NOT NULL,
    od_page_count SMALLINT NOT NULL,
    od_doc_type   CHAR(2)  NOT NULL,
    od_date       DATE
);

CREATE TABLE qzc01 (
    application   CHAR(12) NOT NULL,
    app_seq       SMALLINT NOT NULL,
    field01       CHAR(10),
    field02       CHAR(30),
    field03       CHAR(10),
    field04       DATE,
    field05       CHAR(20),
    od_label      CHAR(11) NOT NULL,
    od_dir        CHAR(8)  NOT NULL,
    od_file       CHAR(8)  NOT NULL,
    od_doc_offset SMALLINT NOT NULL,
    od_page_count SMALLINT NOT NULL,
    od_doc_type   CHAR(2)  NOT NULL,
    od_date       DATE
);

CREATE TABLE qzi16 (
    application   CHAR(12) NOT NULL,
    app_seq       SMALLINT NOT NULL,
    field01       DECIMAL(15,0),
    field02       CHAR(30),
    field03       DATE,
    field04       DATE,
    field05       DATE,
    od_label      CHAR(11) NOT NULL,
    od_dir        CHAR(8)  NOT NULL,
    od_file       CHAR(8)  NOT NULL,
    od_doc_offset SMALLINT NOT NULL,
    od_page_count SMALLINT NOT NULL,
    od_doc_type   CHAR(2)  NOT NULL,
    od_date       DATE
);

CREATE TABLE qzc99 (
    application   CHAR(12) NOT NULL,
    app_seq       SMALLINT NOT NULL,
    field01       CHAR(45),
    field02       CHAR(15),
    field03       DATE,
    od_label      CHAR(11) NOT NULL,
    od_dir        CHAR(8)  NOT NULL,
    od_file       CHAR(8)  NOT NULL,
    od_doc_offset SMALLINT NOT NULL,
    od_page_count SMALLINT NOT NULL,
    od_doc_type   CHAR(2)  NOT NULL,
    od_date       DATE
);

CREATE TABLE qzc02 (
    application   CHAR(12) NOT NULL,
    app_seq       SMALLINT NOT NULL,
    field01       CHAR(15),
    field02       CHAR(30),
    field03       CHAR(15),
    field04       DATE,
    od_label      CHAR(11) NOT NULL,
    od_dir        CHAR(8)  NOT NULL,
    od_file       CHAR(8)  NOT NULL,
    od_doc_offset SMALLINT NOT NULL,
    od_page_count SMALLINT NOT NULL,
    od_doc_type   CHAR(2)  NOT NULL,
    od_date       DATE
);

CREATE TABLE qzc03 (
    application   CHAR(12) NOT NULL,
    app_seq       SMALLINT NOT NULL,
    field01       CHAR(15),
    field02       DATE,
    field03       CHAR(30),
    field04       DECIMAL(15,2),
    od_label      CHAR(11) NOT NULL,
    od_dir        CHAR(8)  NOT NULL,
    od_file       CHAR(8)  NOT NULL,
    od_doc_offset SMALLINT NOT NULL,
    od_page_count SMALLINT NOT NULL,
    od_doc_type   CHAR(2)  NOT NULL,
    od_date       DATE
);

-- Search indexes. A query names any of the field columns, od_label and od_date, and all
-- builds but QZC99QBE restrict it to one sequence number, so each of those columns is
-- indexed behind app_seq; qzc99 is searched across sequence numbers and gets plain column
-- indexes. The document key index serves the batch run and the text search, which visit
-- documents in od_label, od_dir, od_file, od_doc_offset order.
CREATE INDEX qzc04_f01 ON qzc04 (app_seq, field01);
CREATE INDEX qzc04_f02 ON qzc04 (app_seq, field02);
CREATE INDEX qzc04_f03 ON qzc04 (app_seq, field03);
CREATE INDEX qzc04_label ON qzc04 (app_seq, od_label);
CREATE INDEX qzc04_date ON qzc04 (app_seq, od_date);
CREATE INDEX qzc04_doc ON qzc04 (od_label, od_dir, od_file, od_doc_offset);

CREATE INDEX qzi01_f01 ON qzi01 (app_seq, field01);
CREATE INDEX qzi01_f02 ON qzi01 (app_seq, field02);
CREATE INDEX qzi01_f03 ON qzi01 (app_seq, field03);
CREATE INDEX qzi01_f04 ON qzi01 (app_seq, field04);
CREATE INDEX qzi01_label ON qzi01 (app_seq, od_label);
CREATE INDEX qzi01_date ON qzi01 (app_seq, od_date);
CREATE INDEX qzi01_doc ON qzi01 (od_label, od_dir, od_file, od_doc_offset);

CREATE INDEX qzc01_f01 ON qzc01 (app_seq, field01);
CREATE INDEX qzc01_f02 ON qzc01 (app_seq, field02);
CREATE INDEX qzc01_f03 ON qzc01 (app_seq, field03);
CREATE INDEX qzc01_f04 ON qzc01 (app_seq, field04);
CREATE INDEX qzc01_f05 ON qzc01 (app_seq, field05);
CREATE INDEX qzc01_label ON qzc01 (app_seq, od_label);
CREATE INDEX qzc01_date ON qzc01 (app_seq, od_date);
CREATE INDEX qzc01_doc ON qzc01 (od_label, od_dir, od_file, od_doc_offset);

CREATE INDEX qzi16_f01 ON qzi16 (app_seq, field01);
CREATE INDEX qzi16_f02 ON qzi16 (app_seq, field02);
CREATE INDEX qzi16_f03 ON qzi16 (app_seq, field03);
CREATE INDEX qzi16_f04 ON qzi16 (app_seq, field04);
CREATE INDEX qzi16_f05 ON qzi16 (app_seq, field05);
CREATE INDEX qzi16_label ON qzi16 (app_seq, od_label);
CREATE INDEX qzi16_date ON qzi16 (app_seq, od_date);
CREATE INDEX qzi16_doc ON qzi16 (od_label, od_dir, od_file, od_doc_offset);

CREATE INDEX qzc99_f01 ON qzc99 (field01);
CREATE INDEX qzc99_f02 ON qzc99 (field02);
CREATE INDEX qzc99_f03 ON qzc99 (field03);
CREATE INDEX qzc99_label ON qzc99 (od_label);
CREATE INDEX qzc99_date ON qzc99 (od_date);
CREATE INDEX qzc99_doc ON qzc99 (od_label, od_dir, od_file, od_doc_offset);

CREATE INDEX qzc02_f01 ON qzc02 (app_seq, field01);
CREATE INDEX qzc02_f02 ON qzc02 (app_seq, field02);
CREATE INDEX qzc02_f03 ON qzc02 (app_seq, field03);
CREATE INDEX qzc02_f04 ON qzc02 (app_seq, field04);
CREATE INDEX qzc02_label ON qzc02 (app_seq, od_label);
CREATE INDEX qzc02_date ON qzc02 (app_seq, od_date);
CREATE INDEX qzc02_doc ON qzc02 (od_label, od_dir, od_file, od_doc_offset);

CREATE INDEX qzc03_f01 ON qzc03 (app_seq, field01);
CREATE INDEX qzc03_f02 ON qzc03 (app_seq, field02);
CREATE INDEX qzc03_f03 ON qzc03 (app_seq, field03);
CREATE INDEX qzc03_f04 ON qzc03 (app_seq, field04);
CREATE INDEX qzc03_label ON qzc03 (app_seq, od_label);
CREATE INDEX qzc03_date ON qzc03 (app_seq, od_date);
CREATE INDEX qzc03_doc ON qzc03 (od_label, od_dir, od_file, od_doc_offset);
