#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <memory>
#include <vector>

#include "console/console.hpp"
#include "presenter.hpp"
#include "sdl_keys.hpp"

namespace gfx {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int base_height = 480;       // pixels; the window height is a multiple of half of it
constexpr double screen_share = 0.85;  // of the display's usable height
constexpr int default_refresh = 60;    // Hz, when the display does not say

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

// SDL's video subsystem for the life of the object.
class VideoSubsystem {
public:
    VideoSubsystem() : ok_(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
    ~VideoSubsystem()
    {
        if (ok_)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_;
};

// A window showing the visual page at 4:3, nearest-neighbour scaled.
// Flips are presented in step with the display's refresh; drawing on the
// shown page is presented without waiting, at most once a refresh.
class SdlPresenter : public Presenter {
public:
    bool open(const Framebuffer& fb) override;
    void flip(const Framebuffer& fb) override { present(fb, true); }
    void drawn(const Framebuffer& fb) override
    {
        pending_ = true;
        if (due())
            present(fb, false);
    }
    bool takes_input() const override { return true; }
    void poll(const Framebuffer& fb) override;

private:
    bool open_window();
    bool due() const { return Clock::now() - last_present_ >= refresh_; }
    void present(const Framebuffer& fb, bool wait_for_refresh);
    SDL_Rect picture_rect() const;

    // Destroyed in reverse: texture, renderer, window, then the subsystem.
    std::unique_ptr<VideoSubsystem> video_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
    std::vector<uint32_t> argb_;
    std::deque<con::KeyEvent> keys_;  // read from SDL, not yet given to the console
    int tex_w_ = 0;
    int tex_h_ = 0;
    bool vsync_ = true;
    bool pending_ = false;
    Clock::duration refresh_ = std::chrono::milliseconds(1000) / default_refresh;
    Clock::time_point last_present_{};
};

bool SdlPresenter::open_window()
{
    // The console's handlers restore the terminal on SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const bool requested = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (!display_possible(requested, std::getenv("DISPLAY") != nullptr, std::getenv("WAYLAND_DISPLAY") != nullptr))
        return false;
    video_ = std::make_unique<VideoSubsystem>();
    if (!video_->ok())
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || !shows_window(driver, requested))
        return false;

    int height = base_height;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        height = std::max(base_height, static_cast<int>(usable.h * screen_share) / (base_height / 2) * (base_height / 2));
    // The program's name, as it was started.
    window_.reset(SDL_CreateWindow(program_invocation_short_name, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, height * 4 / 3, height,
                                   SDL_WINDOW_RESIZABLE));
    if (!window_)
        return false;
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!renderer_)
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_)
        return false;
    SDL_DisplayMode dm;
    if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_.get())), &dm) == 0 &&
        dm.refresh_rate > 0)
        refresh_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / dm.refresh_rate));
    return true;
}

bool SdlPresenter::open(const Framebuffer& fb)
{
    if (!window_ && !open_window())
        return false;
    if (!texture_ || tex_w_ != fb.width() || tex_h_ != fb.height()) {
        texture_.reset();
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         fb.width(), fb.height()));
        if (!texture_)
            return false;
        tex_w_ = fb.width();
        tex_h_ = fb.height();
        argb_.assign(static_cast<std::size_t>(tex_w_) * tex_h_, 0);
    }
    present(fb, false);
    return true;
}

SDL_Rect SdlPresenter::picture_rect() const
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    int pw = w, ph = w * 3 / 4;
    if (ph > h) {
        ph = h;
        pw = h * 4 / 3;
    }
    return {(w - pw) / 2, (h - ph) / 2, pw, ph};
}

void SdlPresenter::present(const Framebuffer& fb, bool wait_for_refresh)
{
    if (wait_for_refresh != vsync_) {
        SDL_RenderSetVSync(renderer_.get(), wait_for_refresh ? 1 : 0);
        vsync_ = wait_for_refresh;
    }
    const auto colors = fb.shown_colors();
    uint32_t argb[16];
    for (int i = 0; i < 16; ++i)
        argb[i] = 0xff000000u | colors[i];
    const uint8_t* px = fb.page(fb.visual());
    for (std::size_t i = 0; i < argb_.size(); ++i)
        argb_[i] = argb[px[i] & 15];
    SDL_UpdateTexture(texture_.get(), nullptr, argb_.data(), tex_w_ * static_cast<int>(sizeof(uint32_t)));
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    SDL_Rect dst = picture_rect();
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &dst);
    SDL_RenderPresent(renderer_.get());
    pending_ = false;
    last_present_ = Clock::now();
}

void SdlPresenter::poll(const Framebuffer& fb)
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            // Closing the window answers like Esc; the program decides.
            keys_.push_back({27, con::scan::esc});
            note_close();
            break;
        case SDL_KEYDOWN:
            if (auto k = pc_key(e.key.keysym.sym, e.key.keysym.mod))
                keys_.push_back(*k);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                pending_ = true;
            break;
        default: break;
        }
    }
    // One key a call: the console asks again once it has taken it, and a
    // key it reads ahead to test for one goes to the back of its queue.
    if (!keys_.empty()) {
        con::push_key(keys_.front().ch, keys_.front().scan);
        keys_.pop_front();
    }
    if (pending_ && due())
        present(fb, false);
}

}  // namespace

std::unique_ptr<Presenter> make_sdl_presenter() { return std::make_unique<SdlPresenter>(); }

}  // namespace gfx
