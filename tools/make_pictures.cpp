// make_pictures OUTDIR
//
// Draws the book's six background scenes and writes them as uncompressed 8-bit Windows bitmaps
// (Image1.bmp .. Image6.bmp) that all carry one shared 236-colour palette.
//
// Every picture is stretched to the reader window (about 377 x 305 pixels) whatever its own size,
// so the scenes are drawn in that "view" coordinate space and mapped onto each bitmap's pixels:
// a circle drawn here is round on screen. Page text covers most of the window (roughly x 8%..97%,
// y 13%..71%), so the middle of each scene is kept calm and the detail lives at the edges and bottom.
//
// Determinism: fixed seeds, own PRNG and noise, own sine/arctangent (only +, -, *, /, floor,
// ceil/sqrt from the maths library, which IEEE fixes exactly). Rendering ends in 8-bit RGB; the palette
// and the dithering after that are integer-only. Same bytes on every run.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Renders six scenes from code and turns them into indexed bitmaps that share a palette. A scene
// function paints in view units onto a Canvas, whose finer sample grid Resolve averages down to
// 8-bit RGB. BuildPalette needs the resolved pixels of the whole set at once, so main renders all
// the pictures before it encodes the first; Dither then maps each to palette indices and
// EncodeBitmap lays out the bytes. Within a scene, order of calls is depth: a later shape covers
// or tints whatever is already there, so backgrounds come first and foregrounds last.
constexpr double kViewWidth = 377.0;
constexpr double kViewHeight = 305.0;
// Memory and painting time grow with the square of this. At 4, the 456 x 424 picture holds 1824 x
// 1696 samples of 24 bytes, about 74 MB.
constexpr int kSamples = 4;  // supersamples per pixel along each axis: 16 per pixel gives the antialiasing
// Dither stores an index in one byte, so this cannot exceed 256. EncodeBitmap also derives the
// colour count in the header and the offset of the pixel data from it.
constexpr int kPaletteSize = 236;
constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------------------------------------
// Colour and scalar helpers.

struct Rgb {
    // Channels run nominally from 0 to 1 but are not held to that range while painting; the clamp
    // comes once, when Resolve converts to bytes.
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

// Dividing by 255 makes 255 exactly 1.0, and ToByte multiplies by 255 again, so a flat area that
// nothing else touches comes out with the very byte values given here.
constexpr Rgb Colour(int r, int g, int b) {
    return {r / 255.0, g / 255.0, b / 255.0};
}

// t is not clamped: 0 gives a, 1 gives b, and anything outside that range extrapolates past them,
// so callers keep their blend factors within 0..1.
Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Factors above 1 brighten and may push a channel past 1.0; that is allowed until ToByte.
Rgb Scale(Rgb a, double k) {
    return {a.r * k, a.g * k, a.b * k};
}

double Clamp(double x, double lo, double hi) {
    return x < lo ? lo : (x > hi ? hi : x);
}

// Smooth 0..1 ramp from e0 to e1 (e1 may be below e0 for a falling ramp).
double Smooth(double e0, double e1, double x) {
    // For a falling ramp both differences are negative, so the quotient still runs 0..1:
    // Smooth(10, 0, 4) has t = -6 / -10 = 0.6 and returns 0.36 * 1.8 = 0.648. The two edges must
    // differ, since their difference is the divisor.
    const double t = Clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// 1 at the centre, falling smoothly to 0 at distance `width`.
double Bell(double offset, double width) {
    // Squaring the offset makes both sides alike, and the clamp makes the result exactly 0 from
    // `width` outward, so a box of that reach loses nothing. Halfway out the value is (1 - 0.25)
    // squared, about 0.56.
    const double t = Clamp(1.0 - (offset * offset) / (width * width), 0.0, 1.0);
    return t * t;
}

double Fract(double x) {
    // Floor, unlike a cast to int, also wraps negative input upward: -0.25 gives 0.75. Repeating
    // patterns such as the stone courses therefore run on across zero without a mirrored cell.
    return x - std::floor(x);
}

// Own series so the result does not depend on the libm.
double Sine(double x) {
    // Adding a half before the floor picks the nearest whole turn. For x = 7, 7 / 6.283 + 0.5 =
    // 1.61 floors to 1, leaving 0.717.
    x -= 2.0 * kPi * std::floor(x / (2.0 * kPi) + 0.5);  // [-pi, pi]
    // Folding about a quarter turn uses sin(pi - x) = sin(x), so 3.0 becomes 0.1416. The series
    // below then sees at most pi/2 in size, where a few terms are enough.
    if (x > kPi / 2.0) {
        x = kPi - x;
    } else if (x < -kPi / 2.0) {
        x = -kPi - x;
    }
    const double x2 = x * x;
    double term = x;
    double sum = x;
    // Each Taylor term comes from the one before: k = 1 turns x into -x^3/6, k = 2 turns that into
    // x^5/120, and k = 7 ends at x^15. At pi/2 the first term left out is about 6e-12.
    for (int k = 1; k <= 7; ++k) {
        term *= -x2 / ((2.0 * k) * (2.0 * k + 1.0));
        sum += term;
    }
    return sum;
}

double Cosine(double x) {
    // A quarter turn ahead of the sine, so it shares that function's range reduction and accuracy.
    return Sine(x + kPi / 2.0);
}

// Arctangent by two half-angle reductions and a short series.
double ArcTan(double x) {
    // Two identities bring the argument into 0..1: the function is odd, and arctan(x) = pi/2 -
    // arctan(1/x) for positive x. At most two nested calls result, as for -5, which goes to 5 and
    // then to 0.2.
    if (x < 0.0) {
        return -ArcTan(-x);
    }
    if (x > 1.0) {
        return kPi / 2.0 - ArcTan(1.0 / x);
    }
    // This step replaces tan(a) by tan(a/2). After two rounds x = 1 has become 0.4142 and then
    // 0.1989, small enough for a short series; the factor 4 in the return undoes the two halvings.
    for (int i = 0; i < 2; ++i) {
        x = x / (1.0 + std::sqrt(1.0 + x * x));
    }
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int k = 1; k <= 6; ++k) {
        // term holds only the signed power of x; the odd divisor is applied when summing, so it
        // does not build up from one term to the next.
        term *= -x2;
        sum += term / (2.0 * k + 1.0);
    }
    return 4.0 * sum;
}

double ArcTan2(double y, double x) {
    // The angle lies in -pi..pi. ArcTan alone cannot tell opposite directions apart, so the left
    // half plane is shifted by pi: y = 1, x = -1 gives -0.785 + 3.142 = 2.356. The origin gives 0.
    // View y grows downward, so a positive angle turns clockwise on screen when plain view offsets
    // are passed in.
    if (x > 0.0) {
        return ArcTan(y / x);
    }
    if (x < 0.0) {
        return y >= 0.0 ? ArcTan(y / x) + kPi : ArcTan(y / x) - kPi;
    }
    return y > 0.0 ? kPi / 2.0 : (y < 0.0 ? -kPi / 2.0 : 0.0);
}

// ---------------------------------------------------------------------------------------------
// Randomness: a seeded generator for placing things and a hashed value noise for textures.

class Rng {
  public:
    explicit Rng(uint64_t seed) : state(seed) {}

    uint64_t Next() {
        // This is SplitMix64. The state merely steps by an odd constant and the output is a
        // scrambled copy of it, so any seed works, zero included, and neighbouring seeds such as
        // 61, 62 and 63 still give unrelated sequences.
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2 to the 53rd. The
    // result runs from 0 up to but not including 1.
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

    // Takes one draw from the sequence. Adding or removing a call in a scene shifts every later
    // value from the same generator, and with it the look of everything placed afterwards.
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

    // Gives 0..n-1; n must be positive because it is the divisor. The slight unevenness of the
    // remainder does not matter for the tiny n used here against 64-bit values.
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

  private:
    uint64_t state;
};

double CellValue(int64_t x, int64_t y, uint32_t seed) {
    // Hashes a lattice point and seed to a fixed value, with no table or stored state. Negative
    // coordinates wrap to unsigned, which is well defined, and the division by 2^32 - 1 makes both
    // 0 and 1 reachable. BridgeStone also calls this directly to give a stone one even tone.
    uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u;
    h ^= static_cast<uint32_t>(y) * 0xD8163841u;
    h ^= seed * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<double>(h) / 4294967295.0;
}

// Smoothly interpolated lattice noise in 0..1.
double ValueNoise(double x, double y, uint32_t seed) {
    // Floor keeps the fraction in 0..1 left of zero as well: x = -0.25 lies in cell -1 with
    // fraction 0.75. Truncation would fold the noise around the axis.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = static_cast<int64_t>(fx);
    const auto iy = static_cast<int64_t>(fy);
    double tx = x - fx;
    double ty = y - fy;
    // The eased fractions have zero slope at both ends, so neighbouring cells meet without visible
    // creases along the lattice lines.
    tx = tx * tx * (3.0 - 2.0 * tx);
    ty = ty * ty * (3.0 - 2.0 * ty);
    const double top = CellValue(ix, iy, seed) + (CellValue(ix + 1, iy, seed) - CellValue(ix, iy, seed)) * tx;
    const double bottom =
        CellValue(ix, iy + 1, seed) + (CellValue(ix + 1, iy + 1, seed) - CellValue(ix, iy + 1, seed)) * tx;
    return top + (bottom - top) * ty;
}

// Fractal sum of octaves, in 0..1 (clustered around 0.5).
double Fbm(double x, double y, uint32_t seed, int octaves = 4) {
    double sum = 0.0;
    double norm = 0.0;
    double amplitude = 1.0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave gets its own seed, 101 apart, so the finer layers are not shrunken copies of
        // the coarse one. Callers use adjacent seeds for separate textures, which this spacing
        // keeps from sharing octaves.
        sum += amplitude * ValueNoise(x, y, seed + static_cast<uint32_t>(i) * 101u);
        norm += amplitude;
        amplitude *= 0.5;
        // Slightly more than doubling, plus a shift, keeps the lattice points of successive
        // octaves from falling on each other. With plain doubling, x = 0 would be a lattice point
        // in every octave.
        x = x * 2.03 + 17.1;
        y = y * 2.03 + 5.3;
    }
    // Dividing by the sum of the amplitudes, 1.875 for four octaves, brings the result back to
    // 0..1 whatever the octave count.
    return sum / norm;
}

// ---------------------------------------------------------------------------------------------
// The canvas: a supersampled buffer addressed in view coordinates.

struct Point {
    // View units, with y growing downward.
    double x = 0.0;
    double y = 0.0;
};

class Canvas {
  public:
    // The two scales differ, since the bitmaps do not share the window's proportions. For a 253 x
    // 275 picture the buffer is 1012 x 1100 samples, or 2.68 across and 3.61 down per view unit.
    // The samples start out black.
    Canvas(int pixelWidth, int pixelHeight)
        : pixelWidth(pixelWidth),
          pixelHeight(pixelHeight),
          width(pixelWidth * kSamples),
          height(pixelHeight * kSamples),
          scaleX(width / kViewWidth),
          scaleY(height / kViewHeight),
          samples(static_cast<size_t>(width) * static_cast<size_t>(height)) {}

    // Calls paint(x, y, sample) for every sample whose centre lies in the view-space box.
    template <typename Paint>
    void ForBox(double x0, double y0, double x1, double y1, Paint&& paint) {
        // The bounds are rounded outward, so the visit can include samples just outside the box;
        // painters that need an exact edge test it themselves, as FillRect does. Clamping to the
        // buffer lets shapes hang over any side of the picture.
        const int i0 = std::max(0, static_cast<int>(std::floor(x0 * scaleX)));
        const int i1 = std::min(width, static_cast<int>(std::ceil(x1 * scaleX)) + 1);
        const int j0 = std::max(0, static_cast<int>(std::floor(y0 * scaleY)));
        const int j1 = std::min(height, static_cast<int>(std::ceil(y1 * scaleY)) + 1);
        for (int j = j0; j < j1; ++j) {
            const double y = (j + 0.5) / scaleY;
            for (int i = i0; i < i1; ++i) {
                paint((i + 0.5) / scaleX, y, samples[static_cast<size_t>(j) * width + i]);
            }
        }
    }

    template <typename Paint>
    void ForAll(Paint&& paint) {
        ForBox(0.0, 0.0, kViewWidth, kViewHeight, paint);
    }

    int Columns() const { return width; }

    int Rows() const { return height; }

    double ColumnX(int i) const { return (i + 0.5) / scaleX; }

    double RowY(int j) const { return (j + 0.5) / scaleY; }

    // Takes sample indices, not pixels or view units. They must lie below Columns() and Rows();
    // the row is widened to size_t before multiplying so the product is not computed in int.
    Rgb& At(int i, int j) { return samples[static_cast<size_t>(j) * width + i]; }

    // Averages each pixel's samples into 8-bit RGB, rows top to bottom.
    std::vector<uint8_t> Resolve() const {
        std::vector<uint8_t> rgb(static_cast<size_t>(pixelWidth) * pixelHeight * 3);
        for (int py = 0; py < pixelHeight; ++py) {
            for (int px = 0; px < pixelWidth; ++px) {
                Rgb sum;
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        // Pixel px owns the sample columns px * 4 to px * 4 + 3, and likewise for
                        // rows: pixel 2 reads columns 8 to 11.
                        const Rgb& s = samples[static_cast<size_t>(py * kSamples + sy) * width + px * kSamples + sx];
                        sum.r += s.r;
                        sum.g += s.g;
                        sum.b += s.b;
                    }
                }
                // A plain average of 16 samples. An edge that covers 8 of them leaves the pixel
                // halfway between the two colours, which is all the smoothing the hard-edged
                // shapes get.
                const double n = kSamples * kSamples;
                const size_t at = (static_cast<size_t>(py) * pixelWidth + px) * 3;
                rgb[at] = ToByte(sum.r / n);
                rgb[at + 1] = ToByte(sum.g / n);
                rgb[at + 2] = ToByte(sum.b / n);
            }
        }
        return rgb;
    }

  private:
    // Rounds to the nearest byte, so 0.5 becomes 128. Clamping has to come first, because
    // converting a double outside the target's range is undefined.
    static uint8_t ToByte(double v) { return static_cast<uint8_t>(std::floor(Clamp(v, 0.0, 1.0) * 255.0 + 0.5)); }

    int pixelWidth;
    int pixelHeight;
    // Members are initialised in the order they are declared here, whatever the constructor's list
    // says. width and height must stay above the scales and the samples, which are computed from
    // them.
    int width;
    int height;
    double scaleX;
    double scaleY;
    // Row by row from the top, `width` samples to a row.
    std::vector<Rgb> samples;
};

