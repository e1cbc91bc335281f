# Checks the update key resource text: cmake -P test_eddsa_public_key.cmake (run by CTest).
set(script ${CMAKE_CURRENT_LIST_DIR}/eddsa_public_key.cmake)
string(RANDOM LENGTH 8 suffix)
set(output "${CMAKE_CURRENT_BINARY_DIR}/eddsa_test_${suffix}.txt")
set(failures 0)

function(write_key key)
  execute_process(COMMAND ${CMAKE_COMMAND} -DKEY=${key} -DOUTPUT=${output} -P ${script}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(result ${result} PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/test_expect.cmake)

# A real-looking key (32 bytes in base64) is written as given, with CR LF.
set(key "11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=")
file(REMOVE ${output})
write_key("${key}")
file(READ ${output} written HEX)
string(HEX "${key}\r\n" expected)
expect("a maker's key becomes 44 characters and CR LF" result EQUAL 0 AND written STREQUAL expected)

# No key: a 46-byte placeholder that is not base64, and a warning.
file(REMOVE ${output})
write_key("")
file(READ ${output} written)
file(SIZE ${output} length)
set(warned FALSE)
if(err MATCHES "ZXR_EDDSA_PUBLIC_KEY is not set")
  set(warned TRUE)
endif()
set(invalid FALSE)
if(written MATCHES "[^A-Za-z0-9+/=\r\n]")
  set(invalid TRUE)
endif()
expect("no key: a placeholder no decoder accepts, with a warning" result EQUAL 0 AND length EQUAL 46 AND warned AND invalid)

# Keys that are not an Ed25519 key in base64 stop the build.
foreach(bad
    "11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHUR="       # 43 characters
    "11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURoA="     # 45
    "11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURp="      # last character leaves bits over
    "11qYAYKxCrfVS-7TyWQHOg7hcvPapiMlrwIaaPcHURo="      # not base64
    "11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo")      # no padding
  write_key("${bad}")
  expect("refused: ${bad}" NOT result EQUAL 0)
endforeach()

file(REMOVE ${output})
message(STATUS "${failures} failed")
if(failures GREATER 0)
  message(FATAL_ERROR "update key resource text: ${failures} failed")
endif()
