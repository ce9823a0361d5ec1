// A program run in a private tmux server: keys in, the screen's text and colours out.
#pragma once
#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// Drives a program in a private tmux server for end-to-end tests: start it
// in a window of a given size, send keys, wait for text, read the screen.
namespace e2e {

struct TmuxOptions {
    int cols = 80;
    int rows = 25;
    std::string dir;                // working directory; empty: the current one
    std::vector<std::string> env;   // extra NAME=value for the program
};

class Tmux {
public:
    // Runs the shell command in the only window of a new server on its own
    // socket, with TERM=tmux-256color and a UTF-8 locale.
    explicit Tmux(const std::string& shell_command, const TmuxOptions& options = {});
    ~Tmux();  // kills the server and whatever still runs in it
    Tmux(const Tmux&) = delete;
    Tmux& operator=(const Tmux&) = delete;

    bool started() const { return started_; }
    // tmux key names: "Left", "C-F9", "M-q", "Escape", "Enter", "x".
    void keys(std::initializer_list<std::string> names);
    void text(const std::string& literal);
    void bytes(const std::string& raw);  // sent byte for byte (escape sequences)
    void resize(int cols, int rows);     // the window, as when the user resizes the terminal

    std::string screen();                 // the visible rows as text
    std::vector<std::string> lines();     // the same, one string per row
    std::string styled_screen();          // with SGR colour sequences
    std::string format(const std::string& fmt);  // display-message -p

    // Polls until the condition holds; false when the deadline passes.
    bool wait_until(const std::function<bool()>& cond,
                    std::chrono::milliseconds timeout = std::chrono::seconds(5));
    bool wait_for_text(const std::string& text,
                       std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Row is 1-based; the row's text starts with prefix (after trailing blanks are cut).
    bool wait_for_row(int row, const std::string& prefix,
                      std::chrono::milliseconds timeout = std::chrono::seconds(5));

private:
    std::string run(std::vector<std::string> args, int* status = nullptr);

    std::string socket_;
    bool started_ = false;
};

// One cell of a styled capture: its character (UTF-8) and its colours as
// terminal colour numbers (0-15, 256-colour indices; -1 the default).
struct StyledCell {
    std::string ch;
    int fg = -1;
    int bg = -1;
    bool bold = false;
};

std::vector<std::vector<StyledCell>> parse_styled(const std::string& capture);

enum class Graphics { none, offscreen };

// A program of the project in its own window: path run in dir, then
// "<name> exit <status>" shown and the window kept open. With offscreen
// graphics the program draws on SDL's offscreen driver.
class ProgramInTmux : public Tmux {
public:
    ProgramInTmux(const std::string& path, const std::string& name, const std::string& dir,
                  Graphics graphics = Graphics::none);

    // Checks that the program started, passes its notice and its About box
    // (which must show about_text) and waits for the box to close. For
    // ASSERT_NO_FATAL_FAILURE.
    void pass_notice_and_about(const std::string& about_text);
};

}  // namespace e2e