void Over(Rgb& dst, Rgb src, double alpha) {
    // No opacity is stored in the canvas. Alpha 0 keeps the old colour and 1 replaces it, and
    // painting the same translucent shape twice tints twice.
    dst = Mix(dst, src, alpha);
}

// ---------------------------------------------------------------------------------------------
// Drawing helpers. Shapes are hard-edged per sample; the supersampling smooths them.

struct Stop {
    // Position along the gradient, in view units of y when used by FillVertical. A list of stops
    // must be in ascending order and must not be empty.
    double at;
    Rgb colour;
};

Rgb Gradient(const std::vector<Stop>& stops, double t) {
    // Outside the listed range the end colours simply continue. Between stops the blend is linear:
    // with stops at 0 and 60, t = 30 mixes the two colours half and half.
    if (t <= stops.front().at) {
        return stops.front().colour;
    }
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
        if (t < stops[i + 1].at) {
            return Mix(stops[i].colour, stops[i + 1].colour, (t - stops[i].at) / (stops[i + 1].at - stops[i].at));
        }
    }
    return stops.back().colour;
}

void FillVertical(Canvas& c, const std::vector<Stop>& stops) {
    // Paints every sample opaquely, wiping whatever was there, which is why each scene starts with
    // it.
    c.ForAll([&](double, double y, Rgb& px) { px = Gradient(stops, y); });
}

// A soft round light: full strength at the centre, gone at radius r.
void Glow(Canvas& c, double cx, double cy, double r, Rgb colour, double strength) {
    c.ForBox(cx - r, cy - r, cx + r, cy + r, [&](double x, double y, Rgb& px) {
        // Comparing the squared distance first spares the square root for samples in the corners
        // of the box.
        const double d2 = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (r * r);
        if (d2 < 1.0) {
            // Strength falls with the square of the remaining distance: halfway out, a glow of
            // strength 0.8 blends at 0.8 * 0.25 = 0.2. It reaches zero with zero slope, so no rim
            // shows.
            const double t = 1.0 - std::sqrt(d2);
            Over(px, colour, strength * t * t);
        }
    });
}

void FillEllipse(Canvas& c, double cx, double cy, double rx, double ry, double angle, Rgb colour, double alpha = 1.0) {
    const double cs = Cosine(angle);
    const double sn = Sine(angle);
    // The larger radius bounds the ellipse at any rotation, so the box need not be worked out from
    // the angle.
    const double reach = std::max(rx, ry);
    c.ForBox(cx - reach, cy - reach, cx + reach, cy + reach, [&](double x, double y, Rgb& px) {
        const double dx = x - cx;
        const double dy = y - cy;
        // Turns the offset into the ellipse's own axes and divides by the radii, which reduces the
        // test to a unit circle. Both radii must be non-zero. A positive angle turns the shape
        // clockwise on screen.
        const double u = (dx * cs + dy * sn) / rx;
        const double v = (-dx * sn + dy * cs) / ry;
        if (u * u + v * v <= 1.0) {
            Over(px, colour, alpha);
        }
    });
}

void FillCircle(Canvas& c, double cx, double cy, double r, Rgb colour, double alpha = 1.0) {
    FillEllipse(c, cx, cy, r, r, 0.0, colour, alpha);
}

void FillRect(Canvas& c, double x0, double y0, double x1, double y1, Rgb colour, double alpha = 1.0) {
    c.ForBox(x0, y0, x1, y1, [&](double x, double y, Rgb& px) {
        // Trims the extra samples ForBox may visit. The half-open test also means two translucent
        // rectangles sharing an edge do not both tint the samples on it.
        if (x >= x0 && x < x1 && y >= y0 && y < y1) {
            Over(px, colour, alpha);
        }
    });
}

bool InsidePolygon(const std::vector<Point>& pts, double x, double y) {
    bool inside = false;
    // Even-odd rule: the answer flips for each edge crossed by a ray going right from the point. j
    // trails i and starts at the last point, so the outline closes itself and callers need not
    // repeat the first point.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        // Treating one end of an edge as inside and the other as outside counts a shared vertex
        // once. It also rejects horizontal edges, so the division below cannot be by zero.
        if ((pts[i].y > y) != (pts[j].y > y)) {
            const double cross = pts[j].x + (y - pts[j].y) * (pts[i].x - pts[j].x) / (pts[i].y - pts[j].y);
            if (x < cross) {
                inside = !inside;
            }
        }
    }
    return inside;
}

void FillPolygon(Canvas& c, const std::vector<Point>& pts, Rgb colour, double alpha = 1.0) {
    // The bounds start from the first point, so the list must not be empty.
    double x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const Point& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    c.ForBox(x0, y0, x1, y1, [&](double x, double y, Rgb& px) {
        if (InsidePolygon(pts, x, y)) {
            Over(px, colour, alpha);
        }
    });
}

// A line of the given full width with round ends.
void StrokeSegment(Canvas& c, Point a, Point b, double width, Rgb colour, double alpha = 1.0) {
    const double r = width * 0.5;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // The floor keeps a segment of zero length from dividing by zero; it then draws as a round dot
    // of the given width.
    const double len2 = std::max(dx * dx + dy * dy, 1e-12);
    c.ForBox(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r,
             [&](double x, double y, Rgb& px) {
                 // t is the position along the segment of the point nearest to the sample.
                 // Clamping it to the ends makes samples beyond them measure to the end point, and
                 // that is what rounds the caps.
                 const double t = Clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0);
                 const double ex = x - (a.x + t * dx);
                 const double ey = y - (a.y + t * dy);
                 if (ex * ex + ey * ey <= r * r) {
                     Over(px, colour, alpha);
                 }
             });
}

// A polyline whose width tapers from w0 at the first point to w1 at the last.
void StrokePath(Canvas& c, const std::vector<Point>& pts, double w0, double w1, Rgb colour) {
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        // Width is constant within a segment and steps between them. Dividing by the segment count
        // less one gives the last segment exactly w1: five points make four segments with t = 0,
        // 1/3, 2/3 and 1. With two points only w0 is used, and with fewer nothing is drawn.
        const double t = pts.size() > 2 ? static_cast<double>(i) / static_cast<double>(pts.size() - 2) : 0.0;
        // The round ends of neighbouring segments overlap, which closes the joints. An opaque
        // colour hides that overlap; a translucent one would show darker beads.
        StrokeSegment(c, pts[i], pts[i + 1], w0 + (w1 - w0) * t, colour);
    }
}

// Fills everything below the curve y = ridge(x) with shade(x, y, ridgeY).
template <typename Ridge, typename Shade>
void FillBelow(Canvas& c, Ridge&& ridge, Shade&& shade, double alpha = 1.0) {
    // Columns form the outer loop so that the ridge, often several octaves of noise, is evaluated
    // once per column and not once per sample. The fill reaches the bottom of the picture, so
    // stacked ridges must be drawn from far to near.
    for (int i = 0; i < c.Columns(); ++i) {
        const double x = c.ColumnX(i);
        const double top = ridge(x);
        for (int j = 0; j < c.Rows(); ++j) {
            const double y = c.RowY(j);
            if (y >= top) {
                Over(c.At(i, j), shade(x, y, top), alpha);
            }
        }
    }
}

// A fir: stacked tiers narrowing to a point, with ragged branch ends.
void FillConifer(Canvas& c, double cx, double baseY, double height, double width, Rgb colour, uint32_t seed) {
    const double half = width * 0.5;
    // The seed sets the number of tiers, 5 to 7, as well as the raggedness of the edge.
    const double tiers = 5.0 + static_cast<double>(seed % 3u);
    c.ForBox(cx - half, baseY - height, cx + half, baseY, [&](double x, double y, Rgb& px) {
        const double t = (baseY - y) / height;  // 0 at the foot, 1 at the tip
        if (t < 0.0 || t > 1.0) {
            return;
        }
        const double dx = std::abs(x - cx);
        // The trunk fills the lowest tenth of the height, a tenth of the width across. It is
        // tested first and returns, so the foliage sum does not touch those samples.
        if (t < 0.1 && dx <= width * 0.05) {
            px = colour;  // trunk
            return;
        }
        // Spreads the tiers over the height from 0.07 to 1. Within a tier the half width shrinks
        // by up to 45% as the phase rises and jumps back out at the next tier, which makes the
        // saw-toothed outline.
        const double phase = Fract((t - 0.07) * tiers / 0.93);  // 0 at the lower edge of a tier
        double halfWidth = half * (1.0 - t) * (1.0 - 0.45 * phase);
        // The second noise coordinate depends on the side and on the tree's position, so left and
        // right edges differ and so do neighbouring trees with equal seeds. The factor lies in
        // 0.8..1.2.
        halfWidth *= 0.8 + 0.4 * ValueNoise(y * 1.1, (x < cx ? 3.0 : 9.0) + cx * 0.37, seed);
        if (t >= 0.07 && dx <= halfWidth) {
            px = colour;
        }
    });
}

// A leafy crown: overlapping clumps, lit from the upper left.
void FillCrown(Canvas& c, double cx, double cy, double rx, double ry, Rgb dark, Rgb light, uint32_t seed) {
    Rng rng(seed);
    // A dark base at 80% of the size fills the gaps that the randomly placed clumps leave, so the
    // sky does not show through the middle.
    FillEllipse(c, cx, cy, rx * 0.8, ry * 0.8, 0.0, dark);
    struct Clump {
        double x, y, r, lit;
    };
    std::vector<Clump> clumps;
    for (int i = 0; i < 44; ++i) {
        const double a = rng.Range(0.0, 2.0 * kPi);
        // The square root spreads the clumps evenly over the area; a plain uniform distance would
        // crowd them at the centre. The factor 0.72 keeps their centres inside the crown.
        const double d = std::sqrt(rng.Unit()) * 0.72;
        Clump k{cx + Cosine(a) * d * rx, cy + Sine(a) * d * ry, rng.Range(0.22, 0.38) * rx, 0.0};
        // Offsets up and to the left are negative and raise the light. A clump 0.4 of a radius
        // both left and up gets 0.55 + 0.45 * 0.8 = 0.91 before the jitter, while one at the
        // opposite side gets 0.19.
        k.lit = Clamp(0.55 - 0.45 * ((k.x - cx) / rx + (k.y - cy) / ry) + rng.Range(-0.15, 0.15), 0.0, 1.0);
        clumps.push_back(k);
    }
    // Painting from darkest to brightest leaves the lit clumps on top, so the shading reads as
    // depth.
    std::sort(clumps.begin(), clumps.end(), [](const Clump& a, const Clump& b) { return a.lit < b.lit; });
    for (const Clump& k : clumps) {
        FillEllipse(c, k.x, k.y, k.r, k.r * (ry / rx), 0.0, Mix(dark, light, k.lit));
    }
}

// A rounded rock with an uneven outline, lit from the upper side given by lightX (-1 left, 1 right).
void FillBoulder(Canvas& c,
                 double cx,
                 double cy,
                 double rx,
                 double ry,
                 Rgb shadow,
                 Rgb lit,
                 double lightX,
                 uint32_t seed) {
    // The outline below peaks at 0.85 + 0.3 = 1.15 radii, so a box of 1.2 does not cut it off.
    c.ForBox(cx - rx * 1.2, cy - ry * 1.2, cx + rx * 1.2, cy + ry * 1.2, [&](double x, double y, Rgb& px) {
        const double u = (x - cx) / rx;
        const double v = (y - cy) / ry;
        const double d = std::sqrt(u * u + v * v);
        // The exact centre has no direction, and the division by d below would fail, so it is
        // painted separately.
        if (d <= 0.0) {
            px = shadow;
            return;
        }
        // The noise is sampled along a circle given by the direction from the centre, not by an
        // angle, so the outline closes on itself without a seam.
        const double outline = 0.85 + 0.3 * ValueNoise(u / d * 1.6 + 5.0, v / d * 1.6 + 5.0, seed);
        if (d > outline) {
            return;
        }
        // Height counts through -v and the lit side through lightX. With lightX = -1 and outline
        // 1, a point at u = v = -0.7 gets 0.5 * 1.4 + 0.1 = 0.8; squaring it afterwards deepens
        // the shadow side.
        const double light = Clamp(0.5 * (u * lightX - v) / outline + 0.1, 0.0, 1.0);
        const double grain = Fbm(x / 2.5, y / 2.5, seed + 1u, 3);
        px = Scale(Mix(shadow, lit, light * light), 0.9 + 0.2 * grain);
    });
}

// A star: a tiny bright point with a faint halo.
void Star(Canvas& c, double x, double y, double size, double brightness, Rgb tint) {
    // size is the diameter of the bright core; the halo reaches six times as far from the centre
    // as the core does.
    Glow(c, x, y, size * 3.0, tint, 0.25 * brightness);
    FillCircle(c, x, y, size * 0.5, Mix(tint, Colour(255, 255, 255), 0.6), brightness);
}

// Sparse stars; those behind the page text are fainter so the letters stay clean.
void StarField(Canvas& c, int count, double maxY, uint64_t seed, double textDim) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const double x = rng.Range(0.0, kViewWidth);
        const double y = rng.Range(0.0, maxY);
        const double u = rng.Unit();
        // Cubing the draw makes large stars rare: a middling draw of 0.5 gives 0.61, and only
        // draws near 1 approach 1.4.
        const double size = 0.5 + 0.9 * u * u * u;
        // The falling ramp fades stars out over the last 30 units above maxY, so the field has no
        // hard lower border near the horizon.
        double brightness = rng.Range(0.35, 1.0) * Smooth(maxY, maxY - 30.0, y);
        // The text area from the head of the file in view units: 8% and 97% of 377 are about 30
        // and 366, 13% and 71% of 305 about 40 and 217. Dimming comes after the draws, so changing
        // textDim leaves the stars in place.
        const bool behindText = x > 30.0 && x < 366.0 && y > 40.0 && y < 217.0;
        if (behindText) {
            brightness *= textDim;
        }
        const Rgb tint = Mix(Colour(200, 215, 255), Colour(255, 240, 210), rng.Unit());
        Star(c, x, y, behindText ? std::min(size, 0.9) : size, brightness, tint);
    }
}

