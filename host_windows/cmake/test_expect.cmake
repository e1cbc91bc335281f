# expect(<what> <condition>...): the checks of the cmake -P tests here. Counts a false condition
# in `failures` (set it to 0 first) and prints one line per check.
function(expect what)
  if(${ARGN})
    message(STATUS "ok   ${what}")
  else()
    message(STATUS "FAIL ${what}")
    math(EXPR n "${failures} + 1")
    set(failures ${n} PARENT_SCOPE)
  endif()
endfunction()
