# Fuzz targets: fuzz/<name>.cpp each, holding LLVMFuzzerTestOneInput, and one
# keldrane_fuzz_target() line below. With KELDRANE_FUZZ (the build `make fuzz` makes, with
# clang) each is a libFuzzer binary; otherwise each is built with a small replay main, and a
# test replays every input kept in fuzz/corpus/<name>.
option(KELDRANE_FUZZ "Build the fuzz targets with libFuzzer (clang only)" OFF)

function(keldrane_fuzz_target name)
  set(target fuzz_${name})
  if(KELDRANE_FUZZ)
    add_executable(${target} fuzz/${name}.cpp)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  elseif(BUILD_TESTING)
    add_executable(${target} fuzz/${name}.cpp fuzz/replay_main.cpp)
    add_test(NAME ${target}_corpus COMMAND ${target} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${name})
  else()
    return()
  endif()
  target_compile_options(${target} PRIVATE ${KELDRANE_WARNINGS})
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()

keldrane_fuzz_target(configuration keldrane_core)
keldrane_fuzz_target(argument_codec keldrane_shell_core)
keldrane_fuzz_target(url_path keldrane_shell_core)
keldrane_fuzz_target(page_server keldrane_shell_core)
keldrane_fuzz_target(translation_line keldrane_core)
keldrane_fuzz_target(lines keldrane_core)
keldrane_fuzz_target(json5 keldrane_core)
keldrane_fuzz_target(language_file keldrane_core)
keldrane_fuzz_target(translation_checks keldrane_core)
