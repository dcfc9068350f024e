# libunibreak 6.1, the line-breaking library of the labels, built from its sources for
# every target (Linux, the fuzz build, the web page), so that text breaks alike on each.
# scripts/unibreak-src.sh fetches the release's tarball from Debian's archive and checks
# its sha256; ESCAPE_UNIBREAK_SOURCE names an unpacked tree instead (an offline build).
set(ESCAPE_UNIBREAK_SOURCE "" CACHE PATH "an unpacked libunibreak 6.1 (default: fetched into build/deps)")
if(ESCAPE_UNIBREAK_SOURCE)
  set(unibreak_dir "${ESCAPE_UNIBREAK_SOURCE}")
else()
  set(unibreak_dir "${PROJECT_SOURCE_DIR}/build/deps/libunibreak-6.1")
  execute_process(COMMAND bash "${PROJECT_SOURCE_DIR}/scripts/unibreak-src.sh" "${unibreak_dir}"
                  RESULT_VARIABLE unibreak_result)
  if(NOT unibreak_result EQUAL 0)
    message(FATAL_ERROR "libunibreak's sources could not be fetched (scripts/unibreak-src.sh); "
                        "set ESCAPE_UNIBREAK_SOURCE to an unpacked libunibreak 6.1")
  endif()
endif()
file(STRINGS "${unibreak_dir}/src/unibreakbase.h" unibreak_version REGEX "define UNIBREAK_VERSION")
if(NOT unibreak_version MATCHES "0x0601")
  message(FATAL_ERROR "${unibreak_dir} is not libunibreak 6.1 (${unibreak_version})")
endif()
# Unicode's test data for the algorithm (LineBreakTest.txt) comes with the sources, of
# the Unicode version of the library's tables; the tests run it through the engine.
set(ESCAPE_UNIBREAK_SRC "${unibreak_dir}/src" CACHE INTERNAL "")

# Only the line breaker and what it uses; its asserts stay on where the build keeps
# them (the test and fuzz builds), so that an input reaching one fails there loudly.
set(unibreak_sources linebreak linebreakdata linebreakdef eastasianwidthdata eastasianwidthdef
    emojidata emojidef unibreakbase unibreakdef)
list(TRANSFORM unibreak_sources PREPEND "${unibreak_dir}/src/")
list(TRANSFORM unibreak_sources APPEND ".c")
add_library(unibreak STATIC ${unibreak_sources})
target_include_directories(unibreak SYSTEM PUBLIC "${unibreak_dir}/src")
set_target_properties(unibreak PROPERTIES C_STANDARD 99 POSITION_INDEPENDENT_CODE ON)
