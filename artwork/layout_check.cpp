// Orvane artwork: clearance of texts from strokes and texts, by geometry and by pixels.
#include "artwork/layout_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "artwork/canvas.h"

namespace orvane::artwork {

namespace {

// Twice the signed area of the triangle o, a, b. The sign tells on which side of the line from o
// through a the point b lies, and zero means all three are in line.
double cross(Point o, Point a, Point b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Whether q, known to be on the line through a and b, lies within their box.
bool within(Point a, Point b, Point q) {
    return std::min(a.x, b.x) <= q.x && q.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= q.y &&
           q.y <= std::max(a.y, b.y);
}

// Two segments properly cross when the ends of each lie strictly on opposite sides of the other.
bool segments_meet(Point a, Point b, Point c, Point d) {
    const double d1 = cross(c, d, a), d2 = cross(c, d, b);
    const double d3 = cross(a, b, c), d4 = cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    // What remains is touching ends and overlap along one line. A zero cross product only puts the
    // point somewhere on the endless line, so its place within the segment's box has to decide.
    return (d1 == 0 && within(c, d, a)) || (d2 == 0 && within(c, d, b)) ||
           (d3 == 0 && within(a, b, c)) || (d4 == 0 && within(a, b, d));
}

// The distance from segment a-b to a convex region, 0 when they meet.
double segment_region_px(Point a, Point b, std::span<const Point> convex) {
    // A segment wholly inside the region crosses none of its edges, so the edge distances alone
    // would report a gap. One that passes right through has both ends outside and gets its 0 from
    // the edge it meets.
    if (inside_convex(a, convex) || inside_convex(b, convex)) return 0;
    double d = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < convex.size(); ++i) {
        d = std::min(d, segment_segment_px(a, b, convex[i], convex[(i + 1) % convex.size()]));
    }
    return d;
}

std::string quoted(const std::string& text) { return "text \"" + text + "\""; }

} // namespace

double point_segment_px(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // The nearest point's place along a-b, held to the segment: for a (0, 0), b (10, 0) and p (13,
    // 4), 1.3 becomes 1 and the distance is hypot(3, 4) = 5. A segment of no length would divide
    // by zero, so it is measured from a.
    const double t =
        len2 == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double segment_segment_px(Point a, Point b, Point c, Point d) {
    if (segments_meet(a, b, c, d)) return 0;
    // Segments that do not meet are closest at an end of one of them, so the four end distances
    // cover every case, parallel ones included.
    return std::min({point_segment_px(a, c, d), point_segment_px(b, c, d),
                     point_segment_px(c, a, b), point_segment_px(d, a, b)});
}

// Walking round a convex polygon, an inside point stays on the same side of every edge. Which side
// depends on the winding, so only seeing both sides means outside; a zero counts for neither.
bool inside_convex(Point p, std::span<const Point> convex) {
    bool left = false, right = false;
    for (std::size_t i = 0; i < convex.size(); ++i) {
        const double c = cross(convex[i], convex[(i + 1) % convex.size()], p);
        left = left || c > 0;
        right = right || c < 0;
    }
    return !(left && right);
}

double clearance_px(const LayoutText& text, const LayoutStroke& stroke) {
    double d = std::numeric_limits<double>::infinity();
    for (const Polygon& p : stroke.outline) {
        for (std::size_t i = 0; i < p.size(); ++i) {
            // The modulo adds the closing edge from the last point back to the first, which the
            // polygon does not store.
            d = std::min(d, segment_region_px(p[i], p[(i + 1) % p.size()], text.ink_box));
            // Nothing can be less than 0, so the remaining edges need no look.
            if (d == 0) return 0;
        }
    }
    return d;
}

double clearance_px(const LayoutText& text, const LayoutText& other) {
    const std::span<const Point> a = text.ink_box, b = other.ink_box;
    double d = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < b.size(); ++i) {
        d = std::min(d, segment_region_px(b[i], b[(i + 1) % b.size()], a));
    }
    // The loop above finds crossing boxes and b inside a. With a wholly inside b, no edge of b
    // touches a and the distance would come out positive, so a's corners are tested against b as
    // well.
    for (const Point& p : a) {
        if (inside_convex(p, b)) return 0;
    }
    return d;
}

std::vector<Crowding> crowded_texts(const Layout& layout, double min_px) {
    std::vector<Crowding> crowded;
    for (std::size_t t = 0; t < layout.texts.size(); ++t) {
        const LayoutText& text = layout.texts[t];
        for (const LayoutStroke& s : layout.strokes) {
            const double d = clearance_px(text, s);
            if (d < min_px) crowded.push_back({t, s.what, d});
        }
        // Starting after t reports a pair of texts once, under the earlier of the two. A clearance
        // of exactly min_px passes.
        for (std::size_t u = t + 1; u < layout.texts.size(); ++u) {
            const double d = clearance_px(text, layout.texts[u]);
            if (d < min_px) crowded.push_back({t, quoted(layout.texts[u].text), d});
        }
    }
    return crowded;
}

Crowding least_clearance(const Layout& layout) {
    // Index 0 is only a placeholder while px is infinite, so look at px before using it. On a tie
    // the first pair found stays, as the comparisons are strict.
    Crowding least{0, "", std::numeric_limits<double>::infinity()};
    for (std::size_t t = 0; t < layout.texts.size(); ++t) {
        const LayoutText& text = layout.texts[t];
        for (const LayoutStroke& s : layout.strokes) {
            const double d = clearance_px(text, s);
            if (d < least.px) least = {t, s.what, d};
        }
        for (std::size_t u = 0; u < layout.texts.size(); ++u) {
            if (u == t) continue;
            const double d = clearance_px(text, layout.texts[u]);
            if (d < least.px) least = {t, quoted(layout.texts[u].text), d};
        }
    }
    return least;
}

namespace {

// Coverage of the text's outline, one byte a pixel, as Cairo fills it on a surface the
// picture's size.
std::vector<std::uint8_t> ink_coverage(const LayoutText& text, int width, int height) {
    Surface s{cairo_image_surface_create(CAIRO_FORMAT_A8, width, height)};
    {
        Context cr{cairo_create(s.get())};
        for (const Polygon& p : text.outline) {
            // Taking p[0] relies on the recorder, which keeps only polygons of two or more points.
            cairo_move_to(cr.get(), p[0].x, p[0].y);
            for (std::size_t i = 1; i < p.size(); ++i) cairo_line_to(cr.get(), p[i].x, p[i].y);
            cairo_close_path(cr.get());
        }
        // All the outlines are filled as one path, so that the inner contour of a letter such as O
        // can cut its hole. Filled one by one, the holes would be covered.
        cairo_fill(cr.get());
    }
    // Drawing must be flushed before the surface's bytes are read directly.
    cairo_surface_flush(s.get());
    const unsigned char* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Cairo may pad its rows, so the stride can exceed the width. The copy is packed, and
            // its index y * width + x matches the picture's.
            coverage[static_cast<std::size_t>(y * width + x)] = data[y * stride + x];
        }
    }
    return coverage;
}