// ---------------------------------------------------------------------------------------------
// Scene 1: a garden in daylight. The start screen, read with black text: light where the text sits.

void DrawFlower(Canvas& c, Rng& rng, double x, double headY) {
    const Rgb stem = Colour(62, 118, 48);
    // The generator is shared with the caller and the flower kinds use different numbers of draws.
    // A change to one kind therefore alters the look of the flowers drawn after it, though not
    // their places, which DrawGarden fixes beforehand.
    const double lean = rng.Range(-6.0, 6.0);
    // The stem starts at 310, below the 305-unit view, so its cut end does not show.
    StrokePath(c, {{x, 310.0}, {x + lean * 0.4, (310.0 + headY) * 0.5}, {x + lean, headY}}, 1.5, 1.0, stem);
    const double leafY = rng.Range(headY + 12.0, 300.0);
    const double side = rng.Unit() < 0.5 ? -1.0 : 1.0;
    FillEllipse(c, x + side * 4.0 + lean * 0.3, leafY, 5.0, 1.6, side * 0.6, Colour(78, 140, 58));

    const double hx = x + lean;
    switch (rng.Below(4)) {
        case 0: {  // daisy
            const int petals = 9 + rng.Below(4);
            const double spin = rng.Range(0.0, kPi);
            const Rgb petal = rng.Unit() < 0.6 ? Colour(252, 252, 246) : Colour(250, 214, 226);
            for (int k = 0; k < petals; ++k) {
                // Petals are spread evenly from a random start, 40 degrees apart for nine of them.
                // Passing the same angle to the ellipse points each outward, and the disc painted
                // afterwards covers the inner ends.
                const double a = spin + 2.0 * kPi * k / petals;
                FillEllipse(c, hx + Cosine(a) * 3.4, headY + Sine(a) * 3.4, 3.2, 1.15, a, petal);
            }
            FillCircle(c, hx, headY, 1.9, Colour(236, 180, 30));
            FillCircle(c, hx - 0.5, headY - 0.5, 0.8, Colour(252, 216, 80));
            break;
        }
        case 1: {  // tulip
            static const std::array<Rgb, 4> kTulips = {Colour(222, 48, 60), Colour(240, 120, 160), Colour(250, 196, 50),
                                                       Colour(236, 96, 40)};
            const Rgb petal = kTulips[static_cast<size_t>(rng.Below(4))];
            // The two darker outer petals go first so that the full-coloured front petal overlaps
            // them.
            FillEllipse(c, hx - 1.8, headY, 2.4, 4.4, -0.25, Scale(petal, 0.82));
            FillEllipse(c, hx + 1.8, headY, 2.4, 4.4, 0.25, Scale(petal, 0.82));
            FillEllipse(c, hx, headY + 0.5, 2.6, 4.4, 0.0, petal);
            FillEllipse(c, hx - 0.8, headY - 1.2, 0.7, 2.0, 0.0, Mix(petal, Colour(255, 255, 255), 0.45));
            break;
        }
        case 2: {  // round bloom
            static const std::array<Rgb, 4> kBlooms = {Colour(170, 96, 200), Colour(230, 90, 150),
                                                       Colour(250, 150, 170), Colour(130, 110, 220)};
            const Rgb bloom = kBlooms[static_cast<size_t>(rng.Below(4))];
            FillCircle(c, hx, headY, 4.6, Scale(bloom, 0.8));
            for (int k = 0; k < 14; ++k) {
                // Dots scatter over a darker disc. A negative sine means the upper half, since y
                // grows downward, and those dots get extra white as if lit from above.
                const double a = rng.Range(0.0, 2.0 * kPi);
                const double d = rng.Range(0.0, 3.4);
                FillCircle(c, hx + Cosine(a) * d, headY + Sine(a) * d, 1.3,
                           Mix(bloom, Colour(255, 255, 255), rng.Range(0.0, 0.35) + (Sine(a) < 0.0 ? 0.15 : 0.0)));
            }
            break;
        }
        default: {  // lavender spike
            const Rgb spike = Colour(150, 120, 210);
            for (int k = 0; k < 7; ++k) {
                // t climbs the spike from 9 units below headY to 3 above it. Florets narrow, pale
                // and move in towards the stem on the way up.
                const double t = k / 6.0;
                FillEllipse(c, hx + (k % 2 == 0 ? -0.9 : 0.9) * (1.0 - t), headY + 9.0 - t * 12.0, 1.5 - 0.6 * t, 1.9,
                            0.0, Mix(spike, Colour(215, 200, 250), t * 0.6));
            }
            break;
        }
    }
}

// A winding vine along a path of points, with leaves and trumpet flowers.
void DrawVine(Canvas& c, const std::vector<Point>& path, uint64_t seed) {
    Rng rng(seed);
    const Rgb stem = Colour(84, 104, 46);
    StrokePath(c, path, 2.0, 1.2, stem);
    const Rgb leafDark = Colour(46, 110, 44);
    const Rgb leafLight = Colour(120, 176, 76);
    // A leaf sits at each point after the first, so the spacing of the path's points is also the
    // spacing of the leaves. A path with a single point draws nothing.
    for (size_t i = 1; i < path.size(); ++i) {
        const Point p = path[i];
        const Point q = path[i - 1];
        // The direction of growth, from the previous point to this one. Leaves stand 0.8 to 1.4
        // radians off it, on alternating sides.
        const double along = ArcTan2(p.y - q.y, p.x - q.x);
        const double side = i % 2 == 0 ? 1.0 : -1.0;
        const double a = along + side * rng.Range(0.8, 1.4);
        const double size = rng.Range(3.2, 4.6);
        const double lx = p.x + Cosine(a) * size;
        const double ly = p.y + Sine(a) * size;
        const Rgb leaf = Mix(leafDark, leafLight, rng.Unit());
        FillEllipse(c, lx, ly, size, size * 0.58, a, leaf);
        // A thin darker ellipse along the leaf, shifted back towards the stem, serves as the
        // midrib.
        FillEllipse(c, lx - Cosine(a) * size * 0.2, ly - Sine(a) * size * 0.2, size * 0.65, size * 0.12, a,
                    Scale(leaf, 0.8));
        // About one point in eight carries a flower, placed on the side away from its leaf so that
        // the two do not cover each other.
        if (rng.Unit() < 0.12) {
            const double fa = along - side * 1.2;
            const double fx = p.x + Cosine(fa) * 3.5;
            const double fy = p.y + Sine(fa) * 3.5;
            FillCircle(c, fx, fy, 3.3, Colour(120, 86, 196));
            FillCircle(c, fx, fy, 2.4, Colour(150, 120, 226));
            FillCircle(c, fx, fy, 1.0, Colour(250, 246, 220));
        }
    }
}

// Soft white clouds over the sky down to 'bottom', thinning out from 'fadeFrom' on.
void FairWeatherClouds(Canvas& c, double bottom, double fadeFrom, double scaleX, double scaleY, uint32_t seed) {
    c.ForBox(0.0, 0.0, kViewWidth, bottom, [=](double x, double y, Rgb& px) {
        // Dividing x by a larger scale than y stretches the noise sideways into flat cloud banks.
        // Only values above 0.52 show, which leaves clear sky between them.
        const double n = Fbm(x / scaleX, y / scaleY, seed, 5);
        // bottom lies below fadeFrom, so the last ramp is 1 down to fadeFrom and 0 at bottom. With
        // 190 and 140, y = 165 gives half strength, and the lower edge of the box is invisible.
        Over(px, Colour(252, 253, 252), 0.6 * Smooth(0.52, 0.72, n) * Smooth(bottom, fadeFrom, y));
    });
}

void DrawGarden(Canvas& c) {
    FillVertical(c, {{0.0, Colour(150, 196, 236)},
                     {60.0, Colour(184, 215, 242)},
                     {140.0, Colour(222, 236, 246)},
                     {205.0, Colour(240, 245, 238)}});
    Glow(c, 372.0, -12.0, 190.0, Colour(255, 251, 230), 0.8);
    // Faint fair-weather clouds.
    FairWeatherClouds(c, 190.0, 140.0, 64.0, 20.0, 11u);

    // Hazy trees far beyond the lawn.
    FillBelow(
        c, [](double x) { return 190.0 - 16.0 * Fbm(x / 24.0, 3.7, 21u, 3) - 4.0 * ValueNoise(x / 5.0, 1.0, 22u); },
        [](double x, double y, double) {
            return Mix(Colour(178, 208, 184), Colour(200, 222, 200), Fbm(x / 7.0, y / 7.0, 23u, 3));
        });
    // Lawn.
    FillBelow(
        c, [](double x) { return 203.0 + 2.0 * Sine(x / 40.0); },
        [](double x, double y, double) {
            const Rgb base = Mix(Colour(200, 228, 156), Colour(128, 184, 84), Smooth(203.0, 300.0, y));
            return Scale(base, 1.0 + 0.025 * Sine((x * 0.5 + y * 2.0) / 7.0));
        });

    // Trimmed hedge with sunlit top.
    auto hedgeTop = [](double x) {
        // The fill, the loose leaves and the roses all call this one curve, so they agree on where
        // the hedge ends. It stays between 213 and 225.
        return 225.0 - 9.0 * Fbm(x / 16.0, 0.3, 31u, 3) - 3.0 * ValueNoise(x / 4.0, 7.0, 32u);
    };
    const Rgb hedgeDark = Colour(40, 88, 42);
    const Rgb hedgeLight = Colour(104, 156, 72);
    FillBelow(c, hedgeTop, [&](double x, double y, double top) {
        const double rim = Smooth(10.0, 0.0, y - top);
        const double n = Fbm(x / 4.0, y / 4.0, 33u, 3);
        const double shade = Clamp(0.2 + 0.5 * n + 0.35 * rim - 0.3 * Smooth(255.0, 285.0, y), 0.0, 1.0);
        return Mix(hedgeDark, hedgeLight, shade);
    });
    Rng leaves(34);
    // Single leaves break up the smooth noise shading and the ruled top edge. Those low enough to
    // pass the hedge's foot are covered by the flower bed painted later.
    for (int i = 0; i < 1400; ++i) {
        const double x = leaves.Range(-3.0, kViewWidth + 3.0);
        const double top = hedgeTop(x);
        const double y = leaves.Range(top + 1.5, 290.0);
        const double lit = Smooth(top + 22.0, top, y) * 0.6 + leaves.Range(0.0, 0.4);
        FillEllipse(c, x, y, 1.9, 1.1, leaves.Range(0.0, kPi), Mix(hedgeDark, hedgeLight, lit));
    }
    // Little roses in the hedge.
    Rng roses(35);
    for (int i = 0; i < 26; ++i) {
        const double x = roses.Range(20.0, kViewWidth - 5.0);
        const double y = roses.Range(hedgeTop(x) + 5.0, 262.0);
        const Rgb rose = roses.Unit() < 0.5 ? Colour(236, 110, 140) : Colour(252, 236, 240);
        FillCircle(c, x, y, 2.3, Scale(rose, 0.85));
        FillCircle(c, x - 0.3, y - 0.3, 1.5, rose);
        FillCircle(c, x, y, 0.6, Scale(rose, 0.7));
    }

    // Flower bed along the bottom, farther flowers first.
    FillBelow(
        c, [](double x) { return 286.0 + 2.0 * ValueNoise(x / 9.0, 2.0, 41u); },
        [](double x, double y, double) {
            return Mix(Colour(120, 88, 60), Colour(92, 66, 46), Fbm(x / 3.0, y / 3.0, 42u, 2));
        });
    Rng bed(43);
    // headY is the first of the pair because the sort compares it first. Heads higher up count as
    // farther away and are drawn earlier, so nearer flowers overlap them.
    std::vector<std::pair<double, double>> flowers;
    for (int i = 0; i < 95; ++i) {
        // One draw per statement: the order of evaluation of arguments is up to the compiler.
        const double headY = bed.Range(250.0, 292.0);
        flowers.emplace_back(headY, bed.Range(-4.0, kViewWidth + 4.0));
    }
    std::sort(flowers.begin(), flowers.end());
    for (const auto& [headY, x] : flowers) {
        DrawFlower(c, bed, x, headY);
    }

    // Hollyhocks against the right edge.
    for (const auto& [x, top, seed] :
         {std::tuple{368.0, 150.0, 61u}, std::tuple{358.0, 182.0, 62u}, std::tuple{376.0, 200.0, 63u}}) {
        Rng rng(seed);
        const Rgb bloom = seed == 62u ? Colour(250, 236, 244) : Colour(226, 92, 140);
        StrokeSegment(c, {x, 310.0}, {x, top}, 1.6, Colour(70, 120, 50));
        for (double y = 300.0; y > 250.0; y -= 14.0) {
            const double side = rng.Unit() < 0.5 ? -1.0 : 1.0;
            FillEllipse(c, x + side * 5.0, y, 6.0, 3.6, side * 0.4, Colour(76, 136, 58));
        }
        // Blooms run from the tip down to 250, where the leaves drawn above take over. The buds at
        // the tip start at radius 1.2 and reach 3.8 once 30% of the way down.
        for (double y = top + 3.0; y < 250.0; y += 5.5) {
            const double t = (y - top) / (250.0 - top);
            const double r = 1.2 + 2.6 * Smooth(0.0, 0.3, t);
            // The parity of the whole part of y chooses the side. With a step of 5.5 the sides
            // change irregularly: from 153 the blooms go right, then 158.5 and 164 left, then
            // 169.5 and 175 right.
            const double dx = (static_cast<int>(y) % 2 == 0 ? -1.0 : 1.0) * 1.8 * Smooth(0.0, 0.3, t);
            FillCircle(c, x + dx, y, r, Scale(bloom, 0.85));
            FillCircle(c, x + dx - 0.3, y - 0.3, r * 0.75, bloom);
            FillCircle(c, x + dx, y, r * 0.3, Colour(250, 220, 120));
        }
    }

    // Pergola post at the left edge and a beam along the top, with a vine climbing both.
    c.ForBox(2.0, 0.0, 13.0, kViewHeight, [](double x, double y, Rgb& px) {
        if (x < 3.0 || x > 12.0) {
            return;
        }
        // A parabola that is 1 at x = 7 and 0 five units either side stands in for the shading of
        // a round post. Grain is stretched along y here and along x for the beam.
        const double round = 1.0 - ((x - 7.0) / 5.0) * ((x - 7.0) / 5.0);
        const double grain = Fbm(x / 1.5, y / 30.0, 51u, 3);
        px = Scale(Mix(Colour(120, 86, 56), Colour(176, 136, 92), grain), 0.7 + 0.35 * round);
    });
    c.ForBox(0.0, 0.0, 150.0, 7.0, [](double x, double y, Rgb& px) {
        if (y > 6.0 || x > 148.0) {
            return;
        }
        const double grain = Fbm(x / 30.0, y / 1.5, 52u, 3);
        px = Scale(Mix(Colour(120, 86, 56), Colour(176, 136, 92), grain), 0.75 + 0.3 * Smooth(6.0, 1.0, y));
    });
    std::vector<Point> second;
    // Starts below the view and works upward, so the stem tapers towards its tip and the leaves
    // point along the growth. This vine is painted first and the longer one crosses over it.
    for (double y = 312.0; y > 60.0; y -= 3.5) {
        second.push_back({7.5 - 5.0 * Sine(y / 13.0 + 1.0), y});
    }
    DrawVine(c, second, 55);
    std::vector<Point> climb;
    for (double y = 312.0; y > 8.0; y -= 3.5) {
        climb.push_back({7.5 + 6.0 * Sine(y / 17.0), y});
    }
    // Continues the same path along the beam, so one taper runs over post and beam together. The
    // ramp damps the wave near the corner, where the vine turns.
    for (double x = 7.5; x < 140.0; x += 3.5) {
        climb.push_back({x, 9.0 + 3.0 * Sine(x / 13.0) * Smooth(0.0, 20.0, x)});
    }
    DrawVine(c, climb, 53);
    // Tendrils hanging from the beam.
    Rng hang(54);
    for (double x = 22.0; x < 130.0; x += hang.Range(14.0, 24.0)) {
        std::vector<Point> tendril;
        // Tendrils shorten to the right beyond x = 60, and the added 4 gives even the last ones
        // room for leaves. The seed made from x in the call below gives each its own foliage.
        const double length = hang.Range(8.0, 26.0) * Smooth(140.0, 60.0, x) + 4.0;
        for (double d = 0.0; d <= length; d += 3.5) {
            tendril.push_back({x + 2.0 * Sine(d / 6.0 + x), 9.0 + d});
        }
        DrawVine(c, tendril, static_cast<uint64_t>(x * 10.0));
    }
}

