# Velmoran installed as a Linux desktop program: the program in bin/, what it reads beside
# itself (the help file) in share/velmoran/, the desktop entry with its icons and the file
# kinds; and the Debian package that cpack -G DEB makes of the same files.
# Every folder is relative to the prefix, so cmake --install --prefix can put it anywhere.
include(GNUInstallDirs)
set(VELMORAN_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/velmoran")

# The program finds its data folder from its own folder, wherever the prefix is.
file(RELATIVE_PATH data_from_program "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${VELMORAN_INSTALL_DATADIR}")
set_source_files_properties("${PROJECT_SOURCE_DIR}/src/platform/core/Paths.cpp" TARGET_DIRECTORY platform_core
  PROPERTIES COMPILE_DEFINITIONS "VELMORAN_DATA_FROM_PROGRAM=\"${data_from_program}\"")

# The compiler tool Brixel.exe needs no file of its own: it is packed into the program's
# store of files, from which the builder writes it into each build folder.
install(TARGETS velmoran RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
if(VELMORAN_HAVE_HELP_FILE)
  install(FILES "${VELMORAN_HELP_FILE}" DESTINATION "${VELMORAN_INSTALL_DATADIR}")
endif()

set(packaging "${PROJECT_SOURCE_DIR}/packaging")
install(FILES "${packaging}/velmoran.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${packaging}/velmoran.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages")
# The icon at the sizes of the hicolor theme, drawn by tools/artwork.
set(VELMORAN_ICON_SIZES 16 22 24 32 48 64 128 256)
foreach(size IN LISTS VELMORAN_ICON_SIZES)
  install(FILES "${PROJECT_SOURCE_DIR}/resources/icons/velmoran-${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" RENAME velmoran.png)
endforeach()

# The Debian package: its dependencies are found by dpkg-shlibdeps from what the program
# links; Debian's own triggers refresh the menu, the file kinds and the icon cache.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmoran)
set(CPACK_PACKAGE_VENDOR Velmoran)
set(CPACK_PACKAGE_CONTACT "Velmoran developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "skin designer for the Zentrel phone shell")
set(CPACK_PACKAGE_DESCRIPTION
  "Velmoran designs skins for the Zentrel phone shell: pages and popups with pictures, buttons, labels and the shell's TODAY items, tried in its tester and built into the skin file the phone takes.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
