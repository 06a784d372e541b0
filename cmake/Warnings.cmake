# The warnings and Qt's strict modes every target compiles with: libraries,
# the viewer, the kavira tool, the tests, the benchmarks, the QML plugins and
# the C++ that moc, rcc and qmlcachegen generate for them. Set here, at the top
# of the tree, before any target exists, so no target can miss them.
#
# Warnings are errors when CMake's own switch is on, as in CI:
#   cmake -DCMAKE_COMPILE_WARNING_AS_ERROR=ON ...
# (`cmake --build --compile-no-warning-as-error` lifts it for one build).

add_compile_options(-Wall -Wextra -Wpedantic)

# Qt's checks that cost nothing at run time:
# - QT_NO_CAST_TO_ASCII: a QString never turns into a char * unseen, losing
#   what is not Latin-1;
# - QT_NO_URL_CAST_FROM_STRING: a text becomes a URL only through a call that
#   says how it is parsed (user input, a local file, an encoded URL);
# - QT_NO_NARROWING_CONVERSIONS_IN_CONNECT: a signal's argument never loses
#   range on its way into a slot;
# - QT_NO_FOREACH: range-for only, which never copies the container.
add_compile_definitions(
  QT_NO_CAST_TO_ASCII
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_FOREACH)