// ---------------------------------------------------------------------------------------------
// Scene 2: a forest at dusk. Dark enough for white text; the glow stays low, behind the trees.

void DrawForestAtDusk(Canvas& c) {
    FillVertical(c, {{0.0, Colour(26, 24, 62)},
                     {70.0, Colour(44, 38, 90)},
                     {150.0, Colour(86, 56, 108)},
                     {205.0, Colour(150, 82, 106)},
                     {235.0, Colour(214, 124, 92)},
                     {255.0, Colour(236, 162, 104)}});
    Glow(c, 200.0, 250.0, 150.0, Colour(246, 160, 104), 0.3);
    StarField(c, 40, 110.0, 201, 0.5);
    // Young crescent moon in the top right.
    c.ForBox(312.0, 6.0, 348.0, 42.0, [](double x, double y, Rgb& px) {
        // The crescent is what remains of a disc of radius 11 after taking away one of radius 10
        // shifted right and up. The removed part is left unpainted, so the sky stays as it was
        // there.
        const bool lit = (x - 330.0) * (x - 330.0) + (y - 24.0) * (y - 24.0) <= 11.0 * 11.0;
        const bool shadow = (x - 335.0) * (x - 335.0) + (y - 21.0) * (y - 21.0) <= 10.0 * 10.0;
        if (lit && !shadow) {
            px = Colour(250, 236, 200);
        }
    });
    Glow(c, 328.0, 26.0, 40.0, Colour(200, 170, 200), 0.2);

    // Three rows of firs, hazier with distance, each standing on its own strip of ground with
    // a band of evening mist in front of it.
    struct FirRow {
        // base is the y of the row's ground, height and spacing are averages that the loop varies,
        // and mist is the peak opacity of the band in front, with 0 for none.
        double base;
        double height;
        double spacing;
        Rgb colour;
        double mist;
    };
    // Listed from far to near, which is also the order of painting: each row's ground and mist
    // must be down before the next row stands in front.
    const std::array<FirRow, 3> kRows = {{
        {240.0, 26.0, 4.5, Colour(128, 74, 108), 0.4},
        {255.0, 38.0, 6.5, Colour(88, 52, 90), 0.3},
        {272.0, 52.0, 9.5, Colour(52, 32, 64), 0.0},
    }};
    for (size_t k = 0; k < kRows.size(); ++k) {
        const FirRow& row = kRows[k];
        const auto seed = static_cast<uint32_t>(210 + 10 * k);
        Rng rng(seed);
        // Starting and ending 10 units outside the view keeps gaps from opening at the sides.
        for (double x = -10.0; x < kViewWidth + 10.0; x += row.spacing * rng.Range(0.6, 1.4)) {
            // Zero in the middle, from 110 to 267, and 1 at either border. Multiplied by k / 2
            // below, it leaves the far row alone and makes the nearest up to half as tall again at
            // the sides, so the view opens towards the centre.
            const double edge = Smooth(110.0, 0.0, x) + Smooth(267.0, 377.0, x);
            const double swell = 1.0 + 0.7 * (Fbm(x / 45.0, 0.5, seed, 3) - 0.5) * 2.0;
            const double height =
                row.height * swell * rng.Range(0.75, 1.25) * (1.0 + 0.5 * edge * static_cast<double>(k) / 2.0);
            const double base = row.base + rng.Range(0.0, 3.0);
            const double width = height * rng.Range(0.34, 0.44);
            FillConifer(c, x, base, height, width, row.colour, static_cast<uint32_t>(rng.Next()));
        }
        // The ground rises to between row.base - 2 and row.base, while the trees stand at row.base
        // or up to 3 lower, so it hides their feet.
        FillBelow(
            c, [&](double x) { return row.base - 2.0 + 2.0 * ValueNoise(x / 15.0, 0.5, seed + 1u); },
            [&](double, double, double) { return row.colour; });
        if (row.mist > 0.0) {
            c.ForBox(0.0, row.base - 30.0, kViewWidth, row.base + 20.0, [&](double x, double y, Rgb& px) {
                const double n = Fbm(x / 50.0, y / 8.0, seed + 2u, 3);
                // The band centres 4 units above the base and fades to nothing 16 units either
                // way, well inside the box.
                Over(px, Colour(214, 140, 128), row.mist * Bell(y - row.base + 4.0, 16.0) * (0.55 + 0.45 * n));
            });
        }
    }
    // Forest floor.
    FillBelow(
        c, [](double x) { return 270.0 + 4.0 * Fbm(x / 20.0, 1.0, 230u, 3); },
        [](double x, double y, double) {
            return Mix(Colour(36, 24, 44), Colour(18, 14, 26),
                       Smooth(268.0, 300.0, y) * Fbm(x / 6.0, y / 6.0, 231u, 2));
        });
    // Tall firs framing the sides.
    const Rgb front = Colour(16, 12, 26);
    // The feet lie below the 305-unit view. The outer pair reach the top edge, since 318 - 318 = 0
    // and 318 - 322 = -4, while the inner pair stop near a third of the way down or lower.
    FillConifer(c, -4.0, 318.0, 318.0, 62.0, front, 241);
    FillConifer(c, 30.0, 322.0, 215.0, 40.0, front, 242);
    FillConifer(c, 376.0, 318.0, 322.0, 66.0, front, 243);
    FillConifer(c, 346.0, 324.0, 190.0, 38.0, front, 244);
    // Ferns on the floor.
    Rng ferns(250);
    for (int i = 0; i < 26; ++i) {
        const double x = ferns.Range(-5.0, kViewWidth + 5.0);
        const double base = ferns.Range(290.0, 312.0);
        const double side = ferns.Unit() < 0.5 ? -1.0 : 1.0;
        const double reach = ferns.Range(14.0, 26.0);
        std::vector<Point> frond;
        for (int k = 0; k <= 10; ++k) {
            const double t = k / 10.0;
            // The rise of 1.1 t less 0.9 t^2 peaks at about t = 0.61 and falls back to 0.2 of the
            // reach at the tip, so the frond arches over and droops.
            frond.push_back({x + side * reach * t, base - reach * 1.1 * t + reach * 0.9 * t * t});
        }
        const Rgb colour = Mix(Colour(30, 22, 40), Colour(66, 44, 72), ferns.Unit());
        StrokePath(c, frond, 1.4, 0.6, colour);
        // Leaflets sit on the nine inner points, one above and one below, shrinking from 5.5 units
        // near the root to 1.5 near the tip.
        for (int k = 1; k < 10; ++k) {
            const double t = k / 10.0;
            const double len = 5.0 * (1.0 - t) + 1.0;
            StrokeSegment(c, frond[k], {frond[k].x + side * len * 0.4, frond[k].y - len}, 0.8, colour);
            StrokeSegment(c, frond[k], {frond[k].x + side * len * 0.7, frond[k].y + len * 0.5}, 0.8, colour);
        }
    }
    // Fireflies, kept to the floor and the dark margins.
    Rng flies(260);
    for (int i = 0; i < 30; ++i) {
        // Both positions are drawn even for the flies that are then moved. Every third one goes to
        // a side margin, where it may also sit higher up.
        double x = flies.Range(0.0, kViewWidth);
        double y = flies.Range(228.0, 300.0);
        if (i % 3 == 0) {
            x = flies.Unit() < 0.5 ? flies.Range(2.0, 28.0) : flies.Range(346.0, 375.0);
            y = flies.Range(60.0, 300.0);
        }
        Glow(c, x, y, 6.0, Colour(255, 230, 120), 0.55);
        FillCircle(c, x, y, 0.8, Colour(255, 248, 190));
    }
}

// ---------------------------------------------------------------------------------------------
// Scene 3: a moonlit lake.

double LakeFarRidge(double x) {
    // Shared by the painted mountains and by the water, which tests mirrored points against the
    // same curve. A separate copy would let hill and reflection drift apart.
    return 130.0 - 24.0 * Fbm(x / 60.0, 0.5, 311u, 4) + 6.0;
}

double LakeNearRidge(double x) {
    // Between 130 and 250 the edge term is zero and the ridge lies at 161, just under the
    // shoreline at 160, so the water covers it and the lake is open to the mountains. Towards the
    // sides it climbs by up to about 49 units.
    const double edge = Smooth(130.0, 0.0, x) + Smooth(250.0, 377.0, x);
    return 161.0 - 38.0 * edge * (0.7 + 0.6 * Fbm(x / 25.0, 1.5, 312u, 3));
}

