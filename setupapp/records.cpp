#include "setupapp/records.hpp"

#include <cstdio>
#include <cstring>

#include "runtime/openfile.hpp"
#include "runtime/savefile.hpp"
#include "tui/msgbox.hpp"

namespace {

// The name is cut to its first 30 characters in the message.
void report(const char* what, const char* file_name)
{
    messageBox(mfError | mfOKButton, "Problem %s file %.30s", what, file_name);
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
    std::FILE* f = rt::open_stream(file_name, rt::Access::read);
    if (!f) {
        report("opening", file_name);
        return;
    }
    // A short file leaves the rest of the record as it was.
    if (size > 0 && std::fread(record, 1, static_cast<std::size_t>(size), f) < static_cast<std::size_t>(size) &&
        std::ferror(f))
        report("reading", file_name);
    std::fclose(f);
}

void end_name_field(char* field, std::size_t size)
{
    if (size && !std::memchr(field, '\0', size))
        field[size - 1] = '\0';
}
