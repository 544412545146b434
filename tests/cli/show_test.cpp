// pagerctl show: what the main window shows for a table file, as text and as JSON.
#include <deque>
#include <sstream>

#include "cli/json_text.h"
#include "cli_fixture.h"
#include "editor/main_window.h"
#include "json_reader.h"

namespace pagerprog::test {
namespace {

using ShowTest = CliTest;

// The names `show --json` reports, as the window's design names its controls.
const std::vector<std::string> kReportedNames{
    "txtFreq",        "cboDefault", "lblCHANNEL",    "lblMUTL",       "lblINCD",    "lblPLLN",
    "lblPLLR",        "txtAddr(0)", "txtAddr(1)",    "txtAddr(2)",    "txtAddr(3)", "chkCtl(0)",
    "chkCtl(1)",      "chkCtl(2)",  "chkCtl(3)",     "chkCtl(4)",     "chkCtl(5)",  "chkCtl(10)",
    "chkCtl(11)",     "chkCtl(12)", "chkCtl(13)",    "cboCtl(0)",     "cboCtl(1)",  "cboCtl(2)",
    "cboCtl(3)",      "cboCtl(4)",  "cboCtl(5)",     "cboCtl(6)",     "cboCtl(7)",  "cboBaud",
    "cboAlertLength", "cboORC",     "cboSLC",        "chkPass",       "chkSave",    "txtLogo",
    "txtPass",        "txtLock1",   "txtControl(0)", "txtControl(1)", "cboChannel", "Combo1"};

// A window model of our own, started fresh and given the file through its Open command.
class QuietMessages final : public Messages {
  public:
    // Counts each message the window raises and answers Ok at once, so no prompt can block the
    // test; the count must stay zero after opening a table.
    MessageAnswer show(std::string_view, MessageIcon, MessageButtons) override {
        ++count;
        return MessageAnswer::Ok;
    }
    int count = 0;
};
// Hands out its one path to the first open request only. std::exchange leaves nullopt behind, so a
// second request acts like a cancelled dialog. Save requests always get nothing.
class OneFileDialog final : public FileDialogs {
  public:
    explicit OneFileDialog(fs::path file) : file_(std::move(file)) {}
    std::optional<fs::path> open_file(const fs::path&, std::string_view) override {
        return std::exchange(file_, std::nullopt);
    }
    std::optional<fs::path> save_file(const fs::path&, std::string_view) override { return {}; }

