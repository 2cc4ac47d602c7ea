# The .deb: korvanth_<version>_<arch>.deb, installing under /usr. Its
# dependencies are worked out by dpkg-shlibdeps from the libraries the
# program links, so they follow whatever the build uses.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvanth)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Korvanth developers")
set(CPACK_PACKAGE_CONTACT "Korvanth developers <korvanth@users.noreply.github.io>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen arcade space shooter")
# Kept to short lines: CPack writes the lines as they are into the control file.
set(CPACK_PACKAGE_DESCRIPTION [[
Korvanth is a small arcade space shooter for the desktop. It opens one
full-screen window on an intro of falling coloured stars and a scrolling
story; a click starts the battle, where the player's ship faces a
formation of twelve enemy ships. The arrow keys steer the ship, Space
fires pairs of shots, Enter switches to a hyperspace backdrop and Escape
pauses the game.]])
set(CPACK_PACKAGE_HOMEPAGE_URL "https://korvanth.github.io/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Korvanth developers <korvanth@users.noreply.github.io>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# A source tarball, should anyone make one, leaves out the build trees.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/tmp/")

include(CPack)
