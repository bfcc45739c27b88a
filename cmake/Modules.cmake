# The code is split into modules (one folder each) that are object libraries. Each layer's static
# library (engine, entity, game) is made of its modules' objects; tests and tools link just the
# modules they need, so that one module's unfinished work never breaks another module's build.

define_property(GLOBAL PROPERTY CW_MODULES BRIEF_DOCS "modules" FULL_DOCS "all modules")

# cw_module(<name> DIR <folder> | DIRS <folders>... [DEPS <modules>...] [LIBS <libraries>...])
# The module is made of the .cpp files directly in its folder; a subfolder is a module of its own.
# Folders whose code calls each other both ways (the game's world: terrain, blocks, subsystems,
# components...) form one module of several folders, since object libraries cannot depend in a cycle.
function(cw_module name)
  cmake_parse_arguments(M "" "DIR" "DIRS;DEPS;LIBS" ${ARGN})
  set(srcs)
  foreach(dir IN LISTS M_DIR M_DIRS)
    file(GLOB dir_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(APPEND srcs ${dir_srcs})
  endforeach()
  set(cpp ${srcs})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${name} OBJECT ${srcs})
    if(CW_SHARED_WORLD)
      # Its objects may go into the shared library of the game's world (cw_shared_world).
      set_property(TARGET ${name} PROPERTY POSITION_INDEPENDENT_CODE ON)
    endif()
    target_compile_options(${name} PRIVATE ${CW_COVERAGE_OPTIONS})
    target_link_libraries(${name} PUBLIC ${M_DEPS} ${M_LIBS})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    set_property(TARGET ${name} PROPERTY CW_HAS_OBJECTS ON)
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${M_DEPS} ${M_LIBS})
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
  endif()
  set_property(TARGET ${name} PROPERTY CW_DEPS ${M_DEPS})
  set_property(GLOBAL APPEND PROPERTY CW_MODULES ${name})
endfunction()

# Gives <target> its own precompiled header, named from the include path (cw_own_precompiled_header(
# <target> <header path from the repo root>)), so that CMake's wrapper header is the same in every
# checkout and ccache hits across them.
function(cw_own_precompiled_header target header)
  target_precompile_headers(${target} PRIVATE "\"${header}\"")
  if(CW_CLANG)
    # Without a time stamp in it, the same header makes the same file, which ccache can reuse.
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
endfunction()

# The modules share one precompiled header of the standard headers (parsing them took about a quarter
# of an engine file's compile time); a module with a header of its own (the game's world) keeps it.
# Called once every module is declared, at the end of the top folder.
function(cw_modules_precompiled_header)
  get_property(modules GLOBAL PROPERTY CW_MODULES)
  foreach(name IN LISTS modules)
    get_target_property(has ${name} CW_HAS_OBJECTS)
    get_target_property(own ${name} PRECOMPILE_HEADERS)
    if(NOT has OR own)
      continue()
    endif()
    if(NOT TARGET cw_module_precompiled)
      add_library(cw_module_precompiled OBJECT ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
      if(CW_SHARED_WORLD)
        set_property(TARGET cw_module_precompiled PROPERTY POSITION_INDEPENDENT_CODE ON)
      endif()
      target_compile_options(cw_module_precompiled PRIVATE ${CW_COVERAGE_OPTIONS})
      target_include_directories(cw_module_precompiled PRIVATE ${CMAKE_SOURCE_DIR})
      cw_own_precompiled_header(cw_module_precompiled cmake/StdPrecompiled.h)
    endif()
    target_precompile_headers(${name} REUSE_FROM cw_module_precompiled)
  endforeach()
endfunction()
cmake_language(DEFER CALL cw_modules_precompiled_header)

# The module itself and every module it depends on, directly or not.
function(cw_module_closure out)
  set(result)
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo m)
    if(m IN_LIST result OR NOT TARGET ${m})
      continue()
    endif()
    get_property(deps TARGET ${m} PROPERTY CW_DEPS)
    list(APPEND result ${m})
    list(APPEND todo ${deps})
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Links the objects of the given modules and of all they depend on into <target>. Where the game's
# world is a shared library (cw_shared_world), a target over the world links that library instead
# of the objects it holds.
function(cw_link_modules target)
  cw_module_closure(all ${ARGN})
  get_property(shared GLOBAL PROPERTY CW_SHARED_WORLD_MODULES)
  if(shared AND "game_world" IN_LIST all)
    target_link_libraries(${target} PRIVATE cw_world)
    list(REMOVE_ITEM all ${shared})
  endif()
  foreach(m IN LISTS all)
    get_property(has TARGET ${m} PROPERTY CW_HAS_OBJECTS)
    if(has)
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:${m}>)
    endif()
    target_link_libraries(${target} PRIVATE ${m})
  endforeach()
