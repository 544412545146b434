// clsRegistryAccess against every registry of the platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "test_registry.h"

namespace pagerprog::testing {
namespace {

using Pairs = std::vector<std::pair<std::string, RegistryValue>>;

// Name and value pairs sorted by name, so the check does not depend on the registry's order.
Pairs sorted_pairs(const std::vector<std::string>& names,
                   const std::vector<RegistryValue>& values) {
    Pairs pairs;
    // Stops at the shorter list, so lists of unequal length show up as missing pairs instead of
    // reading past the end.
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
        pairs.emplace_back(names[i], values[i]);
    }
    // Only names are compared.
    std::sort(pairs.begin(), pairs.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return pairs;
}

// Everything comes from RegistryTest; the suite only gives the instantiation below its own name.
class RegistryAccessTest : public RegistryTest {};

TEST_P(RegistryAccessTest, LongNamesAliasesAndLetterCaseAddressTheSameKey) {
    ASSERT_NE(reg_->WriteString(key("roots"), "v", "x"), 0u);
    // The long root, the short alias, a lower-case alias and mixed case throughout all reach one
    // key. Value names ignore case too, as "V" shows.
    for (const std::string& path :
         {std::string(kTestKeyLong) + "\\roots", std::string(kTestKey) + "\\roots",
          std::string("hkcu\\Software\\pagerprog-test\\roots"),
          std::string("Hkey_Current_User\\SOFTWARE\\PAGERPROG-TEST\\ROOTS")}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(reg_->KeyExists(path));
        EXPECT_EQ(reg_->ReadString(path, "v", "none"), "x");
        EXPECT_EQ(reg_->ReadString(path, "V", "none"), "x");
    }
}

TEST_P(RegistryAccessTest, ARootAloneAddressesTheRootItself) {
    // Makes sure Software exists under the root, so the enumeration below has a known sub-key.
    ASSERT_NE(reg_->CreateKey(kTestKey), 0u);
    for (const char* root : {"HKCU", "hkcu", "HKEY_CURRENT_USER"}) {
        SCOPED_TRACE(root);
        EXPECT_TRUE(reg_->KeyExists(root));
        std::vector<std::string> keys;
        // A root path alone enumerates the root's own sub-keys.
        EXPECT_GT(reg_->EnumKeys(root, keys), 0);
        EXPECT_NE(std::find(keys.begin(), keys.end(), "Software"), keys.end());
        EXPECT_TRUE(reg_->HaveSubkey(root));
    }
    EXPECT_EQ(reg_->KillKey("HKCU"), 0u) << "a root is never deleted";
    // The refused KillKey removed nothing under the root.
    EXPECT_TRUE(reg_->KeyExists("HKCU\\Software"));
}

TEST_P(RegistryAccessTest, EveryOperationFailsOnAPathWithoutAKnownRoot) {
    ASSERT_NE(reg_->WriteString(key("x"), "v", "x"), 0u);
    // The root must match a known name as the whole first element. Extra letters, a cut-off alias,
    // a leading backslash, no root and the empty path all fail.
    for (const char* path :
         {"HKXX\\Software\\pagerprog-test\\x", "HKCUX\\Software\\pagerprog-test\\x",
          "HKEY_CURRENT_USERS\\Software\\pagerprog-test\\x", "Software\\pagerprog-test\\x",
          "\\HKCU\\Software\\pagerprog-test\\x", "", "HKC"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(reg_->KeyExists(path));
        EXPECT_EQ(reg_->ReadString(path, "v", "default"), "default");
        EXPECT_EQ(reg_->ReadDWORD(path, "v", 7), 7);
        EXPECT_EQ(reg_->ReadBinary(path, "v", "01"), "01");
        EXPECT_FALSE(reg_->ValueExists(path, "v"));
        EXPECT_FALSE(reg_->HaveSubkey(path));
        EXPECT_EQ(reg_->CreateKey(path), 0u);
        EXPECT_EQ(reg_->WriteString(path, "v", "y"), 0u);
        EXPECT_EQ(reg_->WriteDWORD(path, "v", 1), 0u);
        EXPECT_EQ(reg_->KillValue(path, "v"), 0u);
        EXPECT_EQ(reg_->KillKey(path), 0u);

        std::vector<std::string> names{"kept"};
        std::vector<RegistryValue> values{RegistryValue{1}};
        // On a failed lookup EnumValues returns -1 and leaves both lists as they were, while
        // EnumKeys also returns -1 but empties its list.
        EXPECT_EQ(reg_->EnumValues(path, names, values, -1), -1);
        EXPECT_EQ(names, std::vector<std::string>{"kept"}) << "left as it was";
        EXPECT_EQ(values.size(), 1u);
        std::vector<std::string> keys{"gone"};
        EXPECT_EQ(reg_->EnumKeys(path, keys), -1);
        EXPECT_TRUE(keys.empty());
    }
    EXPECT_EQ(reg_->ReadString(key("x"), "v", ""), "x") << "nothing was changed";
}

TEST_P(RegistryAccessTest, ARootNameInsideThePathIsAnOrdinaryName) {
    // A root name counts only in first place. Deeper down it is an ordinary key name, still
    // matched without regard to case.
    ASSERT_NE(reg_->CreateKey(key("HKEY_USERS copy")), 0u);
    std::vector<std::string> keys;
    ASSERT_EQ(reg_->EnumKeys(kTestKey, keys), 1);
    EXPECT_EQ(keys[0], "HKEY_USERS copy");
    EXPECT_TRUE(reg_->KeyExists(key("hkey_users COPY")));
    EXPECT_FALSE(reg_->KeyExists(key("HKUS copy")));
}

TEST_P(RegistryAccessTest, CreateKeyMakesTheWholePathAndOpensAnExistingKey) {
    EXPECT_FALSE(reg_->KeyExists(key("a\\b\\c")));
    // Every missing key along the path is made in one call.
    EXPECT_NE(reg_->CreateKey(key("a\\b\\c")), 0u);
    EXPECT_TRUE(reg_->KeyExists(key("a")));
    EXPECT_TRUE(reg_->KeyExists(key("a\\b\\c")));
    // Opening an existing key counts as success, and another letter case finds the same key
    // instead of making a second.
    EXPECT_NE(reg_->CreateKey(key("A\\B")), 0u) << "existing key";
    std::vector<std::string> keys;
    EXPECT_EQ(reg_->EnumKeys(key("a"), keys), 1) << "no second key by another letter case";
}

TEST_P(RegistryAccessTest, KillKeyDeletesOnlyAKeyWithoutSubKeysAndSaysSo) {
    ASSERT_NE(reg_->CreateKey(key("parent\\child")), 0u);
    ASSERT_NE(reg_->WriteString(key("parent\\child"), "v", "x"), 0u);

    EXPECT_EQ(reg_->KillKey(key("parent")), 0u) << "has a sub-key";
    EXPECT_TRUE(reg_->KeyExists(key("parent\\child")));

    // A key with values but no sub-keys is deleted; non-zero means it is gone now.
    EXPECT_NE(reg_->KillKey(key("parent\\child")), 0u);
    EXPECT_FALSE(reg_->KeyExists(key("parent\\child")));
    // KillKey answers 0 for a key that no longer exists, whereas KillValue answers success when
    // nothing is left to delete.
    EXPECT_EQ(reg_->KillKey(key("parent\\child")), 0u) << "already gone";
    EXPECT_NE(reg_->KillKey(key("parent")), 0u);
    EXPECT_FALSE(reg_->KeyExists(key("parent")));
}

// A string written and read back under a value named by its label.
struct StringCase {
    const char* label;
    std::string text;
    bool reads_back;  // false: too long for the read buffer, the default comes back
};

TEST_P(RegistryAccessTest, StringsWrittenReadBackWholeWhileTheyFitTheBuffer) {
    // 254 characters plus the terminating zero make 255 bytes and read back. 255 characters need
    // 256 bytes, so the read returns the default although the write and ValueExists succeed.
    const StringCase cases[] = {
        {"empty", "", true},
        {"plain", "COM5", true},
        {"blanks at both ends", "  two blanks  ", true},
        {"only blanks", "   ", true},
        {"254 characters", std::string(254, 's'), true},
        {"255 characters", std::string(255, 's'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_NE(reg_->WriteString(key("strings"), c.label, c.text), 0u);
        EXPECT_TRUE(reg_->ValueExists(key("strings"), c.label));
        EXPECT_EQ(reg_->ReadString(key("strings"), c.label, "<default>"),
                  c.reads_back ? c.text : "<default>");
    }
    // A missing value and a missing key both give the default.
    EXPECT_EQ(reg_->ReadString(key("strings"), "missing", "<default>"), "<default>");
    EXPECT_EQ(reg_->ReadString(key("no such key"), "plain", "<default>"), "<default>");
}

TEST_P(RegistryAccessTest, TheNameAtSignWritesTheDefaultValue) {
    // Writing to "@" stores the default value, which reads back under the empty name.
    ASSERT_NE(reg_->WriteString(key("d"), "@", "default text"), 0u);
    EXPECT_EQ(reg_->ReadString(key("d"), "", "none"), "default text");
    EXPECT_TRUE(reg_->ValueExists(key("d"), ""));
    // ValueExists does not map "@"; it looks for a value literally named so.
    EXPECT_FALSE(reg_->ValueExists(key("d"), "@"));
    EXPECT_NE(reg_->KillValue(key("d"), ""), 0u);
    EXPECT_FALSE(reg_->ValueExists(key("d"), ""));
}

TEST_P(RegistryAccessTest, NumbersKeepAll32Bits) {
    // The extremes and a mixed bit pattern show no bit or sign is lost.
    for (const std::int32_t n : {0, 31, -1, INT_MIN, INT_MAX, 0x12345678}) {
        SCOPED_TRACE(n);
        ASSERT_NE(reg_->WriteDWORD(key("n"), "n", n), 0u);
        EXPECT_EQ(reg_->ReadDWORD(key("n"), "n", 99), n);
    }
    EXPECT_EQ(reg_->ReadDWORD(key("n"), "missing", 99), 99);
    // The type is not looked at: four bytes or fewer read as a little-endian number.
    ASSERT_NE(reg_->WriteString(key("n"), "s", "ab"), 0u);
    // "ab" is stored with its zero as the bytes 0x61 0x62 0x00, which read little-endian give
    // 0x6261.
    EXPECT_EQ(reg_->ReadDWORD(key("n"), "s", 99), 0x6261);
    ASSERT_NE(reg_->WriteString(key("n"), "long", "abcdef"), 0u);
    // "abcdef" plus its zero is 7 bytes, more than four, so the default comes back.
    EXPECT_EQ(reg_->ReadDWORD(key("n"), "long", 99), 99);
}

TEST_P(RegistryAccessTest, BinaryValuesOfAnySize) {
    ASSERT_NE(reg_->WriteBinary(key("b"), "two", "0a ff"), 0u);
    // Input hex may be lower case. Output is upper case with a blank between bytes.
    EXPECT_EQ(reg_->ReadBinary(key("b"), "two", "x"), "0A FF");
    ASSERT_NE(reg_->WriteBinary(key("b"), "one", "7F"), 0u);
    EXPECT_EQ(reg_->ReadBinary(key("b"), "one", "x"), "7F");
    ASSERT_NE(reg_->WriteBinary(key("b"), "empty", ""), 0u);
    EXPECT_TRUE(reg_->ValueExists(key("b"), "empty"));
    // An empty binary value exists and reads back as empty text, not as the default.
    EXPECT_EQ(reg_->ReadBinary(key("b"), "empty", "x"), "");

    std::string hex;
    for (int i = 0; i < 300; ++i) {
        // The result is 300 bytes, more than the 255-byte string buffer, built from BinToStr's
        // text for each byte.
        hex += clsRegistryAccess::BinToStr(std::string(1, static_cast<char>(i)));
    }
    ASSERT_NE(reg_->WriteBinary(key("b"), "long", hex), 0u);
    // Expected is the joined text without its first character, and all 300 bytes must come back.
    EXPECT_EQ(reg_->ReadBinary(key("b"), "long", "x"), hex.substr(1));
    EXPECT_EQ(reg_->ReadBinary(key("b"), "missing", "x"), "x");
}

TEST_P(RegistryAccessTest, WritesToAMissingKeyFailWhenKeysAreNotToBeCreated) {
    // The setting stays on reg_ for later calls; the call without an argument reads it back.
    reg_->CreateKeyIfDoesntExists(false);
    EXPECT_FALSE(reg_->CreateKeyIfDoesntExists());
    // Each kind of write to a missing key fails and creates nothing.
    EXPECT_EQ(reg_->WriteString(key("new"), "s", "x"), 0u);
    EXPECT_EQ(reg_->WriteDWORD(key("new"), "n", 1), 0u);
    EXPECT_EQ(reg_->WriteBinary(key("new"), "b", "01"), 0u);
    EXPECT_FALSE(reg_->KeyExists(key("new")));

    ASSERT_NE(reg_->CreateKey(key("new")), 0u);
    EXPECT_NE(reg_->WriteString(key("new"), "s", "x"), 0u) << "an existing key takes values";

    // With creation back on, a write makes the missing key first.
    reg_->CreateKeyIfDoesntExists(true);
    EXPECT_NE(reg_->WriteDWORD(key("newer"), "n", 1), 0u);
    EXPECT_TRUE(reg_->KeyExists(key("newer")));
}

TEST_P(RegistryAccessTest, KillValueIsSuccessfulWhenTheValueIsGoneAfterwards) {
    ASSERT_NE(reg_->WriteDWORD(key("k"), "n", 1), 0u);
    // Value names ignore case, so "N" removes n.
    EXPECT_NE(reg_->KillValue(key("k"), "N"), 0u);
    EXPECT_FALSE(reg_->ValueExists(key("k"), "n"));
    EXPECT_NE(reg_->KillValue(key("k"), "n"), 0u) << "nothing left to delete";
    // A missing key is a failure, unlike a missing value.
    EXPECT_EQ(reg_->KillValue(key("missing"), "n"), 0u);
}

TEST_P(RegistryAccessTest, EnumKeysListsSubKeysSortedWithoutRegardToCase) {
    for (const char* name : {"b", "ca", "A", "c_2", "C"}) {
        ASSERT_NE(reg_->CreateKey(key(std::string("list\\") + name)), 0u);
    }
    ASSERT_NE(reg_->CreateKey(key("list\\A\\deeper")), 0u);
    // "stale" shows the list is replaced, not appended to.
    std::vector<std::string> keys{"stale"};
    // Only direct sub-keys count, so A\deeper is not among the five. In byte order the list would
    // be A, C, b, c_2, ca; folded to lower case it becomes a, b, c, c_2, ca.
    ASSERT_EQ(reg_->EnumKeys(key("list"), keys), 5);
    // Compared as lower case: "_" comes before the letters.
    EXPECT_EQ(keys, (std::vector<std::string>{"A", "b", "C", "c_2", "ca"}));
    // list\b has no sub-key of its own.
    EXPECT_TRUE(reg_->HaveSubkey(key("list")));
    EXPECT_FALSE(reg_->HaveSubkey(key("list\\b")));
    EXPECT_EQ(reg_->EnumKeys(key("list\\b"), keys), 0);
    EXPECT_TRUE(keys.empty());
}

TEST_P(RegistryAccessTest, EnumValuesByType) {
    const std::string k = key("values");
    ASSERT_NE(reg_->WriteString(k, "s", "abc"), 0u);
    ASSERT_NE(reg_->WriteDWORD(k, "d", 31), 0u);
    ASSERT_NE(reg_->WriteBinary(k, "b", "01 02"), 0u);
    ASSERT_NE(reg_->WriteBinary(k, "e", ""), 0u);
    // A type the class does not write: an expandable string (2).
    RegHandle h = 0;
    ASSERT_EQ(backend().OpenKeyEx(regroot::kCurrentUser, std::string(kTestSubKey) + "\\values",
                                  regaccess::kAllAccess, &h),
              regcode::kSuccess);
    const std::uint8_t expand[] = {'%', 'x', '%', 0};
    ASSERT_EQ(backend().SetValue(h, "x", 2, expand, sizeof expand), regcode::kSuccess);
    backend().CloseKey(h);

    // A default-constructed value, which is what EnumValues gives for the expandable string.
    const RegistryValue none;
    // only_type -1 takes every type. 1, 3 and 4 pick strings, binaries and numbers, 2 picks the
    // expandable string, and 7, which no value has, gives nothing.
    const struct {
        std::int32_t only_type;
        Pairs expected;
    } cases[] = {
        {-1,
         {{"b", std::string("01 02")},
          {"d", 31},
          {"e", std::string()},
          {"s", std::string("abc")},
          {"x", none}}},
        {1, {{"s", std::string("abc")}}},
        {3, {{"b", std::string("01 02")}, {"e", std::string()}}},
        {4, {{"d", 31}}},
        {2, {{"x", none}}},
        {7, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.only_type);
        // The stale entry must be gone after each call.
        std::vector<std::string> names{"stale"};
        std::vector<RegistryValue> values;
        const auto count = reg_->EnumValues(k, names, values, c.only_type);
        EXPECT_EQ(count, static_cast<std::int32_t>(c.expected.size()));
        EXPECT_EQ(names.size(), values.size());
        EXPECT_EQ(sorted_pairs(names, values), c.expected);
    }
}

TEST_P(RegistryAccessTest, EnumValuesOfAKeyWithoutValuesEmptiesBothLists) {
    ASSERT_NE(reg_->CreateKey(key("bare")), 0u);
    std::vector<std::string> names{"old"};
    std::vector<RegistryValue> values{RegistryValue{std::string("old")}};
    // A key without values returns 0 and empties both lists, unlike a failed lookup, which leaves
    // them untouched.
    EXPECT_EQ(reg_->EnumValues(key("bare"), names, values, -1), 0);
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(values.empty());
}

TEST_P(RegistryAccessTest, ItemsTooLongForTheBuffersAreLeftOutOfEnumerations) {
    const std::string k = key("long");
    ASSERT_NE(reg_->WriteString(k, "short", "ok"), 0u);
    // The 255-character name and the 300 bytes of data are each too long for the enumeration's
    // buffers, so both are skipped.
    ASSERT_NE(reg_->WriteString(k, std::string(255, 'n'), "long name"), 0u);
    ASSERT_NE(reg_->WriteString(k, "long data", std::string(300, 'd')), 0u);
    // Made through a handle: a path this long is more than some registries take in one piece.
    RegHandle parent = 0;
    RegHandle h = 0;
    ASSERT_EQ(
        backend().OpenKey(regroot::kCurrentUser, std::string(kTestSubKey) + "\\long", &parent),
        regcode::kSuccess);
    // This 255-character sub-key name needs 256 bytes with its zero and is left out of EnumKeys.
    ASSERT_EQ(backend().CreateKey(parent, std::string(255, 'k'), &h), regcode::kSuccess);
    backend().CloseKey(h);
    backend().CloseKey(parent);

    std::vector<std::string> names;
    std::vector<RegistryValue> values;
    ASSERT_EQ(reg_->EnumValues(k, names, values, -1), 1);
    EXPECT_EQ(names[0], "short");
    EXPECT_EQ(std::get<std::string>(values[0]), "ok");

    std::vector<std::string> keys;
    EXPECT_EQ(reg_->EnumKeys(k, keys), 0);
    EXPECT_TRUE(reg_->HaveSubkey(k)) << "the key has a sub-key, even if its name is long";
}

TEST_P(RegistryAccessTest, TheSerialPortMapListsOneStringPerPort) {
    std::vector<std::string> names;
    std::vector<RegistryValue> values;
    // In the serial port map, value names are device paths and each value is a port name.
    const auto count = reg_->EnumValues("HKLM\\HARDWARE\\DEVICEMAP\\SERIALCOMM", names, values, -1);
    // A count of zero is allowed, as on a machine without serial ports.
    ASSERT_GE(count, 0);
    ASSERT_EQ(names.size(), static_cast<std::size_t>(count));
    for (const auto& v : values) {
        ASSERT_TRUE(std::holds_alternative<std::string>(v));
        EXPECT_TRUE(parse_com_name(std::get<std::string>(v)).has_value())
            << std::get<std::string>(v);
    }
    // The map is compared exactly only when the registry under test comes with a known port list.
    if (const auto& ports = GetParam().ports) {
        Pairs expected;
        for (const auto& p : *ports) {
            expected.emplace_back(p.device_path, p.port_name());
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted_pairs(names, values), expected);
    }
}

// Runs every test once per registry in backend_kinds().
INSTANTIATE_TEST_SUITE_P(Registry, RegistryAccessTest, ::testing::ValuesIn(backend_kinds()),
                         backend_name);

}  // namespace
}  // namespace pagerprog::testing