void DrawMoonlitLake(Canvas& c) {
    constexpr double kShore = 160.0;
    // The moon stays up in the corner, clear of the page text.
    constexpr double kMoonX = 336.0;
    constexpr double kMoonY = 26.0;
    constexpr double kMoonR = 16.0;
    FillVertical(c, {{0.0, Colour(8, 12, 34)}, {90.0, Colour(18, 28, 62)}, {kShore, Colour(40, 56, 96)}});
    StarField(c, 150, kShore - 10.0, 301, 0.45);
    Glow(c, kMoonX, kMoonY, 110.0, Colour(96, 116, 170), 0.45);
    Glow(c, kMoonX, kMoonY, 36.0, Colour(190, 200, 226), 0.45);
    c.ForBox(kMoonX - kMoonR, kMoonY - kMoonR, kMoonX + kMoonR, kMoonY + kMoonR, [&](double x, double y, Rgb& px) {
        const double dx = (x - kMoonX) / kMoonR;
        const double dy = (y - kMoonY) / kMoonR;
        const double d2 = dx * dx + dy * dy;
        if (d2 > 1.0) {
            return;
        }
        // The noise is sampled in moon radii, so the dark patches would keep their pattern if the
        // moon were moved or resized.
        const double seas = Smooth(0.5, 0.68, Fbm(dx * 2.2 + 4.0, dy * 2.2 + 1.0, 302u, 4));
        const Rgb surface = Mix(Colour(250, 247, 232), Colour(204, 206, 204), seas * 0.75);
        // The root is the height of a sphere's surface above the disc: 1 at the centre and 0 at
        // the rim, darkening the rim to 0.88. The return above keeps its argument from going
        // negative.
        px = Scale(surface, 0.88 + 0.12 * std::sqrt(1.0 - d2));
    });
    // Thin clouds drifting below the moon.
    c.ForBox(0.0, 60.0, kViewWidth, 120.0, [&](double x, double y, Rgb& px) {
        const double n = Fbm(x / 80.0, y / 5.0, 303u, 4);
        const double lit = Bell(x - kMoonX, 160.0);
        Over(px, Mix(Colour(60, 72, 110), Colour(140, 150, 188), lit),
             0.3 * Smooth(0.56, 0.72, n) * Bell(y - 92.0, 26.0));
    });

    // Far mountains and the wooded near shores.
    FillBelow(c, LakeFarRidge, [](double, double y, double top) {
        return Mix(Colour(28, 38, 76), Colour(50, 64, 104), Smooth(top, kShore, y));
    });
    Rng shore(313);
    for (double x = -5.0; x < kViewWidth + 5.0; x += shore.Range(3.0, 6.0)) {
        // No trees across the open middle. Skipping still runs the loop's step and so uses one
        // draw, but not the draws for height, width and seed.
        if (x > 120.0 && x < 260.0) {
            continue;
        }
        const double height = shore.Range(10.0, 22.0);
        const double width = shore.Range(5.0, 8.0);
        FillConifer(c, x, LakeNearRidge(x) + 3.0, height, width, Colour(14, 20, 40),
                    static_cast<uint32_t>(shore.Next()));
    }
    // Painted after the firs, so the shore hides their feet, which were set 3 units below its
    // edge.
    FillBelow(c, LakeNearRidge, [](double, double, double) { return Colour(16, 22, 44); });

    // Water: the sky and hills mirrored, darker with depth, with the moon's glittering path.
    FillBelow(
        c, [](double) { return kShore; },
        [&](double x, double y, double) {
            const double depth = y - kShore;
            // Shifts the reflected column sideways by up to 1.2 units. The ramp on the next line
            // starts it from zero at the shore, so reflections meet what they mirror.
            const double ripple = 1.2 * Sine(y * 0.9 + 3.0 * ValueNoise(x / 20.0, y / 2.0, 321u));
            const double mx = x + ripple * Smooth(0.0, 60.0, depth);
            // Mirrors the sample about the shoreline: y = 180 looks up what stands at 140. The
            // sky's part is only a colour ramp; the hills are found from the ridge curves.
            const double my = 2.0 * kShore - y;
            Rgb colour = Mix(Colour(36, 52, 92), Colour(10, 16, 38), Smooth(0.0, 145.0, depth));
            // Mirrored hills, their edge softened by the ripples.
            const double far = Smooth(-4.0, 4.0, my - LakeFarRidge(mx));
            colour = Mix(colour, Mix(Colour(34, 46, 84), Colour(22, 30, 60), Smooth(0.0, 40.0, depth)), 0.85 * far);
            colour = Mix(colour, Colour(12, 18, 38), Smooth(-2.0, 2.0, my - LakeNearRidge(mx)));
            const double wave = Fbm(x / 40.0, y / 2.2, 322u, 3);
            colour = Scale(colour, 0.92 + 0.16 * wave);
            // The moon's path widens towards the viewer, from a half width of 9 at the shore to
            // about 50 at the bottom.
            const double width = 9.0 + depth * 0.28;
            const double column = Bell(x - kMoonX, width);
            const double glitter = Smooth(0.45, 0.78, Fbm(x / 10.0, y / 1.4, 323u, 3));
            // Fainter near the far shore, where it lies behind the page text.
            const double strength = column * (0.12 + 0.55 * glitter) * (0.45 + 0.55 * Smooth(20.0, 80.0, depth));
            return Mix(colour, Colour(214, 220, 236), Clamp(strength, 0.0, 0.8));
        });
    // A soft line of light where the shore meets the water.
    c.ForBox(0.0, kShore - 1.0, kViewWidth, kShore + 2.0, [&](double x, double y, Rgb& px) {
        Over(px, Colour(120, 134, 176), 0.35 * Bell(y - kShore - 0.4, 1.2) * (0.4 + 0.6 * Bell(x - kMoonX, 140.0)));
    });

    // Foreground: a reedy bank on the left, rocks on the right.
    FillBelow(
        c, [](double x) { return 306.0 - 34.0 * Smooth(150.0, 0.0, x) - 4.0 * Fbm(x / 10.0, 0.0, 331u, 2); },
        [](double, double, double) { return Colour(8, 10, 22); });
    Rng reeds(332);
    for (int i = 0; i < 46; ++i) {
        const double x = reeds.Range(-2.0, 135.0);
        // Follows the slope of the bank painted just before, a little below its edge, so the reeds
        // seem to grow out of it.
        const double base = 306.0 - 30.0 * Smooth(150.0, 0.0, x) + 4.0;
        const double height = reeds.Range(22.0, 62.0) * (0.5 + 0.5 * Smooth(150.0, 20.0, x));
        const double bend = reeds.Range(-8.0, 8.0);
        std::vector<Point> blade;
        for (int k = 0; k <= 6; ++k) {
            const double t = k / 6.0;
            // The bend grows with the square of the height, so blades leave the ground upright and
            // curve near the tip.
            blade.push_back({x + bend * t * t, base - height * t});
        }
        const Rgb colour = Mix(Colour(8, 10, 22), Colour(26, 32, 54), reeds.Unit());
        StrokePath(c, blade, 1.6, 0.4, colour);
        // Every fourth reed carries a seed head at its sixth point, five sixths of the way up.
        if (i % 4 == 0) {
            FillEllipse(c, blade[5].x, blade[5].y, 1.5, 4.5, 0.0, Colour(22, 18, 24));
        }
    }
    // Each row holds centre x, centre y and the two radii.
    const std::array<std::array<double, 4>, 5> kRocks = {{{352.0, 292.0, 26.0, 18.0},
                                                          {318.0, 300.0, 16.0, 11.0},
                                                          {376.0, 276.0, 18.0, 20.0},
                                                          {296.0, 306.0, 12.0, 8.0},
                                                          {338.0, 308.0, 20.0, 10.0}}};
    for (size_t i = 0; i < kRocks.size(); ++i) {
        const auto& [x, y, rx, ry] = kRocks[i];
        // The moon's pale reflection line where each rock meets the water.
        FillEllipse(c, x, y + ry * 0.55, rx * 1.05, 1.2, 0.0, Colour(70, 84, 120), 0.6);
        FillBoulder(c, x, y, rx, ry, Colour(12, 16, 30), Colour(70, 80, 112), -1.0, static_cast<uint32_t>(334 + i));
    }
}

// ---------------------------------------------------------------------------------------------
// Scene 4: hills at dawn. Pale sky and hazy far hills behind the text, so black text reads.

void DrawHillsAtDawn(Canvas& c) {
    constexpr double kSunX = 252.0;
    constexpr double kSunY = 176.0;
    FillVertical(c, {{0.0, Colour(140, 160, 212)},
                     {45.0, Colour(178, 180, 220)},
                     {100.0, Colour(234, 196, 198)},
                     {150.0, Colour(252, 218, 188)},
                     {185.0, Colour(255, 236, 202)}});
    // Wide halo, tight halo, then the opaque disc, so neither glow tints the face of the sun.
    Glow(c, kSunX, kSunY, 170.0, Colour(255, 236, 196), 0.55);
    Glow(c, kSunX, kSunY, 40.0, Colour(255, 250, 226), 0.85);
    FillCircle(c, kSunX, kSunY, 12.5, Colour(255, 252, 236));
    // Long strands of cloud, lit pink from below.
    c.ForBox(0.0, 20.0, kViewWidth, 140.0, [](double x, double y, Rgb& px) {
        const double n = Fbm(x / 100.0, y / 8.0, 401u, 5);
        const Rgb cloud = Mix(Colour(236, 176, 192), Colour(255, 222, 204), Smooth(30.0, 130.0, y));
        // The bell centres on 80 and is zero 60 units away, exactly at the top and bottom of the
        // box, so the band has no cut edge.
        Over(px, cloud, 0.7 * Smooth(0.5, 0.7, n) * Bell(y - 80.0, 60.0));
    });
    // A few birds in the upper left.
    Rng birds(402);
    for (int i = 0; i < 6; ++i) {
        const double x = birds.Range(40.0, 120.0);
        const double y = birds.Range(46.0, 82.0);
        const double s = birds.Range(2.0, 3.4);
        const Rgb ink = Colour(92, 84, 110);
        StrokeSegment(c, {x - s, y - s * 0.45}, {x, y}, 0.7, ink);
        StrokeSegment(c, {x, y}, {x + s, y - s * 0.55}, 0.7, ink);
    }

    // Layered hills, each with a valley mist settling below its crest.
    struct Layer {
        // crest is the lowest height of the ridge line before any dip and swell the most it can
        // rise above that. rimLight and mist are peak blend strengths; a zero mist skips that
        // pass.
        double crest;
        double swell;
        double wavelength;
        Rgb top;
        Rgb bottom;
        double rimLight;
        double mist;
    };
    const std::array<Layer, 5> kLayers = {{
        {182.0, 20.0, 70.0, Colour(214, 176, 196), Colour(228, 200, 204), 0.0, 0.55},
        {200.0, 18.0, 60.0, Colour(186, 164, 184), Colour(206, 192, 200), 0.1, 0.5},
        {220.0, 26.0, 80.0, Colour(146, 156, 150), Colour(176, 182, 170), 0.25, 0.45},
        {248.0, 32.0, 100.0, Colour(104, 140, 86), Colour(124, 156, 96), 0.5, 0.25},
        {276.0, 30.0, 120.0, Colour(74, 120, 58), Colour(60, 104, 48), 0.6, 0.0},
    }};
    for (size_t k = 0; k < kLayers.size(); ++k) {
        const Layer& layer = kLayers[k];
        const auto seed = static_cast<uint32_t>(410 + 10 * k);
        auto ridge = [&](double x) {
            // The last term applies to the farthest layer only and adds to y, pushing the ridge
            // down by up to 0.5 * 20 * 0.6 = 6 units beneath the sun.
            return layer.crest - layer.swell * Smooth(0.3, 0.7, Fbm(x / layer.wavelength, 0.5, seed, 4)) +
                   0.5 * layer.swell * Bell(x - kSunX, 120.0) * (k == 0 ? 0.6 : 0.0);
        };
        FillBelow(c, ridge, [&](double x, double y, double top) {
            const double depth = Smooth(top, top + 50.0, y);
            Rgb colour = Mix(layer.top, layer.bottom, depth);
            colour = Scale(colour, 0.96 + 0.08 * Fbm(x / 12.0, y / 6.0, seed + 1u, 3));
            // A thin line of light over the top 3 units of each crest, at full strength below the
            // sun and at 40% far from it.
            const double rim = Smooth(3.0, 0.0, y - top) * layer.rimLight * (0.4 + 0.6 * Bell(x - kSunX, 220.0));
            return Mix(colour, Colour(255, 214, 150), rim);
        });
        if (layer.mist > 0.0) {
            // The mist begins 2 units under the crest and is full at 28, so the crest line stays
            // sharp. It covers everything lower down, and the next layer then paints over it,
            // leaving mist only in the valley between.
            c.ForAll([&](double x, double y, Rgb& px) {
                const double top = ridge(x);
                if (y > top) {
                    const double n = Fbm(x / 60.0, y / 6.0, seed + 2u, 3);
                    Over(px, Colour(255, 240, 232), layer.mist * Smooth(top + 2.0, top + 28.0, y) * (0.6 + 0.4 * n));
                }
            });
        }
    }
    // Trees on the nearer slopes, kept to the sides.
    const std::array<Point, 7> kTrees = {
        {{14.0, 236.0}, {40.0, 244.0}, {330.0, 246.0}, {356.0, 240.0}, {300.0, 262.0}, {84.0, 264.0}, {368.0, 266.0}}};
    for (size_t i = 0; i < kTrees.size(); ++i) {
        const Point t = kTrees[i];
        const double size = 7.0 + 4.0 * static_cast<double>(i % 3);
        // The trunk goes before the crown, whose lower part then hides its top.
        FillRect(c, t.x - 1.0, t.y - size * 0.2, t.x + 1.0, t.y + size * 0.9, Colour(60, 50, 40));
        FillCrown(c, t.x, t.y - size * 0.6, size, size * 0.95, Colour(44, 84, 44), Colour(140, 170, 80),
                  static_cast<uint32_t>(430 + i));
    }
    // A footpath winding down the front hill.
    std::vector<Point> left;
    std::vector<Point> right;
    // Repeated adding of 0.05 does not land exactly on 1, so the limit has a little slack to keep
    // the last step. The path then ends at y = 310, below the view.
    for (double t = 0.0; t <= 1.0001; t += 0.05) {
        const double y = 262.0 + 48.0 * t * t;
        const double x = 190.0 - 40.0 * t + 14.0 * Sine(t * 5.0);
        // Half width grows with the square of t, from 0.8 to 16.8, which reads as perspective.
        const double half = 0.8 + 16.0 * t * t;
        left.push_back({x - half, y});
        right.push_back({x + half, y});
    }
    // The outline must run down one edge and back up the other. Without the reversal the edges
    // would cross and the even-odd fill would leave holes.
    std::reverse(right.begin(), right.end());
    left.insert(left.end(), right.begin(), right.end());
    FillPolygon(c, left, Colour(206, 186, 140), 0.85);

    // A fence along the front hill on the right.
    for (double x = 230.0; x < kViewWidth + 10.0; x += 13.0) {
        const double y = 283.0 - (x - 230.0) * 0.12;
        FillRect(c, x - 0.8, y - 11.0, x + 0.8, y + 2.0, Colour(96, 76, 56));
    }
    for (double rail : {8.0, 4.0}) {
        // The rail's end uses the posts' slope: at x = kViewWidth + 10 the distance from the first
        // post at 230 is kViewWidth - 220, or 157, which lifts it by 18.84. Both places must
        // change together.
        StrokeSegment(c, {230.0, 283.0 - rail}, {kViewWidth + 10.0, 283.0 - 0.12 * (kViewWidth - 220.0) - rail}, 0.9,
                      Colour(112, 90, 66));
    }
}

// ---------------------------------------------------------------------------------------------
// Scene 5: a starry night over a village in the hills.