endfunction()

# The test build's shared library of the game's world and every module below it (CW_SHARED_WORLD):
# the test programs, benchmarks and fuzz targets over the world link it instead of each copying
# its objects into a program of some 300 MB. The game itself links the static layers.
function(cw_shared_world)
  cw_module_closure(all game_world)
  add_library(cw_world SHARED ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  foreach(m IN LISTS all)
    # Linked directly, an object library's objects go into the library; whoever links cw_world
    # gets only their usage requirements (include folders, the libraries they call).
    target_link_libraries(cw_world PUBLIC ${m})
  endforeach()
  set_property(GLOBAL PROPERTY CW_SHARED_WORLD_MODULES ${all})
endfunction()

# A layer's static library, made of the objects of its modules.
function(cw_layer name)
  add_library(${name} STATIC ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  foreach(m IN LISTS ARGN)
    get_property(has TARGET ${m} PROPERTY CW_HAS_OBJECTS)
    if(has)
      target_sources(${name} PRIVATE $<TARGET_OBJECTS:${m}>)
    endif()
    target_link_libraries(${name} PUBLIC ${m})
  endforeach()
endfunction()

# The sanitizers' record of dynamic thread-local storage goes stale when the C library grows its
# table of it (after the GL driver's libraries load), and the leak check at exit then reads freed
# memory and dies; without that record the leak check scans the static thread-local storage only.
set(CW_TEST_ENV
  "SDL_VIDEODRIVER=offscreen"
  "ALSOFT_DRIVERS=null"
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1:intercept_tls_get_addr=0"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
  "CW_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
  # The software renderer draws on the test's own thread: its worker threads bought no time when
  # the tests already share the cores, and cost a quarter more processor time.
  "LP_NUM_THREADS=0")

# Without the times of an earlier run (a fresh build), ctest starts the tests in the order they are
# declared, and a long test started last keeps one core busy alone at the end. The drawing, slow and
# fuzz tests are the long ones: they start first.
function(cw_label_cost out)
  set(cost 0)
  if("gl" IN_LIST ARGN OR "slow" IN_LIST ARGN)
    set(cost 100)
  elseif("fuzz" IN_LIST ARGN)
    set(cost 50)
  endif()
  set(${out} ${cost} PARENT_SCOPE)
endfunction()
function(cw_test_cost name)
  cw_label_cost(cost ${ARGN})
  set_tests_properties(${name} PROPERTIES COST ${cost})
endfunction()

# One precompiled header shared by every test program (GoogleTest and the standard library), and a
# larger one for the programs over the game's world (with the engine, entity and game headers most
# of their files include): cw_test_precompiled_header(<target name> <header> <modules>...).
function(cw_test_precompiled_header name header)
  if(TARGET ${name})
    return()
  endif()
  add_library(${name} OBJECT ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_link_libraries(${name} PRIVATE GTest::gtest ${ARGN})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  cw_own_precompiled_header(${name} tests/support/${header})
endfunction()

# Gives <target> the test programs' precompiled header: the larger one where it is over the game's
# world (given its modules), the one of GoogleTest and the standard library otherwise. The fuzz
# targets and the test build's benchmarks take it too: parsing the same headers was half of their
# compile time.
function(cw_use_test_precompiled_header target)
  if("game_world" IN_LIST ARGN)
    cw_test_precompiled_header(cw_game_test_precompiled GameTestPrecompiled.h game_world)
    target_precompile_headers(${target} REUSE_FROM cw_game_test_precompiled)
  else()
    cw_test_precompiled_header(cw_test_precompiled TestPrecompiled.h)
    target_precompile_headers(${target} REUSE_FROM cw_test_precompiled)
  endif()
endfunction()

# cw_test(<name> DIR <tests folder> | DIRS <tests folders>... MODULES <modules>... [LABELS <labels>...]
#         [LIBS <libs>...] [SOURCES <extra>...] [ARGS <arguments for the test program>...] [TIMEOUT <s>]
#         [ALONE <suite regex> [ALONE_COST <n>]] [PARTS <n>])
# One test binary from the .cpp files directly in each folder (not their subfolders), run by CTest as
# one test. DIRS lets the family folders of one source folder share its test program.
# A long program is spread over several CTest entries, so that CTest can run its parts side by side
# (cw_test_entries): every test of a suite that ALONE matches runs as an entry of its own,
# <name>.<Suite>.<Test> (one whole game each, started before the rest: COST ALONE_COST, 200 by
# default), and the program's other tests run as PARTS entries <name>.part1.. (GoogleTest's
# sharding), or as the one entry <name>. The entries come from the program's own list of its
# tests, written as it is linked, so that a new test falls into them by its suite's name.
function(cw_test name)
  cmake_parse_arguments(T "" "DIR;TIMEOUT;ALONE;ALONE_COST;PARTS" "DIRS;MODULES;LABELS;LIBS;SOURCES;ARGS" ${ARGN})
  set(srcs)
  foreach(dir IN LISTS T_DIR T_DIRS)
    file(GLOB dir_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND srcs ${dir_srcs})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${T_SOURCES})
  # In a unity build the test programs' files compile 32 to a unit: most of a unit's time goes to the
  # game's headers and the templates they instantiate, which every file of a program shares.
  set_property(TARGET ${name} PROPERTY UNITY_BUILD_BATCH_SIZE 32)
  cw_link_modules(${name} ${T_MODULES})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main ${T_LIBS})
  cw_use_test_precompiled_header(${name} ${T_MODULES})
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  if(T_ALONE OR T_PARTS)
    cw_test_entries(${name} "${T_ALONE}" "${T_ALONE_COST}" "${T_PARTS}" "${T_LABELS}" ${T_TIMEOUT} ${T_ARGS})
    return()
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1 ${T_ARGS})
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "${CW_TEST_ENV}" WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  cw_test_cost(${name} ${T_LABELS})
endfunction()

