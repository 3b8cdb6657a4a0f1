// Orvane Windows checks: the resources as Windows' own loaders read them: the set of
// resource types, every bitmap (LoadImage, raw header, the generated file), the
// version record (GetFileVersionInfo) and the manifest, all in language 1033.
#include "check.h"
#include "expected.h"
#include "module_under_test.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// 0x0409 is decimal 1033: sublanguage 1 in the bits from 10 up, primary language 9 below, so (1 <<
// 10) | 9. WORD is the type in which FindResourceExA takes a language and collect_language
// receives one.
enum : WORD { LANGUAGE_US_ENGLISH = 0x0409 };
// Resource type numbers (RT_BITMAP, RT_VERSION, RT_MANIFEST) and the fixed ids.
enum : UINT32 {
    RESOURCE_TYPE_BITMAP = 2,
    RESOURCE_TYPE_VERSION = 16,
    RESOURCE_TYPE_MANIFEST = 24,
    MANIFEST_ID = 2,
    VERSION_ID = 1,
};

// The enumeration calls this before it returns, so the LONG_PTR can carry the address of the
// caller's local vector. A type known by a string has no number and is recorded as 0xFFFFFFFF;
// real numbers fit in 16 bits, so that mark can't match an expected one.
BOOL CALLBACK collect_type(HMODULE, LPSTR type, LONG_PTR list) {
    reinterpret_cast<std::vector<UINT32>*>(list)->push_back(
        IS_INTRESOURCE(type) ? static_cast<UINT32>(reinterpret_cast<uintptr_t>(type)) : 0xFFFFFFFF);
    // TRUE asks for the next entry. FALSE would end the enumeration here and leave the list short.
    return TRUE;
}

// Works as collect_type does, one level down: names of one type, with 0xFFFFFFFF for a resource
// named by a string.
BOOL CALLBACK collect_name(HMODULE, LPCSTR, LPSTR name, LONG_PTR list) {
    reinterpret_cast<std::vector<UINT32>*>(list)->push_back(
        IS_INTRESOURCE(name) ? static_cast<UINT32>(reinterpret_cast<uintptr_t>(name)) : 0xFFFFFFFF);
    return TRUE;
}

// Languages are plain numbers, so no string case arises; the WORD widens to the UINT32 that the
// shared list type holds.
BOOL CALLBACK collect_language(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR list) {
    reinterpret_cast<std::vector<UINT32>*>(list)->push_back(language);
    return TRUE;
}

// Returns the ids in the order Windows enumerates them, which check_bitmap_set relies on. The
// result of the call is not looked at: a type without resources gives an empty list, and the
// callers compare the count.
std::vector<UINT32> resource_names(HMODULE handle, UINT32 type) {
    std::vector<UINT32> names;
    EnumResourceNamesA(handle, MAKEINTRESOURCEA(type), collect_name,
                       reinterpret_cast<LONG_PTR>(&names));
    return names;
}

// A resource is stored once, in US English only.
void check_language(HMODULE handle, UINT32 type, UINT32 id, const char* what) {
    std::vector<UINT32> languages;
    EnumResourceLanguagesA(handle, MAKEINTRESOURCEA(type), MAKEINTRESOURCEA(id), collect_language,
                           reinterpret_cast<LONG_PTR>(&languages));
    // The size is tested first, so languages[0] is read only when it exists. A resource stored in
    // 0x409 and again in 0x407 fails with a count of 2.
    check(languages.size() == 1 && languages[0] == LANGUAGE_US_ENGLISH,
          "%s: %u languages, first 0x%x, expected 0x409 only", what,
          static_cast<unsigned>(languages.size()), languages.empty() ? 0u : languages[0]);
}

// The bytes of a US English resource, empty if there is none.
std::vector<unsigned char> resource_bytes(HMODULE handle, UINT32 type, UINT32 id) {
    HRSRC found =
        FindResourceExA(handle, MAKEINTRESOURCEA(type), MAKEINTRESOURCEA(id), LANGUAGE_US_ENGLISH);
    if (found == nullptr) return {};
    // The loaded data is part of the mapped module and needs no release. Copying it into a vector
    // keeps the result valid independently of the module.
    HGLOBAL loaded = LoadResource(handle, found);
    const unsigned char* bytes = static_cast<const unsigned char*>(LockResource(loaded));
    if (bytes == nullptr) return {};
    return std::vector<unsigned char>(bytes, bytes + SizeofResource(handle, found));
}