// Works on its own copy, since nth_element reorders it. The input must not be empty. An even count
// gives the upper of the two middle values: 10, 20, 30, 40 gives 30.
std::uint8_t median(std::vector<std::uint8_t> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

} // namespace

// For each text, the ring of pixels round its ink is collected, its median colour taken as the
// face, and the ring compared with that. The picture must have the layout's size, as the outlines
// are laid on it unscaled.
std::vector<CrowdedInk> crowded_ink(const Layout& layout, const Picture& picture, int tolerance) {
    const int w = picture.width, h = picture.height;
    std::vector<CrowdedInk> crowded;
    for (std::size_t t = 0; t < layout.texts.size(); ++t) {
        const std::vector<std::uint8_t> ink = ink_coverage(layout.texts[t], w, h);
        auto inked = [&](int x, int y) {
            // Any coverage above zero counts as ink, so faint antialiased edges are not mistaken
            // for face. Positions off the picture carry none, which lets the neighbour search run
            // past the border.
            return x >= 0 && y >= 0 && x < w && y < h && ink[static_cast<std::size_t>(y * w + x)];
        };
        // Only pixels within one of the outline's extents can neighbour its ink.
        double left = w, right = 0, top = h, bottom = 0;
        for (const Polygon& p : layout.texts[t].outline) {
            for (Point q : p) {
                left = std::min(left, q.x), right = std::max(right, q.x);
                top = std::min(top, q.y), bottom = std::max(bottom, q.y);
            }
        }
        // An outline from 10.4 to 20.7 inks columns 10 to 20 at most, so columns 9 to 21 are
        // searched, cut to the picture.
        const int x0 = std::max(0, static_cast<int>(std::floor(left)) - 1);
        const int x1 = std::min(w - 1, static_cast<int>(std::floor(right)) + 1);
        const int y0 = std::max(0, static_cast<int>(std::floor(top)) - 1);
        const int y1 = std::min(h - 1, static_cast<int>(std::floor(bottom)) + 1);
        // Filled row by row from the top, which makes the first misfit found below the topmost,
        // then leftmost.
        std::vector<std::size_t> round; // pixels next to the ink, carrying none of it
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                if (inked(x, y)) continue;
                bool next = false;
                for (int dy = -1; dy <= 1 && !next; ++dy) {
                    for (int dx = -1; dx <= 1 && !next; ++dx) next = inked(x + dx, y + dy);
                }
                if (next) round.push_back(static_cast<std::size_t>(y * w + x));
            }
        }
        // Pixels that do not show have no say in the face colour. The median is taken per channel,
        // so a minority of stray pixels hardly moves it.
        std::vector<std::uint8_t> r, g, b;
        for (std::size_t i : round) {
            if (!picture.visible[i]) continue;
            r.push_back(picture.colour[i].r), g.push_back(picture.colour[i].g),
                b.push_back(picture.colour[i].b);
        }
        const Rgb face = r.empty() ? transparent_key : Rgb{median(r), median(g), median(b)};
        CrowdedInk c{t, 0, 0, {}, face, 0};
        for (std::size_t i : round) {
            // A pixel that does not show is a misfit whatever its stored colour, so a ring with
            // nothing visible is counted in full.
            if (picture.visible[i] && near(picture.colour[i], face, tolerance)) continue;
            if (c.count++ == 0) {
                // Undoes y * w + x: at a width of 250, index 1003 is column 3 of row 4. Only the
                // first misfit sets the place and colour; later ones just add to the count.
                c.x = static_cast<int>(i) % w, c.y = static_cast<int>(i) / w;
                c.colour = picture.visible[i] ? picture.colour[i] : transparent_key;
            }
        }
        if (c.count > 0) crowded.push_back(c);
    }
    return crowded;
}

} // namespace orvane::artwork
