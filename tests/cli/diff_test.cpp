// pagerctl diff: the shown values and the bytes in which two table files differ.
#include "cli_fixture.h"
#include "json_reader.h"

namespace pagerprog::test {
namespace {

using DiffTest = CliTest;

// Two tables made from the same fresh image, with the same range and multiplier, give exit 0, one
// line of text, and JSON with both lists empty.
TEST_F(DiffTest, EqualFiles) {
    make_table("a.tbl");
    make_table("b.tbl");
    const PagerctlRun r = run({"diff", "a.tbl", "b.tbl"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "The files are equal.\n");
    const PagerctlRun j = run({"diff", "a.tbl", "b.tbl", "--json"});
    EXPECT_EQ(j.status, 0);
    const auto json = read_json(j.out);
    ASSERT_TRUE(json) << j.out;
    EXPECT_EQ(json->at("equal"), true);
    EXPECT_EQ(json->at("controls"), Json::array());
    EXPECT_EQ(json->at("bytes"), Json::array());
}

TEST_F(DiffTest, DifferingControlsWithBothValuesThenTheBytes) {
    PagerImage other = fresh_image();
    // 1000 is 0x0003E8. Byte 12 keeps only its top bit and gets 0x00 below it, byte 13 becomes
    // 0x03 and byte 14 becomes 0xE8.
    set_capcode_bytes(other, 1, 1000);  // 2nd capcode
    other[0x0C] |= 0x80;                // and its enable box
    make_table("a.tbl");
    make_table("b.tbl", other);

    const PagerctlRun r = run({"diff", "a.tbl", "b.tbl"});
    // Status 1 tells that the files differ; it is not an error.
    EXPECT_EQ(r.status, 1) << r.err;
    // Before the change, bytes 12 to 14 are 0x12, 0xD6 and 0x87. The low five bits of 0x12 and the
    // next two bytes give 0x12D687, which is 1234567. Capcodes are shown with seven digits, so
    // 1000 reads 0001000.
    EXPECT_NE(r.out.find("txtAddr(1)  \"1234567\" -> \"0001000\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("chkCtl(11)  false     -> true"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("12 (image byte 0x0C): 12 -> 80"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("13 (image byte 0x0D): D6 -> 03"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("14 (image byte 0x0E): 87 -> E8"), std::string::npos) << r.out;
    // The controls are listed before the bytes.
    EXPECT_LT(r.out.find("Controls that differ"), r.out.find("Bytes that differ"));

    const PagerctlRun j = run({"diff", "a.tbl", "b.tbl", "--json"});
    EXPECT_EQ(j.status, 1);
    const auto json = read_json(j.out);
    ASSERT_TRUE(json) << j.out;
    EXPECT_EQ(json->at("equal"), false);
    const Json& controls = json->at("controls");
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(controls[0].at("name"), "txtAddr(1)");
    EXPECT_EQ(controls[0].at("a"), "1234567");
    EXPECT_EQ(controls[0].at("b"), "0001000");
    EXPECT_EQ(controls[1].at("name"), "chkCtl(11)");
    EXPECT_EQ(controls[1].at("a"), false);
    EXPECT_EQ(controls[1].at("b"), true);
    const Json& bytes = json->at("bytes");
    ASSERT_EQ(bytes.size(), 3u);
    // In JSON, offsets and byte values are plain decimal numbers, while the text shows bytes in
    // hex.
    EXPECT_EQ(bytes[0].at("offset"), 12);
    EXPECT_EQ(bytes[0].at("a"), 0x12);
    EXPECT_EQ(bytes[0].at("b"), 0x80);
}

// The JSON's layout, byte for byte: one member a line, each difference on a line of its own.
TEST_F(DiffTest, JsonLayout) {
    PagerImage other = fresh_image();
    set_capcode_bytes(other, 1, 1000);
    other[0x0C] |= 0x80;
    make_table("a.tbl");
    make_table("b.tbl", other);
    // c.tbl matches a.tbl, for the layout of an equal pair.
    make_table("c.tbl");
    EXPECT_EQ(run({"diff", "a.tbl", "b.tbl", "--json"}).out,
              "{\n"
              "  \"equal\": false,\n"
              "  \"controls\": [\n"
              "    {\"name\": \"txtAddr(1)\", \"a\": \"1234567\", \"b\": \"0001000\"},\n"
              "    {\"name\": \"chkCtl(11)\", \"a\": false, \"b\": true}\n"
              "  ],\n"
              "  \"bytes\": [\n"
              "    {\"offset\": 12, \"a\": 18, \"b\": 128},\n"
              "    {\"offset\": 13, \"a\": 214, \"b\": 3},\n"
              "    {\"offset\": 14, \"a\": 135, \"b\": 232}\n"
              "  ]\n"
              "}\n");
    EXPECT_EQ(run({"diff", "a.tbl", "c.tbl", "--json"}).out,
              "{\n  \"equal\": true,\n  \"controls\": [],\n  \"bytes\": []\n}\n");
}

// Offsets 76 and 77 are not shown by the window, but the files still differ.
TEST_F(DiffTest, RangeByteAloneMakesTheFilesDiffer) {
    // The files differ only in range position, 3 against 0. The multiplier is 2 in both, and the
    // image is the same.
    make_table("a.tbl", fresh_image(), 3, 2);
    make_table("b.tbl", fresh_image(), 0, 2);
    const PagerctlRun r = run({"diff", "a.tbl", "b.tbl"});
    EXPECT_EQ(r.status, 1);
    // No control shows those bytes, so the control list is left out and the byte is named by its
    // meaning.
    EXPECT_EQ(r.out.find("Controls that differ"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("76 (range position): 03 -> 00"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace pagerprog::test