void check_resource_types(const LOADED_MODULE& module) {
    std::vector<UINT32> types;
    EnumResourceTypesA(module.handle, collect_type, reinterpret_cast<LONG_PTR>(&types));
    // ORDER: ascending type number, as enumerated.
    const UINT32 expected[] = {RESOURCE_TYPE_BITMAP, RESOURCE_TYPE_VERSION, RESOURCE_TYPE_MANIFEST};
    // The count comes first so that the three indexed reads stay within the list. A fourth type
    // fails as surely as a missing one.
    check(types.size() == 3 && types[0] == expected[0] && types[1] == expected[1] &&
              types[2] == expected[2],
          "resource types are not exactly bitmap, version and manifest (%u types)",
          static_cast<unsigned>(types.size()));
}

// The expected bitmap with this id and the gauge that brings it, or null.
const EXPECTED_BITMAP* expected_bitmap(UINT32 id, const EXPECTED_GAUGE** owner) {
    // A linear search over every slot. The first match wins, and check_expected_bitmaps makes sure
    // there is no second. On a miss `owner` is left as it was; a caller that doesn't need the
    // gauge passes null.
    for (UINT32 slot = 0; slot < GAUGE_SLOT_COUNT; ++slot) {
        const EXPECTED_GAUGE& gauge = expected_gauge(slot);
        for (UINT32 i = 0; i < gauge.bitmap_count; ++i) {
            if (gauge.bitmaps[i].id != id) continue;
            if (owner != nullptr) *owner = &gauge;
            return &gauge.bitmaps[i];
        }
    }
    return nullptr;
}

// The rows over all gauges: ascending ids from 0x1000, last hex digit 0 to 9, none twice.
void check_expected_bitmaps() {
    unsigned rows = 0;
    // Declared outside the loop over the slots, so the order is held across gauges too: the first
    // id of one gauge must exceed the last id of the gauge before.
    UINT32 last = 0;
    for (UINT32 slot = 0; slot < GAUGE_SLOT_COUNT; ++slot) {
        const EXPECTED_GAUGE& gauge = expected_gauge(slot);
        for (UINT32 i = 0; i < gauge.bitmap_count; ++i, ++rows) {
            const UINT32 id = gauge.bitmaps[i].id;
            // The strict comparison also rejects a repeated id. After 0x1009, 0x1010 passes, while
            // 0x100a fails because its last digit is 10.
            check(id > last && id >= 0x1000 && (id & 0xF) <= 9,
                  "expected bitmap 0x%x out of order or out of the rule", id);
            last = id;
        }
    }
    check(rows == expected_bitmap_count(), "%u expected bitmaps, expected %u", rows,
          expected_bitmap_count());
}

// Every bitmap in the library is one a gauge brings, in ascending id order, and the bitmaps
// of every gauge are all there.
void check_bitmap_set(const LOADED_MODULE& module) {
    // The expected rows are checked first, since everything below measures the library against
    // them.
    check_expected_bitmaps();
    const std::vector<UINT32> ids = resource_names(module.handle, RESOURCE_TYPE_BITMAP);
    UINT32 last = 0;
    for (UINT32 id : ids) {
        check(id > last, "bitmap resource 0x%x comes after 0x%x", id, last);
        last = id;
        check(expected_bitmap(id, nullptr) != nullptr, "bitmap resource 0x%x belongs to no gauge",
              id);
    }
    // The loop above went from the library to the expected rows; this one goes back, so a picture
    // the library lacks is reported by name and not just as a wrong count.
    for (UINT32 slot = 0; slot < GAUGE_SLOT_COUNT; ++slot) {
        const EXPECTED_GAUGE& gauge = expected_gauge(slot);
        for (UINT32 i = 0; i < gauge.bitmap_count; ++i) {
            check(has_bitmap(module, gauge.bitmaps[i].id), "%s (0x%x) is not in the library",
                  gauge.bitmaps[i].picture, gauge.bitmaps[i].id);
        }
    }
    check(ids.size() == expected_bitmap_count(), "%u bitmap resources, expected %u",
          static_cast<unsigned>(ids.size()), expected_bitmap_count());
}