void DrawHouse(Canvas& c, Rng& rng, double x, double base, double w, double h, double shade) {
    // x and base give the lower left corner of the wall. The number of draws depends on the roof,
    // chimney and window choices, so altering one house changes those that follow.
    const double tone = shade * rng.Range(0.85, 1.15);
    const Rgb wall = Scale(Colour(34, 34, 54), tone);
    const Rgb roof = Scale(Colour(24, 24, 40), tone);
    const double roofRise = h * rng.Range(0.5, 0.8);
    // The wall runs 8 units past its base so that no gap opens at its foot.
    FillRect(c, x, base - h, x + w, base + 8.0, wall);
    // Half the houses get a pointed roof and half a flat-topped one. Either way the eaves stick
    // out 1.5 units beyond the wall.
    if (rng.Unit() < 0.5) {
        FillPolygon(c, {{x - 1.5, base - h}, {x + w * 0.5, base - h - roofRise}, {x + w + 1.5, base - h}}, roof);
    } else {
        FillPolygon(c,
                    {{x - 1.5, base - h},
                     {x + w * 0.2, base - h - roofRise},
                     {x + w * 0.8, base - h - roofRise},
                     {x + w + 1.5, base - h}},
                    roof);
    }
    if (rng.Unit() < 0.6) {
        const double cx = x + w * rng.Range(0.6, 0.8);
        FillRect(c, cx, base - h - roofRise * 0.9, cx + 2.5, base - h - roofRise * 0.3, roof);
        // A thread of smoke drifting right.
        for (int k = 0; k < 12; ++k) {
            // The puffs rise 20 units and drift right while growing and thinning, so the thread
            // dissolves before it ends.
            const double t = k / 12.0;
            Glow(c, cx + 1.2 + t * 14.0 + 2.0 * Sine(t * 7.0), base - h - roofRise - t * 20.0, 2.5 + t * 4.0,
                 Colour(90, 96, 124), 0.18 * (1.0 - t));
        }
    }
    const int windows = 1 + rng.Below(3);
    for (int k = 0; k < windows; ++k) {
        if (rng.Unit() < 0.3) {
            continue;
        }
        // Splits the front into equal bays and centres the 3.2-unit window in its own: w = 18 with
        // three windows puts the first at 18 * 0.5 / 3 - 1.6 = 1.4 from the corner. About three
        // bays in ten stay dark.
        const double wx = x + w * (k + 0.5) / windows - 1.6;
        const double wy = base - h * rng.Range(0.45, 0.7);
        const Rgb light = Mix(Colour(255, 196, 100), Colour(255, 228, 150), rng.Unit());
        Glow(c, wx + 1.6, wy + 1.8, 7.0, Colour(255, 190, 100), 0.3);
        FillRect(c, wx, wy, wx + 3.2, wy + 3.6, light);
        FillRect(c, wx + 1.4, wy, wx + 1.8, wy + 3.6, wall, 0.8);
    }
}

void DrawNightVillage(Canvas& c) {
    FillVertical(c, {{0.0, Colour(4, 6, 22)},
                     {110.0, Colour(12, 18, 46)},
                     {200.0, Colour(26, 36, 78)},
                     {235.0, Colour(46, 54, 96)}});
    // The Milky Way: a faint diagonal band of dust and crowded small stars.
    auto bandOffset = [](double x, double y) { return (y - (250.0 - 0.72 * x)) * 0.81; };
    c.ForAll([&](double x, double y, Rgb& px) {
        // bandOffset measures from a line falling by 0.72 per unit of x towards the right in y;
        // its factor 0.81 is 1 / sqrt(1 + 0.72^2), which turns vertical distance into distance
        // across the band.
        const double d = bandOffset(x, y);
        const double n = Fbm(x / 30.0, y / 30.0, 501u, 5);
        const double dust = Bell(d, 42.0) * (0.35 + 0.65 * Smooth(0.35, 0.7, n));
        Over(px, Colour(110, 118, 170), 0.2 * dust);
        Over(px, Colour(20, 20, 40), 0.25 * Bell(d - 6.0, 8.0) * Smooth(0.5, 0.62, n));
    });
    Rng dust(502);
    for (int i = 0; i < 700; ++i) {
        const double x = dust.Range(0.0, kViewWidth);
        const double y = dust.Range(0.0, 230.0);
        // Rejection: a candidate is kept with a chance equal to the band's strength at its place,
        // so stars crowd along the middle and none lie beyond 40 units. The opacity is drawn only
        // for those kept.
        if (dust.Unit() < Bell(bandOffset(x, y), 40.0)) {
            FillCircle(c, x, y, 0.3, Colour(200, 210, 240), dust.Range(0.25, 0.7));
        }
    }
    StarField(c, 260, 225.0, 503, 0.55);
    // Bright stars with small sparkles, outside the text.
    const std::array<Point, 6> kBright = {
        {{16.0, 22.0}, {120.0, 14.0}, {214.0, 26.0}, {12.0, 150.0}, {370.0, 120.0}, {372.0, 200.0}}};
    for (const Point& p : kBright) {
        Glow(c, p.x, p.y, 7.0, Colour(200, 214, 255), 0.5);
        StrokeSegment(c, {p.x - 4.5, p.y}, {p.x + 4.5, p.y}, 0.35, Colour(220, 230, 255), 0.7);
        StrokeSegment(c, {p.x, p.y - 4.5}, {p.x, p.y + 4.5}, 0.35, Colour(220, 230, 255), 0.7);
        FillCircle(c, p.x, p.y, 0.9, Colour(255, 255, 255));
    }
    // Crescent moon with the dark side faintly visible.
    constexpr double kMoonX = 342.0;
    constexpr double kMoonY = 24.0;
    Glow(c, kMoonX, kMoonY, 60.0, Colour(90, 100, 150), 0.4);
    c.ForBox(kMoonX - 14.0, kMoonY - 14.0, kMoonX + 14.0, kMoonY + 14.0, [&](double x, double y, Rgb& px) {
        const double d2 = (x - kMoonX) * (x - kMoonX) + (y - kMoonY) * (y - kMoonY);
        if (d2 > 13.0 * 13.0) {
            return;
        }
        // Samples outside the shifted circle form the lit crescent; the rest of the disc gets a
        // dark colour. Unlike the dusk moon, this one is opaque all over and hides stars behind
        // it.
        const double e2 = (x - kMoonX - 5.5) * (x - kMoonX - 5.5) + (y - kMoonY + 3.0) * (y - kMoonY + 3.0);
        px = e2 > 11.8 * 11.8 ? Colour(252, 244, 214) : Colour(36, 42, 70);
    });

    // Hills and the village.
    FillBelow(
        c, [](double x) { return 214.0 - 20.0 * Fbm(x / 70.0, 0.5, 510u, 4); },
        [](double, double y, double top) {
            return Mix(Colour(24, 30, 60), Colour(18, 22, 46), Smooth(top, top + 30.0, y));
        });
    FillBelow(
        c, [](double x) { return 244.0 - 18.0 * Fbm(x / 60.0, 2.5, 511u, 4); },
        [](double, double, double) { return Colour(14, 16, 34); });
    Rng town(520);
    // Back row, smaller and dimmer, then a church, then the front row.
    for (double x = -6.0; x < kViewWidth;) {
        const double w = town.Range(12.0, 18.0);
        const double base = town.Range(252.0, 258.0);
        DrawHouse(c, town, x, base, w, town.Range(8.0, 12.0), 0.85);
        x += w + town.Range(2.0, 16.0);
    }
    const Rgb church = Colour(30, 30, 50);
    // Placed between the two rows of houses in painting order, so it covers the back row, and the
    // front row may overlap its foot.
    FillRect(c, 238.0, 232.0, 270.0, 275.0, church);
    FillPolygon(c, {{236.0, 232.0}, {254.0, 218.0}, {272.0, 232.0}}, Colour(22, 22, 38));
    FillRect(c, 270.0, 212.0, 284.0, 275.0, church);
    FillPolygon(c, {{268.0, 212.0}, {277.0, 176.0}, {286.0, 212.0}}, Colour(22, 22, 38));
    FillRect(c, 275.4, 219.0, 278.6, 225.0, Colour(250, 206, 120));
    Glow(c, 277.0, 222.0, 8.0, Colour(255, 190, 100), 0.35);
    for (double wx : {244.0, 252.0, 260.0}) {
        FillRect(c, wx, 244.0, wx + 3.0, 252.0, Colour(240, 190, 110));
        Glow(c, wx + 1.5, 248.0, 6.0, Colour(255, 190, 100), 0.25);
    }
    for (double x = -4.0; x < kViewWidth;) {
        const double w = town.Range(18.0, 28.0);
        // Keeps front-row houses from starting before the church. Jumping to 292 lands outside the
        // tested range, so the loop cannot stick; the width already drawn is thrown away.
        if (x > 226.0 && x < 290.0) {
            x = 292.0;
            continue;
        }
        const double base = town.Range(276.0, 290.0);
        DrawHouse(c, town, x, base, w, town.Range(12.0, 18.0), 1.0);
        x += w + town.Range(4.0, 20.0);
    }
    // Dark trees between the houses.
    Rng trees(530);
    for (int i = 0; i < 8; ++i) {
        const double x = trees.Range(0.0, kViewWidth);
        const double y = trees.Range(268.0, 290.0);
        if (i % 2 == 0) {
            FillEllipse(c, x, y - 10.0, 3.5, 13.0, 0.0, Colour(12, 16, 28));  // poplar
        } else {
            FillCrown(c, x, y - 6.0, 8.0, 7.0, Colour(10, 14, 26), Colour(26, 32, 52), static_cast<uint32_t>(531 + i));
        }
    }
    FillBelow(
        c, [](double x) { return 294.0 + 2.0 * Sine(x / 30.0); },
        [](double, double, double) { return Colour(10, 12, 24); });
}

// ---------------------------------------------------------------------------------------------
// Scene 6: an old stone bridge over a stream, on a soft bright morning.

constexpr double kArchX = 190.0;
// This is also the line about which the stream mirrors the bridge.
constexpr double kArchY = 268.0;  // the waterline under the arch
constexpr double kArchRx = 62.0;
constexpr double kArchRy = 66.0;

double BridgeTop(double x) {
    // A shallow rise over the middle plus straight ramps outside 96 and 284. At the crown the top
    // is at 178; at x = 60 it is 178 + 7.04 + 18 = 203.04.
    const double hump = 6.0 * ((x - kArchX) / 120.0) * ((x - kArchX) / 120.0);
    const double ramp = 0.5 * (std::max(0.0, 96.0 - x) + std::max(0.0, x - 284.0));
    return 178.0 + hump + ramp;
}

// Radius of a point relative to the arch opening: below 1 is inside the opening.
double ArchRadius(double x, double y) {
    // Offsets in units of the arch's radii, so the ellipse becomes the circle of radius 1. The
    // opening peaks at 268 - 66 = 202, leaving 24 units of stone above it.
    const double u = (x - kArchX) / kArchRx;
    const double v = (y - kArchY) / kArchRy;
    return std::sqrt(u * u + v * v);
}

bool InBridge(double x, double y) {
    // Asked for real points when painting the bridge and for mirrored ones when painting the
    // water, so both show the same outline.
    return x > 20.0 && x < 360.0 && y >= BridgeTop(x) && y <= kArchY && ArchRadius(x, y) >= 1.0;
}

// Weathered courses of stone, with a ring of wedge stones round the arch.
Rgb BridgeStone(double x, double y) {
    const double r = ArchRadius(x, y);
    const double weather = Fbm(x / 14.0, y / 14.0, 601u, 4);
    Rgb stone;
    double mortar = 0.0;
    if (r < 1.16) {
        // Scaling x by the ratio of the radii makes the ellipse round before the angle is taken,
        // and kArchY - y turns y upward, so the arch spans 0 to pi. The next line divides that
        // into 17 wedges.
        const double angle = ArcTan2(kArchY - y, (x - kArchX) * (kArchRy / kArchRx));
        const double slot = angle / (kPi / 17.0);
        const double ring = Fract(slot);
        // Mortar lies at both ends of a wedge and along the ring's outer edge; the larger of the
        // two wins, so corners are not counted twice.
        mortar = std::max(Smooth(0.12, 0.0, ring) + Smooth(0.88, 1.0, ring), Smooth(1.13, 1.16, r));
        // The wedge's number picks the tone and the second coordinate is a constant, so a whole
        // wedge stone has one colour.
        const double tone = CellValue(static_cast<int64_t>(std::floor(slot)), 77, 602u);
        stone = Mix(Colour(182, 170, 150), Colour(204, 194, 172), tone);
    } else {
        const double row = std::floor((y - 176.0) / 7.0);
        // Odd courses shift by half of the 14-unit stone, and the second part adds up to 3 units
        // so the joints do not line up on every other course. Row 3 shifts by 7 + 0.33.
        const double offset = Fract(row * 0.5) * 14.0 + 3.0 * Fract(row * 0.37);
        const double col = std::floor((x + offset) / 14.0);
        const double fy = Fract((y - 176.0) / 7.0);
        const double fx = Fract((x + offset) / 14.0);
        // The limits differ because the stones are twice as long as high: 10% of 7 and 5% of 14
        // are both 0.7 units, so joints are equally thick in both directions.
        mortar = std::max(Smooth(0.1, 0.0, fy) + Smooth(0.9, 1.0, fy), Smooth(0.05, 0.0, fx) + Smooth(0.95, 1.0, fx));
        const double tone = CellValue(static_cast<int64_t>(col), static_cast<int64_t>(row), 603u);
        stone = Mix(Colour(160, 152, 138), Colour(190, 180, 160), tone);
        if (y < BridgeTop(x) + 5.0) {
            stone = Mix(stone, Colour(206, 198, 180), 0.6);  // coping along the parapet
        }
    }
    stone = Scale(stone, 0.9 + 0.18 * weather);
    // Mortar comes after the weathering and before the moss, so moss can grow across the joints.
    stone = Mix(stone, Colour(132, 124, 112), 0.55 * Clamp(mortar, 0.0, 1.0));
    const double moss = Smooth(0.55, 0.7, Fbm(x / 9.0, y / 6.0, 604u, 3)) * Smooth(215.0, 262.0, y);
    stone = Mix(stone, Colour(104, 128, 70), 0.6 * moss);
    return Scale(stone, 1.0 - 0.18 * Smooth(240.0, 268.0, y));
}

// What shows through the arch and on the far side: meadow, far trees, the stream running away.
Rgb FarLand(double x, double y) {
    const Rgb meadow = Mix(Colour(190, 214, 150), Colour(150, 190, 110), Smooth(170.0, 268.0, y));
    // The stream widens towards the arch, from a half width of 4 at y = 172 to 56.8 at the
    // waterline, and its middle drifts right by a tenth of a unit per unit down.
    const double halfWidth = 4.0 + (y - 172.0) * 0.55;
    if (y > 190.0 && std::abs(x - kArchX - 0.1 * (y - 172.0)) < halfWidth) {
        return Mix(Colour(196, 216, 226), Colour(150, 180, 196), Smooth(172.0, 268.0, y));
    }
    return Scale(meadow, 0.97 + 0.06 * Fbm(x / 10.0, y / 5.0, 611u, 3));
}

