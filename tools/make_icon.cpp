// make_icon OUT.ico
//
// Writes the program's icon: an open book with a dark purple vine growing out of its gutter and
// curling over it. Two hand-drawn images, 32x32 and 16x16, each 16 colours with a transparency mask.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace {

// The standard 16-colour Windows palette, as red, green, blue.
constexpr uint8_t kPalette[16][3] = {
    {0x00, 0x00, 0x00}, {0x80, 0x00, 0x00}, {0x00, 0x80, 0x00}, {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80}, {0x80, 0x00, 0x80}, {0x00, 0x80, 0x80}, {0xC0, 0xC0, 0xC0},
    {0x80, 0x80, 0x80}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF}, {0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF},
};

// One character per pixel in the pictures below; '.' is transparent.
constexpr std::string_view kPaletteKeys = "KrgonptldRGYBMCW";
constexpr char kTransparent = '.';

// clang-format off
// K black, r maroon, g green, o olive, n navy, p purple, t teal, l silver,
// d grey, R red, G lime, Y yellow, B blue, M fuchsia, C aqua, W white.
constexpr const char* kPicture32[32] = {
    "................................",
    "..................MMMMM.........",
    "................MMppppppp.......",
    "..ggg..........Mpp.....ppp......",
    ".gGGggg.......Mpp.......ppp.....",
    ".gGGGgggg....Mp.....MMp..pp.....",
    "..gGGGgggg...Mp....Mp....pp.....",
    "...gGGGgggg.Mp....Mp.....pp.....",
    "....ggGGgggpMp....Mp....pp......",
    "......gggggpMp.....pp..pp.......",
    "........ggg.Mp......pppp........",
    ".............Mp.....ggg.........",
    ".............Mp..gggGGGgg.......",
    ".............MpppgGGGGgggggg....",
    "..............Mp.gggggggggg.....",
    "..............Mp...gggggg.......",
    "...............Mp...............",
    "KKKKKKKKKK.....Mp.....KKKKKKKKKK",
    "KWWWWWWWWWKKKK.Mp.KKKKWWWWWWWWWK",
    "KWWdddddddWWWWKMpKWWWWdddddddWWK",
    "KWWWWWWWWWWWWWWllWWWWWWWWWWWWWWK",
    "KWWdddddddWWWWWllWWWWWdddddddWWK",
    "KWWWWWWWWWWWWWWllWWWWWWWWWWWWWWK",
    "KWWdddddddWWWWWllWWWWWdddddddWWK",
    "KWWWWWWWWWWWWWWllWWWWWWWWWWWWWWK",
    "KWWdddddddWWWWWllWWWWWdddddddWWK",
    "KWWWWWWWWWWWWWWllWWWWWWWWWWWWWWK",
    "KKKKKKKKKKWWWWWllWWWWWKKKKKKKKKK",
    "KpppppppppKKKKWllWKKKKpppppppppK",
    "KKKKKKKKKKppppKKKKppppKKKKKKKKKK",
    "..........KKKKppppKKKK..........",
    "..............KKKK..............",
};

// Drawn on its own rather than scaled down, so that the vine stays one clean pixel wide.
constexpr const char* kPicture16[16] = {
    "................",
    ".........MMM....",
    "........M...p...",
    ".......p..p..p..",
    ".gg....p.p...p..",
    ".gGgg..p..ppp...",
    "..gGggpp........",
    "...ggg.pp.......",
    "KKKKKK.pp.KKKKKK",
    "KWWWWWKppKWWWWWK",
    "KWdddWWllWWdddWK",
    "KWWWWWWllWWWWWWK",
    "KKKKKKWllWKKKKKK",
    "KpppppKKKKpppppK",
    "KKKKKKppppKKKKKK",
    "......KKKK......",
};

// clang-format on

struct Picture {
    int size;
    const char* const* rows;
};

constexpr Picture kPictures[] = {{32, kPicture32}, {16, kPicture16}};

void PutU8(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
}

