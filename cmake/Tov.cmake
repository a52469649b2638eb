# Warnings for every library and test. -Werror only when asked for
# (scripts/test passes TOV_WERROR=ON), so a plain developer build still
# compiles code that is half-way through a change.
option(TOV_WERROR "Treat compiler warnings as errors" OFF)
set(TOV_WARNINGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
if(TOV_WERROR)
  list(APPEND TOV_WARNINGS -Werror)
endif()

# AddressSanitizer and UndefinedBehaviorSanitizer over everything built
# (scripts/test --sanitize, in a build folder of its own).
option(TOV_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# A test may take ten minutes; thirty under the checks, which slow it down
# several times.
set(TOV_TEST_TIMEOUT 600)
if(TOV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  set(TOV_TEST_TIMEOUT 1800)
endif()

# One static library per source folder. Sources are picked up by glob so a
# new file never needs a CMake edit; re-run cmake (CONFIGURE_DEPENDS does it
# for ninja) after adding one.
function(tov_add_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(cpps)
    add_library(tov_${name} STATIC ${srcs})
    target_include_directories(tov_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(tov_${name} PRIVATE ${TOV_WARNINGS})
    target_link_libraries(tov_${name} PUBLIC ${ARG_LIBS})
  else()
    # A folder with no code yet still takes its place in the layers.
    add_library(tov_${name} INTERFACE)
    target_include_directories(tov_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(tov_${name} INTERFACE ${ARG_LIBS})
  endif()
endfunction()

# Every tst_*.cpp in a test folder becomes one QtTest executable registered
# with ctest; every bench_*.cpp becomes a benchmark that prints its figure and
# is registered with the label "bench".
function(tov_add_tests folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  file(GLOB benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench_*.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/helper_*.cpp)
  # Any other source in the folder (a test agent, fixtures) is shared by the
  # folder's tests through a small library of its own.
  file(GLOB shared CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER shared EXCLUDE REGEX "/(tst|bench|helper)_[^/]*$")
  set(shared_cpps ${shared})
  list(FILTER shared_cpps INCLUDE REGEX "\\.cpp$")
  set(shared_lib "")
  if(shared_cpps)
    set(shared_lib testfix_${folder})
    add_library(${shared_lib} STATIC ${shared})
    target_include_directories(${shared_lib} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${shared_lib} PUBLIC tov_testsupport ${ARG_LIBS} Qt6::Test)
    target_compile_options(${shared_lib} PRIVATE ${TOV_WARNINGS})
  endif()
  foreach(src IN LISTS tests benches)
    get_filename_component(base ${src} NAME_WE)
    set(exe ${folder}_${base})
    add_executable(${exe} ${src})
    target_link_libraries(${exe} PRIVATE tov_testboundary ${shared_lib} tov_testsupport ${ARG_LIBS} Qt6::Test)
    target_compile_options(${exe} PRIVATE ${TOV_WARNINGS})
    set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/${folder})
    add_test(NAME ${exe} COMMAND ${exe} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests/${folder})
    # Jobs a program prints carry its own name as their user, so the tests
    # of programs running side by side on one print spooler tell them apart.
    set(props "QT_QPA_PLATFORM=offscreen;TOV_SOURCE_DIR=${PROJECT_SOURCE_DIR};TOV_BINARY_DIR=${CMAKE_BINARY_DIR};CUPS_USER=${exe}")
    set_tests_properties(${exe} PROPERTIES ENVIRONMENT "${props}" TIMEOUT ${TOV_TEST_TIMEOUT})
    if(base MATCHES "^bench_")
      # A benchmark runs alone, so what it prints is not the other tests' load.
      set_tests_properties(${exe} PROPERTIES LABELS bench RUN_SERIAL TRUE)
    endif()
  endforeach()
  # helper_*.cpp: small stand-in programs that tests start as processes.
  foreach(src IN LISTS helpers)
    get_filename_component(base ${src} NAME_WE)
    add_executable(${folder}_${base} ${src})
    target_link_libraries(${folder}_${base} PRIVATE Qt6::Core ${ARG_LIBS})
    target_compile_options(${folder}_${base} PRIVATE ${TOV_WARNINGS})
    set_target_properties(${folder}_${base} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/${folder})
  endforeach()
endfunction()
