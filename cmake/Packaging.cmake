# Installation in the layout of the distribution's games, and a Debian package of it (cpack -G DEB, best from
# the release build): the programs in /usr/games, the assets in /usr/share/cardroom (where an installed client
# looks for them, beside its own folder), the menu entry, the icons in the freedesktop sizes and the AppStream
# metadata. The package test (tests/package/) builds, checks and runs the package.
set(CARDROOM_APP_ID "net.cardroom.cardroom")

install(TARGETS cardroom cardroom-server RUNTIME DESTINATION games)
install(PROGRAMS packaging/cardroom-play DESTINATION games)
# The art sources are the generators' input; the game reads the rest.
install(DIRECTORY assets/ DESTINATION share/cardroom
  PATTERN "art-src" EXCLUDE
  PATTERN "README.md" EXCLUDE)
install(DIRECTORY assets/icons/hicolor DESTINATION share/icons)
install(FILES packaging/${CARDROOM_APP_ID}.desktop DESTINATION share/applications)
install(FILES packaging/${CARDROOM_APP_ID}.metainfo.xml DESTINATION share/metainfo)

set(CPACK_PACKAGE_NAME "cardroom")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "card game of attack and defence, with a local game server")
set(CPACK_PACKAGE_CONTACT "The Cardroom developers <cardroom@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts are read from the system at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core, fonts-dejavu-core")
set(CPACK_PACKAGE_DESCRIPTION "A game with a 36-card deck and a trump against bots on a local server that comes
with it (cardroom-server). The menu entry starts both.")
include(CPack)
