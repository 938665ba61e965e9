# The browser's build, its output: the editor as a folder of static files (web/ of the build
# directory): the page and its scripts from web/ of the source tree, the program's script and
# WebAssembly module, and its data files packed beside them.

# The data files are packed at /data of the page's file system; the program has no file of its
# own to find them from, so its data directory is named as it is.
target_compile_definitions(tablo_platform PRIVATE
  TABLO_BUILD_DIR="/nonexistent" TABLO_SOURCE_DATA_DIR="/data" TABLO_DATA_FROM_BIN="/data")

set(TABLO_WEB_OUT ${CMAKE_BINARY_DIR}/web)
add_executable(tablo src/app/tablo_web.cpp)
target_link_libraries(tablo PRIVATE ${below})
set_target_properties(tablo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TABLO_WEB_OUT} SUFFIX ".js")
target_link_options(tablo PRIVATE
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH
  -sEXIT_RUNTIME
  -sFORCE_FILESYSTEM
  -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=FS
  -lidbfs.js
  "--preload-file=${CMAKE_SOURCE_DIR}/data@/data"
  "--exclude-file=*.md")
# A new data file or page changes the output without a change to the code.
file(GLOB_RECURSE TABLO_WEB_DATA CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set_property(TARGET tablo APPEND PROPERTY LINK_DEPENDS ${TABLO_WEB_DATA})

file(GLOB TABLO_WEB_PAGE CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
add_custom_target(web_page ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TABLO_WEB_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TABLO_WEB_PAGE} ${TABLO_WEB_OUT}
  DEPENDS ${TABLO_WEB_PAGE}
  COMMENT "The page around the program")
