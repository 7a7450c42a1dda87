# The version, derived from the repository so that every commit is a newer
# version than the one before it.
#
# PLUMBO_FILE_VERSION     four numbers, the base version and the number of
#                         commits (1.1.0.142): what the About box shows and
#                         what project() takes as PROJECT_VERSION.
# PLUMBO_PACKAGE_VERSION  the Debian version:
#                           1.1.0                 the commit tagged v1.1.0
#                           1.1.0+git150.abc1234  a commit after that tag
#                           1.1.0~git142.abc1234  a commit before it (a "~"
#                                                 sorts before the release)
#                         so that a later commit always sorts higher.
# PLUMBO_SOURCE_DATE_EPOCH  the commit's time, for every date the build writes
#                         (changelog, metainfo, manual page, package members).
#
# Without git history (a source tarball) the commit count is 0 and the time
# is $SOURCE_DATE_EPOCH or the time of this tree's CMakeLists.txt; the build
# says that it guessed.
#
# Included before project(), so only plain commands are used here.

set(PLUMBO_BASE_VERSION 1.1.0)

function(plumbo_git out)
  execute_process(COMMAND "${PLUMBO_GIT}" -C "${CMAKE_SOURCE_DIR}" ${ARGN}
                  OUTPUT_VARIABLE text RESULT_VARIABLE rc ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(rc EQUAL 0)
    set(${out} "${text}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

find_program(PLUMBO_GIT git)
set(plumbo_from_git OFF)
if(PLUMBO_GIT)
  # Only this tree's own history counts: a tarball unpacked inside some other
  # repository is still a tarball.
  plumbo_git(top rev-parse --show-toplevel)
  if(top)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${CMAKE_SOURCE_DIR}" here)
    if(top STREQUAL here)
      set(plumbo_from_git ON)
    endif()
  endif()
endif()

if(plumbo_from_git)
  plumbo_git(count rev-list --count HEAD)
  plumbo_git(hash rev-parse --short=7 HEAD)
  plumbo_git(PLUMBO_SOURCE_DATE_EPOCH log -1 --format=%ct HEAD)
  plumbo_git(shallow rev-parse --is-shallow-repository)
  set(release v${PLUMBO_BASE_VERSION})
  plumbo_git(tagged tag --points-at HEAD --list ${release})
  plumbo_git(tag_commit rev-parse -q --verify refs/tags/${release}^{commit})
  if(tagged)
    set(PLUMBO_PACKAGE_VERSION ${PLUMBO_BASE_VERSION})
  elseif(tag_commit)
    execute_process(COMMAND "${PLUMBO_GIT}" -C "${CMAKE_SOURCE_DIR}" merge-base --is-ancestor ${tag_commit} HEAD
                    RESULT_VARIABLE after_release OUTPUT_QUIET ERROR_QUIET)
    if(after_release EQUAL 0)
      set(PLUMBO_PACKAGE_VERSION ${PLUMBO_BASE_VERSION}+git${count}.${hash})
    else()
      set(PLUMBO_PACKAGE_VERSION ${PLUMBO_BASE_VERSION}~git${count}.${hash})
    endif()
  else()
    set(PLUMBO_PACKAGE_VERSION ${PLUMBO_BASE_VERSION}~git${count}.${hash})
  endif()
  if(shallow STREQUAL "true")
    message(WARNING "A shallow clone counts only the commits it holds (${count}): the version "
                    "${PLUMBO_PACKAGE_VERSION} may be lower than the real one. `git fetch --unshallow` fixes it.")
  endif()

  # A new commit, a checkout or a new tag configures again, so the version
  # is never stale: HEAD, the branch it names, and where tags and packed refs live.
  plumbo_git(git_dir rev-parse --absolute-git-dir)
  plumbo_git(common_dir rev-parse --git-common-dir)
  if(NOT IS_ABSOLUTE "${common_dir}")
    set(common_dir "${CMAKE_SOURCE_DIR}/${common_dir}")
  endif()
  plumbo_git(branch symbolic-ref -q HEAD)
  set(watch "${git_dir}/HEAD" "${common_dir}/packed-refs" "${common_dir}/refs/tags")
  if(branch AND EXISTS "${common_dir}/${branch}")
    list(APPEND watch "${common_dir}/${branch}")
  elseif(branch)
    # Packed, or a branch with no commit yet: its file appears in this folder.
    get_filename_component(branch_dir "${common_dir}/${branch}" DIRECTORY)
    list(APPEND watch "${branch_dir}")
  endif()
  foreach(f IN LISTS watch)
    # Only what exists: a missing input would stop the build tool.
    if(EXISTS "${f}")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${f}")
    endif()
  endforeach()
  message(STATUS "Plumbo ${PLUMBO_PACKAGE_VERSION} (file version ${PLUMBO_BASE_VERSION}.${count}), from git")
else()
  set(count 0)
  set(PLUMBO_PACKAGE_VERSION ${PLUMBO_BASE_VERSION})
  if(DEFINED ENV{SOURCE_DATE_EPOCH} AND "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    set(PLUMBO_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
    set(dated "SOURCE_DATE_EPOCH")
  else()
    file(TIMESTAMP "${CMAKE_SOURCE_DIR}/CMakeLists.txt" PLUMBO_SOURCE_DATE_EPOCH "%s" UTC)
    set(dated "the time of CMakeLists.txt")
  endif()
  message(WARNING "No git history here: the version is a guess, ${PLUMBO_PACKAGE_VERSION} "
                  "(file version ${PLUMBO_BASE_VERSION}.0), dated by ${dated}.")
endif()
set(PLUMBO_FILE_VERSION ${PLUMBO_BASE_VERSION}.${count})

# The dates, in UTC, as the metainfo and manual page (2026-12-16) and the
# changelog (Wed, 16 Dec 2026 10:30:00 +0000) write them.
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${PLUMBO_SOURCE_DATE_EPOCH})
string(TIMESTAMP PLUMBO_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP PLUMBO_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
# For scripts/package.sh, which dates the package's members with it.
set(PLUMBO_SOURCE_DATE_EPOCH ${PLUMBO_SOURCE_DATE_EPOCH} CACHE INTERNAL "The commit's time")
