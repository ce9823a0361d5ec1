// Edit Data File (edit_data_file) on a fuzzed pattern file, driven by a
// fuzzed key script. The input is a 16-bit little-endian length L, then the
// pattern file (the next L bytes, or all that is left when fewer), then the
// key script in the PC form: every byte a key, a 0 byte and the byte after
// it an extended key. Once the script is used up the answers 0, Enter, Esc,
// 0, Enter, q follow round and round, and they end every wait of the
// command: the file menu and the cell editor on Esc or q, a pattern number
// on Esc at the start of its line, the noise percentage on "0", any other
// prompt on any key.
//
// The saved file must exist exactly when the pattern file was taken and
// neither prompt before the editor got Esc. It must then hold the geometry
// and the pattern count the editor ended with (240 bytes for the header and
// for each pattern), read back as that, with every used cell on, off or the
// 0 a read keeps; and its cells must be the ones the editor held. Those live
// in the command's own buffer, so the editor runs again on the patterns as
// read with the keys it got the first time (edit_pattern_file), and the
// file must hold that buffer. Noise draws its cells from a generator seeded
// with the time in seconds: the two runs count only when they fall within
// one second, else they run again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "console/input.hpp"
#include "fuzz_checks.hpp"
#include "fuzz_console.hpp"
#include "fuzz_files.hpp"
#include "fuzz_patterns.hpp"
#include "glyphnet/ffpedit.hpp"
#include "glyphnet/pattern_editor.hpp"
#include "glyphnet/patterns.hpp"
#include "setup_records/ff_setup.hpp"
#include "support/files.hpp"

