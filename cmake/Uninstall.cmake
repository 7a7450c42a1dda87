# Removes every file the last `cmake --install` of this build put in place,
# under the same DESTDIR as the install, if it had one.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing was installed from this build (no ${MANIFEST}).")
endif()
file(STRINGS "${MANIFEST}" installed)
foreach(f IN LISTS installed)
  set(f "$ENV{DESTDIR}${f}")
  if(EXISTS "${f}" OR IS_SYMLINK "${f}")
    file(REMOVE "${f}")
    message(STATUS "Removed ${f}")
  endif()
endforeach()