// An 8-bit bitmap as Windows loaded it: its colour table begins with the palette the
// resource carries, the colours its header counts, and every pixel's index lies among
// those, so each pixel shows the colour the generator gave it.
void check_loaded_palette(const LOADED_MODULE& module, const EXPECTED_BITMAP& want, HANDLE image,
                          const DIBSECTION& dib) {
    const std::vector<unsigned char> stored =
        resource_bytes(module.handle, RESOURCE_TYPE_BITMAP, want.id);
    if (stored.size() < sizeof(BITMAPINFOHEADER)) return; // reported with the stored bytes
    BITMAPINFOHEADER info;
    std::memcpy(&info, stored.data(), sizeof info);
    // A count of 0 in the header means the full palette, which is 2^8 = 256 colours at 8 bits.
    const UINT colours = info.biClrUsed == 0 ? 256u : info.biClrUsed;
    // The palette follows the 40-byte header with 4 bytes a colour, so 256 colours need 40 + 1024
    // = 1064 bytes. The limit of 256 also keeps the comparison below inside `table`.
    if (!check(colours <= 256 && stored.size() >= sizeof info + colours * sizeof(RGBQUAD),
               "%s: %u colours used, more than the resource holds", want.picture, colours))
        return;
    // GetDIBColorTable reads the table of the DIB section selected into a device context, so the
    // image needs a memory context for the moment.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, image);
    RGBQUAD table[256];
    const UINT loaded = GetDIBColorTable(dc, 0, 256, table);
    // The old bitmap goes back before the context is deleted. The caller deletes the image
    // afterwards, and DeleteObject fails on a bitmap still selected into a context.
    SelectObject(dc, old);
    DeleteDC(dc);
    // Windows may hold a table of 256 entries for any 8-bit DIB; the counted ones lead it.
    check(loaded >= colours, "%s: Windows loaded %u colours, the header counts %u", want.picture,
          loaded, colours);
    // If Windows returned fewer colours, the rest of `table` is uninitialised, so the bytes are
    // compared only when all counted entries were filled.
    const bool same = loaded >= colours && std::memcmp(table, stored.data() + sizeof info,
                                                       colours * sizeof(RGBQUAD)) == 0;
    check(same, "%s: the loaded colour table differs from the resource's palette", want.picture);
    const auto* bits = static_cast<const unsigned char*>(dib.dsBm.bmBits);
    UINT highest = 0;
    // Rows are bmWidthBytes apart, which includes padding. With a width of 5 and a stride of 8,
    // pixel (2, 1) is byte 10, and bytes 5 to 7 are skipped. Whether the rows run up or down
    // doesn't matter for a maximum.
    for (LONG y = 0; y < dib.dsBm.bmHeight; ++y)
        for (LONG x = 0; x < dib.dsBm.bmWidth; ++x)
            highest = std::max<UINT>(highest, bits[y * dib.dsBm.bmWidthBytes + x]);
    // Indices start at 0, so a palette of 16 colours allows 0 to 15.
    check(highest < colours, "%s: a pixel uses colour %u of %u", want.picture, highest, colours);
}

// Windows' own bitmap loader: a DIB section of the size and depth of the picture.
void check_loaded_bitmap(const LOADED_MODULE& module, const EXPECTED_BITMAP& want) {
    // Zero width and height without LR_DEFAULTSIZE mean the resource's own size.
    // LR_CREATEDIBSECTION keeps its own depth; without it the bitmap would be made to suit the
    // display and the depth check would mean nothing.
    HANDLE image = LoadImageA(module.handle, MAKEINTRESOURCEA(want.id), IMAGE_BITMAP, 0, 0,
                              LR_CREATEDIBSECTION);
    if (!check(image != nullptr, "%s (0x%x): LoadImage failed, error %lu", want.picture, want.id,
               GetLastError()))
        return;
    DIBSECTION dib;
    // GetObject fills a whole DIBSECTION only for a DIB section. For another bitmap it returns the
    // smaller size of a BITMAP, so the returned size tells the two apart.
    const int size = GetObjectA(image, sizeof dib, &dib);
    if (check(size == static_cast<int>(sizeof dib), "%s: not a DIB section", want.picture)) {
        check(dib.dsBm.bmWidth == want.width && dib.dsBm.bmHeight == want.height &&
                  dib.dsBm.bmBitsPixel == want.bits,
              "%s: loaded %ld x %ld, %u bits; expected %d x %d, %u bits", want.picture,
              dib.dsBm.bmWidth, dib.dsBm.bmHeight, dib.dsBm.bmBitsPixel, want.width, want.height,
              want.bits);
        check(dib.dsBm.bmBits != nullptr, "%s: DIB section has no pixels", want.picture);
        // Only 8-bit pictures are compared by palette.
        if (want.bits == 8 && dib.dsBm.bmBits != nullptr)
            check_loaded_palette(module, want, image, dib);
    }
    // Without LR_SHARED the image belongs to the caller. This line is reached after every
    // successful load, also when the checks above fail.
    DeleteObject(image);
}

