/*
 * Drives the main window's entry boxes, lists and check boxes as a person would, then checks the
 * image bytes, the text shown and any messages. Each parameterized case starts from the image left
 * by start-up and lists only the bytes that must change. The test compares the whole image, so a
 * stray write to any other byte fails the case. Typing cases move the focus to picTabBack
 * afterwards, because the boxes store and reformat their text when the focus leaves them.
 */
#include "editor_fixture.h"
#include "image/messages.h"
#include "image/startup_tables.h"

namespace pagerprog::test {
namespace {

// One expected image byte: its offset and the value it must hold after the action.
struct ByteValue {
    int address;
    std::uint8_t value;
};

// ----- Typing into a box and leaving it

struct TypingCase {
    // Becomes the suffix of the test's name through the lambda at the end of the instantiation, so
    // it must be unique and use only letters, digits and underscores.
    const char* name;
    const char* box;
    const char* typed;
    std::vector<ByteValue> bytes;  // every other byte keeps its start-up value
    const char* shown_after;       // the box once the focus has left it (or came back)
    // Texts of the message boxes shown, in order; empty when no message may appear.
    std::vector<std::string> messages;
    bool focus_back;  // a lost-focus check sent the focus back into the box
};

class BoxTyping : public EditorTest, public ::testing::WithParamInterface<TypingCase> {};

// Only the capcode boxes keep the focus after rejected text. 2097152 is one past 2097151, the
// largest 21-bit number, so it is refused. An empty capcode box stores nothing and shows no
// message.
TEST_P(BoxTyping, StoresWhatTheBoxAcceptsAndShowsItBack) {
    const TypingCase& c = GetParam();
    start();
    // Taken after start-up, so the expected image is the start-up image with the case's bytes
    // written over it.
    PagerImage expected = w().image();
    for (const ByteValue& b : c.bytes)
        expected[static_cast<std::size_t>(b.address)] = b.value;

    // The result of type_text is asserted, so the page holding the box is brought to the front
    // first.
    show_page_of(c.box);
    ASSERT_TRUE(w().type_text(c.box, c.typed));
    // Leaving the box runs its lost-focus check, which stores the value, reformats the text and
    // may show a warning.
    w().focus("picTabBack");

    EXPECT_EQ(w().image(), expected);
    EXPECT_EQ(ctl(c.box).text, c.shown_after);
    EXPECT_EQ(messages_.texts(), c.messages);
    // A rejected value keeps the focus in the box; in every other case the focus ends on
    // picTabBack.
    EXPECT_EQ(w().focused(), c.focus_back ? c.box : "picTabBack");
    EXPECT_FALSE(w().state().InputErrorPending);  // only the frequency box sets it
}

// Capcodes take three bytes each, starting at 0x08 in steps of four. 1234 is 0x0004D2, stored as
// 0x04 and 0xD2, while the first byte keeps its top bit (0x80 here). A password keeps one digit
// per byte, right-aligned: 12 becomes 0,0,1,2 and is shown as 0012. A lock code packs two digits
// into one byte: 12 becomes 0x12. The logo is stored from 0x2A in upper case, with 0xCC in each
// unused place.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxTyping,
    ::testing::Values(
        TypingCase{"Capcode",
                   "txtAddr(0)",
                   "1234",
                   {{0x08, 0x80}, {0x09, 0x04}, {0x0A, 0xD2}},
                   "0001234",
                   {},
                   false},
        TypingCase{"CapcodeHighest",
                   "txtAddr(1)",
                   "2097151",
                   {{0x0C, 0x1F}, {0x0D, 0xFF}, {0x0E, 0xFF}},
                   "2097151",
                   {},
                   false},
        TypingCase{"CapcodeTooHigh",
                   "txtAddr(0)",
                   "2097152",
                   {},
                   "",
                   {"Please insert a number between 9 to 2097151"},
                   true},
        TypingCase{
            "CapcodeNotNumeric", "txtAddr(2)", "12a", {}, "", {"Please insert a numeric!"}, true},
        TypingCase{"CapcodeLeftEmpty", "txtAddr(3)", "", {}, "", {}, false},
        TypingCase{
            "Logo",
            "txtLogo",
            "12-u",
            {{0x2A, 0x12}, {0x2B, 0xDB}, {0x2C, 0xCC}, {0x2D, 0xCC}, {0x2E, 0xCC}, {0x2F, 0xCC}},
            "12-U",
            {},
            false},
        TypingCase{"LogoInvalidLetter",
                   "txtLogo",
                   "A",
                   // the box was cleared by its got-focus; no key was released before "A"
                   {},
                   "153-[101]",
                   {"Please insert a valid char!"},
                   false},
        TypingCase{"PasswordShort",
                   "txtPass",
                   "12",
                   {{0x04, 0}, {0x05, 0}, {0x06, 1}, {0x07, 2}},
                   "0012",
                   {},
                   false},
        TypingCase{"PasswordSign",
                   "txtPass",
                   "-",
                   {},
                   "7392",
                   {"Please insert a decimal numeric!"},
                   false},
        TypingCase{
            "LockTwoDigits", "txtLock1", "12", {{0x18, 0x12}, {0x19, 0xAA}}, "12", {}, false},
        TypingCase{
            "LockLetter", "txtLock1", "a", {}, "", {"Please insert a decimal digit!"}, false},
        TypingCase{"CallCode", "txtControl(0)", "1f", {{0x26, 0x1F}}, "1F", {}, false},
        TypingCase{"CallCodeNotHex",
                   "txtControl(1)",
                   "G",
                   {},
                   "DD",
                   {"Please insert a heximal numeric!"},
                   false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Enter stores the value and moves the focus on by itself. The 8 lands in capcode 2's last byte at
// 0x12 and is shown padded to seven digits.
TEST_F(EditorTest, EnterInACapcodeBoxStoresAndMovesOn) {
    start();
    w().type_text("txtAddr(2)", "8\r");
    EXPECT_EQ(w().focused(), "picTabBack");
    EXPECT_EQ(ctl("txtAddr(2)").text, "0000008");
    EXPECT_EQ(byte(0x10), 0x00);
    EXPECT_EQ(byte(0x12), 0x08);
}

// A key released in the empty logo box stores at once. An empty logo is six 0xCC bytes, the same
// filler that pads a short logo.
TEST_F(EditorTest, KeyReleasedInTheEmptyLogoBoxStoresAllSpaces) {
    start();
    w().focus("txtLogo");
    w().key_up("txtLogo");
    for (int i = 0x2A; i <= 0x2F; ++i)
        EXPECT_EQ(byte(i), 0xCC) << i;
    w().focus("picTabBack");
    EXPECT_EQ(ctl("txtLogo").text, "");
}

// The frequency box keeps its first 8 characters and the logo box its first 12, whether the text
// is typed or set in one step.
TEST_F(EditorTest, BoxesTakeNoMoreThanTheirLongestText) {
    start();
    w().type_text("txtFreq", "1530000000");
    EXPECT_EQ(ctl("txtFreq").text, "15300000");
    w().focus("txtLogo");
    w().set_text("txtLogo", "1234567890123u");
    EXPECT_EQ(ctl("txtLogo").text, "123456789012");
}

// ----- Picking entries and ticking boxes

struct PickCase {
    const char* name;
    const char* control;
    int entry;  // list entry, or 0/1 for a check box
    // Bytes expected to change; every other byte keeps its start-up value.
    std::vector<ByteValue> bytes;
};

class Picking : public EditorTest, public ::testing::WithParamInterface<PickCase> {};

// Bytes 0x20 and 0x24 appear under several controls with different values, so these cases show
// each control changing only its own bits of a shared byte. The rows with no bytes are picks that
// must leave the image as it is.
TEST_P(Picking, WritesOnlyItsOwnBits) {
    const PickCase& c = GetParam();
    start();
    PagerImage expected = w().image();
    for (const ByteValue& b : c.bytes)
        expected[static_cast<std::size_t>(b.address)] = b.value;

    show_page_of(c.control);
    // Lists take an entry index; for every other control the entry is read as a tick, with 0
    // meaning unticked.
    const Control& target = ctl(c.control);
    if (target.kind == ControlKind::List)
        ASSERT_TRUE(w().select(c.control, c.entry));
    else
        ASSERT_TRUE(w().set_checked(c.control, c.entry != 0));

    EXPECT_EQ(w().image(), expected);
    EXPECT_TRUE(messages_.shown.empty());
}

// Disabling the out-of-service time leaves 0x66 in 0x24, and entry 4 of cboORC stores 0x76 there,
// so its time sits in bits 4 and 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, Picking,
    ::testing::Values(PickCase{"LockModeEnd", "cboCtl(4)", 1, {{0x21, 0x0D}}},
                      PickCase{"LockModeFront", "cboCtl(4)", 0, {}},
                      PickCase{"ReminderSixtyMinutes", "cboCtl(2)", 3, {{0x24, 0xE6}}},
                      PickCase{"PolarityInvert", "cboCtl(6)", 1, {{0x1E, 0x80}}},
                      PickCase{"Baud512", "cboBaud", 1, {{0x1F, 0xEC}}},
                      PickCase{"AlertLength120", "cboAlertLength", 4, {{0x4A, 120}}},
                      PickCase{"OutOfServiceDisable", "cboORC", 0, {{0x20, 0xF0}}},
                      PickCase{"OutOfServiceTenMinutes", "cboORC", 4, {{0x24, 0x76}}},
                      PickCase{"SequentialLock240", "cboSLC", 4, {{0x20, 0xF3}, {0x24, 0x67}}},
                      PickCase{"ManualProgrammingOff", "chkCtl(0)", 0, {{0x20, 0x71}}},
                      PickCase{"SecondCapcodeOn", "chkCtl(11)", 1, {{0x0C, 0x92}}},
                      PickCase{"BatterySavingOn", "chkSave", 1, {{0x1D, 14}}},
                      PickCase{"PasswordModificationOff", "chkPass", 0, {{0x1C, 0}}},
                      PickCase{"AutoIncreaseIsNoImageBit", "optAuto1", 1, {}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The option boxes act as toggles with separate flags: ticking optAuto2 sets only AutoIncrease2,
// and a click on it clears the flag again.
TEST_F(EditorTest, AutoIncreaseBoxesSetTheirFlags) {
    start();
    w().set_checked("optAuto2", true);
    EXPECT_FALSE(w().state().AutoIncrease1);
    EXPECT_TRUE(w().state().AutoIncrease2);
    w().click("optAuto2");
    EXPECT_FALSE(w().state().AutoIncrease2);
}

// Disabling clears only bit 0 of 0x20 and leaves the time code in 0x24. Picking a time afterwards
// sets bit 0 again and writes the time into bits 4 and 5 (2 for the fourth entry).
TEST_F(EditorTest, OutOfServiceTimeKeepsItsCodeWhileDisabled) {
    start();
    show_page_of("cboORC");
    w().select("cboORC", 0);
    EXPECT_EQ(byte(0x20) & 1, 0);
    EXPECT_EQ(byte(0x24), 0x66);
    w().select("cboORC", 3);  // "5 min"
    EXPECT_EQ(byte(0x20) & 1, 1);
    EXPECT_EQ((byte(0x24) >> 4) & 3, 2);
}

// set_capcode raises capcode 0 by one, so 2097150 becomes 2097151 (0x1FFFFF) and byte 0x08 reads
// 0x9F with its 0x80 bit kept. At the limit a further raise keeps the value and shows one warning.
TEST_F(EditorTest, RaisingACapcodeAfterAWriteStopsAtTheLimit) {
    start();
    w().type_text("txtAddr(0)", "2097150");
    w().focus("picTabBack");
    w().set_capcode(0);
    EXPECT_EQ(ctl("txtAddr(0)").text, "2097151");
    EXPECT_EQ(byte(0x08), 0x9F);  // enable bit kept
    w().set_capcode(0);
    EXPECT_EQ(ctl("txtAddr(0)").text, "2097151");
    EXPECT_EQ(messages_.texts(),
              std::vector<std::string>{"Capcode 1 > 2097151 so can not be increase!"});
}

}  // namespace
}  // namespace pagerprog::test
