# Fuzz targets (tools/fuzz/targets/*Fuzz.cpp). In every test build each one is also a plain executable
# that replays its committed corpus (tools/fuzz/corpus/<Target>/) as a test. tools/fuzz/run builds them
# with clang's libFuzzer for real fuzzing.
file(GLOB FUZZ_TARGETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/fuzz/targets/*Fuzz.cpp)
foreach(source ${FUZZ_TARGETS})
  get_filename_component(target ${source} NAME_WE)
  if(ZOLVANI_FUZZ)
    add_executable(fuzz_${target} ${source})
    target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(fuzz_${target} ${source} ${CMAKE_SOURCE_DIR}/tools/fuzz/ReplayMain.cpp)
  endif()
  target_include_directories(fuzz_${target} PRIVATE ${CMAKE_SOURCE_DIR}/tools/fuzz/targets)
  target_link_libraries(fuzz_${target} PRIVATE zv_testsupport)
  if(NOT ZOLVANI_FUZZ)
    add_test(NAME fuzz_replay_${target} COMMAND fuzz_${target} ${CMAKE_SOURCE_DIR}/tools/fuzz/corpus/${target})
    set_tests_properties(fuzz_replay_${target} PROPERTIES TIMEOUT 60
                         ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
  endif()
endforeach()