namespace {

constexpr const char* file_name = "FUZZ.DAT";
constexpr const char* new_name = "NEW.DAT";
// Keys taken before the editor (the command's prompt, then the one after
// the read) and after it (the prompt after the save).
constexpr std::size_t keys_before = 2;
constexpr std::size_t keys_after = 1;
// The answers end every wait within a few rounds; more means a wait they
// cannot end.
constexpr int answer_limit = 100;
constexpr int attempts = 3;

const std::vector<con::KeyEvent> answers = {
    {'0', 0}, {'\r', con::scan::enter}, {27, con::scan::esc}, {'0', 0}, {'\r', con::scan::enter}, {'q', 0},
};

struct parts {
    std::string pattern_file;
    const uint8_t* script;
    std::size_t script_size;
};

parts split(const uint8_t* data, std::size_t size)
{
    if (size < 2)
        return {std::string(), data, 0};
    std::size_t length = static_cast<std::size_t>(data[0] | data[1] << 8);
    if (length > size - 2)
        length = size - 2;
    const char* file = reinterpret_cast<const char*>(data + 2);
    return {std::string(file, length), data + 2 + length, size - 2 - length};
}

std::string join(const std::string& pattern_file, const std::string& script)
{
    const auto n = static_cast<uint16_t>(pattern_file.size());
    return std::string{static_cast<char>(n & 0xff), static_cast<char>(n >> 8)} + pattern_file + script;
}

// The command as glyphnet runs it, on g_pattern_data as the program starts
// it: the keys it took, in order.
std::vector<con::KeyEvent> run_command(const parts& input)
{
    fuzz::FuzzSession console;
    console->pc_keys(input.script, input.script_size);
    console->set_answers(answers);
    console->set_answer_limit(answer_limit);
    ff_setup_rec setup;
    initialize_ff_setup(&setup);
    test_support::set_name(setup.data_file_name, file_name);
    test_support::set_name(setup.new_data_file_name, new_name);
    g_pattern_data = fuzz::geometry(10, 10, 5);
    edit_data_file(setup, &g_pattern_data);
    return console->delivered();
}

// The editor alone on the patterns as read, with the keys it took in the
// command; it must end on exactly those.
pattern_buffer replay(const fuzz::pattern_file_model& read, const std::vector<con::KeyEvent>& keys,
                      pattern_display_rec* rec)
{
    fuzz::FuzzSession console;
    for (std::size_t k = keys_before; k + keys_after < keys.size(); ++k)
        console->key(keys[k].ch, keys[k].scan);
    console->set_answer_limit(0);
    *rec = read.rec;
    pattern_buffer buffer = new_pattern_buffer();
    for (int k = 0; k < pattern_blocks; ++k)
        buffer[k] = read.blocks[k];
    edit_pattern_file(rec, buffer.get());
    if (console->pending() != 0)
        fuzz::fail("the editor alone left %zu of the keys it took in the command", console->pending());
    return buffer;
}

// The saved file against the record the command ended with.
void expect_saved_as(const pattern_display_rec& ended, const fuzz::pattern_file_model& read)
{
    const std::string bytes = fuzz::read_file(new_name);
    const int patterns = ended.no_of_patterns;
    if (ended.no_of_rows != read.rec.no_of_rows || ended.no_of_cols != read.rec.no_of_cols ||
        ended.pattern_size != read.rec.pattern_size)
        fuzz::fail("the editor ended with %d x %d cells (%d used) where the file read has %d x %d", ended.no_of_rows,
                   ended.no_of_cols, ended.pattern_size, read.rec.no_of_rows, read.rec.no_of_cols);
    if (patterns < 0 || patterns > pattern_blocks)
        fuzz::fail("the editor ended with %d patterns", patterns);
    const std::size_t size = static_cast<std::size_t>(pattern_block_bytes) * static_cast<std::size_t>(patterns + 1);
    if (bytes.size() != size)
        fuzz::fail("%s holds %zu bytes where %d patterns take %zu", new_name, bytes.size(), patterns, size);
    pattern_display_rec back{};
    pattern_buffer buffer = new_pattern_buffer();
    if (!read_patterns(&back, new_name, buffer.get()))
        fuzz::fail("%s does not read back", new_name);
    if (!fuzz::same_rec(back, ended))
        fuzz::fail("%s reads back as %d x %d cells, %d patterns, where the editor ended with %d x %d, %d", new_name,
                   back.no_of_rows, back.no_of_cols, back.no_of_patterns, ended.no_of_rows, ended.no_of_cols,
                   patterns);
    for (int k = 0; k < patterns; ++k)
        for (int i = 0; i < ended.pattern_size; ++i) {
            const int16_t cell = fuzz::file_cell(bytes, k, i);
            if (cell != 1 && cell != -1 && cell != 0)
                fuzz::fail("%s: pattern %d cell %d holds %d", new_name, k + 1, i + 1, cell);
        }
}

void expect_cells(const pattern_display_rec& held, const pattern_rec* buffer)
{
    const std::string bytes = fuzz::read_file(new_name);
    for (int k = 0; k < held.no_of_patterns; ++k)
        for (int i = 0; i < pattern_cells; ++i) {
            const int16_t cell = fuzz::file_cell(bytes, k, i);
            if (cell != buffer[k].cells[i])
                fuzz::fail("%s: pattern %d cell %d holds %d where the editor held %d", new_name, k + 1, i + 1, cell,
                           buffer[k].cells[i]);
        }
}

// One run of the command and its checks; false when the cells could not
// be compared because the second changed on the way.
bool run_and_check(const parts& input, const fuzz::pattern_file_model& read)
{
    std::remove(new_name);
    const std::time_t start = std::time(nullptr);
    const std::vector<con::KeyEvent> keys = run_command(input);
    const bool saved = read.accepted && keys.size() >= keys_before && keys[0].ch != 27 && keys[1].ch != 27;
    fuzz::expect_file(new_name, saved);
    if (!saved)
        return true;
    if (keys.size() < keys_before + keys_after)
        fuzz::fail("the command took %zu keys, fewer than its prompts", keys.size());
    const pattern_display_rec ended = g_pattern_data;
    expect_saved_as(ended, read);
    pattern_display_rec held{};
    const pattern_buffer buffer = replay(read, keys, &held);
    if (!fuzz::same_rec(held, ended))
        fuzz::fail("the editor alone ended with %d patterns where the command ended with %d", held.no_of_patterns,
                   ended.no_of_patterns);
    if (std::time(nullptr) != start)
        return false;
    expect_cells(held, buffer.get());
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::WorkDir work;
    const parts input = split(data, size);
    fuzz::write_file(file_name, input.pattern_file);
    const fuzz::pattern_file_model read = fuzz::model_pattern_file(input.pattern_file);
    {
        // A reader that differs from the model is told apart from the
        // command's own faults.
        fuzz::FuzzSession console;
        fuzz::expect_read_as_modelled(file_name, read);
    }
    for (int k = 0; k < attempts; ++k)
        if (run_and_check(input, read))
            break;
    return 0;
}

// Pattern files as the editor saves them (write_patterns): glyphnet's
// default grid, a full file, a header without patterns and a file whose
// last block is short; with key scripts that append, change (cell toggles,
// moves, noise, Backspace and Del), delete, cancel a delete, cancel the
// command before and after the read, and none at all.
void fuzz_write_seeds()
{
    using namespace std::string_literals;
    struct File {
        const char* name;
        pattern_display_rec rec;
        std::size_t cut;  // bytes taken off the end
    };
    const File files[] = {
        {"default", fuzz::geometry(10, 10, 5), 0},
        {"full", fuzz::geometry(max_pattern_rows, max_pattern_cols, pattern_blocks), 0},
        {"empty", fuzz::geometry(3, 4, 0), 0},
        {"short", fuzz::geometry(4, 5, 3), 209},  // the last 4 used cells 0, half of the one before
    };
    struct Script {
        const char* name;
        std::string keys;
    };
    const Script scripts[] = {
        {"append", "  a\r\0\x4d\r\0\x50\rqq "s},
        {"change", "  c2\r\r\r\0\x50\rn30\r\b\0\x53\0\x4f\rqq "s},
        {"delete", "  d1\rdq "s},
        {"delete_cancelled", "  d3\r\x1bq "s},
        {"cancel", "\x1b"s},
        {"cancel_after_read", " \x1b"s},
        {"answers", ""s},
    };
    for (const File& f : files) {
        write_patterns(&f.rec, file_name, fuzz::sample_patterns(f.rec).get());
        std::string bytes = fuzz::read_file(file_name);
        bytes.resize(bytes.size() - f.cut);
        for (const Script& s : scripts)
            fuzz::save_seed_bytes(join(bytes, s.keys), std::string(f.name) + "_" + s.name);
    }
}
