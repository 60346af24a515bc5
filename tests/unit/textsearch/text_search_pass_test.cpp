// The text search over the hits, from F6 in the hit list to the query list back again, with
// the viewer's search in one document replaced by a table of answers per document: the
// order the documents are searched in, the skip of a disk, the stop, the "HIT" marks and
// their reset, the batch marks kept, and the query list given back as it was.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "front/batch_flags.h"
#include "front/batch_marks.h"
#include "front/hit_list.h"
#include "front/text_search.h"
#include "unit/hitlist/hit_list_fixture.h"
#include "viewer/hit_text_search.h"

namespace {

constexpr uint16_t kF6 = 0x4000, kEnter = 0x1C0D, kEsc = 0x011B, kSpace = 0x3920, kDown = 0x5000,
                   kB = 0x3042;

// The viewer's side of the search, as the front end sees it: one answer per document.
struct FakeViewer {
    std::map<std::string, int16_t> answers;  // "field01/offset" -> search_result
    std::vector<std::string> searched;
    std::vector<int32_t> hit_rows_seen;  // rows marked "HIT" when each search began
    int passes = 0;
    int16_t all = 0;                  // the answer for documents not in the table
    QzQueryGlobals list_at_search{};  // the query list's state at the first search
};
FakeViewer fake;

int32_t CountRows(const char* where) {
    int32_t n = -1;
    EXPECT_EQ(sql_select_into(std::string(" select count ( * ) from hittable where ") + where, {},
                              {sql_integer(&n)}),
              0);
    return n;
}

}  // namespace

int SearchDocumentText(int) {
    EXPECT_EQ(qz_exchange.search_result, 0);
    std::string doc =
        std::to_string(qm.hit.number[0].units) + "/" + std::to_string(qz_doc.doc_offset);
    if (fake.searched.empty()) fake.list_at_search = qz_query;
    fake.searched.push_back(doc);
    if (fake.all == 0) fake.hit_rows_seen.push_back(CountRows("application = \"HIT\""));
    auto it = fake.answers.find(doc);
    qz_exchange.search_result = it != fake.answers.end() ? it->second : fake.all;
    return 0;
}

void StartTextSearchPass() { ++fake.passes; }

