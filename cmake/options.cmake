# Warnings and build settings shared by every target of the project.
function(tambrel_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(TAMBREL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# Build-wide facts the code may read.
set(TAMBREL_RESOURCES_DIR ${PROJECT_SOURCE_DIR}/resources)
set(TAMBREL_GENERATED_RESOURCES_DIR ${PROJECT_BINARY_DIR}/resources)
