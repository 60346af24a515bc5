// The claims build reads the application's definition again before every view of a hit; the
// view still goes by the result of the hit's own fetch, not by that read in between. A text
// search sets its marks back to the build's own code.
#include <gtest/gtest.h>

#include <string>

#include "fgl/fgl_call.h"
#include "fgl/fgl_char.h"
#include "front/query_module.h"
#include "front/qzmain.h"
#include "pc/pc.h"
#include "program/qzglobal.h"
#include "sql/sql.h"
#include "unit/builds/build_test.h"

namespace {

constexpr char kClaimsArchive[] = "qz_claims_test_";

class ClaimsBuildTest : public BuildTest<kClaimsArchive> {
protected:
    void SetUp() override {
        BuildTest::SetUp();
        SignOn("QZC04");
        fgl_call_void(ApplicationDef);
        // CL-0001 and CL-0003, both text documents of sequence 1.
        fgl_char_assign(qz_query.where_clause, 200,
                        "(qzc04.field01 = \"CL-0001\" or qzc04.field01 = \"CL-0003\")");
        ASSERT_EQ(fgl_call<int32_t>(SelectHits), 1);
        ASSERT_EQ(qz_query.hit_count, 2);
        ASSERT_EQ(sql_open_cursor("dcurs"), 0);
    }
    void TearDown() override {
        sql_close_cursor("dcurs");
        sql_execute_text(
            " update app_def set overlay_file = \"C04\" where application = \"QZC04\"");
        BuildTest::TearDown();
    }
    static void SetOverlay(const char* file) {
        ASSERT_EQ(
            sql_execute_text(" update app_def set overlay_file = ? where application = \"QZC04\"",
                             {sql_in_char(file)}),
            0);
    }
};

TEST_F(ClaimsBuildTest, EveryViewReadsTheApplicationDefinitionAgain) {
    ASSERT_EQ(FetchQueryHit(1, {}), 0);
    EXPECT_EQ(qz_app.graphic_app, 0);
    SetOverlay("C02*");
    pc_key_push(0x011B);  // Esc leaves the text viewer
    fgl_call_void(ViewCurrentHit);
    EXPECT_FALSE(pc_key_waiting());
    EXPECT_EQ(Views(), 1);
    EXPECT_EQ(std::string(fgl_clipped(qz_app.overlay_name)), "C02.FOV");
    EXPECT_EQ(qz_app.graphic_app, 1);
    // The viewer opened the hit's container in its jukebox folder, completing its path.
    EXPECT_EQ(std::string(fgl_clipped(qz_doc.doc_path)), "J:\\ARCH0003.VOL\\CLAIMS\\C0401.ODT");

    // A hit of a type that no viewer shows is turned away before the definition is read.
    SetOverlay("C03");
    fgl_char_assign(qm.hit.od_doc_type, 2, "XX");
    fgl_call_void(ViewCurrentHit);
    EXPECT_EQ(Views(), 1);
    EXPECT_EQ(std::string(fgl_clipped(qz_app.overlay_name)), "C02.FOV");
}

TEST_F(ClaimsBuildTest, AHitWhoseFetchFoundNothingIsNotViewed) {
    // The record still holds hit 1, a text document; the fetch of hit 3 found no row.
    ASSERT_EQ(FetchQueryHit(1, {}), 0);
    ASSERT_EQ(FetchQueryHit(3, {}), SQL_NOTFOUND);
    pc_key_push(0x3920);  // the space bar for "The record was not found in database."
    fgl_call_void(ViewCurrentHit);
    EXPECT_FALSE(pc_key_waiting());
    EXPECT_EQ(Views(), 0);
    EXPECT_EQ(std::string(fgl_clipped(qz_doc.doc_path)), "");
}

TEST_F(ClaimsBuildTest, TextSearchMarksGoBackToTheBuildsOwnCode) {
    // Started for an image application, the build still writes its own code back.
    fgl_char_assign(qz_app.cur_application, 12, "QZIMG");
    EXPECT_EQ(CodesAfterTextSearch(), (std::vector<std::string>{"QZC04", "QZC04"}));
    EXPECT_FALSE(pc_key_waiting());
}

}  // namespace
