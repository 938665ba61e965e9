# The browser's build, its sources: the platform layer is the page's (the screen in a canvas,
# the page's keys, Web Audio, files kept in the browser, the lines to the board).

# What the native platform layer has that needs nothing of the system's but what the browser's
# C library gives; the page's own files in place of the window, the speaker, the key map, the
# picture writers and the serial line.
set(platform_SOURCES
  clock.cpp console.cpp cp866.cpp files.cpp key_script.cpp options.cpp present.cpp process.cpp
  recorder.cpp run.cpp video.cpp
  web/capture.cpp web/dom_keys.cpp web/serial.cpp web/speaker.cpp web/window.cpp)
# tabloctl and its tools are not part of the page.
set(app_SOURCES "")

# The program's end unwinds it as an exception (with ASYNCIFY only -fexceptions works).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
