# The Debian package: `cpack -G DEB` in the build folder writes tamblor_VERSION_ARCH.deb, which
# installs the program folder under /usr/lib/tamblor, /usr/bin/tamblor, the desktop entry, the
# icons, the manual page and the bash completion.
set(CPACK_PACKAGE_NAME tamblor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tamblor")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "put many pictures into a spreadsheet workbook in one go")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tamblor inserts a list of image files into a spreadsheet workbook: to the right of each\n"
    "other, below each other, on top of each other, or one sheet per file. It drives its own\n"
    "built-in spreadsheet application or LibreOffice Calc from a window, and writes .xlsx\n"
    "workbooks itself from the command line (tamblor insert), without a display.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Packaging takes what the build made; it does not build every test first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tamblor developers <tamblor@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The libraries the executables link, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so not found by dpkg-shlibdeps: Qt's platform plugins come with
# libqt6gui6; TIFF previews need the extra image formats; Calc is one of the two applications.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-image-formats-plugins, libreoffice-calc")
include(CPack)
