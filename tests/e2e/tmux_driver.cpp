/*
 * Runs a program in a tmux server of its own, types into it and reads its screen back, spawning
 * one short-lived tmux client for each request. Those requests all pass through run(), and the
 * socket name chosen at construction is what ties them to the same server until the destructor
 * kills it. Nothing signals that the program has drawn, so waiting means capturing the screen
 * again and again until a condition holds. parse_styled works apart from the server, on a capture
 * that carries colour sequences.
 */
#include "e2e/tmux_driver.hpp"

#include <atomic>
#include <cstdio>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace e2e {
namespace {

constexpr auto poll_interval = std::chrono::milliseconds(20);

TmuxOptions program_options(const std::string& dir, Graphics graphics)
{
    TmuxOptions options;
    options.dir = dir;
    if (graphics == Graphics::offscreen) {
        options.env = {"SDL_VIDEODRIVER=offscreen"};
#ifdef __SANITIZE_ADDRESS__
        // SDL's video drivers keep allocations to the end that LeakSanitizer
        // would report as the program's exit code.
        options.env.push_back("ASAN_OPTIONS=detect_leaks=0");
#endif
    }
    return options;
}

// The process id keeps test programs running side by side apart, and the counter keeps the servers
// of one process apart: process 4242 gets lmw-e2e-4242-0, then lmw-e2e-4242-1.
std::string next_socket_name()
{
    static std::atomic<int> counter{0};
    return "lmw-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// The SGR parameters of one escape sequence applied to the current style.
void apply_sgr(const std::string& params, StyledCell& st)
{
    std::vector<int> p;
    std::stringstream in(params);
    std::string item;
    // An empty parameter counts as 0, so "1;33" becomes {1, 33}, bold with colour 3, while ";1"
    // resets first and then turns bold on.
    while (std::getline(in, item, ';'))
        p.push_back(item.empty() ? 0 : std::atoi(item.c_str()));
    // ESC[m, with no parameters at all, is a reset just like ESC[0m.
    if (p.empty())
        p.push_back(0);
    for (std::size_t i = 0; i < p.size(); ++i) {
        int v = p[i];
        if (v == 0)
            st = StyledCell{};
        else if (v == 1)
            st.bold = true;
        else if (v == 22)
            st.bold = false;
        else if (v >= 30 && v <= 37)
            st.fg = v - 30;
        else if (v >= 90 && v <= 97)
            st.fg = v - 90 + 8;
        else if (v == 39)
            st.fg = -1;
        else if (v >= 40 && v <= 47)
            st.bg = v - 40;
        else if (v >= 100 && v <= 107)
            st.bg = v - 100 + 8;
        else if (v == 49)
            st.bg = -1;
        else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
            (v == 38 ? st.fg : st.bg) = p[i + 2];
            // Steps over the 5 and the colour index, which would otherwise be read as codes
            // themselves: in 38;5;1 the final 1 would turn bold on.
            i += 2;
        }
    }
}

}  // namespace

Tmux::Tmux(const std::string& shell_command, const TmuxOptions& options) : socket_(next_socket_name())
{
    std::vector<std::string> args = {"new-session", "-d", "-s", "main", "-x", std::to_string(options.cols),
                                     "-y", std::to_string(options.rows)};
    if (!options.dir.empty()) {
        args.push_back("-c");
        args.push_back(options.dir);
    }
    // The program's environment is set here rather than through tmux
    // options, which differ between tmux versions.
    args.insert(args.end(), {"env", "TERM=tmux-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"});
    // These come after the defaults because env applies assignments in order: an entry such as
    // TERM=xterm in options.env wins over the one above.
    args.insert(args.end(), options.env.begin(), options.env.end());
    args.insert(args.end(), {"sh", "-c", shell_command});
    // With -d the client returns once the session exists, so status 0 means that tmux made the
    // session, not that the program in it ran well.
    int status = -1;
    run(args, &status);
    started_ = status == 0;
}

// The socket's path is asked for before the kill, since a dead server can't answer. When no server
// answers, format() returns an empty string and nothing is unlinked.
Tmux::~Tmux()
{
    // The server leaves its socket behind when killed.
    std::string socket_path = format("#{socket_path}");
    run({"kill-server"});
    if (!socket_path.empty())
        ::unlink(socket_path.c_str());
}

