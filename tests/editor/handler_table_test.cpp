/*
 * Tests two parts of the main window's handler table. find_handler maps an event and a control
 * name to a table row: array members such as "txtAddr(3)" match the row written "txtAddr(n)", and
 * a plain name matches only itself. Each row holds its handler in a variant, such as a plain
 * member pointer or one that takes the index and the key. handler_table_fault checks a list of
 * rows against design rows and reports the first fault as a control name and a problem text; both
 * are empty when the table is sound.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string_view>
#include <vector>

#include "editor/main_window_handlers.h"

namespace pagerprog::test {
namespace {

// ----- Finding a control's handler

struct LookupCase {
    // Name as the window would pass it, with a real index for array members.
    const char* control;
    ControlEvent event;
    const char* row;  // the row that answers, nullptr: none
};

// gtest calls this to name a failing case, printing the event as its integer value.
void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.control << " event " << static_cast<int>(c.event);
}

// Each LookupCase calls find_handler directly; no window is built.
class HandlerLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(HandlerLookup, FindsTheRowForTheControlAndEvent) {
    const ControlHandler* found = find_handler(GetParam().event, GetParam().control);
    if (GetParam().row == nullptr) {
        // The streamed text is only evaluated when the check fails, that is when found is not
        // null, so dereferencing it is reached only then.
        EXPECT_EQ(found, nullptr) << found->control;
        return;
    }
    ASSERT_NE(found, nullptr);
    // An array member is answered by the "(n)" row, so the row name can differ from the name that
    // was looked up.
    EXPECT_EQ(found->control, GetParam().row);
    EXPECT_EQ(found->event, GetParam().event);
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, HandlerLookup,
    ::testing::Values(LookupCase{"txtFreq", ControlEvent::LostFocus, "txtFreq"},
                      LookupCase{"txtAddr(0)", ControlEvent::GotFocus, "txtAddr(n)"},
                      LookupCase{"txtAddr(3)", ControlEvent::KeyPress, "txtAddr(n)"},
                      LookupCase{"chkCtl(13)", ControlEvent::Click, "chkCtl(n)"},
                      LookupCase{"mnuOpen", ControlEvent::Click, "mnuOpen"},
                      // No KeyUp handler for the capcode boxes.
                      LookupCase{"txtAddr(0)", ControlEvent::KeyUp, nullptr},
                      // The array's name alone, or a member without a number, is no member.
                      LookupCase{"txtAddr", ControlEvent::LostFocus, nullptr},
                      LookupCase{"txtAddr()", ControlEvent::LostFocus, nullptr},
                      LookupCase{"txtAddr(x)", ControlEvent::LostFocus, nullptr},
                      LookupCase{"txtAddr(n)", ControlEvent::LostFocus, nullptr},
                      // A plain name matches only itself, not a longer one.
                      LookupCase{"txtFreq(0)", ControlEvent::LostFocus, nullptr},
                      LookupCase{"txtFreqX", ControlEvent::LostFocus, nullptr},
                      LookupCase{"lblAddrCaption(0)", ControlEvent::Click, nullptr},
                      LookupCase{"", ControlEvent::GotFocus, nullptr}));

// The handler is a variant, and get_if returns null when the row holds another kind. The LostFocus
// row holds a Plain pointer, and the txtControl KeyPress row an IndexedKey pointer.
TEST(HandlerLookup, GivesTheHandlerOfTheRow) {
    const ControlHandler* lost = find_handler(ControlEvent::LostFocus, "txtFreq");
    ASSERT_NE(lost, nullptr);
    const auto* plain = std::get_if<ControlHandler::Plain>(&lost->handler);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(*plain, &MainWindow::txtFreq_LostFocus);

    const ControlHandler* key = find_handler(ControlEvent::KeyPress, "txtControl(1)");
    ASSERT_NE(key, nullptr);
    const auto* indexed = std::get_if<ControlHandler::IndexedKey>(&key->handler);
    ASSERT_NE(indexed, nullptr);
    EXPECT_EQ(*indexed, &MainWindow::txtControl_KeyPress);
}

// ----- Checking a handler table against the design rows

// A few design rows of each kind the check tells apart.
constexpr ControlDesign kDesign[] = {
    {.name = "txtFreq", .kind = ControlKind::TextBox},
    {.name = "txtAddr(0)", .kind = ControlKind::TextBox},
    {.name = "txtAddr(1)", .kind = ControlKind::TextBox},
    {.name = "cboBaud", .kind = ControlKind::List},
    {.name = "chkCtl(10)", .kind = ControlKind::CheckBox},
    {.name = "lblPLLR", .kind = ControlKind::Label},
    {.name = "mnuOpen", .kind = ControlKind::MenuItem},
};

// One handler table to check against kDesign and the first fault expected from it.
struct TableCase {
    const char* what;
    std::vector<ControlHandler> rows;
    // Name the fault is reported on; the problem text is then the one that follows.
    std::string_view control;  // of the fault; empty: the table is sound
    std::string_view problem;
};

// Prints only the description, which is also streamed on every failure in the test.
void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.what;
}

class HandlerTableCheck : public ::testing::TestWithParam<TableCase> {};

// Only the first fault counts. In the "one event twice" case, cboBaud is reported at its second
// Click row even though a valid row lies between the two.
TEST_P(HandlerTableCheck, ReportsTheFirstFault) {
    const HandlerTableFault fault = handler_table_fault(GetParam().rows, kDesign);
    EXPECT_EQ(fault.control, GetParam().control) << GetParam().what;
    EXPECT_EQ(fault.problem, GetParam().problem) << GetParam().what;
}

using E = ControlEvent;
using W = MainWindow;

// An array row needs an index handler and a single control a plain one. A single member row may
// use a plain handler, but may not stand beside its array's row for the same event. KeyPress needs
// a handler that takes the key, and such a handler is refused elsewhere. Labels take no Click,
// menu items no GotFocus and text boxes no Click.
INSTANTIATE_TEST_SUITE_P(
    Faults, HandlerTableCheck,
    ::testing::Values(TableCase{"sound",
                                {{"txtFreq", E::GotFocus, &W::txtFreq_GotFocus},
                                 {"txtFreq", E::KeyPress, &W::txtFreq_KeyPress},
                                 {"txtFreq", E::LostFocus, &W::txtFreq_LostFocus},
                                 {"txtAddr(n)", E::LostFocus, &W::txtAddr_LostFocus},
                                 {"txtAddr(n)", E::KeyPress, &W::txtAddr_KeyPress},
                                 {"cboBaud", E::Click, &W::cboBaud_Click},
                                 {"chkCtl(n)", E::Click, &W::chkCtl_Click},
                                 {"mnuOpen", E::Click, &W::mnuOpen_Click}},
                                "",
                                ""},
                      TableCase{"a single member of an array may have a plain handler",
                                {{"txtAddr(1)", E::LostFocus, &W::txtFreq_LostFocus}},
                                "",
                                ""},
                      TableCase{"unknown control",
                                {{"txtFreq", E::LostFocus, &W::txtFreq_LostFocus},
                                 {"txtFreqq", E::LostFocus, &W::txtFreq_LostFocus}},
                                "txtFreqq",
                                "no such control"},
                      TableCase{"unknown array",
                                {{"txtAddrs(n)", E::LostFocus, &W::txtAddr_LostFocus}},
                                "txtAddrs(n)",
                                "no such control"},
                      TableCase{"a plain row for an array",
                                {{"txtAddr", E::LostFocus, &W::txtFreq_LostFocus}},
                                "txtAddr",
                                "no such control"},
                      TableCase{"one event twice",
                                {{"cboBaud", E::Click, &W::cboBaud_Click},
                                 {"txtFreq", E::LostFocus, &W::txtFreq_LostFocus},
                                 {"cboBaud", E::Click, &W::Combo1_Click}},
                                "cboBaud",
                                "two handlers for one event"},
                      TableCase{"a member's row beside its array's row",
                                {{"txtAddr(n)", E::LostFocus, &W::txtAddr_LostFocus},
                                 {"txtAddr(1)", E::LostFocus, &W::txtFreq_LostFocus}},
                                "txtAddr(1)",
                                "two handlers for one event"},
                      TableCase{"index handler for a plain control",
                                {{"txtFreq", E::LostFocus, &W::txtAddr_LostFocus}},
                                "txtFreq",
                                "index handler for a single control"},
                      TableCase{"array row without the index",
                                {{"txtAddr(n)", E::LostFocus, &W::txtFreq_LostFocus}},
                                "txtAddr(n)",
                                "array handler without the index"},
                      TableCase{"key handler for KeyUp",
                                {{"txtFreq", E::KeyUp, &W::txtFreq_KeyPress}},
                                "txtFreq",
                                "key handler for another event"},
                      TableCase{"KeyPress handler without the key",
                                {{"txtFreq", E::KeyPress, &W::txtFreq_KeyUp}},
                                "txtFreq",
                                "KeyPress handler without the key"},
                      TableCase{"a label takes no click",
                                {{"lblPLLR", E::Click, &W::cboBaud_Click}},
                                "lblPLLR",
                                "the control takes no such event"},
                      TableCase{"a menu item takes no focus",
                                {{"mnuOpen", E::GotFocus, &W::txtFreq_GotFocus}},
                                "mnuOpen",
                                "the control takes no such event"},
                      TableCase{"a text box takes no click",
                                {{"txtFreq", E::Click, &W::cboBaud_Click}},
                                "txtFreq",
                                "the control takes no such event"}));

}  // namespace
}  // namespace pagerprog::test
