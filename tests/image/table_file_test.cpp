/*
 * Exercises saving and loading table files in a fresh temporary folder for each test.
 * write_table_file stores the image followed by two given numbers, 78 bytes in all;
 * read_table_file returns at most the first 76 bytes, and apply_table_bytes copies them over the
 * front of an image, so a short file changes only what it holds. Missing paths, folders and,
 * outside Windows, a save cut short by a file size limit must fail without damage.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "image/startup_tables.h"
#include "image/table_file.h"

namespace pagerprog {
namespace {
namespace fs = std::filesystem;

class TableFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The random seed and the test name make the folder unique to each test, and remove_all
        // clears anything an earlier run left before the folder is made.
        dir_ = fs::temp_directory_path() /
               ("pagerprog-table-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void write_raw(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::uint8_t> read_raw(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Counts the entries in the test folder; a save that left a temporary file behind would raise
    // this above one.
    std::size_t files_in_dir() {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
    }

    fs::path dir_;
};

TEST_F(TableFileTest, SaveWrites78BytesAndLoadGivesTheImageBack) {
    PagerImage img = startup_image();
    img[0x4A] = 120;
    const auto path = dir_ / "a.tbl";
    const auto w = write_table_file(path, img, 3, 2);
    ASSERT_TRUE(w.ok) << w.error;
    const auto raw = read_raw(path);
    ASSERT_EQ(raw.size(), 78u);
    // Offsets 76 and 77 hold the last two arguments, 3 and 2, after the image bytes.
    EXPECT_EQ(raw[76], 3);
    EXPECT_EQ(raw[77], 2);
    EXPECT_TRUE(std::equal(img.begin(), img.end(), raw.begin()));

    const auto r = read_table_file(path);
    ASSERT_TRUE(r.ok) << r.error;
    PagerImage loaded{};
    // The bytes read are applied to an all-zero image, so equality shows the file alone restored
    // every cell, including the 120 set above.
    apply_table_bytes(loaded, r.bytes);
    EXPECT_EQ(loaded, img);
    EXPECT_EQ(files_in_dir(), 1u);  // no temporary file left behind
}

TEST_F(TableFileTest, ShortFileFillsOnlyWhatItHas) {
    const auto path = dir_ / "short.tbl";
    // A 40-byte file: after applying, cells 0 to 39 hold 0x11 and the rest keep the 0xEE fill, so
    // nothing past the file's end is written.
    write_raw(path, std::vector<std::uint8_t>(40, 0x11));
    const auto r = read_table_file(path);
    ASSERT_TRUE(r.ok);
    PagerImage img;
    img.fill(0xEE);
    apply_table_bytes(img, r.bytes);
    for (int i = 0; i < kImageSize; ++i)
        EXPECT_EQ(img[i], i < 40 ? 0x11 : 0xEE) << i;
}

TEST_F(TableFileTest, LongAndHugeFilesAreReadUpToOffset75) {
    const auto path = dir_ / "huge.tbl";
    // Ten megabytes with distinct values at offsets 75 and 76 show the reader stops after offset
    // 75 instead of taking in the whole file.
    std::vector<std::uint8_t> big(10 * 1024 * 1024, 0x22);
    big[75] = 0x75;
    big[76] = 0x99;
    write_raw(path, big);
    const auto r = read_table_file(path);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.bytes.size(), 76u);
    EXPECT_EQ(r.bytes[75], 0x75);
}

TEST_F(TableFileTest, EmptyFileReadsNothing) {
    const auto path = dir_ / "empty.tbl";
    write_raw(path, {});
    const auto r = read_table_file(path);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.bytes.empty());
}

TEST_F(TableFileTest, MissingFileAndFolderAreErrors) {
    const auto missing = read_table_file(dir_ / "nope.tbl");
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.empty());
    // Reading a folder, saving onto a folder and saving into a folder that does not exist each
    // report failure.
    const auto folder = read_table_file(dir_);
    EXPECT_FALSE(folder.ok);
    const auto save_on_folder = write_table_file(dir_, startup_image(), 3, 2);
    EXPECT_FALSE(save_on_folder.ok);
    const auto save_in_missing_folder =
        write_table_file(dir_ / "no" / "x.tbl", startup_image(), 3, 2);
    EXPECT_FALSE(save_in_missing_folder.ok);
    EXPECT_FALSE(save_in_missing_folder.error.empty());
}

#ifndef _WIN32
TEST_F(TableFileTest, SaveThatFailsHalfWayLeavesTheOldFileWhole) {
    const auto path = dir_ / "keep.tbl";
    PagerImage old_image;
    old_image.fill(0x42);
    ASSERT_TRUE(write_table_file(path, old_image, 1, 3).ok);
    const auto before = read_raw(path);

    // Let the process write only 10 bytes into any file: the save breaks off mid-file.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored so that going over the limit makes the write fail instead of ending the
    // test process; the old handler is put back afterwards.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, to 10 bytes, and the saved limits are restored right after
    // the save so later writes in the process are not cut short.
    small.rlim_cur = 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto w = write_table_file(path, startup_image(), 3, 2);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(w.ok);
    EXPECT_FALSE(w.error.empty());
    // The earlier file keeps its exact bytes and no partial or temporary file remains beside it.
    EXPECT_EQ(read_raw(path), before);
    EXPECT_EQ(files_in_dir(), 1u);
}
#endif

}  // namespace
}  // namespace pagerprog
