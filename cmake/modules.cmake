# zolt_module(NAME DIR [DEPS...]): a static library of every .cpp under DIR.
# Platform-specific subfolders win32/ and posix/ are taken only in their build.
function(zolt_module name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  if(ZOLT_WIN32)
    list(FILTER srcs EXCLUDE REGEX "/posix/")
  else()
    list(FILTER srcs EXCLUDE REGEX "/win32/")
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# zolt_identity(TARGET FILE_NAME DESCRIPTION): the icon and the version
# resource that a Windows executable shows in its file properties.
function(zolt_identity target file_name description)
  set(ZOLT_FILE_NAME ${file_name})
  set(ZOLT_FILE_DESCRIPTION ${description})
  set(ZOLT_INTERNAL_NAME ${target})
  set(ZOLT_ICON ${CMAKE_SOURCE_DIR}/app/zolt.ico)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/identity.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}_identity.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}_identity.rc)
  set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/${target}_identity.rc APPEND PROPERTY OBJECT_DEPENDS
               ${CMAKE_SOURCE_DIR}/app/zolt.ico)
endfunction()
