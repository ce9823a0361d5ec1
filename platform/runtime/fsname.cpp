#include "runtime/fsname.hpp"

#include <sys/stat.h>

#include <cstdint>
#include <string_view>

#include "runtime/cp437.hpp"
#include "runtime/utf8.hpp"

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

// False when s is not strict UTF-8 or holds a character above 0x7f that
// code page 437 lacks.
bool to_cp437(std::string_view s, std::string& out)
{
    out.clear();
    while (!s.empty()) {
        const Utf8Char c = decode_utf8(s);
        if (c.status != Utf8Char::Status::ok)
            return false;
        if (c.code < 0x80) {
            out += s[0];
        } else {
            // Only the upper half: a name's low bytes are ASCII, not pictures.
            const int pc = unicode_to_cp437(c.code);
            if (pc < 0x80)
                return false;
            out += static_cast<char>(pc);
        }
        s.remove_prefix(c.used);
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
