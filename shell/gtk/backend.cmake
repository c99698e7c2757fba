# The GTK 3 + WebKitGTK backend of the window.
pkg_check_modules(GTK REQUIRED IMPORTED_TARGET gtk+-3.0 webkit2gtk-4.1)
keldrane_library(keldrane_shell_gtk GLOBS ${CMAKE_CURRENT_LIST_DIR}/*.cpp
                 LIBS keldrane_shell_core PkgConfig::GTK Threads::Threads)
add_library(keldrane_shell_backend ALIAS keldrane_shell_gtk)
