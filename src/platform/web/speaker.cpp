// The PC speaker's beep through the page's Web Audio: a 1 kHz square wave of 80 ms and 20 ms of
// silence, queued on the audio clock so the program never waits for it. Browsers let a page
// sound only after the operator's first key or click; until then the beep is silent. It is
// always counted.
#include <emscripten.h>

#include "platform/platform.h"
#include "platform/state.h"

namespace {

// clang-format off
EM_JS(void, tablo_page_beep, (), {
  const audio = Module.page && Module.page.audio;
  if (!audio) return;
  const now = audio.currentTime;
  const start = Math.max(now, Module.page.beepFree || 0);
  // Beeps asked for faster than they sound are not piled up beyond half a second.
  if (start - now > 0.5) return;
  const tone = audio.createOscillator();
  tone.type = 'square';
  tone.frequency.value = 1000;
  const level = audio.createGain();
  level.gain.value = 0.1;  // a click, not a blast
  tone.connect(level).connect(audio.destination);
  tone.start(start);
  tone.stop(start + 0.08);
  Module.page.beepFree = start + 0.1;
});
// clang-format on

}  // namespace

namespace platform {

void speaker_beep() {
  ++detail::state().beeps;
  tablo_page_beep();
}

int beep_count() { return detail::state().beeps; }

}  // namespace platform
