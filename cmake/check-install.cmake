# Installs the built library into a fresh prefix, then configures, builds and
# runs two projects that find it with find_package(tova): one through the
# kora component alone (with Qt out of reach), one through the tova
# component. They run from the prefix with no library search path set.
# Arguments: -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=...
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(rc)
  message(FATAL_ERROR "install failed: ${rc}")
endif()

# Internal headers stay out of the prefix.
file(GLOB_RECURSE internal RELATIVE ${prefix}/include ${prefix}/include/*/detail/* ${prefix}/include/*/occ/*
  ${prefix}/include/kora/arrangement/* ${prefix}/include/platform/db/SqlStatement.h)
if(internal)
  message(FATAL_ERROR "internal headers installed: ${internal}")
endif()

function(check_consumer name)
  set(build ${WORK_DIR}/${name})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/find_package/${name} -B ${build}
    -DCMAKE_PREFIX_PATH=${prefix} ${ARGN} RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "configuring the ${name} consumer failed: ${rc}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "building the ${name} consumer failed: ${rc}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${build}/${name}_consumer
    RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "the ${name} consumer failed: ${rc}")
  endif()
endfunction()

check_consumer(kernel -DCMAKE_DISABLE_FIND_PACKAGE_Qt5=ON)
check_consumer(library)
