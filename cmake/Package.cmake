# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack -G DEB` in the build folder writes velunara_<version>_<arch>.deb.
# dpkg-shlibdeps (dpkg-dev) finds the library packages the programs link; the fonts the window
# and the graph ask for by name and Qt's own translations of its dialogs are added by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velunara)
set(CPACK_PACKAGE_VENDOR "Velunara developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for annuity loans")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Type the conditions of a loan; shortly after each edit the whole repayment\n"
    "schedule is computed again and shown as results, a table and a graph.\n"
    "Up to eight loan offers are compared side by side: conditions, effective\n"
    "annual interest rate and results with the best value of each row marked,\n"
    "and a graph of the remaining loans.\n"
    "English and German; saves the table as text or CSV and the graph as a\n"
    "bitmap or an enhanced metafile. The package holds the window (velunara)\n"
    "and the command-line calculator (velunara-cli).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A placeholder address until the owner confirms one.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Velunara developers <maintainers@velunara.example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libemf1 is loaded when the first metafile is written, so the linked libraries do not name it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libemf1, fonts-liberation, fonts-dejavu-core, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
