// The DOS console: the queue of typed bytes, fed by the window's keyboard and the key script.
#include <cstdio>

#include "dos/dos_keys.h"
#include "platform/platform.h"
#include "platform/state.h"

namespace platform {

namespace {

using detail::state;

bool script_left() { return state().next_key < state().script.size(); }

std::int64_t next_due_us() { return std::int64_t{state().script[state().next_key].due_ms} * 1000; }

// One key of the script reaches the console when the program looks and finds nothing waiting.
// A hold at the very end of a script is a key without bytes: once due it is simply used up.
void let_script_key_in() {
  auto& s = state();
  if (!s.console.empty() || !script_left() || next_due_us() > s.clock.now_us()) return;
  const dos::ScriptKey& key = s.script[s.next_key++];
  if (key.close) request_close();
  for (char c : key.bytes) s.console.push_back(static_cast<std::uint8_t>(c));
}

[[noreturn]] void script_used_up() {
  if (const ScriptEndHook hook = state().kept.script_end_hook) exit_program(hook() ? 0 : 1);
  std::fputs("tablo: key script used up\n", stderr);
  exit_program(0);
}

}  // namespace

void console_push(int byte) { state().console.push_back(static_cast<std::uint8_t>(byte)); }

void request_close() {
  state().close_requested = true;
  console_push(0);
  console_push(dos::scan::letter('x'));
}

bool take_close_request() {
  const bool requested = state().close_requested;
  state().close_requested = false;
  return requested;
}

bool console_waiting() {
  detail::window_pump();
  return !state().console.empty();
}

bool console_look() {
  detail::window_pump();
  let_script_key_in();
  return !state().console.empty();
}

void console_wait() {
  auto& s = state();
  while (!console_look()) {
    present();
    const bool window = detail::window_is_open();
    if (script_left()) {
      const std::int64_t due = next_due_us();
      if (window) {
        // Round up: waking early would only mean one more look.
        const std::int64_t left = due - s.clock.now_us();
        if (left > 0) detail::window_wait(static_cast<int>((left + 999) / 1000));
      } else {
        s.clock.wait_until(due);
      }
      continue;
    }
    if (!window) script_used_up();
    // In a window the operator takes over from a used-up script; the hook is called once, at
    // the first wait without script keys.
    if (!s.script_end_called && s.kept.script_end_hook != nullptr) {
      s.script_end_called = true;
      s.kept.script_end_hook();
    }
    detail::window_wait(-1);
  }
}

ScriptEndHook set_script_end_hook(ScriptEndHook hook) {
  const ScriptEndHook before = state().kept.script_end_hook;
  state().kept.script_end_hook = hook;
  return before;
}

int console_read() {
  console_wait();
  auto& s = state();
  const int byte = s.console.front();
  s.console.pop_front();
  return byte;
}

}  // namespace platform
