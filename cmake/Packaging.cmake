# What `cmake --install` puts beside the program, and the Debian package of
# it all: `cpack` in the build folder writes glut-alap_VERSION_ARCH.deb.
#
#   bin/glut-alap                                     the program
#   share/man/man6/glut-alap.6.gz                     its manual page
#   share/applications/org.example.glut_alap.desktop  the menu entry
#   share/icons/hicolor/NxN/apps/glut-alap.png        its icon, 48, 128 and 256 px
#   share/metainfo/org.example.glut_alap.metainfo.xml for software centres
#   share/doc/glut-alap/copyright, changelog.gz       licence and history
#
# The sources of these files are in packaging/. Only Linux is tested; elsewhere
# cpack makes a plain ZIP of the installed tree.
include(GNUInstallDirs)

set(GLUT_ALAP_MAINTAINER "GLUT Alap developers <glut-alap@example.org>"
    CACHE STRING "The package's maintainer, as \"Name <address>\"")

set(_packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(_app_id org.example.glut_alap)

# Debian wants manual pages and changelogs compressed; -n leaves the time
# stamp out, so the same text always gives the same file.
set(_compressed_files "")
foreach(_file glut-alap.6 changelog)
    set(_compressed ${CMAKE_BINARY_DIR}/packaging/${_file}.gz)
    add_custom_command(OUTPUT ${_compressed}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
        COMMAND gzip -9 -n -c ${_packaging_dir}/${_file} > ${_compressed}
        DEPENDS ${_packaging_dir}/${_file}
        VERBATIM)
    list(APPEND _compressed_files ${_compressed})
endforeach()
add_custom_target(glut_alap_install_data DEPENDS ${_compressed_files})
# Whenever the program is built, what installs with it is ready too.
add_dependencies(glut-alap glut_alap_install_data)

# A plain strip leaves the compiler's version notes in; dh_strip takes them
# out too. Only for a stripping install: cpack, `cmake --install --strip`.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/glut-alap\"
                RESULT_VARIABLE _strip_status)
            if(NOT _strip_status EQUAL 0)
                message(FATAL_ERROR \"strip failed on glut-alap\")
            endif()
        endif()")
endif()
install(FILES ${CMAKE_BINARY_DIR}/packaging/glut-alap.6.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${_packaging_dir}/${_app_id}.desktop
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${_packaging_dir}/${_app_id}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(DIRECTORY ${_packaging_dir}/icons/hicolor
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons)
install(FILES ${_packaging_dir}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/glut-alap)

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set(CPACK_GENERATOR DEB)
else()
    set(CPACK_GENERATOR ZIP)  # untested: the installed tree as an archive, no dependencies
endif()
set(CPACK_PACKAGE_NAME glut-alap)
set(CPACK_PACKAGE_CONTACT "${GLUT_ALAP_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GLUT_ALAP_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small animated GLUT and OpenGL demonstration program")
# One line a list entry, each below 80 columns, as Debian's description needs.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "A window shows a white figure with a red cone spiralling down a green"
    "trunk, tilting back and forth as it goes. The arrow keys turn the whole"
    "scene; a right-click menu switches between filled and wireframe drawing"
    "or quits."
    "."
    "Every ordinary key press is reported on the console with the mouse"
    "position and the modifier keys held, so the menu entry starts the"
    "program in a terminal. The console texts are Hungarian, written without"
    "accents.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # name_version_architecture.deb
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The dependencies are not listed by hand: dpkg-shlibdeps (Debian package
# dpkg-dev) reads the libraries the program is linked with (freeglut's
# libglut, GLVND's libOpenGL and libGLX, the C library) and names the
# packages that provide them; Debian's libglx0 in turn brings Mesa.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The build keeps debug information (RelWithDebInfo); the package need not.
set(CPACK_STRIP_FILES ON)
include(CPack)
