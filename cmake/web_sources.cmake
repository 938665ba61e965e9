# The browser's build, its sources: the platform layer is the page's (the screen in a canvas,
# the page's keys, Web Audio, files kept in the browser, the lines to the board).

# What the native platform layer has that needs nothing of the system's but what the browser's
# C library gives; the page's own files in place of the window, the speaker, the key map and
# the serial line. The terminal prompt and the board tool's ports are tabloctl's.
set(platform_SOURCES
  clock.cpp console.cpp files.cpp present.cpp process.cpp run.cpp video.cpp
  web/dom_keys.cpp web/line_name.cpp web/serial.cpp web/speaker.cpp web/window.cpp)
# The page keeps no screenshot or recording (it has neither option, and no PNG or GIF library):
# the capture layer is left out, and with it the one reset of all the program's state, which
# only runs that start the editor more than once need.
set(capture_SOURCES "")
set(shell_SOURCES program.cpp screen.cpp)
# Of the programs, tablo's command line; its main is the page's (src/app/tablo_web.cpp), and
# tabloctl and its tools are not part of the page.
set(app_SOURCES command_line.cpp options.cpp)

# The program's end unwinds it as an exception (with ASYNCIFY only -fexceptions works).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
