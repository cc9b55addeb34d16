# Compiler and linker settings shared by every target.

if(MSVC)
  set(CMAKE_MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
endif()

function(zel_apply_settings target)
  target_compile_definitions(${target} PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /utf-8)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    # Nothing but Windows' own DLLs beside the binaries.
    target_link_options(${target} PRIVATE -static)
    if(ZEL_TRAP_UNDEFINED)
      target_compile_options(${target} PRIVATE -fsanitize=undefined,float-cast-overflow
                                               -fsanitize-undefined-trap-on-error)
    endif()
  endif()
endfunction()

# Writes FOLDER/wine-run, which runs this build's 64-bit programs under Wine
# in a prefix of its own, FOLDER/wineprefix; "wine-run keep-desktop" starts
# the program that holds Wine's desktop open for a session.
function(zel_add_wine_run folder)
  if(CMAKE_CROSSCOMPILING AND CMAKE_SIZEOF_VOID_P EQUAL 8)
    if(NOT TARGET zel_desktop_keeper)
      add_executable(zel_desktop_keeper ${CMAKE_SOURCE_DIR}/cmake/desktop_keeper.cpp)
      zel_apply_settings(zel_desktop_keeper)
    endif()
    set(ZEL_WINEPREFIX ${folder}/wineprefix)
    set(ZEL_DESKTOP_KEEPER ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/zel_desktop_keeper.exe)
    configure_file(${CMAKE_SOURCE_DIR}/cmake/wine-run.in ${folder}/wine-run @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)
  endif()
endfunction()
