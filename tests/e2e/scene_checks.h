#pragma once

// What the reader window should show, worked out from the book's own files: the background pictures decoded here
// and compared with the screen where the picture is calm, glyph pixels judged by their colour, and screenshots
// kept for people to look at.

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "e2e_support.h"

#ifndef QV_E2E_CONTENT_DIR
#error "QV_E2E_CONTENT_DIR must name the book's content folder (a Unix path)"
#endif

namespace qv::e2e {

inline std::string ContentPath(const std::string& relative) {
    return std::string(QV_E2E_CONTENT_DIR) + "/" + relative;
}

inline int Red(std::uint32_t c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
inline int Green(std::uint32_t c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
inline int Blue(std::uint32_t c) {
    return static_cast<int>(c & 0xFF);
}
inline std::array<int, 3> Channels(std::uint32_t c) {
    return {Red(c), Green(c), Blue(c)};
}

inline std::string DescribeColour(std::uint32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "(%d,%d,%d)", Red(c), Green(c), Blue(c));
    return text;
}

// Every channel within 'tolerance' of the other colour's.
inline bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
    const auto x = Channels(a);
    const auto y = Channels(b);
    for (int k = 0; k < 3; ++k) {
        if (std::abs(x[k] - y[k]) > tolerance) {
            return false;
        }
    }
    return true;
}

// ---- The pictures as their files hold them ----

// An uncompressed palette bitmap file, decoded to 0x00RRGGBB, rows from the top.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline std::optional<Bitmap> ReadPaletteBitmap(const std::string& unixPath) {
    const auto file = ReadWholeFile(unixPath);
    if (!file || file->size() < 54 || (*file)[0] != 'B' || (*file)[1] != 'M') {
        return std::nullopt;
    }
    const std::vector<std::uint8_t>& f = *file;
    const auto u16 = [&f](std::size_t at) { return static_cast<std::uint32_t>(f[at] | (f[at + 1] << 8)); };
    const auto u32 = [&f](std::size_t at) {
        return static_cast<std::uint32_t>(f[at] | (f[at + 1] << 8) | (f[at + 2] << 16)) |
               (static_cast<std::uint32_t>(f[at + 3]) << 24);
    };
    const std::uint32_t pixelOffset = u32(10);
    const std::uint32_t headerSize = u32(14);
    const auto width = static_cast<std::int32_t>(u32(18));
    const auto rawHeight = static_cast<std::int32_t>(u32(22));
    if (u16(28) != 8 || u32(30) != BI_RGB || width <= 0 || rawHeight == 0) {
        return std::nullopt;
    }
    const int height = std::abs(rawHeight);
    const std::uint32_t colours = u32(46) != 0 ? u32(46) : 256;
    const std::size_t paletteAt = 14 + headerSize;
    const std::size_t stride = (static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
    if (colours > 256 || paletteAt + colours * 4 > pixelOffset || pixelOffset + stride * height > f.size()) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> palette(256, 0);
    for (std::uint32_t i = 0; i < colours; ++i) {
        const std::size_t at = paletteAt + i * 4;  // blue, green, red, 0
        palette[i] = (static_cast<std::uint32_t>(f[at + 2]) << 16) | (f[at + 1] << 8) | f[at];
    }
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const int row = rawHeight > 0 ? height - 1 - y : y;  // a positive height runs from the bottom row up
        for (int x = 0; x < width; ++x) {
            bitmap.pixels[static_cast<std::size_t>(y) * width + x] = palette[f[pixelOffset + row * stride + x]];
        }
    }
    return bitmap;
}

// ---- A picture stretched to a box, compared with the screen ----

// A point of the client area and the colours the stretched picture may show there: the range of the source
// pixels under it and one pixel around (so any sampling or blending of the stretch passes).
struct SamplePoint {
    POINT at;  // in the client area
    std::array<int, 3> low;
    std::array<int, 3> high;

    bool Admits(std::uint32_t colour, int tolerance) const {
        const auto c = Channels(colour);
        for (int k = 0; k < 3; ++k) {
            if (c[k] < low[k] - tolerance || c[k] > high[k] + tolerance) {
                return false;
            }
        }
        return true;
    }
};

inline constexpr int kCalmSpread = 40;  // a point is calm if the source varies less than this around it
inline constexpr int kSampleTolerance = 8;

// Where the picture, stretched to 'box' (pixels, from the client area's corner), is calm enough at the candidate
// points for its own colours to tell it from anything else.
inline std::vector<SamplePoint> CalmPoints(const Bitmap& picture, SIZE box, const std::vector<POINT>& candidates) {
    std::vector<SamplePoint> points;
    for (POINT p : candidates) {
        const int x0 = std::max(0, static_cast<int>(static_cast<long long>(p.x) * picture.width / box.cx) - 1);
        const int x1 =
            std::min(picture.width - 1,
                     static_cast<int>((static_cast<long long>(p.x + 1) * picture.width + box.cx - 1) / box.cx));
        const int y0 = std::max(0, static_cast<int>(static_cast<long long>(p.y) * picture.height / box.cy) - 1);
        const int y1 =
            std::min(picture.height - 1,
                     static_cast<int>((static_cast<long long>(p.y + 1) * picture.height + box.cy - 1) / box.cy));
        SamplePoint s{p, {255, 255, 255}, {0, 0, 0}};
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const auto c = Channels(picture.At(x, y));
                for (int k = 0; k < 3; ++k) {
                    s.low[k] = std::min(s.low[k], c[k]);
                    s.high[k] = std::max(s.high[k], c[k]);
                }
            }
        }
        bool calm = true;
        for (int k = 0; k < 3; ++k) {
            calm = calm && s.high[k] - s.low[k] <= kCalmSpread;
        }
        if (calm) {
            points.push_back(s);
        }
    }
    return points;
}

