#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/TempDir.h"
#include "support/WeblineRun.h"

namespace {

uint32_t BigEndian(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(s[at + i]);
    return v;
}

// Every shipped level is played to its start and drawn into one grid: 63 cells, nine to a row.
TEST(ContactSheet, DrawsEveryShippedLevelIntoOnePicture) {
    testing_support::TempDir dir;
    const std::string out = dir.path() + "/sheet.png";
    const auto run = testing_support::RunWebline("sheet --out " + out + " --columns 9 --jobs 8");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("63 levels, 0 not drawn"), std::string::npos) << run.output;
    const std::string png = testing_support::ReadFile(out);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Cells of 180 × 320 pictures with a 44-pixel caption, 12 pixels apart: 9 columns, 7 rows.
    EXPECT_EQ(BigEndian(png, 16), 12u + 9u * (180u + 12u));
    EXPECT_EQ(BigEndian(png, 20), 12u + 7u * (320u + 44u + 12u));
}

TEST(ContactSheet, RefusesABadLayout) {
    const auto run = testing_support::RunWebline("sheet --columns 0");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("--columns must be at least 1"), std::string::npos) << run.output;
}

}  // namespace
