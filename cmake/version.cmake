# The build's version, VORTAN_FULL_VERSION: the release ("1.1.0") on a release tag, else the
# release, the commits since the last release tag (or since the first commit) and the commit,
# "1.1.0+git214.c9bbf88", which dpkg sorts in the order the commits were made. A source tree
# without its git history (a tarball) is the release alone.
set(VORTAN_FULL_VERSION ${PROJECT_VERSION})
find_package(Git QUIET)
# Only this project's own history counts, not that of a checkout a tarball was unpacked into.
if(GIT_FOUND AND EXISTS ${CMAKE_SOURCE_DIR}/.git)
  execute_process(COMMAND ${GIT_EXECUTABLE} describe --tags --long --match "v[0-9]*" --abbrev=7
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE described RESULT_VARIABLE no_tag
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT no_tag AND described MATCHES "^v([0-9][0-9.]*)-([0-9]+)-g([0-9a-f]+)$")
    set(release ${CMAKE_MATCH_1})
    set(commits ${CMAKE_MATCH_2})
    set(commit ${CMAKE_MATCH_3})
  else()
    set(release ${PROJECT_VERSION})
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE commits OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=7 HEAD
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(commits MATCHES "^[0-9]+$" AND commit MATCHES "^[0-9a-f]+$")
    if(commits EQUAL 0)
      set(VORTAN_FULL_VERSION ${release})
    else()
      set(VORTAN_FULL_VERSION "${release}+git${commits}.${commit}")
    endif()
  endif()
  # A new commit, or another one checked out, configures again and so renames the build.
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --git-path HEAD --git-path logs/HEAD
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE git_paths OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  string(REPLACE "\n" ";" git_paths "${git_paths}")
  foreach(path IN LISTS git_paths)
    get_filename_component(path "${path}" ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
    if(EXISTS "${path}")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${path}")
    endif()
  endforeach()
endif()
message(STATUS "Vortan version ${VORTAN_FULL_VERSION}")
