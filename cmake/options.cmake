# Warnings and build settings shared by every target of the project.
function(tambrel_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # The web build's standard library shims reach the library's own headers with #include_next and its
  # experimental coroutines (engine/platform/web/compat); -Wpedantic above would report both.
  if(EMSCRIPTEN)
    target_compile_options(${target} PRIVATE -Wno-gnu-include-next -Wno-deprecated-experimental-coroutine)
  endif()
  # g++ 12 reports false -Wrestrict overlaps inside std::string at -O2 and above (GCC bug 105329); the
  # warning carries no signal there, so it is off for that compiler only.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  # A unity build compiles each source as an included file, and g++ then warns of every class that holds a
  # type of the file's own anonymous namespace, as it would in a header: true of a header, not of these.
  if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(TAMBREL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  tambrel_target_includes(${target})
endfunction()

# A target reaches the folders of what it links, and no others. Sources name headers from the top of the
# tree ("dice/die.h"); the folder that a target is defined in is reachable through a folder of the build
# that holds only it (build/include/dice/dice -> dice), public for a library's users. The tests, the tools,
# the benchmarks and the fuzz targets may include any folder (tests/includes/allowed_includes.txt).
function(tambrel_target_includes target)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(MAKE_C_IDENTIFIER "${folder}" id)
  set(root ${PROJECT_BINARY_DIR}/include/${id})
  if(NOT IS_SYMLINK ${root}/${folder})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  elseif(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
  if(folder MATCHES "^(tests|tools|bench|fuzz)(/|$)")
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  endif()
endfunction()

# Build-wide facts the code may read.
set(TAMBREL_RESOURCES_DIR ${PROJECT_SOURCE_DIR}/resources)
set(TAMBREL_GENERATED_RESOURCES_DIR ${PROJECT_BINARY_DIR}/resources)
# The web page's copy of the generated assets, converted for a smaller download (tools/assets).
set(TAMBREL_WEB_RESOURCES_DIR ${PROJECT_BINARY_DIR}/web-resources)
