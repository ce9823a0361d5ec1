#include "runtime/fsname.hpp"

#include <sys/stat.h>

#include <cstdint>
#include <string_view>

#include "runtime/cp437.hpp"

namespace rt {
namespace {

bool is_ascii(std::string_view s)
{
    for (char c : s)
        if (static_cast<uint8_t>(c) >= 0x80)
            return false;
    return true;
}

bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The table's characters all lie below 0x10000.
void put_utf8(std::string& out, char32_t u)
{
    if (u < 0x800) {
        out += static_cast<char>(0xc0 | (u >> 6));
    } else {
        out += static_cast<char>(0xe0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3f));
    }
    out += static_cast<char>(0x80 | (u & 0x3f));
}

// Bytes below 0x80 stay as they are: on the PC's screen 0x01..0x1f are
// pictures, in a name they are control codes.
std::string to_utf8(std::string_view s)
{
    std::string out;
    for (char c : s) {
        uint8_t b = static_cast<uint8_t>(c);
        if (b < 0x80)
            out += c;
        else
            put_utf8(out, cp437_to_unicode(b));
    }
    return out;
}

// Strict UTF-8 (no overlong forms, no surrogates); false when s is not UTF-8
// or holds a character above 0x7f that code page 437 lacks.
bool to_cp437(std::string_view s, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < s.size();) {
        uint8_t lead = static_cast<uint8_t>(s[i]);
        if (lead < 0x80) {
            out += s[i++];
            continue;
        }
        std::size_t len = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
        if (lead < 0xc2 || lead > 0xf4)
            return false;
        char32_t u = lead & (0x7f >> len);
        const char32_t least = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
        if (s.size() - i < len)
            return false;
        for (std::size_t k = 1; k < len; ++k) {
            uint8_t c = static_cast<uint8_t>(s[i + k]);
            if ((c & 0xc0) != 0x80)
                return false;
            u = (u << 6) | (c & 0x3f);
        }
        if (u < least || u > 0x10ffff || (u >= 0xd800 && u <= 0xdfff))
            return false;
        // Only the upper half: a name's low bytes are ASCII, not pictures.
        int pc = unicode_to_cp437(u);
        if (pc < 0x80)
            return false;
        out += static_cast<char>(pc);
        i += len;
    }
    return true;
}

// Maps each component between slashes with form(path so far, component);
// the slashes stay where they are.
template <typename Form>
std::string by_component(std::string_view path, Form form)
{
    std::string out;
    for (std::size_t pos = 0;;) {
        std::size_t slash = path.find('/', pos);
        std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        std::string_view part = path.substr(pos, end - pos);
        if (is_ascii(part))
            out += part;
        else
            out += form(out, part);
        if (slash == std::string_view::npos)
            return out;
        out += '/';
        pos = slash + 1;
    }
}

}  // namespace

std::string fs_name(const char* name)
{
    if (!name)
        return "";
    if (is_ascii(name))
        return name;
    return by_component(name, [](const std::string& dir, std::string_view part) {
        std::string utf8 = to_utf8(part);
        std::string raw(part);
        // A file created under its code page 437 bytes still opens.
        if (!exists(dir + utf8) && exists(dir + raw))
            return raw;
        return utf8;
    });
}

std::string screen_name(const char* fs)
{
    if (!fs)
        return "";
    return by_component(fs, [](const std::string&, std::string_view part) {
        // A name with no code page 437 form keeps its bytes, which
        // fs_name then finds on disk as they are.
        std::string shown;
        return to_cp437(part, shown) ? shown : std::string(part);
    });
}

}  // namespace rt