void DrawStoneBridge(Canvas& c) {
    FillVertical(c, {{0.0, Colour(156, 198, 232)}, {110.0, Colour(212, 230, 242)}, {170.0, Colour(236, 242, 234)}});
    Glow(c, 60.0, -20.0, 200.0, Colour(255, 252, 236), 0.6);
    FairWeatherClouds(c, 165.0, 120.0, 70.0, 22.0, 620u);
    // Distant wooded hills, pale in the haze.
    FillBelow(
        c, [](double x) { return 166.0 - 14.0 * Fbm(x / 50.0, 0.5, 621u, 3) - 3.0 * ValueNoise(x / 4.0, 0.0, 622u); },
        [](double x, double y, double) {
            return Mix(Colour(170, 198, 186), Colour(190, 212, 196), Fbm(x / 6.0, y / 6.0, 623u, 3));
        });
    FillBelow(
        c, [](double) { return 172.0; }, [](double x, double y, double) { return FarLand(x, y); });

    // The bridge; the arch's underside is in shadow.
    c.ForBox(20.0, 170.0, 360.0, kArchY, [](double x, double y, Rgb& px) {
        // Solid stone is replaced outright. Inside the opening the meadow already painted is only
        // darkened, so the far land has to be drawn before this pass; elsewhere the picture is
        // left alone.
        if (InBridge(x, y)) {
            px = BridgeStone(x, y);
        } else if (y <= kArchY && ArchRadius(x, y) < 1.0 && y >= BridgeTop(x)) {
            // The shadow is deepest just under the stones of the arch and fades both towards the
            // middle of the opening and down to the waterline.
            const double under = Smooth(0.8, 1.0, ArchRadius(x, y)) * Smooth(kArchY, kArchY - 50.0, y);
            px = Mix(Scale(px, 0.8), Colour(84, 80, 72), 0.8 * under);
        }
    });

    // Stream and its banks in the foreground.
    auto leftBank = [](double y) { return 128.0 - (y - kArchY) * 2.4; };
    // At the waterline the banks stand at 128 and 252, the feet of the arch at 190 - 62 and 190 +
    // 62. They spread as they come nearer: at y = 305 they are at about 39 and 348.
    auto rightBank = [](double y) { return 252.0 + (y - kArchY) * 2.6; };
    c.ForBox(0.0, kArchY, kViewWidth, kViewHeight, [&](double x, double y, Rgb& px) {
        const double depth = y - kArchY;
        const double wobble = 1.4 * Sine(y * 1.3 + 4.0 * ValueNoise(x / 12.0, y / 2.0, 631u));
        const double mx = x + wobble;
        // Only 37 units of water are visible, so the reflection reaches up to 231. The same
        // functions that painted bridge and meadow are evaluated at the mirrored point; whatever
        // lies outside both keeps the plain water colour.
        const double my = kArchY - depth;
        Rgb colour = Mix(Colour(176, 204, 216), Colour(120, 160, 180), Smooth(0.0, 37.0, depth));
        if (InBridge(mx, my)) {
            colour = Mix(Scale(BridgeStone(mx, my), 0.75), Colour(100, 140, 160), 0.5);
        } else if (ArchRadius(mx, my) < 1.0) {
            colour = Mix(Scale(FarLand(mx, my), 0.8), Colour(110, 150, 170), 0.5);
        }
        const double glint = Smooth(0.62, 0.8, Fbm(x / 16.0, y / 1.5, 632u, 3));
        px = Mix(colour, Colour(236, 244, 246), 0.45 * glint);
    });
    const Rgb grassDark = Colour(86, 140, 60);
    const Rgb grassLight = Colour(150, 192, 96);
    c.ForBox(0.0, 200.0, kViewWidth, kViewHeight, [&](double x, double y, Rgb& px) {
        const double lift = 3.0 * Fbm(x / 8.0, 0.0, 633u, 2);
        // Above the waterline the grass is a slope falling towards the bridge, with an edge made
        // uneven by lift. Below it, this condition and the one for the right side add nothing
        // beyond the bank tests. The grass is opaque and covers the ends of the bridge.
        const bool left = x < 100.0 && y > 206.0 + (x - 20.0) * 0.5 - lift &&
                          (y > kArchY ? x < leftBank(y) : x < 40.0 + (y - 206.0) * 1.4);
        const bool right = x > 290.0 && y > 206.0 + (360.0 - x) * 0.5 - lift &&
                           (y > kArchY ? x > rightBank(y) : x > 340.0 - (y - 206.0) * 1.4);
        const bool bankLeft = y > kArchY && x < leftBank(y);
        const bool bankRight = y > kArchY && x > rightBank(y);
        if (left || right || bankLeft || bankRight) {
            const double n = Fbm(x / 3.0, y / 6.0, 634u, 3);
            const double broad = Fbm(x / 30.0, y / 20.0, 635u, 3);
            // Darkens the last 14 units before the water, measured sideways from the bank on
            // whichever side the sample lies.
            const double nearWater =
                y > kArchY ? Smooth(14.0, 0.0, bankLeft ? leftBank(y) - x : x - rightBank(y)) : 0.0;
            px = Mix(grassDark, grassLight,
                     Clamp(0.1 + 0.4 * n + 0.5 * broad - 0.25 * Smooth(260.0, 305.0, y) - 0.3 * nearWater, 0.0, 1.0));
        }
    });
    // Stones and tufts along the water's edge.
    Rng edge(640);
    for (int i = 0; i < 16; ++i) {
        const double y = edge.Range(kArchY + 2.0, 306.0);
        const bool onLeft = i % 2 == 0;
        // Only the chosen side of the conditional is evaluated, so a stone takes one draw here
        // either way.
        const double x = onLeft ? leftBank(y) + edge.Range(-2.0, 3.0) : rightBank(y) + edge.Range(-3.0, 2.0);
        const double r = edge.Range(3.0, 6.5);
        FillEllipse(c, x, y, r, r * 0.6, 0.0, Colour(128, 122, 112));
        FillEllipse(c, x - r * 0.2, y - r * 0.2, r * 0.6, r * 0.3, 0.0, Colour(176, 170, 158));
    }
    for (int i = 0; i < 40; ++i) {
        const double y = edge.Range(kArchY, 306.0);
        const double x = i % 2 == 0 ? leftBank(y) - edge.Range(0.0, 30.0) : rightBank(y) + edge.Range(0.0, 30.0);
        for (int k = 0; k < 4; ++k) {
            const double lean = edge.Range(-3.0, 3.0);
            const double tip = y - edge.Range(4.0, 9.0);
            StrokeSegment(c, {x + k - 1.5, y}, {x + k - 1.5 + lean, tip}, 0.7,
                          Mix(grassDark, Colour(60, 108, 44), edge.Unit()));
        }
    }
    // Buttercups and daisies in the bank grass.
    for (int i = 0; i < 60; ++i) {
        const double y = edge.Range(228.0, 306.0);
        const bool onLeft = i % 2 == 0;
        // The inner limit of the grass on this side: the bank below the waterline, and a fixed 60
        // or 320 above it.
        const double limit = y > kArchY ? (onLeft ? leftBank(y) : rightBank(y)) : (onLeft ? 60.0 : 320.0);
        const double x = onLeft ? edge.Range(-2.0, limit - 4.0) : edge.Range(limit + 4.0, kViewWidth + 2.0);
        // Drops flowers that would float above the grass slopes, using the same slope lines as the
        // bank fill with 4 units to spare.
        if ((onLeft && y < 206.0 + (x - 20.0) * 0.5 + 4.0) || (!onLeft && y < 206.0 + (360.0 - x) * 0.5 + 4.0)) {
            continue;
        }
        FillCircle(c, x, y, 0.9, i % 3 == 0 ? Colour(252, 252, 246) : Colour(250, 220, 60));
    }
    // Willows framing the sides: a leaning trunk and a loose canopy of overlapping crowns.
    const Rgb bark = Colour(96, 76, 58);
    StrokePath(c, {{16.0, 250.0}, {17.0, 190.0}, {14.0, 120.0}, {8.0, 60.0}}, 7.0, 4.0, bark);
    StrokePath(c, {{15.0, 150.0}, {26.0, 118.0}, {40.0, 96.0}}, 3.0, 1.5, bark);
    StrokePath(c, {{370.0, 245.0}, {367.0, 180.0}, {371.0, 110.0}, {378.0, 60.0}}, 7.0, 4.0, bark);
    StrokePath(c, {{368.0, 160.0}, {356.0, 130.0}, {346.0, 112.0}}, 3.0, 1.5, bark);
    const Rgb leafBack = Colour(46, 88, 48);
    const Rgb leafDark = Colour(60, 106, 54);
    const Rgb leafLight = Colour(158, 196, 100);
    const std::array<std::array<double, 4>, 6> kCanopy = {{{-4.0, 20.0, 44.0, 34.0},
                                                           {30.0, 8.0, 34.0, 22.0},
                                                           {8.0, 70.0, 28.0, 30.0},
                                                           {40.0, 92.0, 14.0, 12.0},
                                                           {20.0, 44.0, 24.0, 20.0},
                                                           {2.0, 118.0, 16.0, 22.0}}};
    for (size_t i = 0; i < kCanopy.size(); ++i) {
        const auto& [x, y, rx, ry] = kCanopy[i];
        // The first two crowns are the darker back of the canopy and are painted before the rest.
        const bool back = i < 2;
        FillCrown(c, x, y, rx, ry, back ? leafBack : leafDark, leafLight, static_cast<uint32_t>(650 + i));
        // The right-hand willow mirrors the left one, 6 units lower and a little narrower, so the
        // crown at x = 30 reappears at 351. Separate seeds keep the leaf clumps from matching.
        FillCrown(c, kViewWidth - x + 4.0, y + 6.0, rx * 0.9, ry, back ? leafBack : leafDark, leafLight,
                  static_cast<uint32_t>(660 + i));
    }
}

// ---------------------------------------------------------------------------------------------
// The six pictures.

struct PictureEntry {
    const char* name;
    int width;
    int height;
    // Scenes work in view units, so a picture's size can change without touching its drawing
    // function.
    void (*draw)(Canvas&);
};

constexpr std::array<PictureEntry, 6> kPictures = {{
    {"Image1.bmp", 386, 227, DrawGarden},
    {"Image2.bmp", 253, 275, DrawForestAtDusk},
    {"Image3.bmp", 440, 282, DrawMoonlitLake},
    {"Image4.bmp", 460, 304, DrawHillsAtDawn},
    {"Image5.bmp", 456, 424, DrawNightVillage},
    {"Image6.bmp", 239, 310, DrawStoneBridge},
}};

struct Rendered {
    int width;
    int height;
    std::vector<uint8_t> rgb;  // top-down rows, 3 bytes a pixel
};

// ---------------------------------------------------------------------------------------------
// One palette for all six: median cut over the union of their colours, refined by k-means.
// Integer arithmetic only from here on.

using Colour8 = std::array<int, 3>;

int64_t Distance(const Colour8& a, const Colour8& b) {
    // Squared and weighted, with green counting most. The root is not taken because the results
    // are only compared or summed.
    const int64_t dr = a[0] - b[0];
    const int64_t dg = a[1] - b[1];
    const int64_t db = a[2] - b[2];
    return 3 * dr * dr + 4 * dg * dg + 3 * db * db;
}

// Must equal the factors in Distance, so that splitting boxes and looking up the nearest colour
// judge error alike.
constexpr std::array<int64_t, 3> kChannelWeight = {3, 4, 3};

struct ColourEntry {
    Colour8 colour;
    // The summed weight of the pixels, not their number.
    int64_t count;
};

