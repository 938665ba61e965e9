// The page as the program's display: the 640 x 480 screen drawn through the palette into the
// page's canvas (scaled by whole multiples, crisp), the page's key events turned into DOS
// console bytes, and every wait handed back to the browser until its time or a key comes.
// The page (web/page.js) keeps `Module.page`: the canvas, the keys pressed, the waker.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/state.h"
#include "platform/video.h"
#include "platform/web/dom_keys.h"

namespace {

// clang-format off
EM_JS(int, tablo_page_open, (int scale), {
  const page = Module.page;
  if (!page || !page.canvas) return 0;
  page.canvas.width = 640;
  page.canvas.height = 480;
  page.context = page.canvas.getContext('2d', {alpha: false});
  page.image = page.context.createImageData(640, 480);
  page.setScale(scale);
  return 1;
});

EM_JS(void, tablo_page_close, (), {
  Module.page.context = null;
  Module.page.image = null;
});

EM_JS(void, tablo_page_show, (const std::uint8_t* rgba), {
  const page = Module.page;
  if (!page.context) return;
  page.image.data.set(HEAPU8.subarray(rgba, rgba + 640 * 480 * 4));
  page.context.putImageData(page.image, 0, 0);
  page.frames = (page.frames || 0) + 1;
  page.shownAt = performance.now();
});

// The oldest key pressed: its code and key into the buffers, its modifiers as the answer
// (1 Ctrl, 2 Alt, 4 Shift, 8 AltGr); -1 when none is waiting.
EM_JS(int, tablo_page_take_key, (char* code, int code_size, char* key, int key_size), {
  const k = Module.page.keys.shift();
  if (!k) return -1;
  stringToUTF8(k.code, code, code_size);
  stringToUTF8(k.key, key, key_size);
  return (k.ctrl ? 1 : 0) | (k.alt ? 2 : 0) | (k.shift ? 4 : 0) | (k.altgraph ? 8 : 0);
});

// Gives the browser its turn until `ms` pass (negative: without a bound) or a key is pressed.
EM_ASYNC_JS(void, tablo_page_wait, (int ms), {
  const page = Module.page;
  await new Promise((resolve) => {
    let timer = null;
    const done = () => {
      if (timer !== null) clearTimeout(timer);
      page.wake = null;
      page.waitingForKey = false;
      resolve();
    };
    page.wake = done;
    page.waitingForKey = ms < 0;
    if (page.keys.length > 0) ms = 0;
    if (ms >= 0) timer = setTimeout(done, ms);
  });
});
// clang-format on

struct Page {
  bool open = false;
  std::vector<std::uint32_t> rgba;  // the screen in the canvas's colours
};
Page g;

void take_keys() {
  char code[32];
  char key[32];
  for (;;) {
    const int mods = tablo_page_take_key(code, sizeof code, key, sizeof key);
    if (mods < 0) return;
    const platform::web::DomKey k{
        code, key, (mods & 1) != 0, (mods & 2) != 0, (mods & 4) != 0, (mods & 8) != 0};
    for (char c : platform::web::map_dom_key(k))
      platform::console_push(static_cast<std::uint8_t>(c));
  }
}

}  // namespace

namespace platform::detail {

bool window_open(const Options& options) {
  if (g.open) return true;
  if (tablo_page_open(options.scale) == 0) return false;
  // The browser's C library starts with no umask bits known, and a file made with mode 0 could
  // not be opened again after the page is reloaded: files are made as on a usual desktop.
  ::umask(022);
  g.open = true;
  g.rgba.assign(kWidth * kHeight, 0);
  return true;
}

void window_close() {
  if (!g.open) return;
  tablo_page_close();
  g = Page{};
}

bool window_is_open() { return g.open; }

void window_pump() {
  if (g.open) take_keys();
}

void window_wait(int timeout_ms) {
  if (!g.open) return;
  tablo_page_wait(timeout_ms);
  take_keys();
}

void window_present(bool changed) {
  if (!g.open || !changed) return;
  std::uint32_t colours[256];
  for (int i = 0; i < 256; ++i) {
    const RGB& c = palette.c[i];
    // The canvas's bytes are red, green, blue, alpha in memory.
    colours[i] = 0xFF000000u | std::uint32_t{widen6(c.b)} << 16 | std::uint32_t{widen6(c.g)} << 8 |
                 widen6(c.r);
  }
  for (int i = 0; i < kWidth * kHeight; ++i) g.rgba[i] = colours[screen.pixels[i]];
  tablo_page_show(reinterpret_cast<const std::uint8_t*>(g.rgba.data()));
}

}  // namespace platform::detail
