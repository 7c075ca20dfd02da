# The Debian package, made by CPack from this build's install rules (scripts/package runs it):
# susso_<version>_<arch>.deb, installing under /usr. The libraries the program links are found
# by dpkg-shlibdeps; what it loads or runs by name is listed here.
set(SUSSO_PACKAGE_MAINTAINER "Orvane <susso@orvane.com>" CACHE STRING "The Maintainer of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME susso)
set(CPACK_PACKAGE_VENDOR Orvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${SUSSO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Folders as Debian expects them, whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/orvane/susso)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[speech-to-text companion for the desktop
Susso lives on the desktop as a small bot and turns speech into text in three
ways: it listens into a running transcript in a floating panel, it dictates at
the cursor of any application while a hotkey is held, and it rewrites the
selected text as it is told.

Speech is heard on the computer by Whisper (through whisper.cpp, built in) or
by the system recogniser (PocketSphinx), both offline, or by OpenAI and
ElevenLabs with the user's own keys. The built-in Whisper needs a processor
with AVX2.]=])
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The QML modules the windows import are loaded at run time, so no linker sees them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qml6-module-qtquick, qml6-module-qtqml, qml6-module-qtqml-workerscript, qml6-module-qtquick-window, qml6-module-qtquick-controls, qml6-module-qtquick-templates, qml6-module-qtquick-layouts, qml6-module-quick3d")
# Programs and data Susso uses where they are installed: the English model of the system
# recogniser, the Wayland clipboard and keyboard helpers, Qt's Wayland windows, a GL driver.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pocketsphinx-en-us, wl-clipboard, wtype, qt6-wayland, libgl1-mesa-dri")
# The keyring keeps API keys; the portals carry hotkeys and typing on Wayland; PackageKit
# installs the recogniser's model when Susso is asked to.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-keyring | kwalletmanager, xdg-desktop-portal, packagekit")

include(CPack)
