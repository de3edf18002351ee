# Small helpers so that every folder declares its targets the same way.

# dorimo_library(NAME SOURCES files... [DEPENDS libs...] [PRIVATE_DEPENDS libs...])
# One static library per source folder; its headers are included as "folder/Header.h".
function(dorimo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
endfunction()

# dorimo_test(NAME SOURCES files... LIBS libs...)
# A GoogleTest program; each test case becomes one CTest test. TEST_SOURCE_DIR names the folder
# of the test sources so that fixtures next to them can be found.
function(dorimo_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# dorimo_artwork(LIBRARY name GENERATOR target SOURCE file.cpp [ARGUMENTS args...]
#                [DEPENDS files...] [EXTRA_OUTPUTS files...] COMMENT text)
# Runs an artwork generator at build time as `GENERATOR ARGUMENTS SOURCE EXTRA_OUTPUTS` (again
# when one of DEPENDS changes) and embeds the pixel source it writes in a static library; the
# extra outputs (bitmaps to look at) stay in the build folder.
function(dorimo_artwork)
  cmake_parse_arguments(ARG "" "LIBRARY;GENERATOR;SOURCE;COMMENT" "ARGUMENTS;DEPENDS;EXTRA_OUTPUTS"
    ${ARGN})
  set_target_properties(${ARG_GENERATOR} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  add_custom_command(OUTPUT ${ARG_SOURCE} ${ARG_EXTRA_OUTPUTS}
    COMMAND ${ARG_GENERATOR} ${ARG_ARGUMENTS} ${ARG_SOURCE} ${ARG_EXTRA_OUTPUTS}
    DEPENDS ${ARG_GENERATOR} ${ARG_DEPENDS}
    COMMENT "${ARG_COMMENT}")
  add_library(${ARG_LIBRARY} STATIC ${ARG_SOURCE})
  target_include_directories(${ARG_LIBRARY} PUBLIC ${PROJECT_SOURCE_DIR}/resources)
endfunction()
