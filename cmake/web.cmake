# The web build's dependencies: the libraries that scripts/web builds with emscripten from Debian's source
# packages into one folder (build/web-deps), and the header-only ones straight from Debian's packages. The
# targets carry the same names as the native build's, so that every library's CMakeLists stays the same.
set(TAMBREL_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps" CACHE PATH "The web dependencies' install folder")
get_filename_component(web_deps "${TAMBREL_WEB_DEPS}" REALPATH)
if(NOT EXISTS "${web_deps}/complete")
  message(FATAL_ERROR "No web dependencies in ${TAMBREL_WEB_DEPS}: scripts/web builds them")
endif()

function(tambrel_web_library name)
  cmake_parse_arguments(arg "" "" "INCLUDE;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  list(TRANSFORM arg_LIBS PREPEND "${web_deps}/lib/lib")
  list(TRANSFORM arg_LIBS APPEND ".a")
  list(TRANSFORM arg_INCLUDE PREPEND "${web_deps}/include")
  # Not as system headers: emscripten's own system folders hold an older SDL, which must not come first.
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDE}"
                                           INTERFACE_LINK_LIBRARIES "${arg_LIBS}" IMPORTED_NO_SYSTEM ON)
endfunction()
tambrel_web_library(SDL2::SDL2 INCLUDE /SDL2 LIBS SDL2)
tambrel_web_library(SDL2_mixer::SDL2_mixer INCLUDE /SDL2 LIBS SDL2_mixer)
tambrel_web_library(pugixml::pugixml INCLUDE /. LIBS pugixml)
tambrel_web_library(tambrel::imgui INCLUDE /imgui LIBS imgui)
tambrel_web_library(tambrel::bullet INCLUDE /bullet LIBS BulletDynamics BulletCollision LinearMath)
tambrel_web_library(stb INCLUDE /stb LIBS stb)
# GL is emscripten's own WebGL binding; threads are not used (see engine/platform/web).
add_library(OpenGL::GL INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# glm and nlohmann's JSON are headers only: Debian's own, through a folder that holds just them (the rest of
# /usr/include is the host's C library, which must not shadow emscripten's).
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
foreach(dir glm nlohmann)
  if(NOT EXISTS ${host_headers}/${dir})
    file(MAKE_DIRECTORY ${host_headers})
    file(CREATE_LINK /usr/include/${dir} ${host_headers}/${dir} SYMBOLIC)
  endif()
endforeach()
add_library(glm::glm INTERFACE IMPORTED GLOBAL)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${host_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${host_headers})

# The standard library's missing C++20 parts, found before its own headers; exceptions on, as the save
# codec reports broken files with them.
include_directories(BEFORE ${PROJECT_SOURCE_DIR}/engine/platform/web/compat)
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
