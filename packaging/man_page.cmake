# Fills the recorder's manual page with its own usage text, so that the page never tells of
# options the program does not have. Run as a script:
#   cmake -DCAPTURE=... -DTEMPLATE=... -DOUTPUT=... -P man_page.cmake
execute_process(COMMAND ${CAPTURE} --help OUTPUT_VARIABLE usage RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR usage STREQUAL "")
  message(FATAL_ERROR "${CAPTURE} --help failed (${status})")
endif()
# Plain text in roff: backslashes and minus signs escaped, no line read as a request.
string(REPLACE "\\" "\\e" usage "${usage}")
string(REPLACE "-" "\\-" usage "${usage}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" usage "${usage}")
string(REGEX REPLACE "\n+$" "" usage "${usage}")
file(READ ${TEMPLATE} page)
string(REPLACE "%DEMO_CAPTURE_USAGE%" "${usage}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
