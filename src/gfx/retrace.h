#pragma once
// Layer gfx/: the graphics kit the program draws with, over the video memory.
// What the kit calls to wait for a vertical retrace (palioauto, sdelay). By default it is
// platform::wait_retrace(); tests put their own function here to watch the fade step by step
// without a platform.
namespace gfx {

using RetraceFn = void (*)();
// Makes `fn` the retrace wait (nullptr: the platform's again) and returns the one before.
RetraceFn set_retrace_fn(RetraceFn fn);
// Waits for one retrace through the function in force.
void wait_retrace();

}  // namespace gfx
