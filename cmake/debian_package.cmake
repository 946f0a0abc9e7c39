# `make package`: a Debian package of the installed tree. Its dependencies come
# from the shared libraries the executables link (dpkg-shlibdeps), and the
# database engine they load.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME torvo)
# The version as the program shows it, without its "V": the package of
# V1.2.08 is torvo_1.2.08_amd64.deb.
set(CPACK_PACKAGE_VERSION ${TORVO_PACKAGE_VERSION})
set(CPACK_PACKAGE_VENDOR TorvoCars)
set(CPACK_PACKAGE_CONTACT "TorvoCars <support@torvo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bookkeeping of the running costs of private cars")
# Lines of the long description as dpkg shows them, each under 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Torvolan keeps the books of one or more private cars: a profile and a"
  "purchase record for each car, seven journals of running costs (refuelling,"
  "repairs, maintenance, accidents, daily costs, accessories, a car log), a"
  "summary with the cost per day and per kilometre, and eight cost charts."
  "Its data lives in an encrypted database, with a login password and backup"
  "points. The user interface is in Chinese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The database engine is loaded at run time, so no executable names it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libsqlcipher0)
# The Chinese interface needs CJK fonts; the help document opens in the browser;
# on a Wayland session Qt needs its Wayland platform plugin (else it falls back
# to XWayland, or fails where there is none).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, xdg-utils, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://torvo.example/)
include(CPack)
