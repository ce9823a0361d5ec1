/*
 * Runs console code in a forked child on a pseudo terminal while the test process plays the
 * terminal: it types bytes, changes the size and collects what the child draws. A typical test
 * waits for known text, so that the child is surely up, then sends input or resizes, and finally
 * reads the wait status. Bodies report back through exit codes or the signal that ends them, since
 * the child shares no memory with the test after the fork. The terminal modes saved before the
 * fork are compared with those left at the end. Tests about saving also look at the files left in
 * a scratch directory.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "console/backend.hpp"
#include "console/console.hpp"
#include "console/terminal.hpp"
#include "runtime/savefile.hpp"
#include "support/scratch_dir.hpp"
#include "wordwrap.hpp"

namespace {

using namespace std::chrono_literals;

// In each pair the final h sets the mode and the final l resets it, so entering and leaving can be
// counted separately in the child's output.
constexpr char enter_screen[] = "\x1b[?1049h";  // smcup and rmcup of xterm-256color
constexpr char leave_screen[] = "\x1b[?1049l";
constexpr char mouse_on[] = "\x1b[?1000h";
constexpr char mouse_off[] = "\x1b[?1000l";
constexpr char small_message[] = "Please make the terminal at least 80 x 25.";

// A child process on a pseudo terminal; the test plays the terminal.
class PtyChild {
public:
    // The body runs in the forked child and never returns into the test. If openpty or fork fails,
    // pid_ is not positive and ok() is false, so tests check ok() before going on.
    PtyChild(int cols, int rows, const std::function<void()>& body, bool stdout_is_tty = true)
    {
        winsize ws{};
        ws.ws_col = static_cast<unsigned short>(cols);
        ws.ws_row = static_cast<unsigned short>(rows);
        if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0)
            return;
        // Taken before the fork, so nothing the child does can have touched these modes yet.
        tcgetattr(slave_, &before_);
        pid_ = fork();
        if (pid_ == 0) {
            // A new session has no controlling terminal, which lets the child take the pseudo
            // terminal as its own. Without one, the kernel would have no process group to signal
            // for a typed Ctrl-C or a resize.
            setsid();
            ioctl(slave_, TIOCSCTTY, 0);
            dup2(slave_, STDIN_FILENO);
            if (stdout_is_tty)
                dup2(slave_, STDOUT_FILENO);
            else
                dup2(open("/dev/null", O_WRONLY), STDOUT_FILENO);
            // The master end belongs to the test alone. The slave has been duplicated onto the
            // standard streams, so its original descriptor is no longer needed here.
            close(master_);
            close(slave_);
            // Fixes the environment so that results do not depend on the shell that runs the
            // tests. Even without locale variables the tests expect box characters in UTF-8. A
            // body may still change TERM, as the refusal test does.
            setenv("TERM", "xterm-256color", 1);
            unsetenv("LC_ALL");
            unsetenv("LC_CTYPE");
            unsetenv("LANG");
            body();
            // A body that returns must not fall back into the copied test runner. _exit also skips
            // exit handlers and stdio buffers inherited from the parent.
            _exit(0);
        }
        // Reads must return at once when nothing is pending. The parent keeps slave_ open as well,
        // so the terminal and its modes can still be queried after the child has ended.
        fcntl(master_, F_SETFL, O_NONBLOCK);
    }

    ~PtyChild()
    {
        // Covers tests that leave early through a failed ASSERT. After finish() the pid is already
        // reaped and may belong to another process, so it must not be signalled again.
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0)
            close(master_);
        if (slave_ >= 0)
            close(slave_);
    }

    bool ok() const { return pid_ > 0; }

    // Reads the child's output until it contains text (after from).
    bool wait_for(const std::string& text, std::size_t from = 0, std::chrono::milliseconds timeout = 5s)
    {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        // Searches everything collected so far, so text that arrived earlier matches without
        // another read. To wait for a redraw, pass the output size noted before the action as
        // from; otherwise the first drawing would satisfy the wait.
        while (output_.find(text, from) == std::string::npos) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            read_some(20);
        }
        return true;
    }

    bool send(const std::string& bytes)
    {
        // The bytes pass through the terminal as if typed, so control characters act according to
        // the modes the child has set. A short write counts as failure.
        return write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }

    void resize(int cols, int rows)
    {
        winsize ws{};
        ws.ws_col = static_cast<unsigned short>(cols);
        ws.ws_row = static_cast<unsigned short>(rows);
        ioctl(master_, TIOCSWINSZ, &ws);  // the child gets SIGWINCH
    }

    // Waits for the end of the child, reading what it writes; its wait status.
    int finish(std::chrono::milliseconds timeout = 5s)
    {
        // On timeout the child is killed, and the returned status then shows SIGKILL, which fails
        // the callers' checks for a normal exit or for another signal.
        auto deadline = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                break;
            }
            // Output has to be drained while waiting: a child blocked on a full terminal buffer
            // would never reach its end.
            read_some(10);
        }
        reaped_ = true;
        // Picks up what the child wrote just before it ended, so output() is complete once
        // finish() returns.
        while (read_some(0)) {
        }
        return status;
    }

    // The terminal's modes are those from before the child started.
    bool modes_restored() const
    {
        // Compares the local, input and output flags and the two read thresholds, asked through
        // the slave end that the parent holds. It is meant to be called after finish(), when the
        // child can change nothing more.
        termios now{};
        tcgetattr(slave_, &now);
        return now.c_lflag == before_.c_lflag && now.c_iflag == before_.c_iflag && now.c_oflag == before_.c_oflag &&
               now.c_cc[VMIN] == before_.c_cc[VMIN] && now.c_cc[VTIME] == before_.c_cc[VTIME];
    }

    const std::string& output() const { return output_; }

private:
    bool read_some(int wait_ms)
    {
        // Waits up to wait_ms for output and appends at most one buffer of it. False means nothing
        // was read, be it a timeout, an error or the end; longer output takes several calls.
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, wait_ms) <= 0)
            return false;
        char buf[4096];
        ssize_t n = read(master_, buf, sizeof buf);
        if (n <= 0)
            return false;
        output_.append(buf, static_cast<std::size_t>(n));
        return true;
    }

    // The value -1 marks a descriptor that was not opened, which the destructor leaves alone.
    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    // Set by finish() once the child has been waited for; the destructor then skips the kill.
    bool reaped_ = false;
    termios before_{};
    std::string output_;
};

// Moves on by one character after a match, so overlapping matches count too: "aa" occurs twice in
// "aaa". The escape sequences counted here cannot overlap themselves.
std::size_t count(const std::string& s, const std::string& part)
{
    std::size_t n = 0;
    for (auto p = s.find(part); p != std::string::npos; p = s.find(part, p + 1))
        ++n;
    return n;
}

// Starts a session and shows a line with a box character.
void show_hello()
{
    con::goto_xy(3, 2);
    // The byte 0xc9 is the double-line upper left corner of the PC character set. The tests wait
    // for it as U+2554, so each wait also checks the translation.
    con::put_str("hello \xc9");
    // The tests wait for this text before they type or resize, so it must not stay in a buffer
    // until some later call.
    con::flush();
}

// An extended key reads as 0 followed by its scan code, so a second call takes the other half.
void wait_for_key()
{
    if (con::get_key() == 0)
        con::get_key();
}

// Whichever way the process ends, the screen must be left exactly once, the mouse switched off and
// the modes put back, and the parent must still see the true exit code or signal.
TEST(TerminalBackend, GivesTheTerminalBackOnEveryWayOut)
{
    struct Case {
        const char* name;
        std::function<void()> body;
        std::string input;  // typed once the screen is shown
        bool signalled;
        int code;           // exit code or signal number
    };
    const Case cases[] = {
        {"end of session",
         [] {
             {
                 // The inner block ends the session before _Exit, which runs no destructors or
                 // exit handlers. Whatever is restored here is therefore the work of the session's
                 // end.
                 con::Session s(con::make_terminal_backend());
                 show_hello();
                 wait_for_key();
             }
             std::_Exit(0);
         },
         "x", false, 0},
        {"fatal exit",
         [] {
             con::Session s(con::make_terminal_backend());
             show_hello();
             con::fatal_exit(1);
         },
         "", false, 1},
        {"plain exit",
         [] {
             con::Session s(con::make_terminal_backend());
             show_hello();
             // std::exit does not unwind the stack, so the destructor of s does not run and the
             // terminal has to be given back by another route.
             std::exit(3);
         },
         "", false, 3},
        {"SIGTERM",
         [] {
             con::Session s(con::make_terminal_backend());
             show_hello();
             // The status must still name SIGTERM as the cause of death; cleaning up and then
             // exiting normally would fail the WIFSIGNALED check below.
             std::raise(SIGTERM);
         },
         "", true, SIGTERM},
        {"SIGHUP",
         [] {
             con::Session s(con::make_terminal_backend());
             show_hello();
             std::raise(SIGHUP);
         },
         "", true, SIGHUP},
        {"Ctrl-C while waiting for a key",
         [] {
             con::Session s(con::make_terminal_backend());
             show_hello();
             wait_for_key();
         },
         "\x03", true, SIGINT},
    };
    for (const Case& c : cases) {
        // 80 by 25 is just large enough, so the text appears rather than the request for a larger
        // terminal.
        PtyChild child(80, 25, c.body);
        ASSERT_TRUE(child.ok()) << c.name;
        EXPECT_TRUE(child.wait_for("hello \u2554")) << c.name << ": " << child.output();
        if (!c.input.empty()) {
            EXPECT_TRUE(child.send(c.input)) << c.name;
        }
        int status = child.finish();
        if (c.signalled) {
            ASSERT_TRUE(WIFSIGNALED(status)) << c.name << ": status " << status;
            EXPECT_EQ(WTERMSIG(status), c.code) << c.name;
        } else {
            ASSERT_TRUE(WIFEXITED(status)) << c.name << ": status " << status;
            EXPECT_EQ(WEXITSTATUS(status), c.code) << c.name;
        }
        const std::string& out = child.output();
        EXPECT_TRUE(child.modes_restored()) << c.name;
        EXPECT_EQ(count(out, enter_screen), 1u) << c.name;
        EXPECT_EQ(count(out, leave_screen), 1u) << c.name << ": restored once, however many ways";
        auto left = out.rfind(leave_screen), mouse_left = out.rfind(mouse_off);
        // npos is the largest value of its type, so without these two checks a missing sequence
        // would pass the comparisons that follow.
        ASSERT_NE(left, std::string::npos) << c.name;
        ASSERT_NE(mouse_left, std::string::npos) << c.name;
        // The last switch back must come after the text was drawn, since an early one would leave
        // the shell on the program's screen.
        EXPECT_GT(left, out.find("hello")) << c.name;
        EXPECT_GT(mouse_left, out.find(mouse_on)) << c.name;
    }
}

// 33 kills during checkpoints of a big net left 650 MB of temporaries.
TEST(TerminalBackend, EveryWayOutRemovesTheTemporaryOfASaveUnderWay)
{
    struct Case {
        const char* name;
        std::function<void()> end;
        std::string input;  // typed once the screen is shown
        int signal;         // 0: a fatal exit
    };
    const Case cases[] = {
        {"SIGTERM", [] { std::raise(SIGTERM); }, "", SIGTERM},
        {"SIGHUP", [] { std::raise(SIGHUP); }, "", SIGHUP},
        {"Ctrl-C while waiting for a key", [] { wait_for_key(); }, "\x03", SIGINT},
        // Ctrl-\ during a checkpoint left the temporary.
        {"Ctrl-\\ while waiting for a key", [] { wait_for_key(); }, "\x1c", SIGQUIT},
        {"fatal exit", [] { con::fatal_exit(1); }, "", 0},
    };
    for (const Case& c : cases) {
        test_support::ScratchDir dir;
        dir.write("T.WTS", "old weights");
        const std::string target = dir.file("T.WTS");
        // Capturing by reference works across the fork because the child gets its own copy of the
        // variables with the same values.
        PtyChild child(80, 25, [&] {
            const rlimit no_core{0, 0};  // SIGQUIT would leave one in the directory
            setrlimit(RLIMIT_CORE, &no_core);
            con::Session s(con::make_terminal_backend());
            // Being on the heap, the object is not destroyed when the body is left, so a clean
            // directory shows that the way out itself removed the temporary.
            auto* save = new rt::SaveFile;  // the way out ends the process under it
            // Exit code 9 fits none of the cases, so a save that could not be opened is not
            // mistaken for the expected end.
            if (!save->open(target.c_str()))
                std::_Exit(9);
            // All 11 bytes are written but never committed, so the target must keep its old
            // content.
            save->write("new weights", 11);
            show_hello();
            c.end();
        });
        ASSERT_TRUE(child.ok()) << c.name;
        EXPECT_TRUE(child.wait_for("hello \u2554")) << c.name;
        if (!c.input.empty()) {
            EXPECT_TRUE(child.send(c.input)) << c.name;
        }
        const int status = child.finish();
        if (c.signal) {
            ASSERT_TRUE(WIFSIGNALED(status)) << c.name;
            EXPECT_EQ(WTERMSIG(status), c.signal) << c.name;
        } else {
            ASSERT_TRUE(WIFEXITED(status)) << c.name;
            EXPECT_EQ(WEXITSTATUS(status), 1) << c.name;
        }
        // Each name is followed by a blank, so a leftover temporary would show up as a second
        // name.
        EXPECT_EQ(dir.entries(), "T.WTS ") << c.name;
        EXPECT_EQ(dir.read("T.WTS"), "old weights") << c.name;
    }
}

// Under ulimit -f 100 a 200 KB save ended the program with SIGXFSZ: the
// terminal was not given back and the temporary stayed.
TEST(TerminalBackend, ASaveBeyondTheFileSizeLimitFailsAndTheProgramGoesOn)
{
    test_support::ScratchDir dir;
    dir.write("T.WTS", "old weights");
    const std::string target = dir.file("T.WTS");
    PtyChild child(80, 25, [&] {
        bool saved = true;
        {
            con::Session s(con::make_terminal_backend());
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            // Lowers only the soft limit, to 102400 bytes; the 204800 bytes written below go past
            // it. By default the kernel ends a process that does this with SIGXFSZ, so reaching
            // the exit code at all is part of the test.
            limit.rlim_cur = 100 * 1024;
            setrlimit(RLIMIT_FSIZE, &limit);
            rt::SaveFile save;
            const std::string bytes(200 * 1024, 'w');
            // The chain stops at the first step that fails, so commit() is not reached after a
            // failed write.
            saved = save.open(target.c_str()) && save.write(bytes.data(), bytes.size()) && save.commit();
            // Drawn after the failed save, this shows that the console still works.
            show_hello();
        }
        // The codes are turned round: 0 means the save failed as it should. The session and the
        // save object are both gone by now, as their block has ended.
        std::_Exit(saved ? 1 : 0);
    });
    ASSERT_TRUE(child.ok());
    EXPECT_TRUE(child.wait_for("hello \u2554"));
    const int status = child.finish();
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save reported a failure";
    EXPECT_TRUE(child.modes_restored());
    EXPECT_EQ(dir.entries(), "T.WTS ");
    EXPECT_EQ(dir.read("T.WTS"), "old weights");
}

// Walks one child through several sizes. The program draws once, yet its text must reappear
// whenever the terminal is large enough again.
TEST(TerminalBackend, SmallTerminalGetsAMessageUntilItGrows)
{
    PtyChild child(60, 20, [] {
        con::Session s(con::make_terminal_backend());
        show_hello();
        wait_for_key();
    });
    ASSERT_TRUE(child.ok());
    ASSERT_TRUE(child.wait_for(small_message)) << child.output();
    EXPECT_EQ(child.output().find("hello"), std::string::npos);

    // Only output from here on counts, so the next match has to come from the redraw after the
    // resize.
    std::size_t mark = child.output().size();
    child.resize(80, 25);
    EXPECT_TRUE(child.wait_for("hello \u2554", mark)) << child.output().substr(mark);

    mark = child.output().size();
    // One column short is enough for the message, although there are more rows than needed.
    child.resize(79, 30);
    EXPECT_TRUE(child.wait_for(small_message, mark)) << child.output().substr(mark);

    mark = child.output().size();
    child.resize(20, 5);  // too narrow for the message on one row
    // At 20 columns the message breaks into rows, and this text is the middle one, exactly 20
    // characters long.
    EXPECT_TRUE(child.wait_for("terminal at least 80", mark)) << child.output().substr(mark);

    mark = child.output().size();
    child.resize(80, 25);
    EXPECT_TRUE(child.wait_for("hello \u2554", mark)) << child.output().substr(mark);
    // Any plain key ends wait_for_key(); the session then closes and the child exits with 0.
    EXPECT_TRUE(child.send("q"));
    int status = child.finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(child.modes_restored());
}

TEST(TerminalBackend, SmallTerminalMessageBreaksBetweenWords)
{
    struct Case {
        int width;
        std::vector<std::string> rows;
    };
    // The message has 42 characters: at width 42 it stays whole, at 41 the last word moves down.
    // At width 5 "Please" is cut into "Pleas" and "e", and "e make" would need 6 columns, so
    // "make" starts a new row. Width 0 gives no rows.
    const Case cases[] = {
        {80, {small_message}},
        {42, {small_message}},
        {41, {"Please make the terminal at least 80 x", "25."}},
        {20, {"Please make the", "terminal at least 80", "x 25."}},
        {5, {"Pleas", "e", "make", "the", "termi", "nal", "at", "least", "80 x", "25."}},  // words cut only when longer
        {0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(con::term::word_rows(small_message, c.width), c.rows) << c.width;
    // Leading, trailing and repeated blanks vanish, and "blanks" fills the width of 6 exactly.
    EXPECT_EQ(con::term::word_rows("  two  blanks  ", 6), (std::vector<std::string>{"two", "blanks"}));
}

// Until standard input's terminal is narrower than the screen (or not),
// without reading any input.
void wait_until_small(bool small = true)
{
    // Asks the kernel for the size instead of the console, so the backend gets no chance to read
    // or drop input here. With small set, 80 columns keep the loop going and 60 end it; it also
    // gives up after 5 seconds.
    auto deadline = std::chrono::steady_clock::now() + 5s;
    winsize ws{};
    while (ioctl(STDIN_FILENO, TIOCGWINSZ, &ws) == 0 && (ws.ws_col < con::screen_cols) != small &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
}

// What a key reads as in an exit code: its character, 1 for an extended key.
int code_of(int key)
{
    if (key != 0)
        return key;
    // Takes the scan code that follows the 0.
    con::get_key();
    return 1;
}

TEST(TerminalBackend, InputWhileTooSmallNeverReachesTheProgram)
{
    // Each way of waiting reports the first input it gets as its exit code:
    // a key's character, 1 for an extended key, 2 for a mouse event, 3 for
    // a line other than one character.
    struct Case {
        const char* name;
        int (*wait)();
    };
    const Case cases[] = {
        {"get_key", [] { return code_of(con::get_key()); }},
        {"key_waiting",
         [] {
             while (!con::key_waiting())
                 con::delay_ms(1);
             return code_of(con::get_key());
         }},
        {"get_line",
         [] {
             char line[10];
             // The only line accepted is a single character, so stray letters in front of the z
             // would give 3.
             return con::get_line(line, 9) == 1 ? line[0] : 3;
         }},
        {"next_event",
         [] {
             con::InputEvent e = con::next_event(-1);
             if (e.kind == con::InputEvent::Kind::mouse)
                 return 2;
             return e.kind == con::InputEvent::Kind::key && e.key.ch != 0 ? int{e.key.ch} : 1;
         }},
        {"busy until the terminal grows",
         [] {
             // The backend learns here that the terminal is small but is not called again until it
             // has grown. Input typed in between must still be dropped by the get_key() below.
             con::key_waiting();  // sees the terminal small
             wait_until_small(false);
             return code_of(con::get_key());
         }},
    };
    for (const Case& c : cases) {
        PtyChild child(80, 25, [&c] {
            int code = 0;
            {
                con::Session s(con::make_terminal_backend());
                show_hello();
                wait_until_small();
                // The wait begins only after the terminal has shrunk, so the q typed before that
                // is still unread and must be dropped too.
                code = c.wait();
            }
            std::_Exit(code);
        });
        ASSERT_TRUE(child.ok()) << c.name;
        ASSERT_TRUE(child.wait_for("hello \u2554")) << c.name << ": " << child.output();
        // Typed while the program is busy and not yet read when the terminal shrinks.
        EXPECT_TRUE(child.send("q")) << c.name;
        std::size_t mark = child.output().size();
        child.resize(60, 20);
        ASSERT_TRUE(child.wait_for(small_message, mark)) << c.name << ": " << child.output().substr(mark);
        // Typed at the message: letters, Ctrl-F9, Enter, a click.
        EXPECT_TRUE(child.send("ab\x1b[20;5~\r\x1b[<0;5;5M\x1b[<0;5;5m\r")) << c.name;
        std::this_thread::sleep_for(20ms);  // for them to reach the child before the resize
        mark = child.output().size();
        child.resize(80, 25);
        ASSERT_TRUE(child.wait_for("hello \u2554", mark)) << c.name << ": " << child.output().substr(mark);
        EXPECT_TRUE(child.send("z\r")) << c.name;
        int status = child.finish();
        ASSERT_TRUE(WIFEXITED(status)) << c.name << ": status " << status;
        // The first input to get through decides the code, so a leaked q or a would show as its
        // own character code instead of that of z.
        EXPECT_EQ(WEXITSTATUS(status), 'z') << c.name;
        EXPECT_TRUE(child.modes_restored()) << c.name;
    }
}

TEST(TerminalBackend, ProgramRefusesATerminalItCannotUse)
{
    struct Case {
        const char* name;
        const char* term;  // nullptr: unset
        bool stdout_is_tty;
        std::string message;
    };
    const std::string cannot = "probe: the terminal cannot place the cursor (TERM=";
    // The terminal turns the newline into carriage return and newline on output, hence the ending
    // expected here.
    const std::string advice = "); set TERM to a terminal such as xterm\r\n";
    const Case cases[] = {
        {"dumb terminal", "dumb", true, cannot + "dumb" + advice},
        {"unknown terminal type", "no-such-terminal", true, cannot + "no-such-terminal" + advice},
        {"TERM unset", nullptr, true, "probe: TERM is not set; set TERM to a terminal such as xterm\r\n"},
        {"TERM empty", "", true, "probe: TERM is not set; set TERM to a terminal such as xterm\r\n"},
        {"output not a terminal", "xterm-256color", false, "probe: needs a terminal on standard input and output\r\n"},
    };
    for (const Case& c : cases) {
        PtyChild child(
            80, 25,
            [&c] {
                if (c.term)
                    setenv("TERM", c.term, 1);
                else
                    unsetenv("TERM");
                // Sends error messages to the pseudo terminal, where the test can read them even
                // when standard output is /dev/null.
                dup2(STDIN_FILENO, STDERR_FILENO);
                // The program passed in would return 0, so an exit code of 1 shows that it was
                // refused.
                std::_Exit(con::run_on_terminal("probe", [] { return 0; }));
            },
            c.stdout_is_tty);
        ASSERT_TRUE(child.ok()) << c.name;
        int status = child.finish();
        ASSERT_TRUE(WIFEXITED(status)) << c.name << ": status " << status;
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.name;
        // The line and nothing else: no curses output before or after it.
        EXPECT_EQ(child.output(), c.message) << c.name;
        EXPECT_TRUE(child.modes_restored()) << c.name;
    }
}

TEST(TerminalBackend, NoneWithoutATerminal)
{
    // Standard input is a terminal here and standard output is not, which must be enough to get no
    // backend. The exit code is 0 when the returned pointer is null.
    PtyChild child(
        80, 25, [] { std::_Exit(con::make_terminal_backend() ? 1 : 0); }, false);
    ASSERT_TRUE(child.ok());
    int status = child.finish();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a backend was made with standard output on /dev/null";
}

}  // namespace
