// Registry script files: export and import against every registry of the platform.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "test_registry.h"

namespace pagerprog::testing {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder, files_, on top of the shared registry fixture, so a test can
// check every file an export or import leaves behind.
class RegScriptTest : public RegistryTest {
  protected:
    void SetUp() override {
        RegistryTest::SetUp();
        // files_ lives under the base fixture's dir_. create_directories also makes any missing
        // parent and does nothing if the folder is already there.
        files_ = dir_ / "files";
        fs::create_directories(files_);
    }

    std::string file(const std::string& name) const { return (files_ / name).string(); }

    // Binary mode keeps "\r\n" and zero bytes exactly as given on every platform. An existing file
    // is truncated first.
    static void write_file(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    // Reads the file as raw bytes. For a missing file the stream fails at once and the result is
    // empty.
    static std::string read_file(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Sorted so comparisons do not depend on the order the folder is listed in. Sub-folders are
    // listed along with files.
    std::vector<std::string> files_present() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(files_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path files_;
};

// Every export starts with this header line and a blank line, both ended by CRLF.
const std::string kHead = "REGEDIT4\r\n\r\n";
// This is the start of the first key line. Exports name the root in its long form even when the
// key was addressed through key().
const std::string kTop = std::string("[") + kTestKeyLong;

TEST_P(RegScriptTest, ExportWritesTheKeyLineThenStringsBinariesAndNumbers) {
    const std::string k = key("export");
    // The number is written first and the string last, yet the export still lists strings, then
    // binaries, then numbers: the order goes by type, not by writing.
    ASSERT_NE(reg_->WriteDWORD(k, "number", 31), 0u);
    ASSERT_NE(reg_->WriteBinary(k, "binary", "01 02"), 0u);
    ASSERT_NE(reg_->WriteString(k, "string", "abc"), 0u);
    // The result 1 means success, and false leaves sub-keys out. 31 becomes dword:0000001F (eight
    // upper-case hex digits) and "01 02" becomes hex:01,02. A blank line closes the key.
    ASSERT_EQ(reg_->ExportToReg(k, file("a.reg"), false), 1);
    EXPECT_EQ(read_file(file("a.reg")), kHead + kTop +
                                            "\\export]\r\n"
                                            "\"string\"=\"abc\"\r\n"
                                            "\"binary\"=hex:01,02\r\n"
                                            "\"number\"=dword:0000001F\r\n"
                                            "\r\n");
}

TEST_P(RegScriptTest, ExportWritesDefaultValueEmptyBinaryAndNegativeNumber) {
    const std::string k = key("more");
    // The name "@" writes the default value, which the export shows as @= with no quotes around
    // the name.
    ASSERT_NE(reg_->WriteString(k, "@", "the default"), 0u);
    // An empty binary value still exports, as "hex:" with nothing after it.
    ASSERT_NE(reg_->WriteBinary(k, "nothing", ""), 0u);
    // -2 held in 32 bits is 0xFFFFFFFE, which is how the export writes it.
    ASSERT_NE(reg_->WriteDWORD(k, "minus", -2), 0u);
    // k.substr(4) keeps the path after its first four characters, so only the root changes. Under
    // HKLM there is no such key, so the export returns 0.
    ASSERT_EQ(reg_->ExportToReg("hklm" + k.substr(4), file("b.reg"), false), 0)
        << "another root: no such key";
    // Reusing b.reg works only because the failed export created no file; an existing file makes
    // an export fail.
    ASSERT_EQ(reg_->ExportToReg("hkcu" + k.substr(4), file("b.reg"), false), 1);
    EXPECT_EQ(read_file(file("b.reg")), kHead + kTop +
                                            "\\more]\r\n"
                                            "@=\"the default\"\r\n"
                                            "\"nothing\"=hex:\r\n"
                                            "\"minus\"=dword:FFFFFFFE\r\n"
                                            "\r\n");
}

TEST_P(RegScriptTest, ExportGoesDepthFirstAndShowsEachKey) {
    for (const char* path : {"tree\\b", "tree\\a\\a2\\x", "tree\\a\\a1"}) {
        ASSERT_NE(reg_->CreateKey(key(path)), 0u);
    }
    std::vector<std::string> shown;
    // true adds sub-keys. The callback gets each key's full path in the order the keys are
    // written.
    ASSERT_EQ(reg_->ExportToReg(key("tree"), file("t.reg"), true,
                                [&](std::string_view p) { shown.emplace_back(p); }),
              1);
    const std::string top = std::string(kTestKeyLong) + "\\tree";
    // Parents come before children and siblings go by name: a1 precedes a2 although it was created
    // later, and b follows the whole a branch.
    const std::vector<std::string> order{
        top, top + "\\a", top + "\\a\\a1", top + "\\a\\a2", top + "\\a\\a2\\x", top + "\\b"};
    EXPECT_EQ(shown, order);
    std::string expected = kHead;
    for (const auto& p : order) {
        expected += "[" + p + "]\r\n\r\n";
    }
    EXPECT_EQ(read_file(file("t.reg")), expected);

    // Without sub-keys only the key line of tree itself is written.
    ASSERT_EQ(reg_->ExportToReg(key("tree"), file("top.reg"), false), 1);
    EXPECT_EQ(read_file(file("top.reg")), kHead + "[" + top + "]\r\n\r\n");
}

TEST_P(RegScriptTest, ExportNeverOverwrites) {
    ASSERT_NE(reg_->WriteString(key("x"), "v", "x"), 0u);
    write_file(file("old.reg"), "keep me");
    // An existing file is an error, and its bytes stay as they were; a folder of that name (next)
    // counts as existing too.
    EXPECT_EQ(reg_->ExportToReg(key("x"), file("old.reg"), true), 0);
    EXPECT_EQ(read_file(file("old.reg")), "keep me");
    fs::create_directories(files_ / "folder.reg");
    EXPECT_EQ(reg_->ExportToReg(key("x"), file("folder.reg"), true), 0);
    EXPECT_EQ(reg_->ExportToReg(key("x"), (files_ / "no folder" / "x.reg").string(), true), 0);
    // The name is not cut at the zero byte: the export fails instead of writing x.reg, as the last
    // check confirms.
    EXPECT_EQ(reg_->ExportToReg(key("x"), file("x.reg") + std::string("\0.txt", 5), true), 0)
        << "a name with a zero byte in it";
    // The import refuses a zero byte in the name as well, even though the part before it names a
    // file that exists.
    EXPECT_EQ(reg_->ImportFromReg(file("old.reg") + std::string("\0", 1)), 0);
    EXPECT_FALSE(fs::exists(file("x.reg")));
}

TEST_P(RegScriptTest, ExportFailsAndLeavesNoFileForItemsThatWouldNotReadBack) {
    // Each item would parse back differently: the import cuts at the second "=", reads a lone "-"
    // as a deletion, takes dword: and hex: prefixes in any case, trims blanks at line ends and
    // reads "@" as the default value.
    const struct {
        const char* label;
        std::string name;
        std::string text;
    } cases[] = {
        {"equals sign in the text", "v", "a=b"},
        {"double quote", "v", "say \"hi\""},
        {"line break", "v", "one\r\n[-HKEY_CURRENT_USER\\Software]"},
        {"a lone minus", "v", "-"},
        {"looks like a number", "v", "dword:00000001"},
        {"looks like binary", "v", "HEX:01"},
        {"trailing blank", "v", "text "},
        {"name opening a key line", "[v", "x"},
        {"name opening a comment", ";v", "x"},
        {"string named like the default", "@", "x"},
        {"too long for the buffer", "v", std::string(300, 'x')},
        {"a default value the import would delete", "", "-"},
    };
    const std::string k = key("bad");
    ASSERT_NE(reg_->WriteString(k, "fine", "ok"), 0u);
    // Values go in through the backend directly, since WriteString would store the name "@" as the
    // default value instead of a plain name.
    RegHandle h = 0;
    ASSERT_EQ(backend().OpenKeyEx(regroot::kCurrentUser, std::string(kTestSubKey) + "\\bad",
                                  regaccess::kAllAccess, &h),
              regcode::kSuccess);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The data carries its terminating zero, and the size passed counts it.
        const std::string data = c.text + '\0';
        ASSERT_EQ(backend().SetValue(h, c.name, regtype::kString,
                                     reinterpret_cast<const std::uint8_t*>(data.data()),
                                     static_cast<std::uint32_t>(data.size())),
                  regcode::kSuccess);
        // The export fails and leaves no partial file. The folder is empty because the previous
        // round removed its file.
        EXPECT_EQ(reg_->ExportToReg(k, file("bad.reg"), true), 0);
        EXPECT_TRUE(files_present().empty());
        // Deleting only the offending value makes the same export succeed, so "fine" never caused
        // the failure.
        ASSERT_EQ(backend().DeleteValue(h, c.name), regcode::kSuccess);
        EXPECT_EQ(reg_->ExportToReg(k, file("bad.reg"), true), 1) << "fine without it";
        fs::remove(file("bad.reg"));
    }
    backend().CloseKey(h);
}

TEST_P(RegScriptTest, ExportThenImportGivesTheTreeBack) {
    const std::string k = key("trip");
    ASSERT_NE(reg_->WriteString(k, "@", "top default"), 0u);
    // A leading blank survives the round trip; a trailing one would make the export fail.
    ASSERT_NE(reg_->WriteString(k, "text", " leading blank kept"), 0u);
    ASSERT_NE(reg_->WriteString(k, "empty", ""), 0u);
    ASSERT_NE(reg_->WriteDWORD(k, "n", -123456), 0u);
    ASSERT_NE(reg_->WriteBinary(k, "bin", "00 7F 80 FF"), 0u);
    ASSERT_NE(reg_->WriteString(k + "\\child one", "port", "COM5"), 0u);
    ASSERT_NE(reg_->WriteDWORD(k + "\\child one\\grandchild", "x", 1), 0u);
    // This binary default value is exported under @.
    ASSERT_NE(reg_->WriteBinary(k + "\\child one\\grandchild", "", "AA"), 0u);  // binary default
    ASSERT_NE(reg_->CreateKey(k + "\\empty child"), 0u);

    // Lists each key's values as sorted name=value lines, numbers in decimal, so the registry's
    // own order does not matter. -1 asks for every type.
    const auto snapshot = [&] {
        std::vector<std::pair<std::string, std::vector<std::string>>> all;
        for (const char* sub : {"", "\\child one", "\\child one\\grandchild", "\\empty child"}) {
            std::vector<std::string> names;
            std::vector<RegistryValue> values;
            EXPECT_GE(reg_->EnumValues(k + sub, names, values, -1), 0) << sub;
            std::vector<std::string> lines;
            for (std::size_t i = 0; i < names.size(); ++i) {
                std::string v = std::holds_alternative<std::int32_t>(values[i])
                                    ? std::to_string(std::get<std::int32_t>(values[i]))
                                    : std::get<std::string>(values[i]);
                lines.push_back(names[i] + "=" + v);
            }
            std::sort(lines.begin(), lines.end());
            all.emplace_back(std::string(sub), lines);
        }
        return all;
    };
    const auto before = snapshot();
    ASSERT_EQ(reg_->ExportToReg(k, file("trip.reg"), true), 1);

    // Removed through the backend, since KillKey refuses a key that has sub-keys.
    delete_tree(backend(), regroot::kCurrentUser, std::string(kTestSubKey) + "\\trip");
    ASSERT_FALSE(reg_->KeyExists(k));
    ASSERT_EQ(reg_->ImportFromReg(file("trip.reg")), 1);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(reg_->ReadString(k, "", "none"), "top default");

    ASSERT_EQ(reg_->ExportToReg(k, file("again.reg"), true), 1);
    // A second export of the restored tree gives the same file byte for byte.
    EXPECT_EQ(read_file(file("again.reg")), read_file(file("trip.reg")));
}

TEST_P(RegScriptTest, ImportAppliesEveryKindOfLine) {
    const std::string k = std::string(kTestKeyLong) + "\\imp";
    ASSERT_NE(reg_->WriteString(k, "@", "old default"), 0u);
    ASSERT_NE(reg_->WriteString(k, "doomed", "x"), 0u);
    ASSERT_NE(reg_->WriteString(k + "\\gone", "v", "x"), 0u);
    // Key creation is switched off first, so the check after the import shows that the import
    // switched it back on.
    reg_->CreateKeyIfDoesntExists(false);
    // A lower-case header is accepted. Lines before the first key line, comments, lines without
    // "=" and lines after a [-...] deletion are skipped, blanks around a line are trimmed, and the
    // last line needs no CRLF.
    write_file(file("i.reg"),
               "regedit4\r\n"
               "\"before any key\"=\"ignored\"\r\n"
               "[" +
                   k +
                   "]\r\n"
                   "; a comment=with an equals sign\r\n"
                   "@=\"\"\r\n"
                   "\"s\"=\"a=b\"\r\n"
                   "  \"t\"=\"two words\"  \r\n"
                   "\"n\"=dword:FFFFFFFF\r\n"
                   "\"m\"=DWORD:1f\r\n"
                   "\"b\"=hex:01,0a,FF\r\n"
                   "\"doomed\"=-\r\n"
                   "no equals sign here\r\n"
                   "\r\n"
                   "[-" +
                   k +
                   "\\gone]\r\n"
                   "\"after a deletion\"=\"ignored\"\r\n"
                   "[" +
                   k +
                   "\\new\\deeper]\r\n"
                   "\"x\"=\"y\"");
    ASSERT_EQ(reg_->ImportFromReg(file("i.reg")), 1);
    EXPECT_TRUE(reg_->CreateKeyIfDoesntExists()) << "the import turns key creation on";
    EXPECT_FALSE(reg_->ValueExists(k, "")) << "@=\"\" removes the default value";
    EXPECT_EQ(reg_->ReadString(k, "s", ""), "a") << "cut at the second \"=\"";
    EXPECT_EQ(reg_->ReadString(k, "t", ""), "two words");
    // dword:FFFFFFFF reads back as -1 and DWORD:1f as 31, so the prefix and digits may be in any
    // case.
    EXPECT_EQ(reg_->ReadDWORD(k, "n", 0), -1);
    EXPECT_EQ(reg_->ReadDWORD(k, "m", 0), 31);
    EXPECT_EQ(reg_->ReadBinary(k, "b", ""), "01 0A FF");
    EXPECT_FALSE(reg_->ValueExists(k, "doomed"));
    EXPECT_FALSE(reg_->ValueExists(k, "before any key"));
    EXPECT_FALSE(reg_->ValueExists(k, "; a comment"));
    // [-...] deleted gone although it still held a value.
    EXPECT_FALSE(reg_->KeyExists(k + "\\gone"));
    EXPECT_EQ(reg_->ReadString(k + "\\new\\deeper", "x", ""), "y");
    std::vector<std::string> names;
    std::vector<RegistryValue> values;
    // Five values remain: s, t, n, m and b. The default and doomed are gone.
    EXPECT_EQ(reg_->EnumValues(k, names, values, -1), 5);
}

TEST_P(RegScriptTest, BrokenAndHostileFilesGiveTheirResultAndWriteNothingElse) {
    const std::string k = std::string(kTestKeyLong) + "\\hostile";
    std::string garbage;
    // 131 is odd, hence coprime with 256, so each run of 256 steps yields every byte value once.
    for (int i = 0; i < 4096; ++i) {
        garbage.push_back(static_cast<char>((i * 131 + 7) % 256));
    }
    std::string junk;  // lines of noise, none of them a key line
    for (char c : garbage) {
        // Without "[" no key line can start inside the noise, and without "\r" it has no CRLF line
        // ends of its own.
        if (c != '[' && c != '\r') {
            junk.push_back(c);
        }
    }
    // The header as UTF-16 little-endian with its byte-order mark, which the import rejects.
    const std::string utf16("\xFF\xFER\0E\0G\0E\0D\0I\0T\0\x34\0\r\0\n\0", 22);
    // A broken line after the header gives 0 but keeps what came before it, as in the missing
    // bracket and 36-bit cases. Unknown roots give 1 and write nothing, and a name is cut at a
    // zero byte, so "v\0z" lands in v.
    const struct {
        const char* label;
        std::string content;
        std::int32_t result;
        bool writes;  // whether k gets the value v
    } cases[] = {
        {"no header", "[" + k + "]\r\n\"v\"=\"x\"\r\n", 0, false},
        {"line feeds only", "REGEDIT4\n\n[" + k + "]\n\"v\"=\"x\"\n", 0, false},
        {"UTF-16", utf16, 0, false},
        {"binary garbage", garbage, 0, false},
        {"garbage after the header", kHead + "[" + k + "]\r\n" + junk + "\r\n\"v\"=\"x\"", 1, true},
        {"empty", "", 0, false},
        {"header only", "REGEDIT4", 1, false},
        {"a key line without its bracket",
         kHead + "[" + k + "]\r\n\"v\"=\"x\"\r\n[" + k + "\\y\r\n", 0, true},
        {"a number of 36 bits", kHead + "[" + k + "]\r\n\"v\"=\"x\"\r\n\"n\"=dword:123456789\r\n",
         0, true},
        {"keys under roots that do not exist",
         kHead + "[HKEY_NOWHERE\\x]\r\n\"v\"=\"x\"\r\n[-HKXX\\y]\r\n[]\r\n[\\]\r\n", 1, false},
        {"a huge line",
         kHead + "[" + k + "]\r\n\"v\"=\"x\"\r\n\"w\"=\"" + std::string(1 << 20, 'w') + "\"\r\n", 1,
         true},
        {"zero bytes in names", kHead + "[" + k + "]\r\n" + std::string("\"v\0z\"=\"x\"\r\n", 12),
         1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts with no hostile key, so a value found afterwards was written by this
        // import.
        delete_tree(backend(), regroot::kCurrentUser, std::string(kTestSubKey) + "\\hostile");
        write_file(file("h.reg"), c.content);
        EXPECT_EQ(reg_->ImportFromReg(file("h.reg")), c.result);
        EXPECT_EQ(reg_->ReadString(k, "v", "<none>"), c.writes ? "x" : "<none>");
        EXPECT_FALSE(reg_->KeyExists(k + "\\y"));
        // The import leaves no other file in the folder.
        EXPECT_EQ(files_present(), std::vector<std::string>{"h.reg"});
    }
    EXPECT_EQ(reg_->ImportFromReg(file("missing.reg")), 0);
    EXPECT_EQ(reg_->ImportFromReg(files_.string()), 0) << "a folder";

    // Larger than any script file we read; never read at all.
    write_file(file("big.reg"), kHead);
    // resize_file pads with zero bytes, so the header stays valid and only the size can make the
    // import fail.
    fs::resize_file(file("big.reg"), clsRegistryAccess::kMaxScriptFileBytes + 1);
    EXPECT_EQ(reg_->ImportFromReg(file("big.reg")), 0);
}

// Runs every test once per registry in backend_kinds(), named through backend_name.
INSTANTIATE_TEST_SUITE_P(Registry, RegScriptTest, ::testing::ValuesIn(backend_kinds()),
                         backend_name);

}  // namespace
}  // namespace pagerprog::testing
