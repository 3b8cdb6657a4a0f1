// Orvane artwork: median-cut palette quantiser that keeps pure black for transparency.
#include "artwork/quantise.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>

namespace orvane::artwork {

namespace {

// One distinct visible colour and how many pixels have it.
struct Bin {
    Rgb colour;        // the colour
    std::size_t count; // pixels of that colour
};

// A box of the median cut: a run of bins.
struct Box {
    std::size_t first; // first bin
    std::size_t last;  // one past the last bin
};

int channel(Rgb c, int k) { return k == 0 ? c.r : (k == 1 ? c.g : c.b); }

std::vector<Bin> histogram(const Picture& p) {
    std::map<Rgb, std::size_t> counts;
    for (std::size_t i = 0; i < p.colour.size(); ++i) {
        if (p.visible[i]) ++counts[clear_of_key(p.colour[i])];
    }
    std::vector<Bin> bins;
    for (const auto& [c, n] : counts) bins.push_back({c, n});
    return bins;
}

// The channel with the widest spread in the box, and that spread.
std::pair<int, int> widest_channel(const std::vector<Bin>& bins, Box box) {
    std::pair<int, int> best{0, -1};
    for (int k = 0; k < 3; ++k) {
        int lo = 255, hi = 0;
        for (std::size_t i = box.first; i < box.last; ++i) {
            lo = std::min(lo, channel(bins[i].colour, k));
            hi = std::max(hi, channel(bins[i].colour, k));
        }
        if (hi - lo > best.second) best = {k, hi - lo};
    }
    return best;
}

std::size_t pixels_in(const std::vector<Bin>& bins, Box box) {
    std::size_t n = 0;
    for (std::size_t i = box.first; i < box.last; ++i) n += bins[i].count;
    return n;
}

// How much a box wants splitting, from its widest spread and its pixels. Spread counts
// most, so the few antialiased pixels between two paints still get near colours.
double split_priority(int spread, std::size_t pixels) {
    return spread * spread * std::log2(1.0 + static_cast<double>(pixels));
}

// The box most worth splitting, or -1 when every box holds one colour.
long pick_box(const std::vector<Bin>& bins, const std::vector<Box>& boxes) {
    long best = -1;
    double best_score = 0.0;
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        if (boxes[b].last - boxes[b].first < 2) continue;
        const double score =
            split_priority(widest_channel(bins, boxes[b]).second, pixels_in(bins, boxes[b]));
        if (score > best_score) best = static_cast<long>(b), best_score = score;
    }
    return best;
}

// Sorts the box along its widest channel and splits it at the pixel-weighted median.
void split(std::vector<Bin>& bins, std::vector<Box>& boxes, std::size_t b) {
    const Box box = boxes[b];
    const int k = widest_channel(bins, box).first;
    std::stable_sort(
        bins.begin() + static_cast<long>(box.first), bins.begin() + static_cast<long>(box.last),
        [k](const Bin& x, const Bin& y) { return channel(x.colour, k) < channel(y.colour, k); });
    const std::size_t half = pixels_in(bins, box) / 2;
    std::size_t at = box.first, seen = 0;
    while (at < box.last - 1 && seen + bins[at].count <= half) seen += bins[at++].count;
    at = std::max(at, box.first + 1);
    boxes[b] = {box.first, at};
    boxes.push_back({at, box.last});
}

Rgb mean_colour(const std::vector<Bin>& bins, Box box) {
    double sum[3] = {0, 0, 0};
    const auto n = static_cast<double>(pixels_in(bins, box));
    for (std::size_t i = box.first; i < box.last; ++i) {
        for (int k = 0; k < 3; ++k)
            sum[k] += channel(bins[i].colour, k) * static_cast<double>(bins[i].count);
    }
    auto ch = [&](int k) { return static_cast<std::uint8_t>(sum[k] / n + 0.5); };
    return clear_of_key({ch(0), ch(1), ch(2)});
}

std::vector<Rgb> choose_palette(std::vector<Bin> bins) {
    if (bins.empty()) return {};
    std::vector<Box> boxes{{0, bins.size()}};
    while (boxes.size() < static_cast<std::size_t>(visible_palette_size)) {
        const long b = pick_box(bins, boxes);
        if (b < 0) break;
        split(bins, boxes, static_cast<std::size_t>(b));
    }
    std::vector<Rgb> colours;
    for (const Box& box : boxes) colours.push_back(mean_colour(bins, box));
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    return colours;
}

int distance2(Rgb a, Rgb b) {
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

// Palette index (1-based: 0 is the key) nearest to `c`; the lowest index on a tie.
std::uint8_t nearest(const std::vector<Rgb>& colours, Rgb c) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < colours.size(); ++i) {
        if (distance2(colours[i], c) < distance2(colours[best], c)) best = i;
    }
    return static_cast<std::uint8_t>(best + 1);
}

} // namespace

IndexedImage quantise(const Picture& picture) {
    const std::vector<Bin> bins = histogram(picture);
    const std::vector<Rgb> colours = choose_palette(bins);
    IndexedImage img{picture.width, picture.height, {}, {}};
    img.palette.fill(transparent_key);
    std::copy(colours.begin(), colours.end(), img.palette.begin() + 1);
    std::map<Rgb, std::uint8_t> lookup;
    for (const Bin& bin : bins) lookup[bin.colour] = nearest(colours, bin.colour);
    img.pixels.reserve(picture.colour.size());
    for (std::size_t i = 0; i < picture.colour.size(); ++i) {
        img.pixels.push_back(picture.visible[i] ? lookup[clear_of_key(picture.colour[i])] : 0);
    }
    return img;
}

} // namespace orvane::artwork
