# The Debian package, built with "cpack -G DEB" in a tree configured for it:
# -DCMAKE_INSTALL_PREFIX=/usr -DMORCEL_GAMES_LAYOUT=ON (scripts/package.sh does it all).

# The package's own records: its copyright and its changelog, whose first entry is this version,
# released on MORCEL_RELEASE_DATE.
file(READ ${PROJECT_SOURCE_DIR}/data/changelog changelog_text)
string(REGEX MATCH "^morcel \\(([^)]+)\\)" _ "${changelog_text}")
set(changelog_version "${CMAKE_MATCH_1}")
string(REGEX MATCH "\n -- [^\n]*>  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) "
       _ "\n${changelog_text}")
set(day "${CMAKE_MATCH_1}")
set(year "${CMAKE_MATCH_3}")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${CMAKE_MATCH_2}" month)
math(EXPR month "${month} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" month "${month}")
string(REGEX REPLACE "^([0-9])$" "0\\1" day "${day}")
set(changelog_date "${year}-${month}-${day}")
if(NOT changelog_version STREQUAL PROJECT_VERSION OR NOT changelog_date STREQUAL MORCEL_RELEASE_DATE)
  message(FATAL_ERROR "data/changelog opens with version ${changelog_version} of ${changelog_date}; "
                      "the project is version ${PROJECT_VERSION} of ${MORCEL_RELEASE_DATE}")
endif()

set(doc_dir ${MORCEL_INSTALL_DOCDIR})
set(changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND ${GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/data/changelog > ${changelog_gz}
  DEPENDS ${PROJECT_SOURCE_DIR}/data/changelog
  COMMENT "Compressing the changelog")
add_custom_target(morcel_changelog ALL DEPENDS ${changelog_gz})
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright ${changelog_gz} ${PROJECT_SOURCE_DIR}/data/README
        DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morcel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Morcel team")
set(CPACK_PACKAGE_CONTACT "The Morcel team <morcel@morcel.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
# morcel_<version>_<arch>.deb
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links come from dpkg-shlibdeps; the rest it needs at run time:
# Qt's windowing plugins, the fonts its windows name and Qt's translations of its own texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, fonts-liberation, fonts-comic-neue, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xdg-user-dirs")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "jigsaw puzzles made from your own pictures")
# Debian wants the description's lines no longer than 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Morcel cuts a picture of your choice (JPEG, PNG, WebP or BMP, of any size)
into interlocking pieces with curved edges and scatters them over the board.
Drag the pieces, turn them and snap them into place while the chronometer
runs. The game can show the whole picture, place one piece or solve the whole
puzzle, start the same puzzle over, and keep an unfinished game for the next
time you play.

The game speaks English and French, following the desktop's language.")
include(CPack)
