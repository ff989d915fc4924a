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

# The libraries of one layer compile with the same flags and precompile the
# same headers: the first one's precompiled header serves the others.
function(vitralo_share_precompiled_header owner)
  if(VITRALO_PCH)
    foreach(target IN LISTS ARGN)
      set_property(TARGET ${target} PROPERTY PRECOMPILE_HEADERS)
      target_precompile_headers(${target} REUSE_FROM ${owner})
    endforeach()
  endif()
endfunction()

# One static library per source folder. Sources are found by globbing, so a
# module adds files without touching the build; a program's main.cpp stays out.
# ONLY keeps the files matching one of its patterns, EXCLUDE drops them: a
# folder's widget code becomes a library of its own that way.
function(vitralo_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;EXCLUDE;ONLY" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(ARG_ONLY)
    list(JOIN ARG_ONLY "|" only)
    list(FILTER sources INCLUDE REGEX "${only}")
  endif()
  if(NOT sources)
    set(placeholder ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${placeholder} "// no sources yet\n")
    set(sources ${placeholder})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  vitralo_precompile_headers(${name})
  vitralo_refresh_moc_on_new_files(${name} "${sources}")
  if(VITRALO_UNITY_BUILD)
    # Neighbouring files compile together: the Qt and standard inline code
    # they share is then parsed and generated once per batch, not per file.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()

# The moc step of a target only watches the headers it already knew, so a
# class added to the glob in an existing build tree would never be moc'ed.
# When the globbed file list changes, drop the step's stamp so it runs again.
function(vitralo_refresh_moc_on_new_files target sources)
  string(SHA1 digest "${sources}")
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.sha1)
  if(EXISTS ${list_file})
    file(READ ${list_file} previous)
    if(NOT previous STREQUAL digest)
      file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    endif()
  endif()
  file(WRITE ${list_file} ${digest})
endfunction()

# A target's moc step runs the compiler for its macros and compiles a file of
# its own even when nothing in the target needs moc: a program or test target
# whose files (and the headers beside them) declare no meta-object goes without.
# A file of such a target that starts declaring one takes a re-configure.
function(vitralo_moc_only_when_needed target sources)
  foreach(source IN LISTS sources)
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(dir ${source} DIRECTORY)
    get_filename_component(base ${source} NAME_WLE)
    foreach(file IN ITEMS ${source} ${dir}/${base}.h)
      if(EXISTS ${file})
        file(STRINGS ${file} lines REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
        if(lines)
          return()
        endif()
      endif()
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# The layers below the windows (platform and shared cores, optimisation,
# datamodel, updater and converter logic) must not use widgets. They do not
# link Qt6::Widgets, so <QWidget> is not found; the folder put first on their
# include path turns <QtWidgets/...> and <QtPrintSupport/...>, which Qt's
# common include folder would otherwise resolve, into a compile error.
function(vitralo_forbid_widgets target)
  target_include_directories(${target} BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/cmake/no-widgets)
endfunction()

function(vitralo_add_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  vitralo_moc_only_when_needed(${name} "${ARG_SOURCES}")
  # Exported symbols let the stacks of crash reports name the program's functions.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin ENABLE_EXPORTS ON)
endfunction()
