# Every external library, found once for the whole tree; those only the
# tests and benchmarks use only when they are built (BUILD_TESTING).
set(KAVIRA_QT_COMPONENTS Core Gui Widgets OpenGL Network Qml Quick Pdf Multimedia Concurrent)
if(BUILD_TESTING)
  list(APPEND KAVIRA_QT_COMPONENTS Test QuickTest)
endif()
find_package(Qt6 6.4 REQUIRED COMPONENTS ${KAVIRA_QT_COMPONENTS})
find_package(QCoro6 REQUIRED COMPONENTS Core Network)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(nlohmann_json 3 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(PkgConfig REQUIRED)
# Debian's CMake config for libzip wants its command-line tools installed; pkg-config does not.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
if(BUILD_TESTING)
  # the real HTTP peer of the network tests and benchmarks
  pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
find_package(Threads REQUIRED)

qt_standard_project_setup()
