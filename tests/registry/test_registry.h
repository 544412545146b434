// The registries the registry tests run against: on Windows the system registry (under a
// test key of the current user), elsewhere the portable store in a temporary file. The same
// test cases run on each.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "registry/cls_registry_access.h"
#include "registry/registry_backend.h"
#include "registry/serial_port_map.h"

namespace pagerprog::testing {

// Every key the tests make lives below this one; it is removed before and after each test.
inline constexpr const char* kTestKey = "HKCU\\Software\\pagerprog-test";
inline constexpr const char* kTestKeyLong = "HKEY_CURRENT_USER\\Software\\pagerprog-test";
inline constexpr const char* kTestSubKey = "Software\\pagerprog-test";  // below HKCU

struct BackendKind {
    std::string name;
    // A backend on the registry of the test whose temporary folder is `dir`; called again
    // it gives a second, independent connection to the same registry.
    std::function<std::unique_ptr<RegistryBackend>(const std::filesystem::path& dir)> open;
    // The SERIALCOMM entries this registry shows, when the test decides them.
    std::optional<std::vector<SerialPortEntry>> ports;
};

std::vector<BackendKind> backend_kinds();

// How a failing test names its registry.
inline void PrintTo(const BackendKind& kind, std::ostream* os) {
    *os << kind.name;
}

// Deletes the key `sub_key` below `root` with everything under it.
void delete_tree(RegistryBackend& backend, RegHandle root, const std::string& sub_key);

// A fresh, empty test key and a temporary folder for each test.
class RegistryTest : public ::testing::TestWithParam<BackendKind> {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The backend the class `reg` works on.
    RegistryBackend& backend() { return *backend_; }
    // A path below the test key.
    static std::string key(const std::string& below) {
        return std::string(kTestKey) + "\\" + below;
    }

    std::filesystem::path dir_;
    RegistryBackend* backend_ = nullptr;
    std::unique_ptr<clsRegistryAccess> reg_;
};

std::string backend_name(const ::testing::TestParamInfo<BackendKind>& info);

}  // namespace pagerprog::testing
