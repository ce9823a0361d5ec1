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
constexpr std::size_t max_base = 180;  // keeps the temporary's name within NAME_MAX
constexpr int slot_count = 8;          // saves under way at once that a signal can clean up

// Who wrote a temporary: which machine (its host name), which boot of it,
// which PID namespace (ids in another one say nothing here), which process
// (its id and start time, since ids recur).
struct Writer {
    std::uint32_t host = 0;
    std::uint32_t boot = 0;
    unsigned long long pid_ns = 0;  // 0 where /proc does not tell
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
        struct stat ns {};
        self.pid_ns = ::stat("/proc/self/ns/pid", &ns) == 0 ? static_cast<unsigned long long>(ns.st_ino) : 0;
        self.pid = pid;
        self.start = 0;
        start_time(pid, &self.start);
    }
    return self;
}

// Whether the writer, of this boot and PID namespace, still runs.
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
    char text[96];
    std::snprintf(text, sizeof text, "~%08x%08x-%llx-%lx-%llx-%08x", w.host, w.boot, w.pid_ns, w.pid, w.start,
                  random);
    return text;
}

// The writer of a tag that tag() made; false for anything else.
bool parse_tag(const char* text, Writer* w)
{
    unsigned host = 0, boot = 0, random = 0;
    int end = 0;
    if (std::sscanf(text, "~%8x%8x-%llx-%lx-%llx-%8x%n", &host, &boot, &w->pid_ns, &w->pid, &w->start, &random,
                    &end) != 6 ||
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

// When this machine booted, in nanoseconds of the real-time clock.
long long boot_time()
{
    timespec now {};
    timespec up {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    ::clock_gettime(CLOCK_BOOTTIME, &up);
    return (now.tv_sec - up.tv_sec) * 1000000000LL + (now.tv_nsec - up.tv_nsec);
}

// Whether the writer of a temporary can no longer write it. Of another
// boot, or of a second machine under the same name that shares the
// directory: only if nothing has changed it since this machine booted.
bool provably_gone(const Writer& w, const Writer& self, int dir, const char* name)
{
    if (w.host != self.host)
        return false;  // another machine's may still be written there
    if (w.boot == self.boot)
        return self.pid_ns != 0 && w.pid_ns == self.pid_ns && !running(w);
    struct stat st {};
    if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    return st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec < boot_time();
}

// ".BASE." for target, BASE cut to fit.
std::string prefix_of(const std::string& target)
{
    std::string prefix(".");
    prefix.append(target, 0, max_base);
    prefix.push_back('.');
    return prefix;
}

struct Slot {
    volatile std::sig_atomic_t used = 0;
    int dir = -1;
    char name[NAME_MAX + 1] = {};
};

Slot slots[slot_count];

}  // namespace

int create(int dir, const std::string& target, unsigned mode, std::string* temp)
{
    const std::string stem = prefix_of(target);
    for (int n = 0; n < max_tries; ++n) {
        const std::string name = stem + tag(this_process(), random_part());
        const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
        if (fd >= 0)
            *temp = name;  // only ours: a name that clashed is another's file
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;  // errno stays EEXIST
}

void sweep(int dir, const std::string& dir_name, const std::string& target)
{
    static std::string last_swept;
    const std::string prefix = prefix_of(target);
    const std::string key = dir_name + "/" + prefix;
    if (last_swept == key)
        return;
    last_swept = key;

    // dir may be open for its path alone; the listing needs a reading open.
    const int listing = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!d) {
        if (listing >= 0)
            ::close(listing);
        return;
    }
    const Writer self = this_process();
    while (const dirent* e = ::readdir(d)) {
        Writer w;
        if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0 &&
            parse_tag(e->d_name + prefix.size(), &w) && provably_gone(w, self, dir, e->d_name))
            ::unlinkat(dir, e->d_name, 0);
    }
    ::closedir(d);
}

int track(int dir, const std::string& temp)
{
    if (temp.size() > NAME_MAX)
        return -1;
    for (int i = 0; i < slot_count; ++i) {
        if (slots[i].used)
            continue;
        slots[i].dir = dir;
        std::memcpy(slots[i].name, temp.c_str(), temp.size() + 1);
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
            ::unlinkat(s.dir, s.name, 0);
            s.used = 0;
        }
    }
}

}  // namespace rt
