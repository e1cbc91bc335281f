# Checks the one version source: cmake -P test_version.cmake (run by CTest). Its defaults, the
# Windows version header written from it, and a build number the version information cannot hold.
set(script ${CMAKE_CURRENT_LIST_DIR}/../../cmake/zxr_version.cmake)
string(RANDOM LENGTH 8 suffix)
set(output "${CMAKE_CURRENT_BINARY_DIR}/version_test_${suffix}.h")
set(failures 0)

include(${CMAKE_CURRENT_LIST_DIR}/test_expect.cmake)

# With nothing set: version 1.0.0, build number 32, in both forms of the version information.
execute_process(COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -P ${CMAKE_CURRENT_LIST_DIR}/write_version_header.cmake
                RESULT_VARIABLE result)
file(READ ${output} header)
expect("the default build number is 32" result EQUAL 0 AND header MATCHES "#define ZXR_VERSION_NUMBERS 1, 0, 0, 32\n")
expect("the version text is 1.0.0+32" header MATCHES "#define ZXR_VERSION_TEXT \"1.0.0\\+32\"\n")

# A release build's number is carried through.
execute_process(COMMAND ${CMAKE_COMMAND} -DZXR_BUILD_NUMBER=417 -DOUTPUT=${output} -P ${CMAKE_CURRENT_LIST_DIR}/write_version_header.cmake
                RESULT_VARIABLE result)
file(READ ${output} header)
expect("a given build number reaches both forms" result EQUAL 0 AND header MATCHES "1, 0, 0, 417\n.*\"1.0.0\\+417\"")

# Numbers a Windows version cannot hold are refused when the build is configured.
foreach(bad 65536 7a -1)
  execute_process(COMMAND ${CMAKE_COMMAND} -DZXR_BUILD_NUMBER=${bad} -DOUTPUT=${output} -P ${CMAKE_CURRENT_LIST_DIR}/write_version_header.cmake
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  expect("build number ${bad} is refused" NOT result EQUAL 0)
endforeach()

file(REMOVE ${output})
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} failed")
endif()