int Nearest(const std::vector<Colour8>& palette, const Colour8& c) {
    int best = 0;
    // Needs a non-empty palette. The strict comparison lets the lowest index win a tie, so the
    // result does not depend on anything but the order of the palette.
    int64_t bestDistance = Distance(palette[0], c);
    for (size_t i = 1; i < palette.size(); ++i) {
        const int64_t d = Distance(palette[i], c);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

struct BoxStats {
    Colour8 mean;
    int64_t error;  // weighted sum of squared distances from the mean
    int axis;       // channel with the largest weighted spread
};

BoxStats Measure(const std::vector<ColourEntry>& entries, size_t begin, size_t end) {
    // The range is half-open and must hold at least one entry, since the total weight is the
    // divisor for the mean.
    int64_t n = 0;
    std::array<int64_t, 3> sum{};
    for (size_t i = begin; i < end; ++i) {
        n += entries[i].count;
        for (int k = 0; k < 3; ++k) {
            sum[k] += entries[i].count * entries[i].colour[k];
        }
    }
    BoxStats stats{};
    for (int k = 0; k < 3; ++k) {
        // Adding half the divisor first rounds to the nearest integer: a sum of 11 over 4 gives 13
        // / 4 = 3.
        stats.mean[k] = static_cast<int>((sum[k] + n / 2) / n);
    }
    // Spread about the (rounded) mean, in a second pass so that nothing overflows.
    std::array<int64_t, 3> spread{};
    for (size_t i = begin; i < end; ++i) {
        for (int k = 0; k < 3; ++k) {
            const int64_t d = entries[i].colour[k] - stats.mean[k];
            spread[k] += entries[i].count * d * d * kChannelWeight[k];
        }
    }
    // Starting below zero sets an axis even when nothing spreads. Equal spreads keep the earlier
    // channel.
    int64_t widest = -1;
    for (int k = 0; k < 3; ++k) {
        stats.error += spread[k];
        if (spread[k] > widest) {
            widest = spread[k];
            stats.axis = k;
        }
    }
    return stats;
}

// Largest channel difference between a pixel and its right and lower neighbours.
int LocalVariation(const Rendered& p, int x, int y) {
    const size_t here = (static_cast<size_t>(y) * p.width + x) * 3;
    int most = 0;
    for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
        // Neighbours beyond the border are skipped. The lower right corner has none left and
        // returns 0, which counts as smooth.
        if (x + dx >= p.width || y + dy >= p.height) {
            continue;
        }
        const size_t there = (static_cast<size_t>(y + dy) * p.width + x + dx) * 3;
        for (int k = 0; k < 3; ++k) {
            most = std::max(most, std::abs(p.rgb[here + k] - p.rgb[there + k]));
        }
    }
    return most;
}

std::vector<Colour8> BuildPalette(const std::vector<Rendered>& pictures) {
    // Histogram at 6 bits a channel, each bin remembering the mean of the colours that fell in it.
    // Each pixel is weighted so that every picture counts the same in all, and so that pixels in
    // smooth areas (skies, water) count more than textured ones, where dithering noise hides.
    std::vector<std::array<int64_t, 4>> bins(1u << 18);
    for (const Rendered& p : pictures) {
        // Gives each picture about 4.19 million units to share out: 386 x 227 pixels get 47 each
        // and 253 x 275 get 60. The division truncates, so a picture of more than 2^22 pixels
        // would get nothing.
        const int64_t share = (int64_t{1} << 22) / (static_cast<int64_t>(p.width) * p.height);
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                const size_t i = (static_cast<size_t>(y) * p.width + x) * 3;
                const int variation = LocalVariation(p, x, y);
                const int64_t weight = share * (variation <= 2 ? 4 : (variation <= 6 ? 2 : 1));
                // Packs the top six bits of each channel into 18, matching the number of bins. The
                // colour 200, 100, 50 becomes 50, 25, 12 and lands in bin 50 * 4096 + 25 * 64 + 12
                // = 206412.
                const size_t key = (static_cast<size_t>(p.rgb[i] >> 2) << 12) |
                                   (static_cast<size_t>(p.rgb[i + 1] >> 2) << 6) |
                                   static_cast<size_t>(p.rgb[i + 2] >> 2);
                bins[key][0] += weight * p.rgb[i];
                bins[key][1] += weight * p.rgb[i + 1];
                bins[key][2] += weight * p.rgb[i + 2];
                bins[key][3] += weight;
            }
        }
    }
    std::vector<ColourEntry> entries;
    for (const auto& bin : bins) {
        if (bin[3] > 0) {
            const int64_t n = bin[3];
            // The rounded mean stays inside its own bin, so no two entries share a colour.
            entries.push_back({{static_cast<int>((bin[0] + n / 2) / n), static_cast<int>((bin[1] + n / 2) / n),
                                static_cast<int>((bin[2] + n / 2) / n)},
                               bin[3]});
        }
    }

    struct Box {
        // A half-open range of entries. The boxes divide the list between them, so sorting inside
        // one leaves the others and their statistics untouched.
        size_t begin, end;
        BoxStats stats;
    };
    std::vector<Box> boxes = {{0, entries.size(), Measure(entries, 0, entries.size())}};
    while (boxes.size() < static_cast<size_t>(kPaletteSize)) {
        size_t pick = boxes.size();
        for (size_t i = 0; i < boxes.size(); ++i) {
            // Picks the box with the largest error among those that can still be split. pick equal
            // to the number of boxes means none found yet; on a tie the earlier box stays.
            if (boxes[i].end - boxes[i].begin > 1 &&
                (pick == boxes.size() || boxes[i].stats.error > boxes[pick].stats.error)) {
                pick = i;
            }
        }
        if (pick == boxes.size()) {
            break;  // every box holds a single colour
        }
        // A copy, because the slot in boxes is overwritten with the left half before the right
        // half is made from the old end.
        const Box box = boxes[pick];
        const int axis = box.stats.axis;
        std::sort(entries.begin() + static_cast<std::ptrdiff_t>(box.begin),
                  entries.begin() + static_cast<std::ptrdiff_t>(box.end),
                  [axis](const ColourEntry& a, const ColourEntry& b) {
                      if (a.colour[axis] != b.colour[axis]) {
                          return a.colour[axis] < b.colour[axis];
                      }
                      // Entries equal on the axis are ordered by the whole colour. As colours are
                      // distinct, the order is fully determined and does not depend on how
                      // std::sort treats ties.
                      return a.colour < b.colour;
                  });
        int64_t total = 0;
        for (size_t i = box.begin; i < box.end; ++i) {
            total += entries[i].count;
        }
        int64_t running = 0;
        size_t split = box.begin + 1;
        // Looks for the weighted median. Stopping one short of the end leaves at least one entry
        // on the right, and split is never less than begin + 1, so both halves can be measured.
        // Weights 5, 1, 1, 1 split after the first, since 5 * 2 >= 8.
        for (size_t i = box.begin; i + 1 < box.end; ++i) {
            running += entries[i].count;
            split = i + 1;
            if (running * 2 >= total) {
                break;
            }
        }
        boxes[pick] = {box.begin, split, Measure(entries, box.begin, split)};
        boxes.push_back({split, box.end, Measure(entries, split, box.end)});
    }
    std::vector<Colour8> palette;
    for (const Box& box : boxes) {
        palette.push_back(box.stats.mean);
    }

    // Lloyd refinement: move each colour to the mean of what it stands for.
    for (int iteration = 0; iteration < 12; ++iteration) {
        std::vector<std::array<int64_t, 4>> sums(palette.size());
        for (const ColourEntry& e : entries) {
            // Works on histogram entries, not pixels, which keeps twelve rounds of searching the
            // whole palette affordable.
            auto& s = sums[static_cast<size_t>(Nearest(palette, e.colour))];
            for (int k = 0; k < 3; ++k) {
                s[k] += e.count * e.colour[k];
            }
            s[3] += e.count;
        }
        bool moved = false;
        for (size_t i = 0; i < palette.size(); ++i) {
            // A colour that no entry is nearest to has no mean to move to, so it stays where it is
            // and the division below is avoided.
            if (sums[i][3] == 0) {
                continue;
            }
            Colour8 next;
            for (int k = 0; k < 3; ++k) {
                next[k] = static_cast<int>((sums[i][k] + sums[i][3] / 2) / sums[i][3]);
            }
            moved = moved || next != palette[i];
            palette[i] = next;
        }
        // Once no colour moves, further rounds would assign the entries the same way again.
        if (!moved) {
            break;
        }
    }
    // Should the pictures ever hold fewer colours than the palette, fill up with a grey ramp.
    for (int i = 0; palette.size() < static_cast<size_t>(kPaletteSize); ++i) {
        // The palette must end up with exactly kPaletteSize colours, because the bitmap header
        // announces that many.
        palette.push_back({i * 255 / kPaletteSize, i * 255 / kPaletteSize, i * 255 / kPaletteSize});
    }
    std::sort(palette.begin(), palette.end(), [](const Colour8& a, const Colour8& b) {
        // Orders from dark to light by weighted brightness, then by channel. Sorting is free to
        // reorder here because Dither assigns the indices later, from this final order.
        const int la = 3 * a[0] + 4 * a[1] + 3 * a[2];
        const int lb = 3 * b[0] + 4 * b[1] + 3 * b[2];
        return la != lb ? la < lb : a < b;
    });
    return palette;
}

int FloorDiv(int a, int b) {
    // Integer division in C++ rounds towards zero, so a quotient below zero with a remainder is
    // lowered by one: -72 / 256 gives 0 and becomes -1. Dither relies on this to round negative
    // errors as evenly as positive ones.
    int q = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

// Share of the error passed on, in sixteenths. A little less than all of it keeps a sparse
// corner of the palette from building up error into odd-coloured dots.
constexpr int kDiffusion = 13;

// Floyd-Steinberg error diffusion, serpentine, errors kept in 256ths.
std::vector<uint8_t> Dither(const Rendered& picture, const std::vector<Colour8>& palette) {
    const int w = picture.width;
    std::vector<uint8_t> indices(static_cast<size_t>(w) * picture.height);
    // One spare slot at either end takes the error pushed past the border, so the inner loop needs
    // no edge tests. Pixels use slots 1 to w, so what lands in the spare ones is dropped.
    std::vector<std::array<int, 3>> current(static_cast<size_t>(w) + 2);
    std::vector<std::array<int, 3>> next(static_cast<size_t>(w) + 2);
    // Remembers the nearest index for each 24-bit colour, with -1 for not yet searched. It takes
    // 32 MiB and is valid for this palette only, so it is rebuilt for each picture.
    std::vector<int16_t> cache(1u << 24, -1);
    for (int y = 0; y < picture.height; ++y) {
        // Odd rows run right to left, and step turns the pattern of neighbours round with them.
        // This keeps the error from always drifting the same way and drawing diagonal streaks.
        const bool backwards = y % 2 == 1;
        const int step = backwards ? -1 : 1;
        for (int k = 0; k < w; ++k) {
            const int x = backwards ? w - 1 - k : k;
            const size_t at = static_cast<size_t>(y) * w + x;
            const auto slot = static_cast<size_t>(x + 1);
            Colour8 want;
            for (int ch = 0; ch < 3; ++ch) {
                // Adding 128 before the floor rounds the carried error to the nearest whole level:
                // -200 gives -1 and 127 gives 0. What the clamp cuts off is not carried further,
                // so error cannot pile up beyond the range of a channel.
                want[ch] = std::clamp(picture.rgb[at * 3 + ch] + FloorDiv(current[slot][ch] + 128, 256), 0, 255);
            }
            const size_t key = (static_cast<size_t>(want[0]) << 16) | (static_cast<size_t>(want[1]) << 8) |
                               static_cast<size_t>(want[2]);
            if (cache[key] < 0) {
                cache[key] = static_cast<int16_t>(Nearest(palette, want));
            }
            const auto index = static_cast<size_t>(cache[key]);
            indices[at] = static_cast<uint8_t>(index);
            for (int ch = 0; ch < 3; ++ch) {
                // The shares 7, 3, 5 and 1 add up to 16, and 16 * 13 is 208 of 256. A difference
                // of 10 gives e = 130 and passes on 2080 / 256 = 8.125, or thirteen sixteenths of
                // it.
                const int e = (want[ch] - palette[index][ch]) * kDiffusion;
                current[static_cast<size_t>(static_cast<int>(slot) + step)][ch] += e * 7;
                next[static_cast<size_t>(static_cast<int>(slot) - step)][ch] += e * 3;
                next[slot][ch] += e * 5;
                next[static_cast<size_t>(static_cast<int>(slot) + step)][ch] += e;
            }
        }
        // The row below becomes the current one. The old buffer must be cleared, because errors
        // are added to it and not assigned.
        std::swap(current, next);
        std::fill(next.begin(), next.end(), std::array<int, 3>{});
    }
    return indices;
}

// ---------------------------------------------------------------------------------------------
// Bitmap writing, byte by byte.

void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    // Writes the low byte first, as the bitmap format requires, whatever the byte order of the
    // machine: 0x1234 goes out as 34 12.
    out.push_back(static_cast<uint8_t>(v & 0xFFu));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFFu));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v & 0xFFFFu);
    PutU16(out, v >> 16);
}

std::vector<uint8_t> EncodeBitmap(int width,
                                  int height,
                                  const std::vector<uint8_t>& indices,
                                  const std::vector<Colour8>& palette) {
    // Rows are padded to a multiple of four bytes, so a width of 253 takes 256 and 386 takes 388.
    const auto stride = static_cast<uint32_t>((width + 3) / 4 * 4);
    const uint32_t imageSize = stride * static_cast<uint32_t>(height);
    // File header, info header and four bytes per palette colour: 14 + 40 + 944 = 998. The palette
    // passed in must hold exactly kPaletteSize colours, or the pixels would not start where this
    // says.
    const uint32_t dataOffset = 14 + 40 + kPaletteSize * 4;
    std::vector<uint8_t> out;
    out.reserve(dataOffset + imageSize);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, dataOffset + imageSize);
    PutU16(out, 0);
    PutU16(out, 0);
    PutU32(out, dataOffset);
    PutU32(out, 40);
    PutU32(out, static_cast<uint32_t>(width));
    PutU32(out, static_cast<uint32_t>(height));  // positive: rows stored bottom-up
    PutU16(out, 1);
    PutU16(out, 8);
    PutU32(out, 0);  // BI_RGB
    PutU32(out, imageSize);
    PutU32(out, 11811);  // about 300 dpi
    PutU32(out, 11811);
    PutU32(out, kPaletteSize);
    PutU32(out, 0);
    for (const Colour8& c : palette) {
        // Palette entries are stored blue, green, red and a zero byte.
        out.push_back(static_cast<uint8_t>(c[2]));
        out.push_back(static_cast<uint8_t>(c[1]));
        out.push_back(static_cast<uint8_t>(c[0]));
        out.push_back(0);
    }
    // The indices run from the top down, so the rows are walked backwards to match the positive
    // height.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            out.push_back(indices[static_cast<size_t>(y) * width + x]);
        }
        for (auto pad = static_cast<uint32_t>(width); pad < stride; ++pad) {
            out.push_back(0);
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures OUTDIR\n");
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    std::error_code error;
    // The overload with an error code does not throw. If the folder cannot be made, opening the
    // first file in it fails and is reported below.
    std::filesystem::create_directories(outDir, error);

    std::vector<Rendered> rendered;
    for (const PictureEntry& entry : kPictures) {
        // Created inside the loop so that its large sample buffer is freed before the next
        // picture; only the small 8-bit result is kept.
        Canvas canvas(entry.width, entry.height);
        entry.draw(canvas);
        rendered.push_back({entry.width, entry.height, canvas.Resolve()});
    }
    // Has to wait for the loop above, because colours are chosen from all the pictures together.
    // Changing one scene can therefore alter the bytes of all six files.
    const std::vector<Colour8> palette = BuildPalette(rendered);
    // rendered was filled in the order of kPictures, so one index serves both. A failed write ends
    // the program with the earlier files already in place.
    for (size_t i = 0; i < kPictures.size(); ++i) {
        const std::vector<uint8_t> bytes =
            EncodeBitmap(rendered[i].width, rendered[i].height, Dither(rendered[i], palette), palette);
        const std::filesystem::path file = outDir / kPictures[i].name;
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "make_pictures: cannot write %s\n", file.string().c_str());
            return 1;
        }
        std::printf("%s: %dx%d, %zu bytes\n", kPictures[i].name, rendered[i].width, rendered[i].height, bytes.size());
    }
    return 0;
}
