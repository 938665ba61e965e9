// The window back-end: the 640 x 480 screen (or the part of it a tool shows) scaled by whole
// multiples, the keyboard turned into DOS console bytes, the close button taken as Alt-X.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "dos/dos_keys.h"
#include "platform/keymap.h"
#include "platform/state.h"
#include "platform/video.h"

#if defined(__SANITIZE_ADDRESS__)
#define TABLO_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TABLO_SANITIZED 1
#endif
#endif

#ifdef TABLO_SANITIZED
// The system's D-Bus library keeps a buffer for the life of the process that the leak checker
// cannot see from anywhere.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

namespace platform::detail {

namespace {

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  bool needs_redraw = false;
  bool texture_stale = false;  // holds no picture of the screen yet
  bool drop_text = false;      // the key just pressed was a Ctrl or Alt combination
  Options::View view;          // the part of the screen shown
  ViewPainter painter = nullptr;
  int scale = 1;  // of the picture a painter draws
  std::vector<std::uint8_t> part, painted;
};
Window g;

void destroy() {
  if (g.texture != nullptr) SDL_DestroyTexture(g.texture);
  if (g.renderer != nullptr) SDL_DestroyRenderer(g.renderer);
  if (g.window != nullptr) SDL_DestroyWindow(g.window);
  g = Window{};
}

// Without a display SDL settles for a driver that draws nowhere; a window there is no window,
// unless SDL_VIDEODRIVER asked for it by name.
bool shows_anything() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  const std::string_view name(driver);
  if (name != "offscreen" && name != "dummy" && name != "evdev") return true;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked != nullptr && std::string_view(asked).find(name) != std::string_view::npos;
}

// The scale asked for, or the largest whole multiple of what is shown that fits the desktop when
// none was asked for or the one asked for does not fit.
int window_scale(int asked, const Options::View& view) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return std::max(asked, 1);
  const int fits = std::max(1, std::min(usable.w / view.w, usable.h / view.h));
  if (asked <= 0) return fits;
  if (asked <= fits) return asked;
  std::fprintf(stderr,
               "tablo: --scale=%d does not fit the desktop (%d x %d); the window is %d times "
               "%d x %d\n",
               asked, usable.w, usable.h, fits, view.w, view.h);
  return fits;
}

void push(const std::string& bytes) {
  for (char c : bytes) console_push(static_cast<std::uint8_t>(c));
}

void handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: request_close(); break;
    case SDL_KEYDOWN: {
      const KeyDown key = map_key_down(e.key.keysym.sym, e.key.keysym.scancode, e.key.keysym.mod);
      g.drop_text = key.with_ctrl_or_alt;
      push(key.bytes);
      break;
    }
    case SDL_TEXTINPUT:
      if (!g.drop_text) push(map_text_input(e.text.text));
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED: g.needs_redraw = true; break;
        default: break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET: g.needs_redraw = true; break;
    default: break;
  }
}

}  // namespace

bool window_open(const Options& options) {
  if (g.window != nullptr) return true;
  // The program ignores Ctrl-C itself; SDL must not turn it into a close request.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // Presenting never waits for the display's refresh.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
#ifdef TABLO_SANITIZED
  // The leak checker cannot walk the thread-local storage of the OpenGL drivers, and it crashes
  // stopping the threads their software rasteriser leaves running. Under it the window draws
  // without loading any GL driver: a software renderer on a plain window surface (SDL would
  // otherwise back the surface with a GL texture).
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#endif
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    // With neither an X nor a Wayland display only the console's own display is left to try
    // (and the Wayland library would complain about the missing one).
    if (SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr)
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "KMSDRM");
    const bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!up) return false;
    if (!shows_anything()) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return false;
    }
  }
  // Only a part that lies on the screen can be shown.
  Options::View view = options.view;
  view.x = std::clamp(view.x, 0, kWidth - 1);
  view.y = std::clamp(view.y, 0, kHeight - 1);
  view.w = std::clamp(view.w, 1, kWidth - view.x);
  view.h = std::clamp(view.h, 1, kHeight - view.y);
  const int scale = window_scale(options.scale, view);
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  g.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              view.w * scale, view.h * scale, flags);
  g.view = view;
  g.painter = options.painter;
  g.scale = scale;
  // A painter draws the picture at the window's scale; the screen's own pixels are scaled by
  // the renderer.
  const int shown_w = g.painter != nullptr ? view.w * scale : view.w;
  const int shown_h = g.painter != nullptr ? view.h * scale : view.h;
  if (g.window != nullptr) {
    g.renderer = SDL_CreateRenderer(g.window, -1, 0);
    if (g.renderer == nullptr) g.renderer = SDL_CreateRenderer(g.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (g.renderer != nullptr) {
    // Whole multiples only, the rest of a larger window black.
    SDL_RenderSetLogicalSize(g.renderer, shown_w, shown_h);
    SDL_RenderSetIntegerScale(g.renderer, SDL_TRUE);
    g.texture = SDL_CreateTexture(g.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  shown_w, shown_h);
  }
  if (g.texture == nullptr) {
    destroy();
    return false;
  }
  SDL_StartTextInput();
  g.needs_redraw = true;
  g.texture_stale = true;
  audio_open();
  return true;
}

void window_close() {
  if (g.window == nullptr) return;
  audio_close();
  destroy();
  // The video subsystem stays up until the process ends: shutting it down leaves behind what
  // its helper libraries allocated, and a later window reuses it.
}

bool window_is_open() { return g.window != nullptr; }

void window_pump() {
  if (g.window == nullptr) return;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) handle(e);
}

