# `make package`: a Debian package of the program, built with CPack from the install rules (the
# executable, the bundle's resources under share/kestro, the desktop entry, icon and MIME type).
# dpkg-shlibdeps finds the shared libraries' packages; what is loaded at run time rather than
# linked is named by hand: Qt's platform plugins (the desktop's X11 or Wayland connection), Qt's
# own translations (its dialogs, context menus and key names in the program's language) and the
# fonts the exercise's styles fall back to.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestro)
set(CPACK_PACKAGE_VENDOR "Kestro developers")
set(CPACK_PACKAGE_CONTACT "Kestro developers <kestro@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Gap-text exercise editor for language teachers")
set(CPACK_PACKAGE_DESCRIPTION
    "Kestro turns a source text into a gap-text (cloze) exercise: gaps marked by hand or made by \
rule (every n-th word, C-test, every word of a word class), with hints, distractors, task text \
and key, previewed, printed and exported as RTF and Word documents.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, fonts-symbola")
include(CPack)