// The file the generator wrote for `id`, without its file header.
std::vector<unsigned char> generated_bitmap(const LOADED_MODULE& module, UINT32 id) {
    char path[MAX_PATH];
    // The name is the id as at least four lowercase hex digits: 0x1a05 gives 1a05.bmp.
    std::snprintf(path, sizeof path, "%s/%04x.bmp", module.bitmap_dir, id);
    std::vector<unsigned char> bytes;
    if (FILE* file = std::fopen(path, "rb")) {
        unsigned char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(file);
    }
    // A file that can't be opened leaves `bytes` empty, so one check covers a missing file and one
    // too short. The return after it keeps the range below from starting past the end.
    check(bytes.size() > sizeof(BITMAPFILEHEADER), "cannot read %s", path);
    if (bytes.size() <= sizeof(BITMAPFILEHEADER)) return {};
    // A .bmp file is a 14-byte file header followed by the DIB. A bitmap resource holds the DIB
    // alone, so the header must go before the two can be compared.
    return std::vector<unsigned char>(bytes.begin() + sizeof(BITMAPFILEHEADER), bytes.end());
}

// The stored resource: an uncompressed DIB that is exactly the generated file.
void check_stored_bitmap(const LOADED_MODULE& module, const EXPECTED_BITMAP& want) {
    const std::vector<unsigned char> stored =
        resource_bytes(module.handle, RESOURCE_TYPE_BITMAP, want.id);
    // Strictly greater: a header with nothing after it is not a picture.
    if (!check(stored.size() > sizeof(BITMAPINFOHEADER), "%s: no US English resource",
               want.picture))
        return;
    BITMAPINFOHEADER info;
    // Copied out, because a byte buffer is not a BITMAPINFOHEADER to be read through a cast
    // pointer.
    std::memcpy(&info, stored.data(), sizeof info);
    // The height is compared with its sign, so a top-down DIB, which stores a negative height,
    // fails against a positive expected one.
    check(info.biSize == sizeof info && info.biWidth == want.width &&
              info.biHeight == want.height && info.biBitCount == want.bits &&
              info.biCompression == BI_RGB && info.biPlanes == 1,
          "%s: stored header %ld x %ld, %u bits, compression %lu", want.picture, info.biWidth,
          info.biHeight, info.biBitCount, info.biCompression);
    // When the generated file can't be read, the comparison is with an empty vector and fails as
    // well, so that case is reported twice.
    check(stored == generated_bitmap(module, want.id), "%s: resource differs from %04x.bmp",
          want.picture, want.id);
}

// Each bitmap in the library: language, Windows' loader, the stored bytes.
void check_bitmaps(const LOADED_MODULE& module) {
    check_bitmap_set(module);
    for (UINT32 id : resource_names(module.handle, RESOURCE_TYPE_BITMAP)) {
        const EXPECTED_BITMAP* want = expected_bitmap(id, nullptr);
        if (want == nullptr) continue; // reported by the set
        check_language(module.handle, RESOURCE_TYPE_BITMAP, want->id, want->picture);
        check_loaded_bitmap(module, *want);
        check_stored_bitmap(module, *want);
    }
}

// The version record through the version API, from the file the loader mapped.
std::vector<unsigned char> version_info(const LOADED_MODULE& module) {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(module.handle, path, sizeof path);
    // A path that doesn't fit is cut and the returned length equals the buffer size, so only a
    // smaller length means a whole path.
    if (!check(length > 0 && length < sizeof path, "GetModuleFileName failed")) return {};
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    if (!check(size > 0, "GetFileVersionInfoSize(%s) failed, error %lu", path, GetLastError()))
        return {};
    std::vector<unsigned char> info(size);
    if (!check(GetFileVersionInfoA(path, 0, size, info.data()) != 0, "GetFileVersionInfo failed"))
        return {};
    return info;
}

