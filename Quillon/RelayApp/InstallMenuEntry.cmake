# Runs at install time: writes the app's menu entry into <prefix>/share/applications. The entry
# names the installed program by its absolute path, which is known only once the prefix is.
# Expects QUILLON_MENU_ENTRY_TEMPLATE, QUILLON_MENU_ENTRY_WORK (a folder of the build tree),
# QUILLON_BINDIR and QUILLON_DATADIR.

set(program "${CMAKE_INSTALL_PREFIX}/${QUILLON_BINDIR}/quillon")
# One quoted argument of the Exec key: inside the quotes ", `, $ and \ take a backslash and %
# is doubled; then the key's string value doubles every backslash.
string(REPLACE "\\" "\\\\" quoted "${program}")
string(REPLACE "\"" "\\\"" quoted "${quoted}")
string(REPLACE "`" "\\`" quoted "${quoted}")
string(REPLACE "$" "\\$" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
string(REPLACE "\\" "\\\\" QUILLON_EXEC "\"${quoted}\"")

configure_file("${QUILLON_MENU_ENTRY_TEMPLATE}" "${QUILLON_MENU_ENTRY_WORK}/quillon.desktop"
  @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${QUILLON_DATADIR}/applications"
  TYPE FILE FILES "${QUILLON_MENU_ENTRY_WORK}/quillon.desktop")
