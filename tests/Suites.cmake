# The unit and flow suites, written once for the Linux test build (tests/) and
# the Windows one (tests/windows). ADD is the build's own function that makes a
# suite of its sources (plumbo_test, plumbo_win_test); what only one system
# runs is added to the suites there. The platform's tests follow its rooms.
set(PLUMBO_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR})
function(plumbo_suites add)
  set(T ${PLUMBO_TESTS_DIR})
  cmake_language(CALL ${add} engine_tests ${T}/EngineTests.cpp ${T}/TileTests.cpp ${T}/HexPieceTests.cpp
                 ${T}/SixtileTests.cpp ${T}/PlayEventTests.cpp)
  target_link_libraries(engine_tests PRIVATE plumbo_engine plumbo_assets)

  cmake_language(CALL ${add} storage_tests ${T}/ValueStreamTests.cpp ${T}/HighScoreTests.cpp ${T}/SettingsTests.cpp
                 ${T}/OptionsBlockTests.cpp)
  target_link_libraries(storage_tests PRIVATE plumbo_storage)

  cmake_language(CALL ${add} platform_tests ${T}/platform/os/CodepageTests.cpp ${T}/platform/gfx/CanvasTests.cpp
                 ${T}/platform/gfx/TextTests.cpp ${T}/platform/ui/ControlTests.cpp ${T}/BaseFormTests.cpp)
  target_link_libraries(platform_tests PRIVATE plumbo_harness plumbo_dialogs)

  # The whole game through the headless backend.
  cmake_language(CALL ${add} game_tests ${T}/GameFlowTests.cpp ${T}/DialogTests.cpp ${T}/ConfigTests.cpp
                 ${T}/DesktopTests.cpp ${T}/EndingTests.cpp ${T}/GravityTests.cpp ${T}/OptionsFlowTests.cpp
                 ${T}/SixtileFlowTests.cpp ${T}/SoundFlowTests.cpp)
  target_link_libraries(game_tests PRIVATE plumbo_harness plumbo_window)

  # The sound: the platform's synthesiser, note clock, queue and mixer, and the
  # game's effects, tune and switches; the same mixer on both systems.
  cmake_language(CALL ${add} sound_tests ${T}/AudioTests.cpp ${T}/SoundTests.cpp)
  target_link_libraries(sound_tests PRIVATE plumbo_sound plumbo_headless)
endfunction()