  private:
    std::optional<fs::path> file_;
};

// Writes two uppercase hex digits per byte, high nibble first, with no separators, so 0x4A becomes
// "4A". This matches the form of the "image" member that `show --json` prints.
std::string hex_of(const PagerImage& image) {
    std::ostringstream out;
    for (std::uint8_t b : image) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        out << kDigits[b >> 4] << kDigits[b & 15];
    }
    return out.str();
}

// Images shaped to reach the unusual corners of the display.
PagerImage gp_image() {
    // Each line below overrides one byte of the fresh image. JsonOfTheUnusualCorners pins the
    // texts that these bytes produce.
    PagerImage image = CliTest::fresh_image();
    image[0x3B] = 23;  // GP layout: range "130-180MHz-GP(RoHS)"
    image[0x03] = 0x04;
    image[0x3C] = 0x17;
    image[0x3D] = 0x88;
    image[0x38] = 0x33;
    image[0x39] = 0x68;
    image[0x3A] = 0x00;
    image[0x37] = 0x28;
    image[0x08] = 0xFF;  // capcode 1: FF FF FF shows 8388607
    image[0x09] = 0xFF;
    image[0x0A] = 0xFF;
    image[0x1F] = 0x0C;  // baud code 0: no entry
    image[0x4A] = 5;     // an alert length with no entry leaves the list as it was
    image[0x18] = 0x4A;  // lock code "4"
    image[0x19] = 0xAA;
    image[0x2A] = 0x1A;  // logo "1 2-": code 10 shows as a space, trailing spaces go
    image[0x2B] = 0x2D;
    for (std::size_t i = 0x2C; i <= 0x2F; ++i)
        image[i] = 0xCC;
    image[0x20] = 0xB3;  // sequential lock and out-of-service enabled
    image[0x24] = 0x27;
    image[0x1C] = 0x01;  // shown as ticked
    image[0x26] = 0x05;
    return image;
}

// With this range, `show` reports both cboChannel and Combo1 as hidden, which JsonLayout checks.
PagerImage uhf_image() {
    PagerImage image = CliTest::fresh_image();
    image[0x30] = 4;  // range "400-499MHz"
    image[0x3C] = 0x0C;
    image[0x3D] = 0x00;
    image[0x37] = 0x08;
    image[0x38] = 0x00;
    image[0x39] = 0x87;
    image[0x3A] = 0x30;
    image[0x0C] |= 0x80;  // 2nd capcode enabled
    return image;
}

// For each image, the pagerctl JSON must match, control by control, a MainWindow that opened the
// same file through its own Open menu command.
TEST_F(ShowTest, JsonAgreesWithTheWindowModel) {
    const struct {
        std::string name;
        PagerImage image;
    } cases[] = {{"fresh.tbl", fresh_image()}, {"gp.tbl", gp_image()}, {"uhf.tbl", uhf_image()}};
    for (const auto& c : cases) {
        // make_table writes the file and returns its path, so the CLI run and the window both read
        // the same file.
        const fs::path file = make_table(c.name, c.image);
        const PagerctlRun r = run({"show", c.name, "--json"});
        ASSERT_EQ(r.status, 0) << c.name << r.err;
        const auto json = read_json(r.out);
        ASSERT_TRUE(json) << c.name << "\n" << r.out;

        // A new window, app folder and helpers are built for every case, so nothing carries over
        // from the previous image.
        cli::TempDir app_dir;
        QuietMessages messages;
        NullEventPump pump;
        OneFileDialog dialog(file);
        MainWindow window(MainWindowSetup{LinkKind::Lpt, app_dir.path()}, messages, pump, dialog);
        // Form_Load runs before the mnuOpen command, which takes its path from OneFileDialog.
        window.Form_Load();
        window.menu("mnuOpen");
        // No message at all means the file opened without a warning or an error.
        ASSERT_EQ(messages.count, 0) << c.name;

        ASSERT_TRUE(json->contains("image"));
        // The image must equal both the bytes written and the bytes the window loaded, so a load
        // that altered any byte fails one of the two checks.
        EXPECT_EQ(json->at("image"), hex_of(c.image)) << c.name;
        EXPECT_EQ(json->at("image"), hex_of(window.image())) << c.name;
        ASSERT_TRUE(json->contains("controls"));
        const Json& controls = json->at("controls");
        // The size check together with the lookups below means the JSON holds exactly the names in
        // kReportedNames, no more and no fewer.
        ASSERT_EQ(controls.size(), kReportedNames.size()) << c.name;
        for (const std::string& name : kReportedNames) {
            const Control* control = window.find(name);
            ASSERT_TRUE(controls.contains(name)) << c.name << " " << name;
            const Json& shown = controls.at(name);
            ASSERT_NE(control, nullptr) << name;
            // The JSON type follows the control kind: a check box gives a boolean, a list gives
            // its selected entry or null, and any other control gives its text.
            switch (control->kind) {
                case ControlKind::CheckBox:
                    ASSERT_TRUE(shown.is_boolean()) << c.name << " " << name;
                    EXPECT_EQ(shown, control->checked) << c.name << " " << name;
                    break;
                case ControlKind::List:
                    // A negative selection means nothing is picked. In gp_image the baud code has
                    // no entry, so cboBaud comes out null.
                    if (control->selected < 0) {
                        EXPECT_TRUE(shown.is_null()) << c.name << " " << name;
                    } else {
                        ASSERT_TRUE(shown.is_string()) << c.name << " " << name;
                        EXPECT_EQ(shown,
                                  control->entries[static_cast<std::size_t>(control->selected)])
                            << c.name << " " << name;
                    }
                    break;
                default:
                    ASSERT_TRUE(shown.is_string()) << c.name << " " << name;
                    EXPECT_EQ(shown, control->text) << c.name << " " << name;
                    break;
            }
        }
    }
}

// These are the texts the GP image gives, each one traced from the bytes set in gp_image.
TEST_F(ShowTest, JsonOfTheUnusualCorners) {
    make_table("gp.tbl", gp_image());
    const PagerctlRun r = run({"show", "gp.tbl", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto json = read_json(r.out);
    ASSERT_TRUE(json);
    const Json& controls = json->at("controls");
    EXPECT_EQ(controls.at("cboDefault"), "130-180MHz-GP(RoHS)");
    EXPECT_EQ(controls.at("lblPLLR"), "41788");
    EXPECT_EQ(controls.at("lblCHANNEL"), "2.5KHz");
    EXPECT_EQ(controls.at("txtAddr(0)"), "8388607");
    EXPECT_TRUE(controls.at("cboBaud").is_null());
    EXPECT_EQ(controls.at("txtLock1"), "4");
    EXPECT_EQ(controls.at("txtLogo"), "1 2-");
    EXPECT_EQ(controls.at("cboSLC"), "240 sec");
    EXPECT_EQ(controls.at("cboORC"), "5 min");
    EXPECT_EQ(controls.at("chkPass"), true);
    // The call code byte 0x05 is shown as two digits, "05".
    EXPECT_EQ(controls.at("txtControl(0)"), "05");
    // In the GP range the 137-175MHz list lies behind the GP list.
    std::vector<std::string> hidden;
    // The hidden controls arrive as a JSON array of names, and here it holds only one.
    for (const Json& item : json->at("hidden"))
        hidden.push_back(item.get<std::string>());
    EXPECT_EQ(hidden, std::vector<std::string>{"cboChannel"});
}

// The text form prints one line per control, starting with the control's name and a space. This
// test keys those lines by their first word.
TEST_F(ShowTest, TextListsEveryControlAndTheImage) {
    make_table("fresh.tbl");
    const PagerctlRun r = run({"show", "fresh.tbl"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    std::map<std::string, std::string> by_name;
    while (std::getline(lines, line)) {
        // Lines with no space are skipped. A later line with the same first word replaces an
        // earlier one.
        const auto blank = line.find(' ');
        if (blank != std::string::npos)
            by_name[line.substr(0, blank)] = line;
    }
    for (const std::string& name : kReportedNames)
        EXPECT_TRUE(by_name.count(name)) << name;
    EXPECT_NE(by_name["cboDefault"].find("\"137-175MHz\""), std::string::npos);
    EXPECT_NE(by_name["cboDefault"].find("Range Of Frequency"), std::string::npos);
    EXPECT_NE(by_name["chkCtl(10)"].find("true"), std::string::npos);
    EXPECT_NE(by_name["chkCtl(10)"].find("1st Capcode Enable"), std::string::npos);
    // For the fresh image Combo1 is hidden and cboChannel is shown, the reverse of the GP case.
    EXPECT_NE(by_name["Combo1"].find("[hidden]"), std::string::npos);
    EXPECT_EQ(by_name["cboChannel"].find("[hidden]"), std::string::npos);
    // The hex dump row for offset 00 of the fresh image: the offset, a colon, then sixteen bytes
    // separated by spaces.
    EXPECT_NE(r.out.find("  00: 00 00 00 00 07 03 09 02 92 D6 87 00 12 D6 87 00\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("(offset 76): 3, multiplier byte (offset 77): 2"), std::string::npos);
}

// The JSON's layout, byte for byte: one member a line, the hidden controls on one line.
TEST_F(ShowTest, JsonLayout) {
    make_table("gp.tbl", gp_image());
    const std::string out = run({"show", "gp.tbl", "--json"}).out;
    // Top-level members are indented two spaces and controls four, and cboDefault comes first
    // among the controls.
    const std::string head = "{\n  \"image\": \"" + hex_of(gp_image()) +
                             "\",\n  \"controls\": {\n"
                             "    \"cboDefault\": \"130-180MHz-GP(RoHS)\",\n";
    EXPECT_EQ(out.substr(0, head.size()), head);
    EXPECT_NE(out.find(",\n    \"cboBaud\": null,\n"), std::string::npos) << out;
    EXPECT_NE(out.find(",\n    \"chkPass\": true,\n"), std::string::npos) << out;
    // chkSave is the last control and has no trailing comma. The hidden array stays on one line,
    // with ", " between its names.
    const std::string tail = ",\n    \"chkSave\": false\n  },\n  \"hidden\": [\"cboChannel\"]\n}\n";
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);

    make_table("uhf.tbl", uhf_image());
    const std::string uhf = run({"show", "uhf.tbl", "--json"}).out;
    // The UHF image hides two controls, listed with cboChannel first.
    EXPECT_NE(uhf.find("\n  },\n  \"hidden\": [\"cboChannel\", \"Combo1\"]\n}\n"),
              std::string::npos)
        << uhf;
}

TEST(JsonText, EscapesWhatJsonRequiresAndKeepsValidUtf8) {
    const struct {
        std::string text;
        std::string json;
    } cases[] = {
        {"plain 1200 bps", "\"plain 1200 bps\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"line\nbreak\ttab\r", "\"line\\nbreak\\ttab\\r\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"\x1f\x7f", "\"\\u001f\\u007f\""},
        {"\xC3\xA9t\xC3\xA9", "\"\xC3\xA9t\xC3\xA9\""},  // valid UTF-8 stays
        {"bad\xFF\xC3", "\"bad\\ufffd\\ufffd\""},        // invalid bytes are replaced
        {"\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""},   // no surrogates
    };
    // Each escaped string must also parse back through read_json.
    for (const auto& c : cases) {
        EXPECT_EQ(cli::json_string(c.text), c.json);
        EXPECT_TRUE(read_json(cli::json_string(c.text))) << c.json;
    }
}

}  // namespace
}  // namespace pagerprog::test
