// The shipments build does not choose the viewer by the document type: every hit, whatever
// its type, is viewed with the text viewer, at once for a single hit as from the list. A text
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

constexpr char kShipmentsArchive[] = "qz_shipments_test_";

class ShipmentsBuildTest : public BuildTest<kShipmentsArchive> {
protected:
    void SetUp() override {
        BuildTest::SetUp();
        SignOn("QZC02");
    }
};

TEST_F(ShipmentsBuildTest, EveryTypeIsViewedAsText) {
    for (const char* type : {"QZ", "G4", "XX", ""}) {
        ASSERT_EQ(sql_execute_text(" delete from audit_trail"), 0);
        qm.hit = HitRecord{};
        fgl_char_assign(qm.hit.text[0], 15, "SH-0999");
        fgl_char_assign(qm.hit.od_label, 11, "ARCH0001VOL");
        fgl_char_assign(qm.hit.od_dir, 8, "SHIPMT");
        fgl_char_assign(qm.hit.od_file, 8, "C0201");
        fgl_char_assign(qm.hit.od_doc_type, 2, type);
        qm.last_fetch = 0;
        pc_key_push(0x011B);  // Esc leaves the text viewer
        fgl_call_void(ViewCurrentHit);
        EXPECT_FALSE(pc_key_waiting()) << type;
        EXPECT_EQ(Views("QZC02.001/SH-0999"), 1) << type;
        // The viewer opened the hit's container, completing its path.
        EXPECT_EQ(std::string(fgl_clipped(qz_doc.doc_path)), "D:\\SHIPMT\\C0201.ODT") << type;
    }
}

TEST_F(ShipmentsBuildTest, ASingleHitIsViewedAtOnceAndAMissingOneNotAtAll) {
    // SH-0203 is an image: the text viewer opens it all the same.
    fgl_char_assign(qz_query.where_clause, 200, "(qzc02.field01 = \"SH-0203\")");
    pc_key_push(0x011B);  // Esc leaves the text viewer
    EXPECT_EQ(fgl_call<int32_t>(SelectHits), 0);
    EXPECT_EQ(Views("QZC02.001/SH-0203"), 1);
    ASSERT_EQ(sql_execute_text(" drop table hittable"), 0);

    // A hit whose fetch found nothing is reported and not viewed.
    qm.last_fetch = SQL_NOTFOUND;
    pc_key_push(0x3920);
    fgl_call_void(ViewCurrentHit);
    EXPECT_FALSE(pc_key_waiting());
    EXPECT_EQ(Views("QZC02.001/SH-0203"), 1);
}

TEST_F(ShipmentsBuildTest, TextSearchMarksGoBackToTheBuildsOwnCode) {
    fgl_char_assign(qz_query.where_clause, 200, "(qzc02.field01 matches \"SH*\")");
    ASSERT_EQ(fgl_call<int32_t>(SelectHits), 1);
    EXPECT_EQ(CodesAfterTextSearch(), (std::vector<std::string>{"QZC02", "QZC02", "QZC02"}));
    EXPECT_FALSE(pc_key_waiting());
}

}  // namespace
