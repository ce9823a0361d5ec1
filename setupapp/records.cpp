#include "setupapp/records.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "runtime/fsname.hpp"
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
    int fd = ::open(rt::fs_name(file_name).c_str(), O_RDONLY);
    if (fd < 0) {
        report("opening", file_name);
        return;
    }
    char* p = static_cast<char*>(record);
    int left = size;
    while (left > 0) {
        ssize_t n = ::read(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            report("reading", file_name);
            break;
        }
        if (n == 0)
            break;
        p += n;
        left -= static_cast<int>(n);
    }
    ::close(fd);
}

void end_name_field(char* field, std::size_t size)
{
    if (size && !std::memchr(field, '\0', size))
        field[size - 1] = '\0';
}
