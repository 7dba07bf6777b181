# The web page: the editor built with Emscripten onto the browser's host, into one static
# folder (build/web/page) that any web server can serve: index.html, morvane.js,
# morvane.wasm and morvane.data (the help file and the bitmap faces, with their licence), and
# GNU Unifont's face (unifont.otf, with its licence), which the page fetches only when text
# needs a character the bitmap faces lack.
morvane_library(host_web DIRS win/host/web)
target_link_libraries(host_web PUBLIC win_user)

set(page_dir ${CMAKE_BINARY_DIR}/page)
set(web_dir ${PROJECT_SOURCE_DIR}/win/host/web)
add_executable(morvane app/winmain.cpp app/version.cpp)
target_link_libraries(morvane PRIVATE morvane_program host_web)
set_target_properties(morvane PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${page_dir} SUFFIX ".js")

# What the page carries beside the program, at the paths the program looks for them.
set(wine_fonts /usr/share/wine/fonts)
set(page_files
  ${PROJECT_SOURCE_DIR}/resources/morvanik.hlp@/app/morvanik.hlp)
foreach(face sserife vgasys vgafix coure smalle)
  if(NOT EXISTS ${wine_fonts}/${face}.fon)
    message(FATAL_ERROR "${wine_fonts}/${face}.fon is missing: the page bundles the faces of Debian's fonts-wine")
  endif()
  list(APPEND page_files ${wine_fonts}/${face}.fon@${wine_fonts}/${face}.fon)
endforeach()
set(unifont /usr/share/fonts/opentype/unifont/unifont.otf)
if(NOT EXISTS ${unifont})
  message(FATAL_ERROR "${unifont} is missing: the page carries the face of Debian's fonts-unifont")
endif()
set(preload)
set(page_depends ${web_dir}/page/host.js)
foreach(entry ${page_files})
  list(APPEND preload "SHELL:--preload-file \"${entry}\"")
  string(REGEX REPLACE "@.*" "" source ${entry})
  list(APPEND page_depends ${source})
endforeach()
set_property(TARGET morvane APPEND PROPERTY LINK_DEPENDS ${page_depends})

target_link_options(morvane PRIVATE
  -O2
  # Windows takes a name pointer below 64 KiB for a resource number (MAKEINTRESOURCE):
  # nothing of the program's may lie there.
  "SHELL:-s GLOBAL_BASE=65536"
  "SHELL:-s ASYNCIFY=1"
  "SHELL:-s ASYNCIFY_STACK_SIZE=262144"
  "SHELL:-s ASYNCIFY_IMPORTS=['WebWaitForInput']"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s INITIAL_MEMORY=33554432"
  "SHELL:-s EXPORTED_FUNCTIONS=['_main','_malloc','_free','_WebSetDesktop']"
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s EXIT_RUNTIME=0"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','IDBFS']"
  -lidbfs.js
  "SHELL:--pre-js \"${web_dir}/page/host.js\""
  ${preload})
target_compile_options(host_web PRIVATE -O2)

# The page itself and the faces' licence beside the program.
add_custom_command(TARGET morvane POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${web_dir}/page/index.html ${page_dir}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/fonts-wine/copyright ${page_dir}/fonts-licence.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${unifont} ${page_dir}/unifont.otf
  COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/fonts-unifont/copyright ${page_dir}/unifont-licence.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${page_dir}/LICENSE.txt)
