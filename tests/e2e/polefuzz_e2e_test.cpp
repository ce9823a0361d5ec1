#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/tmux_driver.hpp"
#include "support/scratch_dir.hpp"

namespace {

struct log_row {
    int iteration;
    float x, theta, force;
};

std::vector<log_row> read_log(const std::string& text)
{
    std::vector<log_row> rows;
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        log_row r{};
        if (std::sscanf(line.c_str(), "%d %f %f %f", &r.iteration, &r.x, &r.theta, &r.force) == 4)
            rows.push_back(r);
    }
    return rows;
}

}  // namespace

// The real program in a terminal, its graphics on SDL's offscreen driver:
// notice, About, a fuzzy run logged to BROOM.DAT and stopped with Esc, Quit.
TEST(PolefuzzInTmux, BalancesTheBroomUntilEscAndQuits)
{
    test_support::ScratchDir dir;
    e2e::ProgramInTmux tmux(LMW_POLEFUZZ, "polefuzz", dir.path().string(), e2e::Graphics::offscreen);
    ASSERT_NO_FATAL_FAILURE(tmux.pass_notice_and_about("Fuzzy Logic Broom Balancer"));
    const std::string menu = tmux.lines().at(0);
    EXPECT_NE(menu.find("Special"), std::string::npos) << menu;
    EXPECT_EQ(menu.find("Train"), std::string::npos) << menu;

    tmux.keys({"C-F4"});
    ASSERT_TRUE(tmux.wait_for_row(7, "Press any key to start (esc to cancel):")) << tmux.screen();
    tmux.keys({"x"});
    ASSERT_TRUE(tmux.wait_for_text("Welcome to Fuzzy Logic Broom Balancer !")) << tmux.screen();
    tmux.keys({"f"});
    ASSERT_TRUE(tmux.wait_for_text("Enter new starting iteration:")) << tmux.screen();
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for_text("Enter new frequency:")) << tmux.screen();
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for_text("Enter new max output points:")) << tmux.screen();
    tmux.keys({"Enter"});

    // The log reaches the disk in blocks: the first one holds about a
    // hundred rows, every fifth step, so a few hundred steps have run.
    const std::filesystem::path log_path = dir.file("BROOM.DAT");
    ASSERT_TRUE(tmux.wait_until(
        [&] {
            std::error_code ec;
            return std::filesystem::file_size(log_path, ec) > 0 && !ec;
        },
        std::chrono::seconds(60)))
        << tmux.screen();
    tmux.keys({"Escape"});
    // Apart, or the terminal reads the pair as Alt-N.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    tmux.keys({"n"});

    ASSERT_TRUE(tmux.wait_until([&] { return tmux.lines().at(0).find("Special") != std::string::npos; }))
        << tmux.screen();
    EXPECT_EQ(tmux.screen().find("ABOUT"), std::string::npos) << "About is for the first start only";
    tmux.keys({"M-q"});
    ASSERT_TRUE(tmux.wait_for_text("polefuzz exit")) << tmux.screen();
    EXPECT_NE(tmux.screen().find("polefuzz exit 0"), std::string::npos) << tmux.screen();

    const std::vector<log_row> rows = read_log(dir.read("BROOM.DAT"));
    ASSERT_GE(rows.size(), 60u);
    for (const log_row& r : rows) {
        EXPECT_LT(std::fabs(r.x), 2.4f) << "iteration " << r.iteration;
        EXPECT_LT(std::fabs(r.theta), 1.57f) << "iteration " << r.iteration;
        // The full system force or none.
        EXPECT_TRUE(r.force == 0.0f || std::fabs(r.force) == 3.0f) << "iteration " << r.iteration;
    }
}
