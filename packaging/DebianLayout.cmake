# Run by cpack on the staged tree before the Debian package is made: what the package does
# differently from a `cmake --install` tree. The game goes where Debian keeps games, and the
# menu entry starts it there; the font is Debian's own (a dependency), reached through links
# where the game looks for it; the programs are stripped, their symbols kept beside the
# package. /usr/games and bin/ both sit one folder below the prefix, so the game finds its
# data and window code from either.
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT IS_DIRECTORY "${usr}/bin")
  message(FATAL_ERROR "DebianLayout: no ${usr}/bin in the staged tree")
endif()

file(RENAME "${usr}/bin" "${usr}/games")

file(GLOB desktop_files "${usr}/share/applications/*.desktop")
foreach(desktop IN LISTS desktop_files)
  file(READ "${desktop}" entry)
  string(REGEX REPLACE "\nExec=owie-clinic" "\nExec=/usr/games/owie-clinic" moved "${entry}")
  if(moved STREQUAL entry)
    message(FATAL_ERROR "DebianLayout: ${desktop} has no Exec=owie-clinic line to move")
  endif()
  set(entry "${moved}")
  file(WRITE "${desktop}" "${entry}")
endforeach()

# The licence stays beside the links, where every tree of the game has it.
set(fonts "${usr}/share/owie-clinic/fonts")
foreach(face Regular Bold)
  file(REMOVE "${fonts}/Quicksand-${face}.ttf")
  file(CREATE_LINK "../../fonts/truetype/quicksand/Quicksand-${face}.ttf"
       "${fonts}/Quicksand-${face}.ttf" SYMBOLIC)
endforeach()
if(NOT EXISTS "${fonts}/OFL.txt")
  message(FATAL_ERROR "DebianLayout: no font licence in ${fonts}")
endif()

# The symbols go to owie-clinic-debug/.build-id/ beside the package, where gdb finds them with
# `set debug-file-directory`; the package keeps only what runs (and the build id, which the
# content stamp and gdb go by).
find_program(objcopy objcopy REQUIRED)
find_program(readelf readelf REQUIRED)
set(debug_dir "${CPACK_PACKAGE_DIRECTORY}/owie-clinic-debug")
file(REMOVE_RECURSE "${debug_dir}")
foreach(program "${usr}/games/owie-clinic" "${usr}/lib/games/owie-clinic/owie-window.so")
  execute_process(COMMAND ${readelf} -n "${program}" OUTPUT_VARIABLE notes COMMAND_ERROR_IS_FATAL ANY)
  if(NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
    message(FATAL_ERROR "DebianLayout: ${program} has no build id")
  endif()
  set(symbols "${debug_dir}/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug")
  get_filename_component(symbols_dir "${symbols}" DIRECTORY)
  file(MAKE_DIRECTORY "${symbols_dir}")
  execute_process(COMMAND ${objcopy} --only-keep-debug "${program}" "${symbols}"
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${objcopy} --strip-unneeded --remove-section=.comment "${program}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
