// The PC speaker's beep: a short square-wave tone through the sound device, queued so that the
// program never waits for it. Without a sound device the beep is silent; it is always counted.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "platform/state.h"

namespace platform {

namespace {

constexpr int kRate = 44100;
constexpr int kToneHz = 1000;
constexpr int kToneMs = 80;
constexpr int kSilenceMs = 20;
constexpr std::int16_t kLevel = 4000;  // well below full scale: a click, not a blast
// Beeps asked for faster than they sound are not piled up beyond this much sound.
constexpr Uint32 kMaxQueuedBytes = kRate * sizeof(std::int16_t) / 2;

SDL_AudioDeviceID g_device = 0;
std::vector<std::int16_t> g_beep;

void alsa_says_nothing(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card the ALSA library prints its complaints on the error stream while SDL
// looks for a device. The beep is then silent, which is all the operator needs to know.
void quiet_alsa() {
  void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
  if (!lib) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  auto set_handler = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler"));
  if (set_handler) set_handler(&alsa_says_nothing);
}

}  // namespace

namespace detail {

void audio_open() {
  if (g_device != 0) return;
  quiet_alsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  g_device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (g_device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  g_beep.assign(kRate * (kToneMs + kSilenceMs) / 1000, 0);
  const int tone = kRate * kToneMs / 1000;
  for (int i = 0; i < tone; ++i)
    g_beep[i] = (i * 2 * kToneHz / kRate) % 2 == 0 ? kLevel : static_cast<std::int16_t>(-kLevel);
  SDL_PauseAudioDevice(g_device, 0);
}

void audio_close() {
  if (g_device == 0) return;
  SDL_CloseAudioDevice(g_device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_device = 0;
}

void audio_beep() {
  if (g_device == 0 || SDL_GetQueuedAudioSize(g_device) > kMaxQueuedBytes) return;
  SDL_QueueAudio(g_device, g_beep.data(),
                 static_cast<Uint32>(g_beep.size() * sizeof(std::int16_t)));
}

}  // namespace detail

void speaker_beep() {
  ++detail::state().beeps;
  detail::audio_beep();
}

int beep_count() { return detail::state().beeps; }

}  // namespace platform
