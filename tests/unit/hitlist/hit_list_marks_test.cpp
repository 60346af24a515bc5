// Batch marks: the flag store and hittable's application column after single marks and
// after marking or clearing all hits, and the two kept in step when the store fails.
#include <set>
#include <vector>

#include "front/batch_marks.h"
#include "front/hit_list.h"
#include "hit_list_fixture.h"

namespace {

constexpr uint16_t kSpaceKey = 0x3920, kBKey = 0x3042, kLowerBKey = 0x3062, kF5Key = 0x3F00,
                   kEscKey = 0x011B;

class BatchMarkTest : public HitListTest {
protected:
    // The application column of the row behind hit number `hit` of the list.
    std::string TableMark(int32_t hit) {
        EXPECT_EQ(FetchQueryHit(hit, {}), 0) << hit;
        char app[13] = "";
        EXPECT_EQ(sql_select_into(" select application from hittable where hittable . rowid = ?",
                                  {sql_in_integer(qm.hit_rowid)}, {sql_char(app, 12)}),
                  0);
        return std::string(fgl_clipped(app));
    }
    // Every hit: the store and the table agree with the expected marks.
    void ExpectMarks(const std::set<int32_t>& marked, const std::string& step) {
        for (int32_t i = 1; i <= qz_query.hit_count; ++i) {
            bool on = marked.count(i) != 0;
            EXPECT_EQ(BatchFlagGet(i), on ? 'B' : ' ') << step << ", hit " << i;
            EXPECT_EQ(TableMark(i), on ? "BATCH" : "QZI01") << step << ", hit " << i;
        }
    }
};

TEST_F(BatchMarkTest, StoreAndTableCarryTheSameMarks) {
    Search("(qzi01.field01 >= 1001)");
    ASSERT_EQ(qz_query.hit_count, 14);
    ASSERT_TRUE(BatchFlagsCreate(qz_query.hit_count));
    struct Step {
        const char* what;
        bool all;
        const char* flag;
        int32_t hit;
        std::set<int32_t> marked;
    } steps[] = {
        {"B on the first hit", false, "B", 1, {1}},
        {"B on the last hit", false, "B", 14, {1, 14}},
        {"B in the middle", false, "B", 7, {1, 7, 14}},
        {"space on a marked hit", false, " ", 7, {1, 14}},
        {"space on an unmarked hit", false, " ", 3, {1, 14}},
        {"mark all", true, "B", 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {"space after mark all", false, " ", 2, {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {"clear all", true, " ", 0, {}},
        {"B after clear all", false, "B", 5, {5}},
    };
    for (const Step& s : steps) {
        if (s.all)
            fgl_call_void(MarkAllBatch, s.flag);
        else
            fgl_call_void(SetBatchMark, s.flag, s.hit);
        ExpectMarks(s.marked, s.what);
    }
    // The batch run's own selection finds exactly the marked row.
    int32_t n = -1;
    ASSERT_EQ(sql_select_into(" select count ( * ) from hittable where hittable . application"
                              " matches \"BATCH\"",
                              {}, {sql_integer(&n)}),
              0);
    EXPECT_EQ(n, 1);
}

TEST_F(BatchMarkTest, AStoreThatFailsLeavesTheTableAsTheRowsShowIt) {
    Search("(qzi01.field01 >= 1001)");
    batch_flags.block_limit = 1;  // every store goes to a file
    ASSERT_TRUE(BatchFlagsCreate(qz_query.hit_count));
    ASSERT_EQ(batch_flags.kind, BatchStoreKind::file);
    // The store's stream can no longer be written.
    std::fclose(batch_flags.batch_flags_file);
    batch_flags.batch_flags_file = dos_fopen(batch_flags.batch_flags_path.c_str(), "rb");
    ASSERT_NE(batch_flags.batch_flags_file, nullptr);

    pc_key_push(kSpaceKey);
    fgl_call_void(SetBatchMark, "B", 3);
    EXPECT_FALSE(pc_key_waiting()) << "the failure was not reported";
    // Marking all reports the failing store once, not once per hit.
    pc_key_push(kSpaceKey);
    pc_key_push(kSpaceKey);
    fgl_call_void(MarkAllBatch, "B");
    EXPECT_TRUE(pc_key_waiting()) << "the failure was reported more than once";
    for (int32_t i = 1; i <= qz_query.hit_count; ++i) EXPECT_EQ(TableMark(i), "QZI01") << i;
}

TEST_F(BatchMarkTest, ArgumentCountsAndHitsOutsideTheList) {
    Search("(qzi01.field01 = 1001)");
    ASSERT_TRUE(BatchFlagsCreate(3));  // one flag more than the list has hits
    // Hit 3 has a flag but no row: the row fetched before must not take its mark.
    fgl_call_void(SetBatchMark, "B", 1);
    fgl_call_void(SetBatchMark, " ", 1);
    fgl_call_void(SetBatchMark, "B", 3);
    EXPECT_EQ(TableMark(1), "QZI01");
    EXPECT_EQ(TableMark(2), "QZI01");
    // The fatal-error exit closes the database, so the counts come last.
    struct Case {
        const char* what;
        fgl_function fn;
        int nargs;
    } bad[] = {{"SetBatchMark", SetBatchMark, 1},
               {"SetBatchMark", SetBatchMark, 3},
               {"MarkAllBatch", MarkAllBatch, 0},
               {"MarkAllBatch", MarkAllBatch, 2}};
    for (const Case& c : bad) ExpectArgCountError(c.what, c.fn, c.nargs);
}

TEST_F(BatchMarkTest, MarkKeysOfTheHitListReachTheTable) {
    // Each list starts on hit 1 with the direction down; F5 shows the first page again.
    struct Case {
        const char* keys;
        std::vector<uint16_t> script;
        std::set<int32_t> marked;
    } cases[] = {
        {"B b", {kBKey, kLowerBKey}, {1, 2}},
        {"F5 first", {kF5Key}, {}},
        {"B F5", {kBKey, kF5Key}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {"B F5 space", {kBKey, kF5Key, kSpaceKey}, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {"B space F5", {kBKey, kSpaceKey, kF5Key}, {}},
    };
    fgl_call_void(LoadFieldHeadings);
    for (const Case& c : cases) {
        sql_execute_text(" drop table hittable");
        Search("(qzi01.field01 >= 1001)");
        for (uint16_t k : c.script) pc_key_push(k);
        pc_key_push(kEscKey);
        fgl_call_void(HitList);
        // The list has freed its store and closed its cursor; the table keeps the marks for
        // the batch run.
        ASSERT_EQ(sql_open_cursor("dcurs"), 0);
        for (int32_t i = 1; i <= qz_query.hit_count; ++i)
            EXPECT_EQ(TableMark(i), c.marked.count(i) ? "BATCH" : "QZI01")
                << c.keys << ", hit " << i;
    }
}

}  // namespace