# The CTest entries of a test program spread over several (see cw_test): the program writes the
# list of its tests after every link (cmake/ListTests.cmake), and a file that CTest reads as it
# starts makes the entries from that list (cmake/TestEntries.cmake). Before the program is built,
# the one entry <name> stands for all of it.
function(cw_test_entries name alone aloneCost parts labels timeout)
  set(list ${CMAKE_CURRENT_BINARY_DIR}/${name}_tests.txt)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env ${CW_TEST_ENV} ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}> -DOUTPUT=${list}
      -P ${CMAKE_SOURCE_DIR}/cmake/ListTests.cmake
    VERBATIM)
  if(NOT aloneCost)
    set(aloneCost 200)
  endif()
  if(NOT parts)
    set(parts 1)
  endif()
  cw_label_cost(cost ${labels})
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${name}_entries.cmake)
  file(GENERATE OUTPUT ${include} CONTENT "set(name [==[${name}]==])
set(program [==[$<TARGET_FILE:${name}>]==])
set(list [==[${list}]==])
set(alone [==[${alone}]==])
set(aloneCost ${aloneCost})
set(parts ${parts})
set(cost ${cost})
set(arguments [==[${ARGN}]==])
set(labels [==[${labels}]==])
set(timeout ${timeout})
set(environment [==[${CW_TEST_ENV}]==])
set(folder [==[${CMAKE_CURRENT_BINARY_DIR}]==])
include([==[${CMAKE_SOURCE_DIR}/cmake/TestEntries.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

# cw_fuzz(<name> SOURCE <file> MODULES <modules>... [RUNS <n>] [LIBS <libs>...])
# A libFuzzer target, built only with clang in the sanitizer build and run for a fixed number of
# inputs under the label "fuzz". Seeds, when present, sit in tests/fuzz/corpus/<name>.
# The targets over the game's world library alone share one program, game_fuzz, so that the big
# library is linked once: each target's entry point is renamed, and the program runs the one the
# CW_FUZZ_TARGET environment variable names (cw_fuzz_programs makes it, after the last target).
function(cw_fuzz name)
  if(NOT CW_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "SOURCE;RUNS" "MODULES;LIBS" ${ARGN})
  if(NOT F_RUNS)
    set(F_RUNS 20000)
  endif()
  # Every exception an input throws has the sanitizer sweep its whole fake stack for the frames the
  # exception unwound at the next call; a fake stack of 64 KB a frame size (the default is 1 MB on
  # the main thread), still far deeper than the targets' calls go, makes that sweep 16 times shorter
  # (a quarter of the region file target's time).
  string(REPLACE "detect_stack_use_after_return=1" "detect_stack_use_after_return=1:max_uar_stack_size_log=16"
    env "${CW_TEST_ENV}")
  if(F_MODULES STREQUAL "game_world" AND NOT F_LIBS)
    add_library(${name} OBJECT ${F_SOURCE})
    # A target's own file gets the comparison hooks too (no tables: every part must match the
    # modules' edge counters, which have none). Its copies of the headers' inline functions (the
    # standard strings', spans'...) stay its own: exported from the program, they would stand in for
    # the world library's copies, and every comparison in them, the sanitizers' checks included,
    # would call a hook across the whole library (a quarter of the recipe target's time).
    target_compile_options(${name} PRIVATE ${CW_FUZZ_TARGET_OPTIONS} -fvisibility-inlines-hidden)
    target_compile_definitions(${name} PRIVATE LLVMFuzzerTestOneInput=cw_fuzz_${name})
    target_link_libraries(${name} PRIVATE ${F_MODULES})
    cw_use_test_precompiled_header(${name} ${F_MODULES})
    set_property(GLOBAL APPEND PROPERTY CW_GAME_FUZZ_TARGETS ${name})
    set(program game_fuzz)
    list(APPEND env CW_FUZZ_TARGET=${name})
  else()
    # The target's entry point is renamed here too: the program's own (tests/fuzz/FuzzInput.cpp) calls
    # it and then releases the sanitizer's frames that the input's exceptions unwound.
    add_library(${name}_input OBJECT ${F_SOURCE})
    target_compile_options(${name}_input PRIVATE ${CW_FUZZ_TARGET_OPTIONS})
    target_compile_definitions(${name}_input PRIVATE LLVMFuzzerTestOneInput=cw_fuzz_input)
    target_link_libraries(${name}_input PRIVATE ${F_MODULES} ${F_LIBS})
    # The target's objects come after the modules': of the inline functions both hold, the linker
    # keeps the modules' copies (edge counters alone), as the world library keeps its own above.
    add_executable(${name} ${CMAKE_SOURCE_DIR}/tests/fuzz/FuzzInput.cpp)
    cw_link_modules(${name} ${F_MODULES})
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:${name}_input>)
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    cw_use_test_precompiled_header(${name} ${F_MODULES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set(program ${name})
  endif()
  set(corpus ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
  set(args -runs=${F_RUNS} -max_len=65536 -rss_limit_mb=2048 -timeout=10 -seed=1 ${work})
  if(EXISTS ${corpus})
    list(APPEND args ${corpus})
  endif()
  # The inputs a run finds go to a folder emptied first: every run starts from the shipped seeds alone
  # and so makes the same inputs in the same time, in a checkout built long ago as in a fresh clone.
  add_test(NAME ${name} COMMAND sh -c "rm -rf '${work}' && mkdir -p '${work}' && exec \"$0\" \"$@\"" $<TARGET_FILE:${program}> ${args})
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 600 ENVIRONMENT "${env}")
  cw_test_cost(${name} fuzz)
endfunction()

# The shared program of the fuzz targets over the game's world library: its entry point hands each
# input to the target that CW_FUZZ_TARGET names.
function(cw_fuzz_programs)
  get_property(targets GLOBAL PROPERTY CW_GAME_FUZZ_TARGETS)
  if(NOT targets)
    return()
  endif()
  set(declarations "")
  set(entries "")
  foreach(t IN LISTS targets)
    string(APPEND declarations "extern \"C\" int cw_fuzz_${t}(const uint8_t* data, size_t size);\n")
    string(APPEND entries "    {\"${t}\", &cw_fuzz_${t}},\n")
  endforeach()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/GameFuzzTargets.cpp)
  configure_file(${CMAKE_SOURCE_DIR}/tests/fuzz/GameFuzzTargets.cpp.in ${source} @ONLY)
  add_executable(game_fuzz ${source})
  foreach(t IN LISTS targets)
    target_sources(game_fuzz PRIVATE $<TARGET_OBJECTS:${t}>)
  endforeach()
  cw_link_modules(game_fuzz game_world)
  target_link_options(game_fuzz PRIVATE -fsanitize=fuzzer)
endfunction()

# cw_bench(<name> DIR <bench folder> MODULES <modules>... [LIBS <libs>...])
function(cw_bench name)
  cmake_parse_arguments(B "" "DIR" "MODULES;LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${B_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${CMAKE_SOURCE_DIR}/bench/BenchMain.cpp)
  cw_link_modules(${name} ${B_MODULES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${B_LIBS})
  cw_bench_precompiled_header(${name} ${B_MODULES})
endfunction()

# The test build's benchmarks take the test programs' precompiled header (the Release build, where
# the figures come from, compiles them as they are).
function(cw_bench_precompiled_header name)
  if(CW_CLANG AND TARGET GTest::gtest)
    cw_use_test_precompiled_header(${name} ${ARGN})
  endif()
endfunction()
