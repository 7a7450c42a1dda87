# The Windows executable's resources: version, icon, manifest. The icon is
# drawn by the game's own code (assets/IconArt) at build time: plumbo_ico runs
# under wine in a wine prefix of the build folder's own.
enable_language(RC)
set(PLUMBO_RC ${CMAKE_BINARY_DIR}/plumbo.rc)
set(PLUMBO_ICO ${CMAKE_BINARY_DIR}/plumbo.ico)
set(PLUMBO_MANIFEST ${CMAKE_SOURCE_DIR}/packaging/windows/plumbo.manifest)
# A version of fewer than four numbers is filled up with zeros.
foreach(part MAJOR MINOR PATCH TWEAK)
  if(NOT PROJECT_VERSION_${part})
    set(PROJECT_VERSION_${part} 0)
  endif()
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/plumbo.rc.in ${PLUMBO_RC} @ONLY)
add_custom_command(OUTPUT ${PLUMBO_ICO}
                   COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${CMAKE_BINARY_DIR}/wine-build WINEDEBUG=-all
                           WINEDLLOVERRIDES=mscoree,mshtml= DISPLAY=
                           ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:plumbo_ico> plumbo.ico
                   WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
                   DEPENDS plumbo_ico
                   COMMENT "Drawing the icon (under wine)")
add_custom_target(plumbo_ico_file DEPENDS ${PLUMBO_ICO})
set_source_files_properties(${PLUMBO_RC} PROPERTIES OBJECT_DEPENDS "${PLUMBO_ICO};${PLUMBO_MANIFEST}")