// Client-area points every 'step' pixels, with the last column and the last row always among them, leaving out
// the given client rectangles (the controls drawn over the picture).
inline std::vector<POINT> GridPoints(SIZE client, int step, const std::vector<RECT>& excluded) {
    std::vector<int> xs;
    std::vector<int> ys;
    for (int x = 0; x < client.cx; x += step) {
        xs.push_back(x);
    }
    if (xs.back() != client.cx - 1) {
        xs.push_back(client.cx - 1);
    }
    for (int y = 0; y < client.cy; y += step) {
        ys.push_back(y);
    }
    if (ys.back() != client.cy - 1) {
        ys.push_back(client.cy - 1);
    }
    std::vector<POINT> points;
    for (int y : ys) {
        for (int x : xs) {
            const POINT p{x, y};
            if (std::none_of(excluded.begin(), excluded.end(), [&](const RECT& r) { return PtInRect(&r, p); })) {
                points.push_back(p);
            }
        }
    }
    return points;
}

struct Mismatch {
    int count = 0;
    std::string first;  // where and what, for the message
};

// The sample points at which a capture of the client area shows a colour the picture cannot have there.
inline Mismatch Mismatches(const Image& client, const std::vector<SamplePoint>& points) {
    Mismatch m;
    for (const SamplePoint& s : points) {
        const std::uint32_t seen = client.At(s.at.x, s.at.y);
        if (!s.Admits(seen, kSampleTolerance)) {
            if (m.count++ == 0) {
                m.first = "at " + std::to_string(s.at.x) + "," + std::to_string(s.at.y) + " " + DescribeColour(seen) +
                          " where the picture has (" + std::to_string(s.low[0]) + ".." + std::to_string(s.high[0]) +
                          "," + std::to_string(s.low[1]) + ".." + std::to_string(s.high[1]) + "," +
                          std::to_string(s.low[2]) + ".." + std::to_string(s.high[2]) + ")";
            }
        }
    }
    return m;
}

// ---- Text drawn over a picture ----

// How the pixels of a box changed from the bare picture: glyphs drawn in one colour move every pixel they touch
// towards that colour (smoothed edges part of the way), never away from it.
struct GlyphColours {
    int pixels = 0;          // in the box
    int unchanged = 0;       // exactly the bare picture's
    int differing = 0;       // by more than the threshold in some channel
    int nearTarget = 0;      // of those, near the colour
    int awayFromTarget = 0;  // of those, moved away from the colour in some channel
    std::string firstAway;
};

inline GlyphColours JudgeGlyphs(const Image& bare, const Image& shown, std::uint32_t target) {
    constexpr int kThreshold = 48;
    constexpr int kNear = 48;
    constexpr int kSlack = 8;
    GlyphColours g;
    const auto t = Channels(target);
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            const std::uint32_t b = bare.At(x, y);
            const std::uint32_t s = shown.At(x, y);
            ++g.pixels;
            if (b == s) {
                ++g.unchanged;
            }
            if (Near(b, s, kThreshold)) {
                continue;
            }
            ++g.differing;
            if (Near(s, target, kNear)) {
                ++g.nearTarget;
            }
            const auto bc = Channels(b);
            const auto sc = Channels(s);
            bool away = false;
            for (int k = 0; k < 3; ++k) {
                // Moving away: further from the target than the picture was, beyond the slack.
                away = away || std::abs(sc[k] - t[k]) > std::abs(bc[k] - t[k]) + kSlack;
            }
            if (away && g.awayFromTarget++ == 0) {
                g.firstAway = "at " + std::to_string(x) + "," + std::to_string(y) + " " + DescribeColour(s) + " over " +
                              DescribeColour(b);
            }
        }
    }
    return g;
}

// ---- Screenshots for people ----

inline constexpr char kShotsFolder[] = "/tmp/qv-shots";

// Keeps the capture in the test's folder and in the common folder of shots; the paths written, for the log.
inline std::string KeepShot(const Image& image, const std::string& testFolder, const std::string& name) {
    const std::string file = name + ".bmp";
    MakeFolder(kShotsFolder);
    const bool kept = SaveBmp(image, testFolder + "/" + file) && SaveBmp(image, std::string(kShotsFolder) + "/" + file);
    return kept ? std::string(kShotsFolder) + "/" + file : "(could not save " + file + ")";
}

}  // namespace qv::e2e
