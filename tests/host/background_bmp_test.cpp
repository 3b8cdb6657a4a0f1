// Orvane host tests: panel backgrounds in every BMP form decoded to the same pixels, and a
// damaged or unsupported file named for what is wrong with it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "host/panel/background_bmp.h"
#include "tests/host/bmp_forms.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane::host;
using namespace orvane::host::test;

// Overwrites four bytes in place, low byte first, so b must already reach at + 4. put32(b, 14, 77)
// leaves 77, 0, 0, 0 in bytes 14 to 17.
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Where the file's pixel data starts.
std::size_t pixels_at(const std::vector<std::uint8_t>& b) {
    // Reads the low two of the offset's four bytes, which is enough for these small fixtures: the
    // RLE8 one gives 14 + 40 + 5 * 4 = 74.
    return static_cast<std::size_t>(b[10] | b[11] << 8);
}

// Each form is encoded from its own picture and decoded again, so the expected pixels come from
// bmp_form_picture and not from a stored file.
TEST(BackgroundBmp, EveryFormDecodesToThePixelsItHolds) {
    for (const BmpForm form : all_bmp_forms) {
        SCOPED_TRACE(std::string(bmp_form_name(form)));
        const Bitmap want = bmp_form_picture(form);
        const BackgroundRead got = decode_background_bmp(encode_bmp_form(form, want));
        // This has to stop the test, since the lines below dereference the bitmap. The size checks
        // stop it too, before at() is called with coordinates the decoded bitmap may lack.
        ASSERT_TRUE(got.bitmap) << got.error;
        ASSERT_EQ(got.bitmap->width, want.width);
        ASSERT_EQ(got.bitmap->height, want.height);
        for (int y = 0; y < want.height; ++y) {
            for (int x = 0; x < want.width; ++x)
                EXPECT_EQ(got.bitmap->at(x, y), want.at(x, y)) << x << "," << y;
        }
    }
}

