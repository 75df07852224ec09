# Compiler options shared by every target of the project.

# Flags for the project's own sources only; GL, GLUT and GoogleTest headers
# come in as system headers and are not held to them.
add_library(project_warnings INTERFACE)
if(MSVC)
    # Visual C++ (not tried: the Windows build here is MinGW-w64's GCC).
    target_compile_options(project_warnings INTERFACE
        /W4)             # its highest level short of /Wall, which warns in system headers
    if(GLUT_ALAP_WARNINGS_AS_ERRORS)
        target_compile_options(project_warnings INTERFACE /WX)
    endif()
else()
    target_compile_options(project_warnings INTERFACE
        -Wall            # the common set of likely mistakes
        -Wextra          # unused parameters, sign comparisons and more
        -Wpedantic       # no compiler extensions: the code must build with other compilers
        -Wshadow         # a local that hides a field or global is a bug waiting to happen
        -Wconversion     # silent narrowing, e.g. double to the float fields of the scene
        -Wsign-conversion
        -Wold-style-cast # C++ casts say which conversion is meant
        -Wnon-virtual-dtor
        -Wformat=2)      # printf formats checked against their arguments
    if(GLUT_ALAP_WARNINGS_AS_ERRORS)
        target_compile_options(project_warnings INTERFACE -Werror)
    endif()
endif()

# Options that must reach compile and link steps alike (the sanitizers).
add_library(project_options INTERFACE)
if(GLUT_ALAP_SANITIZE)
    set(_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(project_options INTERFACE ${_sanitizers})
    target_link_options(project_options INTERFACE ${_sanitizers})
endif()

# Hardening for release builds, as Debian builds its packages: checked
# buffer sizes in the C library's string and memory functions (fortify, which
# needs optimisation), stack canaries, and a read-only relocation table bound
# at start-up (relro, now). Not with the sanitizers, which check more and
# bring their own versions of those functions; only for Linux's ELF programs
# (not the web build).
if(NOT GLUT_ALAP_SANITIZE AND CMAKE_SYSTEM_NAME STREQUAL "Linux"
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    set(_release_build
        "$<OR:$<CONFIG:Release>,$<CONFIG:RelWithDebInfo>,$<CONFIG:MinSizeRel>>")
    target_compile_options(project_options INTERFACE
        "$<${_release_build}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2;-fstack-protector-strong>")
    target_link_options(project_options INTERFACE
        "$<${_release_build}:LINKER:-z,relro;LINKER:-z,now>")
endif()
