# Fails the build with a clear message when FILE is missing:
#   cmake -DFILE=path -P RequireFile.cmake
if(NOT EXISTS "${FILE}")
  message(FATAL_ERROR "${FILE} is missing: the zip and the installer carry the licence, so there is nothing to pack without it")
endif()