// Each case takes a good file, spoils it in one way and looks for part of the error text. The
// message must match the fault, so a file refused for another reason fails the case.
TEST(BackgroundBmp, ADamagedOrUnsupportedFileIsNamedForWhatIsWrong) {
    struct Case {
        const char* what;                          // the fault
        BmpForm form;                              // the file it is made in
        void (*spoil)(std::vector<std::uint8_t>&); // how
        const char* message;                       // what the error says, in part
    };
    // Offsets below are file positions: 10 pixel offset, 14 header size, 18 width, 22 height, 26
    // planes, 28 bits, 30 compression. The RLE8 cases depend on the exact bytes rle_bytes writes.
    // Byte 6 of the data is the count of the first run after the six-byte absolute block. The last
    // 12 bytes are the top row and the end marker, so cutting 12 drops a whole row, while cutting
    // 8 leaves 0, 3, 1, 2, an absolute block without its end.
    const Case cases[] = {
        {"no BM", BmpForm::rgb24, [](auto& b) { b[0] = 'P'; }, "not a BMP file"},
        {"too short", BmpForm::rgb24, [](auto& b) { b.resize(20); }, "not a BMP file"},
        {"header size", BmpForm::rgb24, [](auto& b) { put32(b, 14, 77); },
         "unknown BMP header of 77 bytes"},
        {"pixels cut", BmpForm::rgb24, [](auto& b) { b.resize(b.size() - 10); },
         "the file is cut short"},
        {"RLE8 past the row", BmpForm::rle8, [](auto& b) { b[pixels_at(b) + 6] = 200; },
         "RLE8 data runs past the image"},
        {"RLE4 past the rows", BmpForm::rle4,
         [](auto& b) {
             // All three rows have had their end of line by now, so the added run of two pixels
             // falls outside the picture.
             b[b.size() - 1] = 0; // the end of the bitmap made an end of line, then a run
             b.insert(b.end(), {2, 0x11, 0, 1});
         },
         "RLE4 data runs past the image"},
        {"RLE8 without its last row", BmpForm::rle8, [](auto& b) { b.resize(b.size() - 12); },
         "RLE8 data stops before the image is complete"},
        {"RLE8 cut in a run", BmpForm::rle8, [](auto& b) { b.resize(b.size() - 8); },
         "RLE8 data is cut short"},
        {"seven bits", BmpForm::rgb24, [](auto& b) { b[28] = 7; }, "7 bits per pixel"},
        {"two planes", BmpForm::rgb24, [](auto& b) { b[26] = 2; }, "2 planes"},
        {"JPEG inside", BmpForm::rgb24, [](auto& b) { put32(b, 30, 4); }, "JPEG"},
        {"RLE8 on 24 bits", BmpForm::rgb24, [](auto& b) { put32(b, 30, 1); },
         "RLE8 compression with 24 bits"},
        {"huge", BmpForm::rgb24, [](auto& b) { put32(b, 18, 20000); }, "read up to 16384 a side"},
        {"huge area", BmpForm::rgb24,
         [](auto& b) {
             // Each side is just within the limit of 16384, so only the area, 268435456 pixels,
             // can be the reason for refusal.
             put32(b, 18, 16384);
             put32(b, 22, 16384);
         },
         "16777216 pixels in all"},
        {"no pixels", BmpForm::rgb24, [](auto& b) { put32(b, 18, 0); }, "no pixels"},
        {"data outside", BmpForm::rgb24, [](auto& b) { put32(b, 10, 1u << 30); },
         "outside the file"},
        {"top-down RLE", BmpForm::rle8,
         [](auto& b) { put32(b, 22, static_cast<std::uint32_t>(-3)); },
         "top-down BMP cannot be RLE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Encoded afresh for each case because spoil changes the bytes in place.
        std::vector<std::uint8_t> bytes = encode_bmp_form(c.form, bmp_form_picture(c.form));
        c.spoil(bytes);
        const BackgroundRead got = decode_background_bmp(bytes);
        EXPECT_FALSE(got.bitmap);
        EXPECT_NE(got.error.find(c.message), std::string::npos) << got.error;
    }
}

class BackgroundFile : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        // The process number and the test name keep tests apart when they run at the same time in
        // separate processes.
        dir = fs::temp_directory_path() /
              ("orvane-background-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    // Runs after a failed ASSERT as well, so the pipe and the large file do not stay behind.
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(BackgroundFile, WhatIsNotARegularFileOrIsTooLargeIsRefusedUnread) {
    const fs::path fifo = dir / "pipe.bmp";
    // Opening a pipe for reading waits for a writer, and there is none here. A reader that opened
    // the path before looking at its type would hang this test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path large = dir / "large.bmp";
    std::ofstream(large) << "BM";
    // One byte over the limit, the smallest size that must be refused.
    fs::resize_file(large, max_background_bytes + 1); // sparse: nothing is written
    struct Case {
        fs::path path;       // what is given
        const char* message; // what the error says, in part
    };
    const Case cases[] = {
        {fifo, "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {dir, "is a folder"},
        {large, "backgrounds are read up to 75497472 bytes"},
        {dir / "missing.bmp", "cannot be read"},
    };
    for (const Case& c : cases) {
        const BackgroundRead got = read_background_bmp(c.path);
        EXPECT_FALSE(got.bitmap) << c.path;
        EXPECT_NE(got.error.find(c.message), std::string::npos) << c.path << ": " << got.error;
    }
}

TEST_F(BackgroundFile, AFileIsReadWhole) {
    const Bitmap want = bmp_form_picture(BmpForm::rle8);
    write_file(dir / "back.bmp", encode_bmp_form(BmpForm::rle8, want));
    const BackgroundRead got = read_background_bmp(dir / "back.bmp");
    ASSERT_TRUE(got.bitmap) << got.error;
    // Compares all pixels at once, in storage order.
    EXPECT_EQ(got.bitmap->rgb, want.rgb);
}

} // namespace
