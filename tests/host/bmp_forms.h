// Orvane host tests: small BMP files in every form paint programs write, made by the tests.
//
// USAGE
//   const Bitmap want = bmp_form_picture(BmpForm::rle8);       // what the file holds
//   std::vector<std::uint8_t> file = encode_bmp_form(BmpForm::rle8, want);
//   write_file(path, file);
// The picture is 6 x 3 pixels over a few colours that every form holds exactly (only black
// and white for 1 bit), with a black pixel, the see-through key.
#ifndef ORVANE_TESTS_HOST_BMP_FORMS_H
#define ORVANE_TESTS_HOST_BMP_FORMS_H

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "dial/bmp.h"

namespace orvane::host::test {

using dial::Bitmap;

enum class BmpForm {
    pal1,         // 1 bit, palette
    pal4,         // 4 bits, palette
    pal8,         // 8 bits, palette
    rle4,         // 4 bits, RLE4
    rle8,         // 8 bits, RLE8
    rgb555,       // 16 bits, 5-5-5
    bitfields555, // 16 bits, 5-5-5 bit fields
    bitfields565, // 16 bits, 5-6-5 bit fields
    rgb24,        // 24 bits
    rgb32,        // 32 bits
    top_down24,   // 24 bits, top row first
    core24,       // 24 bits, the 12-byte core header
    v4_24,        // 24 bits, V4 header
    v5_32,        // 32 bits, V5 header with bit fields and alpha
    v5_565,       // 16 bits, V5 header with 5-6-5 bit fields
};

inline constexpr std::array<BmpForm, 15> all_bmp_forms = {
    BmpForm::pal1,  BmpForm::pal4,   BmpForm::pal8,         BmpForm::rle4,
    BmpForm::rle8,  BmpForm::rgb555, BmpForm::bitfields555, BmpForm::bitfields565,
    BmpForm::rgb24, BmpForm::rgb32,  BmpForm::top_down24,   BmpForm::core24,
    BmpForm::v4_24, BmpForm::v5_32,  BmpForm::v5_565,
};

std::string_view bmp_form_name(BmpForm form);

// The picture a form's fixture holds.
Bitmap bmp_form_picture(BmpForm form);

// `picture` as a BMP file of `form`; its colours must be in the form's palette.
std::vector<std::uint8_t> encode_bmp_form(BmpForm form, const Bitmap& picture);

void write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

} // namespace orvane::host::test

#endif // ORVANE_TESTS_HOST_BMP_FORMS_H
