// A folder of its own for each test, table files made in it, and pagerctl run there.
// Simulated boards run on the fake clock, so a write + verify costs no real time.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "cli/temp_dir.h"
#include "image/pager_image.h"
#include "image/table_file.h"
#include "pagerctl_runner.h"
#include "setup/simulated_pager_file.h"

namespace pagerprog::test {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

class CliTest : public ::testing::Test {
  public:
    // The image a freshly started window holds: a sound configuration to start from.
    static PagerImage fresh_image() { return setup::fresh_pager_image(); }

  protected:
    void SetUp() override { ASSERT_TRUE(dir_.ok()) << dir_.error(); }

    fs::path path(const std::string& name) const { return dir_.path() / name; }

    // Writes a table file of `image` with the given range position and multiplier.
    fs::path make_table(const std::string& name, const PagerImage& image, std::uint8_t range = 3,
                        std::uint8_t multiplier = 2) {
        const fs::path file = path(name);
        const TableWriteResult r = write_table_file(file, image, range, multiplier);
        EXPECT_TRUE(r.ok) << r.error;
        return file;
    }
    fs::path make_table(const std::string& name) { return make_table(name, fresh_image()); }

    fs::path make_file(const std::string& name, const Bytes& bytes) {
        const fs::path file = path(name);
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return file;
    }

    // The file's bytes; nothing for a folder or a missing file.
    static Bytes bytes_of(const fs::path& file) {
        std::error_code ec;
        if (!fs::is_regular_file(file, ec))
            return {};
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static PagerImage image_of(const fs::path& file) {
        const Bytes b = bytes_of(file);
        PagerImage image{};
        for (std::size_t i = 0; i < image.size() && i < b.size(); ++i)
            image[i] = b[i];
        return image;
    }

    // Capcode `index` of a stored image.
    static std::uint32_t capcode_of(const PagerImage& image, int index) {
        const std::size_t k = 8 + 4 * static_cast<std::size_t>(index);
        return (std::uint32_t{image[k]} & 0x1F) << 16 | std::uint32_t{image[k + 1]} << 8 |
               image[k + 2];
    }
    static void set_capcode_bytes(PagerImage& image, int index, std::uint32_t value) {
        const std::size_t k = 8 + 4 * static_cast<std::size_t>(index);
        image[k] = static_cast<std::uint8_t>((image[k] & 0x80) | (value >> 16));
        image[k + 1] = static_cast<std::uint8_t>(value >> 8);
        image[k + 2] = static_cast<std::uint8_t>(value);
    }

    // Runs pagerctl in the test's folder on the fake clock.
    PagerctlRun run(std::vector<std::string> args, std::string input = {},
                    std::map<std::string, std::string> env = {}) {
        PagerctlCall call;
        call.args = std::move(args);
        call.input = std::move(input);
        call.env = std::move(env);
        call.env.emplace("PAGERPROG_FAKE_CLOCK", "1");
        call.folder = dir_.path();
        return run_pagerctl(call);
    }

  private:
    cli::TempDir dir_;
};

}  // namespace pagerprog::test
