/*
 * Supplies the backends the parameterized registry tests run against, one per platform, and the
 * per-test setup around them. SetUp makes a temporary folder, opens a backend there, and clears
 * the test key through it. Only then does it hand the backend to a clsRegistryAccess, keeping a
 * raw pointer for direct calls. TearDown clears the test key again through that pointer before
 * reg_, which owns the backend, is released, and removes the folder last.
 */
#include "test_registry.h"

#include <array>

#ifdef _WIN32
#include "registry/win32_registry_backend.h"
#else
#include "registry/sqlite_registry_backend.h"
#endif

namespace pagerprog::testing {

namespace fs = std::filesystem;

std::vector<BackendKind> backend_kinds() {
#ifdef _WIN32
    return {{"win32",
             [](const fs::path&) -> std::unique_ptr<RegistryBackend> {
                 return std::make_unique<Win32RegistryBackend>();
             },
             std::nullopt}};
#else
    // Static so the capture-free opener can return copies of it; the same list goes into the
    // kind's ports so tests know what SERIALCOMM should show.
    static const std::vector<SerialPortEntry> ports{{"/dev/ttyS0", 1}, {"/dev/ttyUSB0", 33}};
    return {{"sqlite",
             [](const fs::path& dir) -> std::unique_ptr<RegistryBackend> {
                 return std::make_unique<SqliteRegistryBackend>((dir / "registry.sqlite3").string(),
                                                                [] { return ports; });
             },
             ports}};
#endif
}

void delete_tree(RegistryBackend& backend, RegHandle root, const std::string& sub_key) {
    RegHandle key = 0;
    // A key that cannot be opened, such as one that does not exist, is left alone.
    if (backend.OpenKeyEx(root, sub_key, regaccess::kAllAccess, &key) != regcode::kSuccess) {
        return;
    }
    // Child names are all collected before any is deleted, since deleting while enumerating by
    // index would shift the indexes still to come.
    std::vector<std::string> children;
    for (std::uint32_t i = 0;; ++i) {
        std::array<char, 512> name{};
        // size goes in as the buffer's capacity and comes back as the name's length.
        std::uint32_t size = name.size();
        if (backend.EnumKey(key, i, name.data(), &size) != regcode::kSuccess) {
            break;
        }
        children.emplace_back(name.data(), size);
    }
    for (const auto& child : children) {
        delete_tree(backend, key, child);
    }
    // With every child gone, an empty sub-key name deletes the opened key itself.
    backend.DeleteKey(key, "");
    backend.CloseKey(key);
}

void RegistryTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // Parameterized test names contain '/', which would otherwise add a directory level.
    for (char& c : name) {
        if (c == '/' || c == '\\') {
            c = '-';
        }
    }
    dir_ = fs::temp_directory_path() / ("pagerprog-registry-" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    auto backend = GetParam().open(dir_);
    // Taken before ownership moves to reg_; valid only while reg_ lives.
    backend_ = backend.get();
    delete_tree(*backend_, regroot::kCurrentUser, kTestSubKey);
    reg_ = std::make_unique<clsRegistryAccess>(std::move(backend));
}

void RegistryTest::TearDown() {
    // backend_ stays null if SetUp failed before a backend was opened.
    if (backend_ != nullptr) {
        delete_tree(*backend_, regroot::kCurrentUser, kTestSubKey);
    }
    // Released before the folder is removed, so the store file is closed first.
    reg_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

std::string backend_name(const ::testing::TestParamInfo<BackendKind>& info) {
    return info.param.name;
}

}  // namespace pagerprog::testing
