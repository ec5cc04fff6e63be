// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/emf/emf_canvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/text_file.h"
#include "test_support.h"

namespace velunara {
namespace {

int32_t Int32At(const std::string& bytes, size_t offset) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(bytes[offset + i]);
    }
    return static_cast<int32_t>(v);
}

struct Record {
    uint32_t type;
    size_t offset;
    uint32_t size;
};

std::vector<Record> Records(const std::string& bytes) {
    std::vector<Record> records;
    size_t offset = 0;
    while (offset + 8 <= bytes.size()) {
        const auto type = static_cast<uint32_t>(Int32At(bytes, offset));
        const auto size = static_cast<uint32_t>(Int32At(bytes, offset + 4));
        if (size < 8 || offset + size > bytes.size()) {
            break;
        }
        records.push_back({type, offset, size});
        offset += size;
    }
    return records;
}

constexpr uint32_t kHeader = 1;
constexpr uint32_t kEof = 14;
constexpr uint32_t kPolyline = 4;
constexpr uint32_t kPolyline16 = 87;
bool IsPolyline(uint32_t type) {
    return type == kPolyline || type == kPolyline16;
}
constexpr uint32_t kCreateFont = 82;
constexpr uint32_t kTextOutA = 83;

struct GraphFixture {
    AmortisationSchedule schedule;
    GraphInput input;
    GraphFixture() {
        schedule.StepCount = 24;
        for (int i = 0; i <= 24; ++i) {
            schedule.Balance[i] = 50000.0 * (24 - i) / 24;
            schedule.InterestPaid[i] = i == 0 ? 0.0 : 250.0 * (25 - i) / 24;
            schedule.RepaymentPaid[i] = i == 0 ? 0.0 : 2000.0;
        }
        schedule.MaxInterest = 250;
        schedule.MaxRepayment = 2000;
        input.InitialLoan = 50000;
        input.TermInYears = 2;
        input.Schedule = &schedule;
        input.GraphWidth = 624;
    }
};

TEST(RenderGraphMetafile, HeaderDescribesAPictureOnePixelLargerThanTheGraph) {
    GraphFixture f;
    const std::string emf = RenderGraphMetafile(624, 412, f.input);
    ASSERT_GE(emf.size(), 108u);
    EXPECT_EQ(Int32At(emf, 0), 1);                     // header record
    EXPECT_EQ(Int32At(emf, 40), 0x464D4520);           // " EMF"
    EXPECT_EQ(Int32At(emf, 48), int32_t(emf.size()));  // total size
    // Bounds: pixels 0..624 x 0..412, both ends included, so 625 x 413 pixels.
    EXPECT_EQ(Int32At(emf, 8), 0);
    EXPECT_EQ(Int32At(emf, 12), 0);
    EXPECT_EQ(Int32At(emf, 16), 624);
    EXPECT_EQ(Int32At(emf, 20), 412);
    // Frame in 0.01 mm of the same 625 x 413 pixels on a 96 pixels-per-inch reference device.
    const int32_t deviceX = Int32At(emf, 72), deviceY = Int32At(emf, 76);
    const int32_t millimetresX = Int32At(emf, 80), millimetresY = Int32At(emf, 84);
    EXPECT_NEAR(deviceX * 25.4 / millimetresX, 96.0, 1e-9);
    EXPECT_NEAR(deviceY * 25.4 / millimetresY, 96.0, 1e-9);
    EXPECT_EQ(Int32At(emf, 32), 16536);  // 625 * 2540 / 96
    EXPECT_EQ(Int32At(emf, 36), 10927);  // 413 * 2540 / 96

    // The records end with EOF and hold the three curves, the texts and the three legends set
    // in fonts turned by 90 degrees.
    const std::vector<Record> records = Records(emf);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().type, kHeader);
    EXPECT_EQ(records.back().type, kEof);
    int polylines = 0, texts = 0, turnedFonts = 0;
    bool loanLegend = false;
    for (const Record& r : records) {
        polylines += IsPolyline(r.type);
        if (r.type == kCreateFont && Int32At(emf, r.offset + 20) == 900) {
            ++turnedFonts;
        }
        if (r.type == kTextOutA) {
            ++texts;
            loanLegend =
                loanLegend || emf.substr(r.offset, r.size).find("Loan") != std::string::npos;
        }
    }
    EXPECT_EQ(polylines, 3);
    EXPECT_EQ(turnedFonts, 3);
    EXPECT_TRUE(loanLegend);
    // 5 years labels (0.0 .. 2.0), 2 x 6 value labels, the title and 3 legends.
    EXPECT_EQ(texts, 5 + 12 + 1 + 3);
}

TEST(RenderGraphMetafile, NoRoomGivesNoMetafileAndNoLoanABlankOne) {
    GraphFixture f;
    EXPECT_TRUE(RenderGraphMetafile(0, 412, f.input).empty());
    EXPECT_TRUE(RenderGraphMetafile(624, -1, f.input).empty());
    f.input.InitialLoan = 0;
    const std::string blank = RenderGraphMetafile(624, 412, f.input);
    ASSERT_FALSE(blank.empty());
    for (const Record& r : Records(blank)) {
        EXPECT_FALSE(IsPolyline(r.type));
        EXPECT_NE(r.type, kTextOutA);
    }
}

// Opens the file in an office suite when one is installed and checks that the whole graph,
// frame and curves, arrives at its size.
TEST(RenderGraphMetafile, OfficeSuiteShowsTheWholeGraph) {
    // Every output of the external programs goes to files in the test's own directory.
    const test_support::TestDirectory directory;
    const std::filesystem::path& dir = directory.Path();
    const std::string programs = "cd '" + dir.string() +
                                 "' && command -v soffice > programs.txt 2>&1 && command -v "
                                 "convert >> programs.txt 2>&1";
    if (std::system(programs.c_str()) != 0) {
        GTEST_SKIP() << "soffice or ImageMagick is not installed";
    }
    GraphFixture f;
    const std::string emfPath = (dir / "graph.emf").string();
    ASSERT_TRUE(WriteFileAtomically(emfPath, RenderGraphMetafile(624, 412, f.input)));
    const std::string command =
        "cd '" + dir.string() + "' && timeout 120 soffice -env:UserInstallation=file://" +
        dir.string() + "/profile --headless --convert-to png graph.emf" +
        " > soffice.txt 2>&1 && convert " + "graph.png -trim -format '%w %h' info: > size.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream size(dir / "size.txt");
    int width = 0, height = 0;
    size >> width >> height;
    // Trimmed to the drawn pixels: the grey outline spans the whole picture.
    EXPECT_NEAR(width, 624, 2);
    EXPECT_NEAR(height, 412, 2);
}

}  // namespace
}  // namespace velunara