// Blocks until the client has closed its output and exited, then returns what it wrote. *status
// becomes the exit code, or -1 when the spawn failed or a signal ended the client; if no pipe can
// be made it is left alone, which is why the constructor presets it to -1.
std::string Tmux::run(std::vector<std::string> args, int* status)
{
    // -u: the captures come back in UTF-8 whatever the test's locale;
    // -f /dev/null: no user configuration.
    std::vector<std::string> full = {"tmux", "-u", "-L", socket_, "-f", "/dev/null"};
    full.insert(full.end(), args.begin(), args.end());
    // argv points into the strings of full, so full must stay unchanged until the spawn is done.
    std::vector<char*> argv;
    for (auto& a : full)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The file actions run in the order added, so the pipe is already duplicated onto stdout when
    // its own descriptors are closed.
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addclose(&fa, fds[1]);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, "tmux", &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(fds[1]);
    // The parent's write end has to be closed by now: as long as it stayed open, read would never
    // report the end of the output.
    std::string out;
    if (rc == 0) {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
            out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    // Waiting comes after the reading: a client with more output than the pipe holds would block
    // on its write and never exit.
    int st = -1;
    if (rc == 0)
        ::waitpid(pid, &st, 0);
    if (status)
        *status = (rc == 0 && WIFEXITED(st)) ? WEXITSTATUS(st) : -1;
    return out;
}

void Tmux::keys(std::initializer_list<std::string> names)
{
    std::vector<std::string> args = {"send-keys", "-t", "main"};
    args.insert(args.end(), names.begin(), names.end());
    run(args);
}

// -l turns off key names, so "Enter" is typed as five letters instead of pressing the key.
void Tmux::text(const std::string& literal) { run({"send-keys", "-t", "main", "-l", literal}); }

void Tmux::bytes(const std::string& raw)
{
    std::vector<std::string> args = {"send-keys", "-t", "main", "-H"};
    char hex[4];
    // The unsigned type matters: a negative char would be widened with its sign and no longer
    // print as two digits. ESC [ A goes out as 1b 5b 41.
    for (unsigned char c : raw) {
        std::snprintf(hex, sizeof hex, "%02x", c);
        args.push_back(hex);
    }
    run(args);
}

void Tmux::resize(int cols, int rows)
{
    run({"resize-window", "-t", "main", "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

std::string Tmux::screen() { return run({"capture-pane", "-p", "-t", "main"}); }

// On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the row becomes an empty
// string.
std::vector<std::string> Tmux::lines()
{
    std::vector<std::string> out;
    std::stringstream in(screen());
    std::string line;
    while (std::getline(in, line))
        out.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    return out;
}

std::string Tmux::styled_screen() { return run({"capture-pane", "-p", "-e", "-t", "main"}); }

std::string Tmux::format(const std::string& fmt)
{
    std::string s = run({"display-message", "-p", "-t", "main", fmt});
    while (!s.empty() && s.back() == '\n')
        s.pop_back();
    return s;
}

// The condition is tried at least once, even with a zero timeout, and once more after the last
// sleep. A slow condition can carry the call past its deadline.
bool Tmux::wait_until(const std::function<bool()>& cond, std::chrono::milliseconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (cond())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(poll_interval);
    }
}

bool Tmux::wait_for_text(const std::string& text, std::chrono::milliseconds timeout)
{
    return wait_until([&] { return screen().find(text) != std::string::npos; }, timeout);
}

bool Tmux::wait_for_row(int row, const std::string& prefix, std::chrono::milliseconds timeout)
{
    return wait_until(
        [&] {
            // One capture serves both the range check and the comparison, so the row can't vanish
            // between them.
            auto rows = lines();
            return row >= 1 && static_cast<std::size_t>(row) <= rows.size() &&
                   rows[static_cast<std::size_t>(row - 1)].compare(0, prefix.size(), prefix) == 0;
        },
        timeout);
}

std::vector<std::vector<StyledCell>> parse_styled(const std::string& capture)
{
    std::vector<std::vector<StyledCell>> rows(1);
    // The style outlives a newline: a colour set on one row holds on the next until a sequence
    // changes it.
    StyledCell style;
    for (std::size_t i = 0; i < capture.size();) {
        unsigned char c = static_cast<unsigned char>(capture[i]);
        if (c == '\n') {
            rows.emplace_back();
            ++i;
        } else if (c == 0x1b && i + 1 < capture.size() && capture[i + 1] == '[') {
            // The search starts behind the '[' because '[' is itself among the bytes that can end
            // a sequence.
            std::size_t end = capture.find_first_of("@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~", i + 2);
            if (end == std::string::npos)
                break;
            if (capture[end] == 'm')
                apply_sgr(capture.substr(i + 2, end - i - 2), style);
            i = end + 1;
        } else if (c == 0x1b) {
            i += 2;  // other two-byte escapes carry no colour
        } else {
            // The lead byte gives the length of a UTF-8 character: 0xc3 starts two bytes, 0xe2
            // three. Each character makes one cell, so an index into a row counts characters, not
            // screen columns.
            std::size_t len = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
            StyledCell cell = style;
            cell.ch = capture.substr(i, len);
            rows.back().push_back(cell);
            i += len;
        }
    }
    // A newline at the end of the capture has opened a row that holds nothing; only that one is
    // dropped.
    if (rows.back().empty())
        rows.pop_back();
    return rows;
}

// The final sleep keeps the shell alive; without it the window would close, and the exit line with
// it, before a test could read it.
ProgramInTmux::ProgramInTmux(const std::string& path, const std::string& name, const std::string& dir,
                             Graphics graphics)
    : Tmux("'" + path + "'; echo \"" + name + " exit $?\"; exec sleep 600", program_options(dir, graphics))
{
}

void ProgramInTmux::pass_notice_and_about(const std::string& about_text)
{
    ASSERT_TRUE(started());
    ASSERT_TRUE(wait_for_text("Press key to continue:")) << screen();
    keys({"x"});
    // A missing box ends the function here, but a wrong text in it is only recorded, so the box
    // still gets closed and the caller can go on.
    ASSERT_TRUE(wait_for_text("ABOUT")) << screen();
    EXPECT_TRUE(wait_for_text(about_text)) << screen();
    keys({"Enter"});
    ASSERT_TRUE(wait_until([&] { return screen().find("ABOUT") == std::string::npos; })) << screen();
}

}  // namespace e2e
