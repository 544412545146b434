// pagerctl set: edits as a person makes them in the window, then a safe save.
#include "cli_fixture.h"
#include "json_reader.h"

namespace pagerprog::test {
namespace {

// Runs pagerctl set on tables made by the fixture and reads the results back through the file
// bytes and show --json.
class SetTest : public CliTest {
  protected:
    // The controls `show --json` reports for `file`.
    Json controls_of(const std::string& file) {
        // The status is checked with EXPECT, so a failed show still returns an empty Json when
        // there is no controls object to give.
        const PagerctlRun r = run({"show", file, "--json"});
        EXPECT_EQ(r.status, 0) << r.err;
        const auto json = read_json(r.out);
        if (!json || !json->contains("controls"))
            return {};
        return json->at("controls");
    }
};

TEST_F(SetTest, EditsAreMadeInOrderAndSaved) {
    make_table("a.tbl");
    // All edits go in one call and are applied in the order given; cboDefault comes before txtFreq
    // so that 45401000 is checked in the 400-499MHz range.
    const PagerctlRun r =
        run({"set", "a.tbl", "txtAddr(0)=1234", "chkCtl(11)=true", "cboBaud=512 bps",
             "txtLogo=12-u", "txtPass=42", "txtLock1=12", "txtControl(0)=1f",
             "cboDefault=400-499MHz", "txtFreq=45401000", "cboAlertLength=32 sec"});
    ASSERT_EQ(r.status, 0) << r.err;
    // A successful set prints nothing.
    EXPECT_TRUE(r.err.empty()) << r.err;
    const PagerImage image = image_of(path("a.tbl"));
    ASSERT_EQ(bytes_of(path("a.tbl")).size(), 78u);
    // The values the boxes' encoders store.
    EXPECT_EQ(capcode_of(image, 0), 1234u);
    EXPECT_EQ(image[0x08] & 0x80, 0x80);  // its enable bit kept
    EXPECT_EQ(image[0x0C] & 0x80, 0x80);
    // Bits 4 and 5 of 0x1F hold 2 after picking 512 bps.
    EXPECT_EQ((image[0x1F] >> 4) & 3, 2);
    EXPECT_EQ(image[0x2A], 0x12);
    EXPECT_EQ(image[0x2B], 0xDB);
    // The password is kept as one digit per byte in 0x04 to 0x07, so 42 reads 0, 0, 4, 2.
    EXPECT_EQ(image[0x04] * 1000 + image[0x05] * 100 + image[0x06] * 10 + image[0x07], 42);
    EXPECT_EQ(image[0x18], 0x12);
    EXPECT_EQ(image[0x19], 0xAA);
    EXPECT_EQ(image[0x26], 0x1F);
    EXPECT_EQ(image[0x4A], 32);
    EXPECT_EQ(image[0x30], 4);
    EXPECT_EQ(image[0x37], 10);  // 45401000 takes a 10 kHz step in 400-499MHz
    // The range position and multiplier of the window at the save.
    EXPECT_EQ(bytes_of(path("a.tbl"))[76], 1);
    EXPECT_EQ(bytes_of(path("a.tbl"))[77], 3);
    const Json controls = controls_of("a.tbl");
    // show formats stored values: the capcode padded to seven digits, the logo in upper case, the
    // password padded to four digits, and the baud entry with its leading blank.
    EXPECT_EQ(controls.at("txtAddr(0)"), "0001234");
    EXPECT_EQ(controls.at("txtLogo"), "12-U");
    EXPECT_EQ(controls.at("txtPass"), "0042");
    EXPECT_EQ(controls.at("txtFreq"), "45401000");
    EXPECT_EQ(controls.at("cboBaud"), " 512 bps");
}

TEST_F(SetTest, EmptyingBoxes) {
    make_table("a.tbl");
    const PagerctlRun r = run({"set", "a.tbl", "txtLogo=", "txtLock1=", "txtAddr(1)="});
    ASSERT_EQ(r.status, 0) << r.err;
    const PagerImage image = image_of(path("a.tbl"));
    for (int i = 0x2A; i <= 0x2F; ++i)
        EXPECT_EQ(image[static_cast<std::size_t>(i)], 0xCC) << i;  // an all-space logo
    // An empty lock box stores 0xAA at 0x18, the same byte that filled 0x19 after txtLock1=12 in
    // the first test.
    EXPECT_EQ(image[0x18], 0xAA);
    EXPECT_EQ(capcode_of(image, 1),
              capcode_of(fresh_image(), 1));  // an empty capcode stores nothing
}

// The window's warnings: printed with their exact texts, nothing saved, status 1.
TEST_F(SetTest, WarningsOfTheWindowRefuseTheEditAndSaveNothing) {
    const struct {
        std::vector<std::string> edits;
        std::string warning;
    } cases[] = {
        {{"txtAddr(0)=2097152"}, "Please insert a number between 9 to 2097151"},
        {{"txtAddr(2)=12a"}, "Please insert a numeric!"},
        {{"txtFreq=17500001"}, "Frequency setting error(13700000 < = Frequency < =17500000 )"},
        {{"txtFreq=15300250"}, "Channel Spacing Error!"},
        {{"txtFreq=15a"}, "Please insert a decimal numeric!"},
        {{"txtLogo=A"}, "Please insert a valid char!"},
        {{"txtPass=-5"}, "Please insert a decimal numeric!"},
        {{"txtLock1=1x"}, "Please insert a decimal digit!"},
        {{"txtControl(1)=G1"}, "Please insert a heximal numeric!"},
        // An earlier edit is lost with a later one that is refused.
        {{"txtAddr(0)=1000", "txtFreq=45401000"},
         "Frequency setting error(13700000 < = Frequency < =17500000 )"},
    };
    // A new table is made for each case, so one case's refusal cannot affect the next.
    for (const auto& c : cases) {
        const fs::path file = make_table("a.tbl");
        const Bytes before = bytes_of(file);
        std::vector<std::string> args{"set", "a.tbl"};
        args.insert(args.end(), c.edits.begin(), c.edits.end());
        const PagerctlRun r = run(args);
        // Status 1 sets these warnings apart from the usage errors, which end with 2.
        EXPECT_EQ(r.status, 1) << c.edits.back();
        // The warning must be the first line of standard error, with its exact text.
        EXPECT_EQ(r.err.rfind(c.warning + "\n", 0), 0u) << c.edits.back() << "\n" << r.err;
        EXPECT_NE(r.err.find("nothing was saved"), std::string::npos);
        EXPECT_EQ(bytes_of(file), before) << c.edits.back();
    }
}

TEST_F(SetTest, HiddenControlIsRefused) {
    const fs::path file = make_table("a.tbl");
    const Bytes before = bytes_of(file);
    // "Auto" hides "Frequency Modification Enable".
    const PagerctlRun r = run({"set", "a.tbl", "cboChannel=Auto", "chkCtl(1)=true"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("chkCtl(1) is hidden"), std::string::npos) << r.err;
    EXPECT_EQ(bytes_of(file), before);
    // The GP list lies behind the 137-175MHz list.
    const PagerctlRun behind = run({"set", "a.tbl", "Combo1=Auto"});
    EXPECT_EQ(behind.status, 1);
    EXPECT_NE(behind.err.find("Combo1 is hidden"), std::string::npos) << behind.err;
    EXPECT_EQ(bytes_of(file), before);
}

// 153.000 MHz in the GP layout at a 12.5 kHz step ("Auto" in the GP channel list), with
// "Frequency Modification Enable" (bit 6 of 0x20) clear.
PagerImage gp_image_without_frequency_modification() {
    // fresh_image is named with its class because this is a free function, not a fixture member.
    PagerImage image = CliTest::fresh_image();
    const std::pair<int, std::uint8_t> gp[] = {
        {0x03, 0x00}, {0x30, 1},    {0x31, 5},    {0x32, 3},    {0x33, 0},
        {0x34, 0},    {0x35, 0},    {0x36, 0},    {0x37, 0x08}, {0x38, 0x0A},
        {0x39, 0x48}, {0x3A, 0x00}, {0x3B, 0x17}, {0x3C, 0xD1}, {0x3D, 0x88}};
    for (const auto& [address, value] : gp)
        image[static_cast<std::size_t>(address)] = value;
    image[0x20] &= 0xBF;
    return image;
}

TEST_F(SetTest, ChannelListBehindTheOtherIsRefusedInTheGpRange) {
    const fs::path file = make_table("gp.tbl", gp_image_without_frequency_modification(), 4, 1);
    const Bytes before = bytes_of(file);
    // In the GP layout the channel list to pick from is Combo1, so cboChannel is refused and the
    // file keeps its bytes.
    const PagerctlRun r = run({"set", "gp.tbl", "cboChannel=5KHz"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cboChannel is hidden behind another control"), std::string::npos)
        << r.err;
    EXPECT_EQ(bytes_of(file), before);
}

TEST_F(SetTest, FrequencyModificationBoxShowsWhatTheGpListStored) {
    make_table("gp.tbl", gp_image_without_frequency_modification(), 4, 1);
    // The pick sets the bit and ticks the box; clearing the box then clears the bit.
    const PagerctlRun cleared = run({"set", "gp.tbl", "Combo1=6.25KHz", "chkCtl(1)=false"});
    ASSERT_EQ(cleared.status, 0) << cleared.err;
    PagerImage image = image_of(path("gp.tbl"));
    EXPECT_EQ(image[0x20] & 0x40, 0);
    EXPECT_EQ(image[0x37], 0x10);  // the 6.25 kHz step of the pick
    EXPECT_EQ(controls_of("gp.tbl").at("chkCtl(1)"), false);

    // A pick on its own, in a new run, sets the bit again and shows the box ticked.
    const PagerctlRun kept = run({"set", "gp.tbl", "Combo1=5KHz"});
    ASSERT_EQ(kept.status, 0) << kept.err;
    image = image_of(path("gp.tbl"));
    EXPECT_EQ(image[0x20] & 0x40, 0x40);
    EXPECT_EQ(controls_of("gp.tbl").at("chkCtl(1)"), true);
}

TEST_F(SetTest, AssignmentsThatCanNeverWorkAreUsageErrors) {
    const struct {
        std::string edit;
        std::string says;
    } cases[] = {
        {"txtAddr(0)", "is not NAME=VALUE"},
        {"=5", "is not NAME=VALUE"},
        {"txtAdr(0)=5", "no control called txtAdr(0)"},
        {"chkCtl(6)=true", "no control called chkCtl(6)"},
        {"mnuOpen=1", "no control called mnuOpen"},
        {"lblPLLN=66D0", "lblPLLN is a label"},
        {"chkCtl(3)=yes", "give true or false"},
        {"cboBaud=9600 bps", "cboBaud has no entry \"9600 bps\""},
        {"txtPass=12345", "txtPass holds at most 4 characters"},
        {"txtLogo=1234567890123", "txtLogo holds at most 12 characters"},
        {"txtLogo=1\t2", "control character"},
    };
    // Every case is refused, so all of them can share one table.
    const fs::path file = make_table("a.tbl");
    const Bytes before = bytes_of(file);
    for (const auto& c : cases) {
        // The valid txtAddr(0)=1000 goes first in each case, to show that a usage error in a later
        // edit also keeps it from being saved.
        const PagerctlRun r = run({"set", "a.tbl", "txtAddr(0)=1000", c.edit});
        EXPECT_EQ(r.status, 2) << c.edit;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.edit << "\n" << r.err;
        EXPECT_EQ(bytes_of(file), before) << c.edit;
    }
}

TEST_F(SetTest, ListAndCheckValues) {
    make_table("a.tbl");
    // An entry with a leading blank answers to its text without it; 1/0 work for check boxes.
    const PagerctlRun r =
        run({"set", "a.tbl", "cboBaud=512 bps", "chkSave=1", "chkCtl(10)=false", "cboORC=Disable"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json controls = controls_of("a.tbl");
    EXPECT_EQ(controls.at("cboBaud"), " 512 bps");
    EXPECT_EQ(controls.at("chkSave"), true);
    EXPECT_EQ(controls.at("chkCtl(10)"), false);
    EXPECT_EQ(controls.at("cboORC"), "Disable");
    const PagerImage image = image_of(path("a.tbl"));
    EXPECT_EQ(image[0x1D], 0x0E);
    EXPECT_EQ(image[0x08] & 0x80, 0);
    EXPECT_EQ(image[0x20] & 1, 0);
    EXPECT_EQ((image[0x24] >> 4) & 3, (fresh_image()[0x24] >> 4) & 3);  // code kept
}

TEST_F(SetTest, PickingTheRangeAlreadyShownKeepsTheFrequency) {
    make_table("a.tbl");
    // The first run saves 16000000; the second run then picks the range already shown.
    ASSERT_EQ(run({"set", "a.tbl", "txtFreq=16000000"}).status, 0);
    const PagerctlRun r = run({"set", "a.tbl", "cboDefault=137-175MHz"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(controls_of("a.tbl").at("txtFreq"), "16000000");
}

}  // namespace
}  // namespace pagerprog::test
