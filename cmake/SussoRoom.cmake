# susso_room(NAME SOURCES ... [LIBS ...]) makes a room's static library.
# Every room includes from src/, so a header is named by its room: "core/Error.h".
function(susso_room name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_compile_definitions(${name} PRIVATE SUSSO_VERSION="${PROJECT_VERSION}")
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY SUSSO_ROOM_TARGETS ${name})
endfunction()
