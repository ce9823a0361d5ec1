#include "savetemps.hpp"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include "runtime/savefile.hpp"

namespace rt {
namespace save_temps {
namespace {

constexpr int max_tries = 100;
constexpr std::size_t max_base = 200;  // keeps the temporary's name within NAME_MAX
constexpr int slot_count = 8;          // saves under way at once that a signal can clean up

// Who wrote a temporary: which machine (its host name), which boot of it,
// which process (its id and start time, since ids recur).
struct Writer {
    std::uint32_t host = 0;
    std::uint32_t boot = 0;
    unsigned long pid = 0;
    unsigned long long start = 0;  // clock ticks after boot; 0 where /proc is missing
};

std::uint32_t fnv1a(const char* p, std::size_t n)
{
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < n; ++i)
        h = (h ^ static_cast<unsigned char>(p[i])) * 16777619u;
    return h;
}

// The start of a small file; empty when it cannot be read.
std::string read_small(const char* path)
{
    char buf[1024];
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return {};
    const std::size_t n = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    return std::string(buf, n);
}

// Field 22 of /proc/PID/stat; false when the process is not there.
bool start_time(unsigned long pid, unsigned long long* start)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%lu/stat", pid);
    const std::string stat = read_small(path);
    const std::size_t paren = stat.rfind(')');  // the command name may hold anything
    if (paren == std::string::npos)
        return false;
    const char* p = stat.c_str() + paren + 1;
    for (int field = 3; field < 22; ++field) {
        p = std::strchr(p + 1, ' ');
        if (!p)
            return false;
    }
    *start = std::strtoull(p + 1, nullptr, 10);
    return true;
}

Writer this_process()
{
    static Writer self;
    const auto pid = static_cast<unsigned long>(::getpid());
    if (self.pid != pid) {  // first use, or a child after fork
        char host[HOST_NAME_MAX + 1] = {};
        ::gethostname(host, sizeof host - 1);
        self.host = fnv1a(host, std::strlen(host));
        const std::string boot = read_small("/proc/sys/kernel/random/boot_id");
        self.boot = fnv1a(boot.data(), boot.size());
        self.pid = pid;
        self.start = 0;
        start_time(pid, &self.start);
    }
    return self;
}

bool running(const Writer& w)
{
    const Writer self = this_process();
    if (w.pid == self.pid)
        return w.start == self.start;
    // Where /proc tells, the start time tells a recurring id from the writer.
    unsigned long long start = 0;
    if (w.start != 0 && start_time(w.pid, &start))
        return start == w.start;
    return ::kill(static_cast<pid_t>(w.pid), 0) == 0 || errno == EPERM;
}

std::string tag(const Writer& w, std::uint32_t random)
{
    char text[80];
    std::snprintf(text, sizeof text, "~%08x%08x-%lx-%llx-%08x", w.host, w.boot, w.pid, w.start, random);
    return text;
}

// The writer of a tag that tag() made; false for anything else.
bool parse_tag(const char* text, Writer* w)
{
    unsigned host = 0, boot = 0, random = 0;
    int end = 0;
    if (std::sscanf(text, "~%8x%8x-%lx-%llx-%8x%n", &host, &boot, &w->pid, &w->start, &random, &end) != 5 ||
        text[end] != '\0')
        return false;
    w->host = host;
    w->boot = boot;
    return tag(*w, random) == text;  // exactly the form written, nothing looser
}

std::uint32_t random_part()
{
    std::uint32_t r = 0;
    if (::getrandom(&r, sizeof r, GRND_NONBLOCK) == sizeof r)
        return r;
    static std::uint32_t counter = 0;
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::uint32_t>(now.tv_nsec) ^ (++counter * 2654435761u);
}

// ".BASE." for target, BASE cut to fit.
std::string prefix_of(const std::string& target)
{
    const std::size_t slash = target.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::string prefix(".");
    prefix.append(target, start, max_base);
    prefix.push_back('.');
    return prefix;
}

struct Slot {
    volatile std::sig_atomic_t used = 0;
    char path[PATH_MAX] = {};
};

Slot slots[slot_count];

}  // namespace

std::string directory_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int create(const std::string& target, unsigned mode, std::string* temp)
{
    const std::string stem = directory_of(target) + "/" + prefix_of(target);
    for (int n = 0; n < max_tries; ++n) {
        *temp = stem + tag(this_process(), random_part());
        const int fd = ::open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;  // errno stays EEXIST
}

void sweep(const std::string& target)
{
    static std::string last_swept;
    const std::string dir = directory_of(target);
    const std::string prefix = prefix_of(target);
    if (last_swept == dir + "/" + prefix)
        return;
    last_swept = dir + "/" + prefix;

    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return;
    const Writer self = this_process();
    while (const dirent* e = ::readdir(d)) {
        Writer w;
        if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) != 0 || !parse_tag(e->d_name + prefix.size(), &w))
            continue;
        // A temporary of another machine may still be written there.
        if (w.host == self.host && (w.boot != self.boot || !running(w)))
            ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

int track(const std::string& temp)
{
    if (temp.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < slot_count; ++i) {
        if (slots[i].used)
            continue;
        std::memcpy(slots[i].path, temp.c_str(), temp.size() + 1);
        // The name is whole before a signal handler may read it.
        std::atomic_signal_fence(std::memory_order_seq_cst);
        slots[i].used = 1;
        return i;
    }
    return -1;
}

void untrack(int slot)
{
    if (slot >= 0 && slot < slot_count)
        slots[slot].used = 0;
}

}  // namespace save_temps

void remove_unfinished_saves()
{
    for (save_temps::Slot& s : save_temps::slots) {
        if (s.used) {
            ::unlink(s.path);
            s.used = 0;
        }
    }
}

}  // namespace rt