void window_wait(int timeout_ms) {
  if (g.window == nullptr) return;
  SDL_Event e;
  const int got = timeout_ms < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeout_ms);
  if (got == 0) return;
  handle(e);
  window_pump();
  // A window uncovered during a long wait is drawn again at once, with what was shown last.
  if (g.needs_redraw) window_present(false);
}

namespace {

// What the window shows: the part of the screen, or the painter's picture of it.
struct Picture {
  const std::uint8_t* pixels = nullptr;  // nothing when the painter drew no picture
  int w = 0, h = 0, stride = 0;
  const PaletteData* colours = nullptr;
};

Picture picture_to_show(PaletteData& painted_colours) {
  if (g.painter == nullptr)
    return {screen.pixels + g.view.y * kWidth + g.view.x, g.view.w, g.view.h, kWidth, &palette};
  g.part.resize(static_cast<std::size_t>(g.view.w) * g.view.h);
  for (int y = 0; y < g.view.h; ++y)
    std::memcpy(g.part.data() + static_cast<std::size_t>(y) * g.view.w,
                screen.pixels + (g.view.y + y) * kWidth + g.view.x, g.view.w);
  g.painter(g.part.data(), g.view.w, g.view.h, g.scale, palette, g.painted, painted_colours);
  const int w = g.view.w * g.scale, h = g.view.h * g.scale;
  const bool whole = g.painted.size() == static_cast<std::size_t>(w) * h;
  return {whole ? g.painted.data() : nullptr, w, h, w, &painted_colours};
}

}  // namespace

void window_present(bool changed) {
  if (g.window == nullptr || (!changed && !g.needs_redraw)) return;
  if (changed || g.texture_stale) {
    g.texture_stale = false;
    PaletteData painted_colours;
    const Picture shown = picture_to_show(painted_colours);
    std::uint32_t colours[256];
    for (int i = 0; i < 256; ++i) {
      const RGB& c = shown.colours->c[i];
      colours[i] = 0xFF000000u | std::uint32_t{widen6(c.r)} << 16 |
                   std::uint32_t{widen6(c.g)} << 8 | widen6(c.b);
    }
    void* out = nullptr;
    int pitch = 0;
    if (shown.pixels != nullptr && SDL_LockTexture(g.texture, nullptr, &out, &pitch) == 0) {
      for (int y = 0; y < shown.h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out) +
                                                     static_cast<std::ptrdiff_t>(y) * pitch);
        const std::uint8_t* in = shown.pixels + static_cast<std::ptrdiff_t>(y) * shown.stride;
        for (int x = 0; x < shown.w; ++x) row[x] = colours[in[x]];
      }
      SDL_UnlockTexture(g.texture);
    }
  }
  SDL_SetRenderDrawColor(g.renderer, 0, 0, 0, 255);
  SDL_RenderClear(g.renderer);
  SDL_RenderCopy(g.renderer, g.texture, nullptr, nullptr);
  SDL_RenderPresent(g.renderer);
  g.needs_redraw = false;
}

}  // namespace platform::detail
