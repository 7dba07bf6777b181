# zlib, libpng, libdeflate and FreeType for the web, compiled from Debian's source packages that
# scripts/web.sh unpacks (apt-get source) into MORVANE_WEB_SOURCES. Only what the program
# uses is built: inflate and deflate, PNG reading and writing, libdeflate's raw inflate and
# CRC-32 (the small PNG reader's), and FreeType's base with the
# Windows bitmap font driver (the page bundles those faces) and what GNU Unifont's OpenType
# file needs (SFNT, CFF and its PostScript helpers, the monochrome rasteriser): the page
# fetches that face when text first needs it.
enable_language(C)
set(MORVANE_WEB_SOURCES "" CACHE PATH "The unpacked Debian sources of zlib, libpng1.6, libdeflate and freetype")

function(web_source_folder out pattern)
  file(GLOB found LIST_DIRECTORIES true "${MORVANE_WEB_SOURCES}/${pattern}")
  list(FILTER found EXCLUDE REGEX "[.](dsc|tar[.].*|asc)$")
  if(NOT found)
    message(FATAL_ERROR "No ${pattern} in MORVANE_WEB_SOURCES (${MORVANE_WEB_SOURCES}): scripts/web.sh unpacks it there")
  endif()
  list(GET found 0 folder)
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

web_source_folder(zlib_dir "zlib-*")
web_source_folder(png_dir "libpng1.6-*")
web_source_folder(ft_dir "freetype-*")
web_source_folder(deflate_dir "libdeflate-*")

# Their own code, their own warnings: ours are errors, theirs are not our business.
set(web_library_options -w -O2)

add_library(web_zlib STATIC
  ${zlib_dir}/adler32.c ${zlib_dir}/crc32.c ${zlib_dir}/deflate.c ${zlib_dir}/inflate.c
  ${zlib_dir}/inffast.c ${zlib_dir}/inftrees.c ${zlib_dir}/trees.c ${zlib_dir}/zutil.c)
target_include_directories(web_zlib SYSTEM PUBLIC ${zlib_dir})
target_compile_options(web_zlib PRIVATE ${web_library_options})

# libpng's configuration header, from the one its sources ship ready-made.
set(png_config_dir ${CMAKE_BINARY_DIR}/web-libpng)
configure_file(${png_dir}/scripts/pnglibconf.h.prebuilt ${png_config_dir}/pnglibconf.h COPYONLY)
add_library(web_png STATIC
  ${png_dir}/png.c ${png_dir}/pngerror.c ${png_dir}/pngget.c ${png_dir}/pngmem.c
  ${png_dir}/pngread.c ${png_dir}/pngrio.c ${png_dir}/pngrtran.c ${png_dir}/pngrutil.c
  ${png_dir}/pngset.c ${png_dir}/pngtrans.c ${png_dir}/pngwio.c ${png_dir}/pngwrite.c
  ${png_dir}/pngwtran.c ${png_dir}/pngwutil.c)
target_include_directories(web_png SYSTEM PUBLIC ${png_dir} ${png_config_dir})
target_compile_options(web_png PRIVATE ${web_library_options})
target_link_libraries(web_png PUBLIC web_zlib)

add_library(web_deflate STATIC
  ${deflate_dir}/lib/deflate_decompress.c ${deflate_dir}/lib/deflate_compress.c ${deflate_dir}/lib/crc32.c
  ${deflate_dir}/lib/adler32.c ${deflate_dir}/lib/zlib_decompress.c ${deflate_dir}/lib/zlib_compress.c
  ${deflate_dir}/lib/utils.c)
target_include_directories(web_deflate SYSTEM PUBLIC ${deflate_dir})
target_compile_options(web_deflate PRIVATE ${web_library_options})

# FreeType's module list, in the order of its own.
set(ft_config_dir ${CMAKE_BINARY_DIR}/web-freetype)
file(WRITE ${ft_config_dir}/web_ftmodule.h
  "FT_USE_MODULE( FT_Driver_ClassRec, cff_driver_class )\n"
  "FT_USE_MODULE( FT_Driver_ClassRec, winfnt_driver_class )\n"
  "FT_USE_MODULE( FT_Module_Class, psaux_module_class )\n"
  "FT_USE_MODULE( FT_Module_Class, pshinter_module_class )\n"
  "FT_USE_MODULE( FT_Module_Class, sfnt_module_class )\n"
  "FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )\n")
# FreeType's own options, less what the page's faces never use (compressed WOFF, Mac and SVG
# faces, colour layers, variations, glyph names), which would only make the start heavier.
file(WRITE ${ft_config_dir}/web_ftoption.h
  "#include <freetype/config/ftoption.h>\n"
  "#undef FT_CONFIG_OPTION_USE_ZLIB\n#undef FT_CONFIG_OPTION_ADOBE_GLYPH_LIST\n#undef FT_CONFIG_OPTION_MAC_FONTS\n"
  "#undef FT_CONFIG_OPTION_INCREMENTAL\n#undef FT_CONFIG_OPTION_SVG\n#undef TT_CONFIG_OPTION_COLOR_LAYERS\n"
  "#undef TT_CONFIG_OPTION_GX_VAR_SUPPORT\n#undef TT_CONFIG_OPTION_BDF\n"
  "#undef TT_CONFIG_OPTION_SFNT_NAMES\n#define T1_CONFIG_OPTION_NO_AFM\n")
add_library(web_freetype STATIC
  ${ft_dir}/src/base/ftbase.c ${ft_dir}/src/base/ftinit.c ${ft_dir}/src/base/ftsystem.c
  ${ft_dir}/src/base/ftdebug.c ${ft_dir}/src/base/ftbitmap.c ${ft_dir}/src/base/ftwinfnt.c
  ${ft_dir}/src/winfonts/winfnt.c ${ft_dir}/src/sfnt/sfnt.c ${ft_dir}/src/cff/cff.c
  ${ft_dir}/src/psaux/psaux.c ${ft_dir}/src/pshinter/pshinter.c
  ${ft_dir}/src/raster/raster.c)
target_include_directories(web_freetype SYSTEM PUBLIC ${ft_dir}/include)
target_include_directories(web_freetype PRIVATE ${ft_config_dir})
target_compile_definitions(web_freetype PRIVATE FT2_BUILD_LIBRARY "FT_CONFIG_MODULES_H=<web_ftmodule.h>"
  "FT_CONFIG_OPTIONS_H=<web_ftoption.h>")
# Built for size: its part of the page's start is its code, and it renders a glyph once.
target_compile_options(web_freetype PRIVATE ${web_library_options} -Os)

# Under the names the layers link against; fontconfig is not built: the page's faces lie at
# their known paths.
foreach(pair PNG:web_png DEFLATE:web_deflate FREETYPE:web_freetype FONTCONFIG:)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 name)
  add_library(PkgConfig::${name} INTERFACE IMPORTED)
  list(LENGTH pair parts)
  if(parts GREATER 1)
    list(GET pair 1 target)
    target_link_libraries(PkgConfig::${name} INTERFACE ${target})
  endif()
endforeach()
