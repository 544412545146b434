// The registry calls themselves: the answers the access class relies on, the same from
// every registry of the platform.
#include <gtest/gtest.h>

#include <array>

#include "test_registry.h"

namespace pagerprog::testing {
namespace {

// Each test gets test_key_, a handle to the test sub-key under the current user, closed again
// before the base fixture tears down.
class RegistryBackendTest : public RegistryTest {
  protected:
    void SetUp() override {
        RegistryTest::SetUp();
        // CreateKey also opens an existing key. If it fails the test stops here and test_key_
        // stays 0, which TearDown skips.
        ASSERT_EQ(backend().CreateKey(regroot::kCurrentUser, kTestSubKey, &test_key_),
                  regcode::kSuccess);
    }
    void TearDown() override {
        if (test_key_ != 0) {
            backend().CloseKey(test_key_);
        }
        RegistryTest::TearDown();
    }

    // The size includes the terminating zero from c_str, so "abc" takes 4 bytes.
    long set_string(RegHandle h, const std::string& name, const std::string& text) {
        return backend().SetValue(h, name, regtype::kString,
                                  reinterpret_cast<const std::uint8_t*>(text.c_str()),
                                  static_cast<std::uint32_t>(text.size() + 1));
    }

    RegHandle test_key_ = 0;
};

TEST_P(RegistryBackendTest, OpenAnswersNotFoundBadPathAndBadHandle) {
    RegHandle h = 0;
    // Missing keys at one or two levels are not found. A leading backslash is a bad path for open
    // and create alike, and handle 0 is invalid even for CloseKey.
    EXPECT_EQ(backend().OpenKey(test_key_, "missing", &h), regcode::kFileNotFound);
    EXPECT_EQ(backend().OpenKeyEx(test_key_, "missing\\deeper", regaccess::kRead, &h),
              regcode::kFileNotFound);
    EXPECT_EQ(backend().OpenKeyEx(regroot::kCurrentUser, "\\Software", regaccess::kRead, &h),
              regcode::kBadPathname);
    EXPECT_EQ(backend().CreateKey(test_key_, "\\lead", &h), regcode::kBadPathname);
    EXPECT_EQ(backend().OpenKey(0, "Software", &h), regcode::kInvalidHandle);
    EXPECT_EQ(backend().CloseKey(0), regcode::kInvalidHandle);

    // Doubled and trailing separators are tolerated.
    ASSERT_EQ(backend().CreateKey(test_key_, "a\\\\b\\", &h), regcode::kSuccess);
    backend().CloseKey(h);
    // Lookups ignore case; the path made above is a\b.
    ASSERT_EQ(backend().OpenKeyEx(test_key_, "A\\B", regaccess::kRead, &h), regcode::kSuccess);
    backend().CloseKey(h);
}

TEST_P(RegistryBackendTest, EnumKeyNeedsRoomForTheTerminatingZero) {
    RegHandle h = 0;
    ASSERT_EQ(backend().CreateKey(test_key_, std::string(254, 'a'), &h), regcode::kSuccess);
    backend().CloseKey(h);
    ASSERT_EQ(backend().CreateKey(test_key_, std::string(255, 'b'), &h), regcode::kSuccess);
    backend().CloseKey(h);

    // A 255-character buffer holds a name of up to 254 characters plus its zero.
    std::array<char, 255> name{};
    std::uint32_t size = name.size();
    ASSERT_EQ(backend().EnumKey(test_key_, 0, name.data(), &size), regcode::kSuccess);
    // On success, size is the name's length without the zero.
    EXPECT_EQ(size, 254u);
    EXPECT_EQ(std::string(name.data(), size), std::string(254, 'a'));
    size = name.size();
    // The 255-character name needs 256 bytes, so the call reports kMoreData.
    EXPECT_EQ(backend().EnumKey(test_key_, 1, name.data(), &size), regcode::kMoreData);
    size = name.size();
    // Past the last index the call reports kNoMoreItems.
    EXPECT_EQ(backend().EnumKey(test_key_, 2, name.data(), &size), regcode::kNoMoreItems);
}

TEST_P(RegistryBackendTest, EnumValueReportsTypeAndSizeOfWhatDoesNotFit) {
    const std::string fits(254, 'f');      // 255 bytes with its zero
    const std::string too_long(255, 't');  // 256 bytes
    ASSERT_EQ(set_string(test_key_, "a fits", fits), regcode::kSuccess);
    ASSERT_EQ(set_string(test_key_, "b too long", too_long), regcode::kSuccess);
    // This value has short data but a 255-character name, too long for the name buffer.
    ASSERT_EQ(set_string(test_key_, std::string(255, 'n'), "x"), regcode::kSuccess);

    struct Expect {
        long rc;
        std::uint32_t data_size;
    };
    // Sizes count the zero: 254 characters give 255 bytes and fit, and 255 give 256 and do not.
    // The long-named value reports its 2 bytes ("x" and zero), and type and size come back even
    // with kMoreData.
    const Expect expected[] = {
        {regcode::kSuccess, 255}, {regcode::kMoreData, 256}, {regcode::kMoreData, 2}};
    for (std::uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        std::array<char, 255> name{};
        std::array<std::uint8_t, 255> data{};
        std::uint32_t name_size = name.size();
        std::uint32_t data_size = data.size();
        std::uint32_t type = 0;
        EXPECT_EQ(backend().EnumValue(test_key_, i, name.data(), &name_size, &type, data.data(),
                                      &data_size),
                  expected[i].rc);
        EXPECT_EQ(type, regtype::kString);
        EXPECT_EQ(data_size, expected[i].data_size);
    }
    std::array<char, 255> name{};
    std::uint32_t name_size = name.size();
    // Null type and data pointers are accepted; the end is still kNoMoreItems.
    EXPECT_EQ(backend().EnumValue(test_key_, 3, name.data(), &name_size, nullptr, nullptr, nullptr),
              regcode::kNoMoreItems);
}

TEST_P(RegistryBackendTest, QueryValueSizesAndMissingValues) {
    ASSERT_EQ(set_string(test_key_, "Name", "abc"), regcode::kSuccess);
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    // A null data pointer asks for type and size only, and the name matches without regard to
    // case.
    EXPECT_EQ(backend().QueryValue(test_key_, "NAME", &type, nullptr, &size), regcode::kSuccess);
    EXPECT_EQ(type, regtype::kString);
    EXPECT_EQ(size, 4u);
    std::array<std::uint8_t, 2> small{};
    size = small.size();
    // A buffer that is too small gives kMoreData plus the size that is needed.
    EXPECT_EQ(backend().QueryValue(test_key_, "name", nullptr, small.data(), &size),
              regcode::kMoreData);
    EXPECT_EQ(size, 4u);
    // With all pointers null, the call only checks that the value exists.
    EXPECT_EQ(backend().QueryValue(test_key_, "name", nullptr, nullptr, nullptr),
              regcode::kSuccess);
    EXPECT_EQ(backend().QueryValue(test_key_, "other", nullptr, nullptr, nullptr),
              regcode::kFileNotFound);
    EXPECT_EQ(backend().DeleteValue(test_key_, "other"), regcode::kFileNotFound);
}

TEST_P(RegistryBackendTest, AccessRightsOfAHandleAreKept) {
    RegHandle h = 0;
    ASSERT_EQ(backend().CreateKey(test_key_, "ro", &h), regcode::kSuccess);
    backend().CloseKey(h);
    RegHandle read_only = 0;
    ASSERT_EQ(backend().OpenKeyEx(test_key_, "ro", regaccess::kRead, &read_only),
              regcode::kSuccess);
    // A read-only handle may not write or delete values.
    EXPECT_EQ(set_string(read_only, "v", "x"), regcode::kAccessDenied);
    EXPECT_EQ(backend().DeleteValue(read_only, "v"), regcode::kAccessDenied);
    // Deleting the key itself does not depend on the handle's rights.
    EXPECT_EQ(backend().DeleteKey(read_only, ""), regcode::kSuccess);
    backend().CloseKey(read_only);
}

TEST_P(RegistryBackendTest, DeletedKeysAndKeysWithSubKeys) {
    RegHandle parent = 0;
    RegHandle child = 0;
    ASSERT_EQ(backend().CreateKey(test_key_, "p", &parent), regcode::kSuccess);
    ASSERT_EQ(backend().CreateKey(parent, "c", &child), regcode::kSuccess);
    // A key with a sub-key cannot be deleted.
    EXPECT_EQ(backend().DeleteKey(parent, ""), regcode::kAccessDenied) << "has a sub-key";
    EXPECT_EQ(backend().DeleteKey(child, ""), regcode::kSuccess);

    RegHandle h = 0;
    std::array<char, 255> name{};
    std::uint32_t size = name.size();
    // The child's handle stays open after its key is deleted. Every call on it then answers
    // kKeyDeleted, except CloseKey, which still succeeds.
    EXPECT_EQ(set_string(child, "v", "x"), regcode::kKeyDeleted);
    EXPECT_EQ(backend().QueryValue(child, "v", nullptr, nullptr, nullptr), regcode::kKeyDeleted);
    EXPECT_EQ(backend().EnumKey(child, 0, name.data(), &size), regcode::kKeyDeleted);
    EXPECT_EQ(backend().CreateKey(child, "under", &h), regcode::kKeyDeleted);
    EXPECT_EQ(backend().CloseKey(child), regcode::kSuccess);

    // Once the child is gone the parent can be deleted.
    EXPECT_EQ(backend().DeleteKey(parent, ""), regcode::kSuccess);
    EXPECT_EQ(backend().CloseKey(parent), regcode::kSuccess);
    // A root cannot be deleted.
    EXPECT_EQ(backend().DeleteKey(regroot::kCurrentUser, ""), regcode::kAccessDenied);
}

// Runs every test once per registry in backend_kinds().
INSTANTIATE_TEST_SUITE_P(Registry, RegistryBackendTest, ::testing::ValuesIn(backend_kinds()),
                         backend_name);

}  // namespace
}  // namespace pagerprog::testing
