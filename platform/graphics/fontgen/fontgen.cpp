// Build tool: turns an 8-pixel PSF1 console font with a Unicode table
// (gzip-compressed) into a C++ source holding the 256 glyphs of code page
// 437. Each code is looked up through its Unicode character; codes the font
// lacks get a blank glyph.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "runtime/cp437.hpp"

namespace {

constexpr int glyph_bytes = 8;          // one byte per row
constexpr uint8_t psf1_magic[2] = {0x36, 0x04};
constexpr uint8_t psf1_512_glyphs = 0x01;
constexpr uint8_t psf1_has_table = 0x02;
constexpr uint16_t table_sequence = 0xfffe;  // starts a combining sequence
constexpr uint16_t table_end = 0xffff;       // ends one glyph's entries

bool read_gzip(const char* path, std::vector<uint8_t>& out)
{
    gzFile f = gzopen(path, "rb");
    if (!f)
        return false;
    uint8_t buf[4096];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0)
        out.insert(out.end(), buf, buf + n);
    bool ok = n == 0;
    gzclose(f);
    return ok;
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "fontgen: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return fail("usage: fontgen FONT.psf.gz OUTPUT.cpp");
    std::vector<uint8_t> psf;
    if (!read_gzip(argv[1], psf))
        return fail(std::string("cannot read ") + argv[1]);
    if (psf.size() < 4 || psf[0] != psf1_magic[0] || psf[1] != psf1_magic[1])
        return fail("not a PSF1 font");
    const uint8_t mode = psf[2];
    if (psf[3] != glyph_bytes)
        return fail("the font is not 8 pixels high");
    if (!(mode & psf1_has_table))
        return fail("the font has no Unicode table");
    const std::size_t count = (mode & psf1_512_glyphs) ? 512 : 256;
    const std::size_t table_start = 4 + count * glyph_bytes;
    if (psf.size() < table_start)
        return fail("the font is truncated");

    std::map<char32_t, std::size_t> glyph_of;
    std::size_t index = 0;
    bool in_sequence = false;
    for (std::size_t p = table_start; p + 1 < psf.size() && index < count; p += 2) {
        uint16_t u = static_cast<uint16_t>(psf[p] | psf[p + 1] << 8);
        if (u == table_end) {
            ++index;
            in_sequence = false;
        } else if (u == table_sequence) {
            in_sequence = true;
        } else if (!in_sequence) {
            glyph_of.emplace(u, index);
        }
    }

    std::ofstream out(argv[2]);
    out << "// Generated from " << argv[1] << "; do not edit.\n"
        << "#include \"graphics/font.hpp\"\n\n"
        << "namespace gfx {\nnamespace {\n\n"
        << "constexpr Glyph glyphs[256] = {\n";
    for (int c = 0; c < 256; ++c) {
        auto it = glyph_of.find(rt::cp437_to_unicode(static_cast<uint8_t>(c)));
        char line[96];
        if (c == 0 || it == glyph_of.end()) {
            std::snprintf(line, sizeof line, "    {},  // %d\n", c);
        } else {
            const uint8_t* g = &psf[4 + it->second * glyph_bytes];
            std::snprintf(line, sizeof line,
                          "    {0x%02x, 0x%02x, 0x%02x, 0x%02x, 0x%02x, 0x%02x, 0x%02x, 0x%02x},  // %d\n",
                          g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7], c);
        }
        out << line;
    }
    out << "};\n\n}  // namespace\n\n"
        << "const Glyph& glyph(uint8_t code) { return glyphs[code]; }\n\n"
        << "}  // namespace gfx\n";
    out.close();
    if (!out)
        return fail(std::string("cannot write ") + argv[2]);
    return 0;
}