// VerQueryValueA returns a pointer into `info` and copies nothing, so the vector must stay alive
// and unchanged while `fixed` is in use.
void check_fixed_version(std::vector<unsigned char>& info) {
    void* value = nullptr;
    UINT size = 0;
    if (!check(VerQueryValueA(info.data(), "\\", &value, &size) && size == sizeof(VS_FIXEDFILEINFO),
               "no fixed version part"))
        return;
    const VS_FIXEDFILEINFO* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    check_u32(fixed->dwSignature, 0xFEEF04BD, "fixed version signature");
    const EXPECTED_VERSION& v = expected_version;
    // Two 16-bit parts share each 32-bit value: version 1.2 gives 0x00010002.
    const UINT32 high = (v.major << 16) | v.minor;
    const UINT32 low = (v.patch << 16) | v.build;
    check_u32(fixed->dwFileVersionMS, high, "file version major.minor");
    check_u32(fixed->dwFileVersionLS, low, "file version patch.build");
    check_u32(fixed->dwProductVersionMS, high, "product version major.minor");
    check_u32(fixed->dwProductVersionLS, low, "product version patch.build");
    check_u32(fixed->dwFileType, VFT_DLL, "file type");
    check_u32(fixed->dwFileOS, VOS_NT_WINDOWS32, "file OS");
    // Only the bits set in the mask count as given; among these no flag, such as debug or
    // prerelease, may be set.
    check_u32(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0, "file flags");
}

void check_version_strings(std::vector<unsigned char>& info) {
    void* value = nullptr;
    UINT size = 0;
    // A translation is a pair of WORDs, 4 bytes. Two translations would give 8 and fail.
    if (check(VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", &value, &size) && size == 4,
              "no single translation")) {
        const WORD* translation = static_cast<const WORD*>(value);
        // 1200 is the code page number of UTF-16, 0x04b0 in hex. Language and code page together
        // form the block name 040904b0 in the keys below.
        check(translation[0] == 0x0409 && translation[1] == 1200, "translation 0x%x, %u",
              translation[0], translation[1]);
    }
    for (unsigned i = 0; i < expected_version_string_count; ++i) {
        const EXPECTED_VERSION_STRING& want = expected_version_strings[i];
        char key[128];
        std::snprintf(key, sizeof key, "\\StringFileInfo\\040904b0\\%s", want.key);
        // `value` still holds the pointer of an earlier query when this one fails, so it is used
        // only if `found` is true.
        const bool found = VerQueryValueA(info.data(), key, &value, &size) && value != nullptr;
        const char* text = found ? static_cast<const char*>(value) : "(missing)";
        check(found && std::strcmp(text, want.value) == 0, "%s is \"%s\", expected \"%s\"",
              want.key, text, want.value);
    }
}

void check_version(const LOADED_MODULE& module) {
    check_language(module.handle, RESOURCE_TYPE_VERSION, VERSION_ID, "version record");
    std::vector<unsigned char> info = version_info(module);
    // version_info has already reported why it came back empty.
    if (info.empty()) return;
    check_fixed_version(info);
    check_version_strings(info);
}

// The bytes carry no terminating zero, so they are copied into a string with a known length before
// the search. The match is exact in case, quotes and spacing, so level='asInvoker' is not found by
// the text check_manifest looks for.
bool contains(const std::vector<unsigned char>& bytes, const char* text) {
    const std::string whole(bytes.begin(), bytes.end());
    return whole.find(text) != std::string::npos;
}

// One manifest, id 2 (the library's own), asking for the caller's level, no UI access.
void check_manifest(const LOADED_MODULE& module) {
    const std::vector<UINT32> ids = resource_names(module.handle, RESOURCE_TYPE_MANIFEST);
    check(ids.size() == 1 && ids[0] == MANIFEST_ID, "manifest resources are not exactly id 2");
    check_language(module.handle, RESOURCE_TYPE_MANIFEST, MANIFEST_ID, "manifest");
    const std::vector<unsigned char> manifest =
        resource_bytes(module.handle, RESOURCE_TYPE_MANIFEST, MANIFEST_ID);
    // An empty manifest ends the check here, so one missing resource does not also produce three
    // failures about its text.
    if (!check(!manifest.empty(), "no US English manifest id 2")) return;
    check(contains(manifest, "<?xml"), "manifest is not XML");
    check(contains(manifest, "level=\"asInvoker\""), "manifest does not ask for asInvoker");
    check(contains(manifest, "uiAccess=\"false\""), "manifest does not refuse UI access");
}

} // namespace

// FindResourceA takes the id before the type, the reverse of FindResourceExA. It names no
// language, so this tells only that the bitmap exists; check_language looks at the language.
bool has_bitmap(const LOADED_MODULE& module, UINT32 id) {
    return FindResourceA(module.handle, MAKEINTRESOURCEA(id),
                         MAKEINTRESOURCEA(RESOURCE_TYPE_BITMAP)) != nullptr;
}

// The parts don't depend on each other's outcome: each reports its own failures and returns, and
// the next one runs regardless.
void check_resources(const LOADED_MODULE& module) {
    check_group("resources");
    check_resource_types(module);
    check_bitmaps(module);
    check_version(module);
    check_manifest(module);
}
