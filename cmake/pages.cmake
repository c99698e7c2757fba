# Builds the page and compiles its tree into the binary.
# Sets KELDRANE_PAGES_SOURCE to the generated source that defines the embedded page tree.

add_executable(keldrane_embed tools/embed.cpp)
target_compile_options(keldrane_embed PRIVATE ${KELDRANE_WARNINGS})

set(pages_cpp ${CMAKE_CURRENT_BINARY_DIR}/embedded_pages.cpp)

file(GLOB_RECURSE page_inputs CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/frontend/src/*
  ${CMAKE_CURRENT_SOURCE_DIR}/frontend/public/*)
list(APPEND page_inputs
  ${CMAKE_CURRENT_SOURCE_DIR}/frontend/index.html
  ${CMAKE_CURRENT_SOURCE_DIR}/frontend/package.json
  ${CMAKE_CURRENT_SOURCE_DIR}/frontend/package-lock.json)
file(GLOB page_configs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/frontend/*.config.*)
list(APPEND page_inputs ${page_configs})
set(page_stamp ${CMAKE_CURRENT_BINARY_DIR}/frontend-build.stamp)
add_custom_command(
  OUTPUT ${page_stamp}
  COMMAND npm run --silent build
  COMMAND ${CMAKE_COMMAND} -E touch ${page_stamp}
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/frontend
  DEPENDS ${page_inputs}
  COMMENT "Building the page"
  VERBATIM)
set(pages_dir ${CMAKE_CURRENT_SOURCE_DIR}/frontend/dist)

add_custom_command(
  OUTPUT ${pages_cpp}
  COMMAND keldrane_embed ${pages_dir} frontend/dist ${pages_cpp}
  DEPENDS keldrane_embed ${page_stamp}
  COMMENT "Embedding the page tree"
  VERBATIM)
set(KELDRANE_PAGES_SOURCE ${pages_cpp})
