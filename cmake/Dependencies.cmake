# Every outside library comes from the system (Debian packages, see scripts/setup-deps.sh).
find_package(Threads REQUIRED)
find_package(FlatBuffers REQUIRED CONFIG)
find_package(msgpack REQUIRED CONFIG)  # target msgpackc-cxx (header-only)
find_package(Boost 1.74 REQUIRED COMPONENTS date_time)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(CURL REQUIRED)
# The engine stand-in's CPU renderer: Cairo (over pixman) draws, libwebp decodes, FreeType shapes glyphs.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GLIMMER_RASTER REQUIRED IMPORTED_TARGET cairo libwebp freetype2)
# The fonts the renderer draws labels with: Japanese and Chinese (Debian package fonts-droid-fallback),
# then Latin for what that one lacks (fonts-dejavu-core).
set(GLIMMER_FONT_FILE "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf" CACHE FILEPATH
    "Font file the engine stand-in draws text with")
set(GLIMMER_LATIN_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH
    "Font file for the Latin letters the first font lacks")
# The JDK that javac belongs to; its libjvm is embedded by the host and the JNI tests.
if(NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  find_program(GLIMMER_JAVAC javac REQUIRED)
  file(REAL_PATH ${GLIMMER_JAVAC} javac_real)
  get_filename_component(javac_bin ${javac_real} DIRECTORY)
  get_filename_component(JAVA_HOME ${javac_bin} DIRECTORY)
endif()
find_package(JNI REQUIRED COMPONENTS JVM)
find_package(Java REQUIRED COMPONENTS Development)
find_path(PICOJSON_INCLUDE_DIR picojson.h REQUIRED)

add_library(glimmer_picojson INTERFACE)
target_include_directories(glimmer_picojson SYSTEM INTERFACE ${PICOJSON_INCLUDE_DIR})
# picojson: 64-bit integers kept exact.
target_compile_definitions(glimmer_picojson INTERFACE PICOJSON_USE_INT64)

if(GLIMMER_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
# The loopback servers: the backup service stand-in (which the host runs too) and the tests' own.
# Debian builds cpp-httplib as a shared library; its pkg-config flags select the matching declarations.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(glimmer_httplib INTERFACE)
target_link_libraries(glimmer_httplib INTERFACE PkgConfig::HTTPLIB OpenSSL::SSL Threads::Threads)
if(GLIMMER_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