void PutU16(std::vector<uint8_t>& out, uint32_t value) {
    PutU8(out, value);
    PutU8(out, value >> 8);
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// Bitmap rows are padded to whole 32-bit words.
uint32_t RowBytes(int width, int bitsPerPixel) {
    return static_cast<uint32_t>(((width * bitsPerPixel + 31) / 32) * 4);
}

uint32_t ImageBytes(const Picture& picture) {
    constexpr uint32_t kInfoHeaderBytes = 40;
    constexpr uint32_t kPaletteBytes = 16 * 4;
    return kInfoHeaderBytes + kPaletteBytes +
           (RowBytes(picture.size, 4) + RowBytes(picture.size, 1)) * static_cast<uint32_t>(picture.size);
}

// Palette index of one pixel; transparent pixels are black in the colour image, so that the
// AND-then-XOR of the icon leaves the background untouched.
int IndexAt(const Picture& picture, int x, int y) {
    const char key = picture.rows[y][x];
    if (key == kTransparent) {
        return 0;
    }
    const size_t index = kPaletteKeys.find(key);
    if (index == std::string_view::npos) {
        std::fprintf(stderr, "make_icon: unknown colour key '%c'\n", key);
        std::exit(1);
    }
    return static_cast<int>(index);
}

// BITMAPINFOHEADER, palette, colour rows, then mask rows; both bottom-up.
void PutImage(std::vector<uint8_t>& out, const Picture& picture) {
    const int size = picture.size;
    const uint32_t xorRowBytes = RowBytes(size, 4);
    const uint32_t andRowBytes = RowBytes(size, 1);
    PutU32(out, 40);
    PutU32(out, static_cast<uint32_t>(size));
    PutU32(out, static_cast<uint32_t>(size * 2));  // colour image and mask stacked
    PutU16(out, 1);                                // planes
    PutU16(out, 4);                                // bits per pixel
    PutU32(out, 0);                                // BI_RGB
    PutU32(out, (xorRowBytes + andRowBytes) * static_cast<uint32_t>(size));
    PutU32(out, 0);  // horizontal resolution
    PutU32(out, 0);  // vertical resolution
    PutU32(out, 0);  // colours used: all
    PutU32(out, 0);  // important colours: all
    for (const auto& colour : kPalette) {
        PutU8(out, colour[2]);
        PutU8(out, colour[1]);
        PutU8(out, colour[0]);
        PutU8(out, 0);
    }
    for (int y = size - 1; y >= 0; --y) {
        std::vector<uint8_t> row(xorRowBytes, 0);
        for (int x = 0; x < size; ++x) {
            const auto index = static_cast<uint8_t>(IndexAt(picture, x, y));
            row[x / 2] |= (x % 2 == 0) ? static_cast<uint8_t>(index << 4) : index;
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    for (int y = size - 1; y >= 0; --y) {
        std::vector<uint8_t> row(andRowBytes, 0);
        for (int x = 0; x < size; ++x) {
            if (picture.rows[y][x] == kTransparent) {
                row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

std::vector<uint8_t> BuildIcon() {
    constexpr uint32_t kDirBytes = 6;
    constexpr uint32_t kEntryBytes = 16;
    std::vector<uint8_t> out;
    PutU16(out, 0);  // reserved
    PutU16(out, 1);  // icon
    PutU16(out, static_cast<uint32_t>(std::size(kPictures)));
    uint32_t offset = kDirBytes + kEntryBytes * static_cast<uint32_t>(std::size(kPictures));
    for (const Picture& picture : kPictures) {
        const uint32_t bytes = ImageBytes(picture);
        PutU8(out, static_cast<uint32_t>(picture.size));
        PutU8(out, static_cast<uint32_t>(picture.size));
        PutU8(out, 16);  // colours
        PutU8(out, 0);   // reserved
        PutU16(out, 1);  // planes
        PutU16(out, 4);  // bits per pixel
        PutU32(out, bytes);
        PutU32(out, offset);
        offset += bytes;
    }
    for (const Picture& picture : kPictures) {
        PutImage(out, picture);
    }
    return out;
}

// A malformed row would shift every pixel after it; refuse rather than write a wrong icon.
bool PicturesWellFormed() {
    for (const Picture& picture : kPictures) {
        for (int y = 0; y < picture.size; ++y) {
            if (std::string_view(picture.rows[y]).size() != static_cast<size_t>(picture.size)) {
                std::fprintf(stderr, "make_icon: row %d of the %dx%d picture has the wrong width\n", y, picture.size,
                             picture.size);
                return false;
            }
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUT.ico\n");
        return 2;
    }
    if (!PicturesWellFormed()) {
        return 1;
    }
    const std::vector<uint8_t> icon = BuildIcon();
    std::ofstream file(argv[1], std::ios::binary);
    file.write(reinterpret_cast<const char*>(icon.data()), static_cast<std::streamsize>(icon.size()));
    if (!file) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
