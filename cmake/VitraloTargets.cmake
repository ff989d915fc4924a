# Headers nearly every file includes, compiled once per target: Qt's headers
# dominate the build time otherwise.
set(VITRALO_PCH_HEADERS
  <QtCore/QByteArray> <QtCore/QDateTime> <QtCore/QList> <QtCore/QObject>
  <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant>
  <algorithm> <cstdint> <functional> <map> <memory> <optional> <stdexcept>
  <string> <vector>)

function(vitralo_precompile_headers target)
  if(VITRALO_PCH)
    target_precompile_headers(${target} PRIVATE ${VITRALO_PCH_HEADERS} ${ARGN})
  endif()
endfunction()

# One static library per source folder. Sources are found by globbing, so a
# module adds files without touching the build; a program's main.cpp stays out.
function(vitralo_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT sources)
    set(placeholder ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${placeholder} "// no sources yet\n")
    set(sources ${placeholder})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  vitralo_precompile_headers(${name})
endfunction()

function(vitralo_add_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endfunction()
