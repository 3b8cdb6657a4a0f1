// Orvane artwork: Cairo owners and the B612 typeface via fontconfig and FreeType.
#include "artwork/canvas.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>
#include <string>

namespace orvane::artwork {

// Cairo reports failure through a surface in an error state and not through null, so the status
// has to be asked for. The owner already holds that surface, so the throw releases it.
Surface make_surface(int width, int height) {
    Surface s{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)};
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot create a " + std::to_string(width) + "x" +
                                 std::to_string(height) + " drawing surface");
    }
    return s;
}

// The context keeps its own reference to the surface. Its font options are copied when set, which
// is why the local ones can be destroyed straight away.
Context make_context(const Surface& surface) {
    Context cr{cairo_create(surface.get())};
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    // Leaves glyph advances unrounded, so spacing follows the font's own proportions.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr.get(), options);
    cairo_font_options_destroy(options);
    return cr;
}

// Cairo takes channels from 0 to 1, so 255 maps to 1.0.
void set_colour(cairo_t* cr, Rgb c) {
    cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

namespace {

// The font file fontconfig finds for B612 in that weight, or throws.
std::string b612_file(Weight weight) {
    FcPattern* want = FcPatternCreate();
    FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>("B612"));
    FcPatternAddInteger(want, FC_WEIGHT,
                        weight == Weight::bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(want, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(want, FC_OUTLINE, FcTrue);
    // Both substitutions must run before the match, which expects a completed pattern.
    FcConfigSubstitute(nullptr, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    // Fontconfig returns the nearest font it has when the family is missing, so a result alone
    // proves nothing; the family name is compared below.
    FcPattern* got = FcFontMatch(nullptr, want, &result);
    FcPatternDestroy(want);
    FcChar8* family = nullptr;
    FcChar8* file = nullptr;
    std::string path;
    // The strings belong to the matched pattern, so the path is copied out before that pattern is
    // destroyed.
    if (got && FcPatternGetString(got, FC_FAMILY, 0, &family) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(family)) == "B612" &&
        FcPatternGetString(got, FC_FILE, 0, &file) == FcResultMatch) {
        path = reinterpret_cast<const char*>(file);
    }
    if (got) FcPatternDestroy(got);
    if (path.empty()) throw std::runtime_error("font B612 not found (install fonts-b612)");
    return path;
}

// Cairo tells user data apart by the key's address, so the contents do not matter.
const cairo_user_data_key_t ft_face_key{};

// Started on first use and shared by both weights. If starting fails, the exception leaves the
// static unset and the next call tries again.
FT_Library freetype() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) throw std::runtime_error("cannot start FreeType");
        return lib;
    }();
    return library;
}

// A Cairo face that owns its FreeType face and releases it when Cairo is done with it.
cairo_font_face_t* load_face(Weight weight) {
    const std::string path = b612_file(weight);
    FT_Face ft = nullptr;
    if (FT_New_Face(freetype(), path.c_str(), 0, &ft) != 0) {
        throw std::runtime_error("cannot read font file " + path);
    }
    // Cairo does not take ownership of the FreeType face. Attaching it as user data delays
    // FT_Done_Face until the Cairo face is destroyed; releasing it here would leave Cairo with a
    // dangling face.
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING);
    cairo_font_face_set_user_data(face, &ft_face_key, ft,
                                  [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); });
    return face;
}

} // namespace

// The first call loads both weights whichever one is asked for, so it throws if either is missing.
// The caller borrows the face and must not destroy it.
cairo_font_face_t* b612(Weight weight) {
    // Loaded once each and kept for the life of the program.
    static cairo_font_face_t* const regular = load_face(Weight::regular);
    static cairo_font_face_t* const bold = load_face(Weight::bold);
    return weight == Weight::bold ? bold : regular;
}

} // namespace orvane::artwork
