# The package's files and the .deb. scripts/test runs the label package outside the desktop
# harness: the install test brings up a desktop of its own, as a new user.
set(package_tests ${CMAKE_CURRENT_LIST_DIR})
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME package_metainfo
  COMMAND ${Python3_EXECUTABLE} ${package_tests}/test_metainfo.py ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION})
add_test(NAME package_help_pages
  COMMAND ${Python3_EXECUTABLE} ${package_tests}/test_help_pages.py $<TARGET_FILE:susso> ${PROJECT_BINARY_DIR}/packaging)
set_tests_properties(package_metainfo package_help_pages PROPERTIES LABELS package TIMEOUT 120)
# A sanitizer build is not what a package ships.
if(NOT SUSSO_SANITIZE)
  add_test(NAME package_deb_install
    COMMAND bash ${package_tests}/test_deb_install.sh ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR} ${PROJECT_VERSION})
  set_tests_properties(package_deb_install PROPERTIES LABELS package TIMEOUT 900 SKIP_RETURN_CODE 77)
endif()
