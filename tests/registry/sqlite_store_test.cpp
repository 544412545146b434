// What only the portable store does: its file, its connections, and its SERIALCOMM key.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include "registry/cls_registry_access.h"
#include "registry/registry_store_path.h"
#include "registry/sqlite_registry_backend.h"

namespace pagerprog {
namespace {

namespace fs = std::filesystem;

// The key the portable store fills from its ports callback rather than from the file.
constexpr const char* kSerialComm = "HKLM\\HARDWARE\\DEVICEMAP\\SERIALCOMM";

// Each test gets its own temp folder, named after the test, with a store file path inside it.
// ports_ is what every store opened here reports under SERIALCOMM.
class SqliteStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               (std::string("pagerprog-store-") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "registry.sqlite3").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::unique_ptr<SqliteRegistryBackend> open_store(const std::string& path) {
        // The callback captures this and reads ports_ at each call, so a test can change ports_
        // after opening and the store shows the new list. The store must not outlive the fixture.
        return std::make_unique<SqliteRegistryBackend>(path, [this] { return ports_; });
    }
    // The access object takes ownership of the freshly opened backend.
    clsRegistryAccess registry(const std::string& path) {
        return clsRegistryAccess(open_store(path));
    }

    fs::path dir_;
    std::string path_;
    std::vector<SerialPortEntry> ports_;
};

// The function takes a getenv-like lookup, so each case runs without touching the real
// environment. A non-empty PAGERPROG_REGISTRY wins, and an empty one counts as unset.
// XDG_CONFIG_HOME is used only when absolute, then HOME/.config; with none of them set, the path
// is empty.
TEST(RegistryStorePath, FollowsTheEnvironment) {
    using Env = std::map<std::string, std::string>;
    const struct {
        Env env;
        std::string path;
    } cases[] = {
        {{{"PAGERPROG_REGISTRY", "/tmp/r.db"}, {"XDG_CONFIG_HOME", "/x"}, {"HOME", "/h"}},
         "/tmp/r.db"},
        {{{"PAGERPROG_REGISTRY", ""}, {"XDG_CONFIG_HOME", "/x"}, {"HOME", "/h"}},
         "/x/pagerprog/registry.sqlite3"},
        {{{"XDG_CONFIG_HOME", "relative"}, {"HOME", "/h"}},
         "/h/.config/pagerprog/registry.sqlite3"},
        {{{"HOME", "/h"}}, "/h/.config/pagerprog/registry.sqlite3"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        const auto getenv = [&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            // Like std::getenv, an unset name gives nullptr.
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(registry_store_path(getenv), c.path);
    }
}

TEST_F(SqliteStoreTest, ThePlatformRegistryIsTheStoreNamedByTheEnvironment) {
    const std::string path = (dir_ / "sub" / "env.sqlite3").string();
    // Saves the caller's value so it can be put back afterwards.
    const char* old = std::getenv("PAGERPROG_REGISTRY");
    const std::string saved = old != nullptr ? old : "";
    ::setenv("PAGERPROG_REGISTRY", path.c_str(), 1);
    {
        // The default-constructed access opens the store named by the environment; the folder
        // "sub" does not exist yet, so opening must create it. The scope closes the connection
        // before the variable is restored.
        clsRegistryAccess reg;
        EXPECT_NE(reg.WriteString("HKCU\\Software\\t", "v", "x"), 0u);
    }
    // Restores or removes the variable so later tests in this process see the environment they
    // started with.
    old != nullptr ? ::setenv("PAGERPROG_REGISTRY", saved.c_str(), 1)
                   : ::unsetenv("PAGERPROG_REGISTRY");
    EXPECT_TRUE(fs::exists(path));
    // A second connection, opened by path, reads what the first one wrote.
    EXPECT_EQ(registry(path).ReadString("HKCU\\Software\\t", "v", ""), "x");
}

TEST_F(SqliteStoreTest, KeysAndValuesOutliveTheConnection) {
    {
        auto reg = registry(path_);
        ASSERT_NE(reg.WriteString("HKCU\\Software\\Kept", "s", "text"), 0u);
        ASSERT_NE(reg.WriteDWORD("HKLM\\Software\\Kept", "n", 5), 0u);
    }
    // The scope above closed the first connection, so these reads go through a new one on the same
    // file.
    auto store = open_store(path_);
    EXPECT_TRUE(store->persistent());
    clsRegistryAccess reg(std::move(store));
    // Key and value names match without regard to case: "software\\kept" and "S" find what was
    // written as "Software\\Kept" and "s".
    EXPECT_EQ(reg.ReadString("HKCU\\software\\kept", "S", ""), "text");
    EXPECT_EQ(reg.ReadDWORD("HKLM\\Software\\Kept", "n", 0), 5);
}

// Two connections on one file see each other's writes and deletions at once.
TEST_F(SqliteStoreTest, TwoConnectionsShareOneConsistentStore) {
    auto a = registry(path_);
    auto b = registry(path_);
    ASSERT_NE(a.WriteString("HKCU\\Software\\Shared", "v", "from a"), 0u);
    EXPECT_EQ(b.ReadString("HKCU\\Software\\Shared", "v", ""), "from a");
    ASSERT_NE(b.KillKey("HKCU\\Software\\Shared"), 0u);
    EXPECT_FALSE(a.KeyExists("HKCU\\Software\\Shared"));

    // A writer's open transaction: the others neither wait nor see half of it.
    sqlite3* raw = nullptr;
    // A third, raw connection checks that the file is in WAL journal mode. In that mode readers
    // keep reading the last committed state while a writer holds its lock.
    ASSERT_EQ(sqlite3_open(path_.c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* mode = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &mode, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
    sqlite3_finalize(mode);
    // BEGIN IMMEDIATE takes the write lock. The inserted row, once committed, reads as HKCU\\Half,
    // with its name and folded name stored as BLOBs.
    ASSERT_EQ(sqlite3_exec(raw,
                           "BEGIN IMMEDIATE;"
                           "INSERT INTO reg_key(parent, name, fold) VALUES(2, CAST('Half' AS "
                           "BLOB), CAST('half' AS BLOB));",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The uncommitted row is invisible, and the check returns without waiting for the writer's
    // lock.
    EXPECT_FALSE(a.KeyExists("HKCU\\Half"));
    ASSERT_EQ(sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    // After the commit, the same connection now sees the key.
    EXPECT_TRUE(a.KeyExists("HKCU\\Half"));
}

// Two paths the store cannot use: a text file that is not a database, and a path below that
// regular file. Each gives a store that is not persistent and keeps an open error, yet still reads
// and writes in memory.
TEST_F(SqliteStoreTest, AnUnusableFileLeavesAWorkingStoreInMemory) {
    const std::string not_a_store = (dir_ / "notes.txt").string();
    {
        std::ofstream out(not_a_store, std::ios::binary);
        out << std::string(4096, 'n');
    }
    const std::string under_a_file = not_a_store + "/registry.sqlite3";
    for (const std::string& path : {not_a_store, under_a_file}) {
        SCOPED_TRACE(path);
        auto store = open_store(path);
        EXPECT_FALSE(store->persistent());
        EXPECT_FALSE(store->open_error().empty());
        clsRegistryAccess reg(std::move(store));
        EXPECT_NE(reg.WriteString("HKCU\\Software\\x", "v", "y"), 0u);
        EXPECT_EQ(reg.ReadString("HKCU\\Software\\x", "v", ""), "y");
    }
    std::ifstream in(not_a_store, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(4096, 'n'))
        << "a file that is not a store is never written";
}

// Each of the seven roots exists with no setup, takes subkeys, and cannot itself be removed.
TEST_F(SqliteStoreTest, TheSevenRootsAlwaysExistAndTakeKeys) {
    auto reg = registry(path_);
    for (const char* root : {"HKCU", "HKLM", "HKCR", "HKUS", "HKPD", "HKDD", "HKCC"}) {
        SCOPED_TRACE(root);
        EXPECT_TRUE(reg.KeyExists(root));
        EXPECT_NE(reg.CreateKey(std::string(root) + "\\Software\\x"), 0u);
        EXPECT_EQ(reg.KillKey(root), 0u);
    }
    // Longer key names, and deeper keys, than the registry's limits are refused.
    EXPECT_EQ(reg.CreateKey("HKCU\\" + std::string(256, 'k')), 0u);
    // HKCU plus kMaxKeyDepth levels of "\\d" is the deepest key allowed. One more level is refused
    // and nothing is created.
    std::string deep = "HKCU";
    for (std::size_t i = 0; i < kMaxKeyDepth; ++i) {
        deep += "\\d";
    }
    EXPECT_NE(reg.CreateKey(deep), 0u);
    EXPECT_EQ(reg.CreateKey(deep + "\\d"), 0u);
    EXPECT_FALSE(reg.KeyExists(deep + "\\d"));
}

// "B" writes to the same value as "b", so there are four values; the name kept is the first
// spelling, "b", while the data becomes 2. Order compares lowercase folds: '_' (0x5F) sorts before
// 'a' (0x61), which puts "_u" ahead of "A".
TEST_F(SqliteStoreTest, ValuesEnumerateSortedWithoutRegardToCase) {
    auto reg = registry(path_);
    for (const char* name : {"b", "_u", "A", "a2"}) {
        ASSERT_NE(reg.WriteDWORD("HKCU\\v", name, 1), 0u);
    }
    ASSERT_NE(reg.WriteDWORD("HKCU\\v", "B", 2), 0u);  // the same value as "b"
    std::vector<std::string> names;
    std::vector<RegistryValue> values;
    ASSERT_EQ(reg.EnumValues("HKCU\\v", names, values, -1), 4);
    EXPECT_EQ(names, (std::vector<std::string>{"_u", "A", "a2", "b"}));
    EXPECT_EQ(std::get<std::int32_t>(values[3]), 2);
}

// The SERIALCOMM key exists even with no ports, and its values are rebuilt from the callback on
// each read. Each value is named by device path and holds "COM" plus the number; values are sorted
// by name and found without regard to case.
TEST_F(SqliteStoreTest, SerialCommShowsThePortsOfTheMomentAndTakesNoChanges) {
    auto reg = registry(path_);
    std::vector<std::string> names;
    std::vector<RegistryValue> values;
    EXPECT_TRUE(reg.KeyExists(kSerialComm));
    EXPECT_EQ(reg.EnumValues(kSerialComm, names, values, -1), 0);

    ports_ = {{"/dev/ttyUSB0", 33}, {"/dev/ttyS0", 1}};
    ASSERT_EQ(reg.EnumValues(kSerialComm, names, values, -1), 2);
    EXPECT_EQ(names, (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyUSB0"}));
    EXPECT_EQ(values, (std::vector<RegistryValue>{std::string("COM1"), std::string("COM33")}));
    EXPECT_EQ(reg.ReadString(kSerialComm, "/dev/ttyusb0", ""), "COM33");

    // Dropping /dev/ttyS0's neighbour /dev/ttyUSB0 from ports_ removes its value on the next read.
    ports_.erase(ports_.begin());
    ASSERT_EQ(reg.EnumValues(kSerialComm, names, values, 1), 1);
    EXPECT_EQ(names[0], "/dev/ttyS0");
    EXPECT_FALSE(reg.ValueExists(kSerialComm, "/dev/ttyUSB0"));

    // Every change under SERIALCOMM is refused: writes, deletes, subkeys and removing the key. Its
    // contents stay as the callback gives them.
    EXPECT_EQ(reg.WriteString(kSerialComm, "/dev/fake", "COM9"), 0u);
    EXPECT_EQ(reg.KillValue(kSerialComm, "/dev/ttyS0"), 0u);
    EXPECT_EQ(reg.CreateKey(std::string(kSerialComm) + "\\sub"), 0u);
    EXPECT_EQ(reg.KillKey(kSerialComm), 0u);
    EXPECT_EQ(reg.EnumValues(kSerialComm, names, values, -1), 1);
    EXPECT_TRUE(reg.KeyExists(kSerialComm));
}

}  // namespace
}  // namespace pagerprog