namespace {

class TextSearchPassTest : public HitListTest {
protected:
    void SetUp() override {
        HitListTest::SetUp();
        fake = FakeViewer{};
        fgl_call_void(LoadFieldHeadings);
    }
    static void Type(const std::string& text) {
        for (char c : text) pc_key_push(uint16_t(uint8_t(c)));
    }
    // F6 with the text, then `after` (the keys of the search and its result), then Esc in
    // the query list.
    void RunSearch(const char* where, const std::vector<uint16_t>& before, const std::string& text,
                   const std::vector<uint16_t>& after) {
        fgl_char_assign(qz_query.where_clause, 200, where);
        ASSERT_EQ(fgl_call<int32_t>(SelectHits), 1) << where;
        for (uint16_t k : before) pc_key_push(k);
        pc_key_push(kF6);
        Type(text);
        pc_key_push(kEnter);
        for (uint16_t k : after) pc_key_push(k);
        pc_key_push(kEsc);
        fgl_call_void(HitList);
        EXPECT_FALSE(pc_key_waiting()) << "keys left over";
    }
};

// Hits 1001 to 1009 in disk order: ARCH0001VOL by directory and file, then ARCH0003VOL,
// ARCH0009VOL and ARCH2, whatever the list's own order (by invoice number).
const std::vector<std::string> kDiskOrder = {"1006/1", "1005/1", "1002/1", "1003/3", "1004/23",
                                             "1001/1", "1001/4", "1009/1", "1008/1", "1007/1"};

TEST_F(TextSearchPassTest, DocumentsAreSearchedDiskByDiskUntilSkippedOrStopped) {
    struct Case {
        const char* what;
        std::map<std::string, int16_t> answers;
        std::vector<uint16_t> keys;  // answers to the closing prompts
        std::vector<std::string> searched;
    } cases[] = {
        {"nothing found", {}, {kSpace}, kDiskOrder},
        {"skip at the first document of a disk",
         {{"1006/1", 26}},
         {kSpace},
         {"1006/1", "1009/1", "1008/1", "1007/1"}},
        {"skip at the last document of a disk", {{"1001/4", 26}}, {kSpace}, kDiskOrder},
        {"skip, then a document of the next disk goes on",
         {{"1003/3", 26}, {"1008/1", 0}},
         {kSpace},
         {"1006/1", "1005/1", "1002/1", "1003/3", "1009/1", "1008/1", "1007/1"}},
        {"stop", {{"1003/3", 27}}, {kSpace, kSpace}, {"1006/1", "1005/1", "1002/1", "1003/3"}},
    };
    for (const Case& c : cases) {
        sql_execute_text(" drop table hittable");
        fake = FakeViewer{};
        fake.answers = c.answers;
        RunSearch("(qzi01.field01 between 1001 and 1009)", {}, "TOTAL", c.keys);
        EXPECT_EQ(fake.searched, c.searched) << c.what;
        EXPECT_EQ(fake.passes, 1) << c.what;
        EXPECT_EQ(CountRows("application = \"HIT\""), 0) << c.what;
        EXPECT_EQ(text_search.found_count, 0) << c.what;
    }
}

TEST_F(TextSearchPassTest, FoundRowsCarryHitUntilTheListEndsAndBatchMarksStay) {
    // Hits 1 (1001/4), 3 (1002) and 5 (1004) of the list are marked; 1001/1, 1002 and 1005
    // hold the text.
    fake.answers = {{"1001/1", 1}, {"1002/1", 1}, {"1005/1", 1}};
    fgl_char_assign(qz_query.where_clause, 200, "(qzi01.field01 between 1001 and 1009)");
    ASSERT_EQ(fgl_call<int32_t>(SelectHits), 1);
    const std::vector<uint16_t> marks = {kB, kDown, kB, kDown, kB};
    for (uint16_t k : marks) pc_key_push(k);
    pc_key_push(kF6);
    Type("TOTAL");
    pc_key_push(kEnter);
    pc_key_push(kDown);  // in the list of the three found
    pc_key_push(kEsc);
    pc_key_push(kEsc);
    fgl_call_void(HitList);
    EXPECT_FALSE(pc_key_waiting());
    // Each search saw the documents found before it marked, and nothing else.
    EXPECT_EQ(fake.hit_rows_seen, (std::vector<int32_t>{0, 0, 1, 2, 2, 2, 3, 3, 3, 3}));
    EXPECT_EQ(text_search.found_count, 3);
    EXPECT_EQ(CountRows("application = \"HIT\""), 0);
    // The marked rows are the batch run's selection again, the found ones among them too.
    ASSERT_EQ(sql_declare_cursor("marked",
                                 " select field01 , od_doc_offset from hittable where"
                                 " application = \"BATCH\" order by field01 , od_doc_offset",
                                 false),
              0);
    ASSERT_EQ(sql_open_cursor("marked"), 0);
    std::vector<std::string> marked;
    sql_decimal number;
    int16_t offset = 0;
    while (sql_fetch_next("marked", {sql_dec(&number), sql_smallint(&offset)}) == 0)
        marked.push_back(std::to_string(number.units) + "/" + std::to_string(offset));
    EXPECT_EQ(marked, (std::vector<std::string>{"1001/4", "1002/1", "1004/23"}));
    EXPECT_EQ(CountRows("application = \"QZI01\""), qz_query.hit_count - 3);
}

TEST_F(TextSearchPassTest, TheQueryListComesBackAsItWas) {
    // Every hit is found, so the list of the found holds the same hits in another order
    // (field01 alone) and without the batch mark of the first one.
    fake.all = 1;
    fgl_char_assign(qz_query.where_clause, 200, "(qzi01.field01 >= 1001)");
    ASSERT_EQ(fgl_call<int32_t>(SelectHits), 1);
    const std::vector<uint16_t> keys = {kB,  0x4F00, 0x4800, kF6,   'T',    'O',  'T', 'A',
                                        'L', kEnter, kDown,  kDown, 0x4F00, kEsc, kEsc};
    for (uint16_t k : keys) pc_key_push(k);  // B, End, Up, F6 ... End, Esc in the found list
    fgl_call_void(HitList);
    EXPECT_FALSE(pc_key_waiting());
    EXPECT_EQ(text_search.found_count, 14);
    const QzQueryGlobals& before = fake.list_at_search;
    EXPECT_EQ(before.cur_hit, 13);
    EXPECT_EQ(qz_query.hit_count, 14);
    EXPECT_EQ(qz_query.cur_hit, before.cur_hit);
    EXPECT_EQ(qz_query.cursor_row, before.cursor_row);
    EXPECT_EQ(qz_query.rows_shown, before.rows_shown);
    EXPECT_EQ(qz_query.list_mode, 1);
    for (int slot = 0; slot < 16; ++slot)
        EXPECT_STREQ(qz_query.hit_rows[slot], before.hit_rows[slot]) << "slot " << slot + 1;
    EXPECT_EQ(qz_query.hit_rows[0][0], 'B');
}

}  // namespace

namespace {

TEST_F(TextSearchPassTest, MoreFoundDocumentsThanASmallintHolds) {
    fake.all = 1;
    fgl_char_assign(qz_query.where_clause, 200, "(qzi01.field01 = 1001)");
    ASSERT_EQ(fgl_call<int32_t>(SelectHits), 1);
    for (int i = 0; i < 14; ++i)
        ASSERT_EQ(sql_execute_text(" insert into hittable select * from hittable"), 0);
    qz_query.hit_count = CountRows("1 = 1");
    ASSERT_EQ(qz_query.hit_count, 32768);
    for (uint16_t k : {kF6, uint16_t('A'), kEnter, kEsc, kEsc}) pc_key_push(k);
    fgl_call_void(HitList);
    EXPECT_FALSE(pc_key_waiting()) << "the list of the found did not come up";
    EXPECT_EQ(text_search.found_count, 32768);
    EXPECT_EQ(CountRows("application = \"HIT\""), 0);
}

}  // namespace
