#include "setupapp/records.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "runtime/openfile.hpp"
#include "runtime/savefile.hpp"
#include "setupapp/dataitems.hpp"
#include "setupapp/limits.hpp"
#include "tui/msgbox.hpp"
#include "field_bytes.hpp"

namespace {

// The name is cut to its first 30 characters in the message.
void report(const char* what, const char* file_name)
{
    messageBox(mfError | mfOKButton, "Problem %s file %.30s", what, file_name);
}

// A string item with a wildcard is a file name, edited in the file dialog,
// so its field holds get_data_size() bytes. A string item without one shows
// a name chosen from a list, over a field of its own size.
bool is_file_name_item(const ttyped_data_obj& item)
{
    return item.type == string_type && item.wildcard[0] != '\0';
}

// Whether the n bytes at field lie within the record: a list may also edit
// fields of another record, which this read leaves alone.
bool within_record(const void* field, std::size_t n, const void* record, int size)
{
    const auto at = reinterpret_cast<std::uintptr_t>(field);
    const auto start = reinterpret_cast<std::uintptr_t>(record);
    if (size <= 0 || at < start)
        return false;
    const std::size_t offset = at - start;
    const auto bytes = static_cast<std::size_t>(size);
    return offset <= bytes && n <= bytes - offset;
}

void end_listed_names(TDataCollection* list, void* record, int size)
{
    for (int i = 0; i < list->getCount(); ++i) {
        ttyped_data_obj* item = list->item(i);
        if (!item || !is_file_name_item(*item))
            continue;
        const auto n = static_cast<std::size_t>(item->get_data_size());
        if (within_record(item->data, n, record, size))
            end_name_field(static_cast<char*>(item->data), n);
    }
}

}  // namespace

void write_record(char* file_name, void* record, int size)
{
    rt::SaveFile file;
    if (!file.open(file_name)) {
        report("opening", file_name);
        return;
    }
    file.write(record, size > 0 ? static_cast<std::size_t>(size) : 0);
    if (!file.commit())
        report("writing", file_name);
}

void read_record(char* file_name, void* record, int size)
{
    const rt::Stream f = rt::open_stream(file_name, rt::Access::read);
    if (!f) {
        report("opening", file_name);
        return;
    }
    // A short file leaves the rest of the record as it was.
    if (size > 0 && std::fread(record, 1, static_cast<std::size_t>(size), f.get()) < static_cast<std::size_t>(size) &&
        std::ferror(f.get()))
        report("reading", file_name);
}

void end_name_field(char* field, std::size_t size)
{
    if (size && !std::memchr(field, '\0', size))
        field[size - 1] = '\0';
}

void read_record_within_limits(char* file_name, void* record, int size, TDataCollection* list,
                               std::initializer_list<name_field> unlisted_names,
                               std::initializer_list<kept_value> kept_values)
{
    read_record(file_name, record, size);
    end_listed_names(list, record, size);
    for (const name_field& name : unlisted_names)
        end_name_field(name.field, name.size);
    std::vector<const kept_value*> kept;
    for (const kept_value& k : kept_values)
        if (field_bytes::load<int16_t>(k.field) == k.value)
            kept.push_back(&k);
    clamp_to_limits(list);
    for (const kept_value* k : kept)
        field_bytes::store(k->field, k->value);
}
